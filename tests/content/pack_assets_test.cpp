// The pack's pictures and sounds through the asset service: names that leave the pack, links
// that lead out, missing and oversized files are refused with what is wrong; the rest reads
// byte for byte. And what a picture file must be before anything decodes it.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/countries.h"
#include "content/pack_assets.h"
#include "content/picture_file.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteFile;

// The same text serves as the good picture in the pack and as the file outside it, so a refusal
// cannot come from the picture's contents.
constexpr const char* kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\" viewBox=\"0 0 3 2\">"
    "<rect x=\"0\" y=\"0\" width=\"3\" height=\"2\" fill=\"#ff0000\"/></svg>\n";

class PackAssetsTest : public ::testing::Test {
 protected:
  PackAssetsTest() {
    fs::create_directories(pack_.path() + "/pictures");
    WriteFile(pack_.path() + "/pictures/red.svg", kSvg);
    // One byte over the limit: 4194304 + 1 = 4194305, the number the expected error gives. The
    // bytes are no real PNG, which does not matter because the size alone gets the file refused.
    WriteFile(pack_.path() + "/pictures/big.png", std::string(engine::kMostAssetBytes + 1, 'x'));
    WriteFile(outside_.path() + "/secret.svg", kSvg);
    // The link's own name lies inside the pack and has no "..", so it can be refused only by
    // following it to its target.
    fs::create_symlink(outside_.path() + "/secret.svg", pack_.path() + "/pictures/link.svg");
    // A link that stays inside the pack is only another name for one of its files.
    fs::create_symlink(pack_.path() + "/pictures/red.svg", pack_.path() + "/pictures/alias.svg");
  }
  // The second folder really holds the file that the absolute name and the link lead to, so those
  // reads are refused for their place and not because nothing is there.
  testing_support::TempDir pack_, outside_;
};

TEST_F(PackAssetsTest, NamesThatLeaveThePackAndMissingFilesAreRefused) {
  content::PackAssets assets(std::make_shared<content::DirectoryPackSource>(pack_.path()));
  struct Case {
    std::string name;
    std::string error;  // "" when it reads
  };
  const std::string dir = pack_.path();
  // The link's expected target goes through fs::canonical because the message gives the resolved
  // path, and the temporary folder's own path may contain links.
  const Case cases[] = {
      {"pictures/red.svg", ""},
      {"pictures/alias.svg", ""},
      {"../secret.svg",
       "\"../secret.svg\" cannot name a file of the pack: the name leads out of its folder "
       "(\"..\"); name a file inside the pack"},
      {outside_.path() + "/secret.svg",
       "\"" + outside_.path() +
           "/secret.svg\" cannot name a file of the pack: the name is absolute; name a file "
           "inside the pack"},
      {"pictures/link.svg",
       "\"pictures/link.svg\" is refused: pictures/link.svg leads outside "
       "the pack directory (to " +
           fs::canonical(outside_.path() + "/secret.svg").string() + ")"},
      {"pictures/none.svg", "no file \"pictures/none.svg\" in " + dir},
      {"pictures/big.png", "\"pictures/big.png\" has 4194305 bytes; at most 4194304 fit"},
  };
  for (const auto& c : cases) {
    // Starts empty for each case, so the check for "" below shows that a refused read has put
    // nothing into the caller's string.
    std::string bytes;
    engine::Status read = assets.Read(c.name, bytes);
    EXPECT_EQ(read.error, c.error) << c.name;
    EXPECT_EQ(static_cast<bool>(read), c.error.empty()) << c.name;
    EXPECT_EQ(bytes, c.error.empty() ? kSvg : "") << c.name;
  }
}

TEST_F(PackAssetsTest, TheBuiltInPackReadsItsBinaryFilesWhole) {
  content::PackAssets assets(std::make_shared<content::EmbeddedPackSource>());
  std::string chime;
  ASSERT_TRUE(assets.Read("sounds/chime.wav", chime));
  // The embedded copy is held against the file on disk, so a chime cut short or altered on its way
  // into the program shows up.
  EXPECT_EQ(chime, testing_support::ReadFile(std::string(TOVI_DEFAULT_PACK) + "/sounds/chime.wav"));
  EXPECT_EQ(chime.substr(0, 4), "RIFF");
  // A NUL ends a C string. Making sure the file has one proves that the comparison above covers
  // bytes that such handling would lose.
  EXPECT_NE(chime.find('\0'), std::string::npos) << "a WAV file holds NUL bytes";
}

// Every country's flag is the program's own, beside any pack: a PNG that the build drew at
// twice the size a level shows it, its 4:3 in 344 x 258 pixels.
TEST_F(PackAssetsTest, EveryCountryOfIsoHasItsFlagInTheProgram) {
  // This pack's folder has no flags directory, so a flag that reads through it must come from the
  // program.
  content::PackAssets fromDirectory(std::make_shared<content::DirectoryPackSource>(pack_.path()));
  content::PackAssets builtIn(std::make_shared<content::EmbeddedPackSource>());
  ASSERT_GE(content::Countries().size(), 249u);
  for (const content::Country& country : content::Countries()) {
    const std::string name = content::FlagPictureName(country);
    SCOPED_TRACE(name);
    // Compares addresses, not values: the lookup has to return the very element of Countries(),
    // which is why the loop takes each country by reference.
    EXPECT_EQ(content::CountryOfFlag(name), &country);
    std::string bytes, again;
    ASSERT_TRUE(fromDirectory.Read(name, bytes));
    ASSERT_TRUE(builtIn.Read(name, again));
    EXPECT_EQ(bytes, again);
    EXPECT_EQ(content::PictureFileProblem(name, bytes), "");
    // The width and height read below take up bytes 16 to 23, so a shorter file must stop the test
    // before it is indexed.
    ASSERT_GT(bytes.size(), 24u);
    // Reads four bytes with the highest first, as PNG stores numbers: 00 00 01 58 gives 256 + 88 =
    // 344. The cast to unsigned char keeps a byte of 0x80 or more from turning negative before the
    // shift.
    auto side = [&](std::size_t at) {
      return (static_cast<unsigned char>(bytes[at]) << 24) |
             (static_cast<unsigned char>(bytes[at + 1]) << 16) |
             (static_cast<unsigned char>(bytes[at + 2]) << 8) |
             static_cast<unsigned char>(bytes[at + 3]);
    };
    // A PNG opens with 8 signature bytes, then the length and type of the IHDR chunk at 4 bytes
    // each. That puts the width at 16 and the height at 20.
    EXPECT_EQ(side(16), 344u);
    EXPECT_EQ(side(20), 258u);
  }
  EXPECT_EQ(content::FlagPictureName(*content::CountryByCode("FR")), "flags/fr.png");
  // Each name is wrong in one way: an unknown code, capitals, another extension, another folder.
  for (const char* name : {"flags/xx.png", "flags/FR.png", "flags/fr.svg", "pictures/fr.png"})
    EXPECT_EQ(content::CountryOfFlag(name), nullptr) << name;
  EXPECT_EQ(content::CountryByCode("fr"), nullptr) << "codes are written in capitals";
}

// A 1 x 1 PNG; `width` and `height` patch its header (the checksum is not looked at here).
std::string Png(std::uint32_t width = 1, std::uint32_t height = 1) {
  constexpr char kPng[] =
      "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDAT"
      "x\x9c\x63\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99\x3d\x1d\0\0\0\0IEND\xae\x42\x60\x82";
  // The bytes contain NULs, the first right after the signature, so the length must come from
  // sizeof. The 1 taken off is the NUL that ends the literal.
  std::string png(kPng, sizeof kPng - 1);
  // Writes both sides with the highest byte first, shifting by 24, 16, 8 and 0. A width of 5000 is
  // 0x1388 and becomes 00 00 13 88.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

TEST(PictureFiles, DamagedAndOversizedPicturesAreToldApart) {
  struct Case {
    const char* what;
    std::string name, bytes;
    std::string problem;  // "" when the file may be decoded
  };
  const std::string svg = kSvg;
  // The extension decides how the bytes are judged, so PNG bytes named .svg fail as XML. Cut at
  // 100 characters, the SVG ends inside <rect, which opens at column 82 after the 81 characters of
  // the <svg> tag. Cut at 20 bytes, the PNG keeps its width but loses its height.
  const Case cases[] = {
      {"an SVG", "a.svg", svg, ""},
      {"an SVG cut short", "a.svg", svg.substr(0, 100),
       "not well-formed SVG at line 1, column 82: unclosed token"},
      {"not XML at all", "a.svg", "\x89PNG",
       "not well-formed SVG at line 1, column 1: not well-formed (invalid token)"},
      {"another root", "a.svg", "<html width=\"3\" height=\"2\"></html>",
       "its outermost element is not <svg>"},
      {"no size", "a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>",
       "the <svg> element gives no size; add width and height, or a viewBox"},
      {"a size by its viewBox", "a.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0,0,3,2\"></svg>", ""},
      {"a PNG", "a.png", Png(), ""},
      {"a PNG named SVG", "a.svg", Png(),
       "not well-formed SVG at line 1, column 1: not well-formed (invalid token)"},
      {"not a PNG", "a.png", svg, "not a PNG file"},
      {"a PNG cut short", "a.png", Png().substr(0, 20), "a PNG file cut short"},
      {"a PNG too wide", "a.png", Png(5000, 10),
       "a PNG of 5000 x 10 pixels; from 1 to 4096 on a side fit"},
      {"a PNG of no pixels", "a.png", Png(0, 0),
       "a PNG of 0 x 0 pixels; from 1 to 4096 on a side fit"},
      {"another kind", "a.gif", "GIF89a", "a picture is an .svg or a .png file"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(content::PictureFileProblem(c.name, c.bytes), c.problem) << c.what;
}

}  // namespace
