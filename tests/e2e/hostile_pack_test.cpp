// Hostile packs through the program: levels.toml nested tens of thousands deep and a picture of
// one path of 400,000 segments, in `tovi check` and in `tovi --pack DIR drive`. Each is refused
// at its place (the picture by the check; drive never draws it and plays on), and a picture at
// the limit still passes. The runs are bounded by the test's timeout and by the memory asked of
// the largest of them.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "content/pack.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The most memory any one run may take: a check of the bundled pack takes some 50 MB, a few
// times that under AddressSanitizer.
constexpr long kMostKilobytes = 1 << 20;

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string Dotted(std::size_t parts) {
  return "a" + Repeat(".a", parts - 1);
}

// One stroked path of `segments` segments zigzagging across the picture.
std::string LongPath(std::size_t segments) {
  std::string d = "M0,0";
  d.reserve(segments * 9);
  for (std::size_t i = 1; i < segments; ++i) d += i % 2 ? " L100,100" : " L0,100";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><path d=\"" + d +
         "\" fill=\"none\" stroke=\"#000\" stroke-width=\"30\" stroke-linejoin=\"round\"/></svg>";
}

struct ProgramRun {
  int status = -1;  // -1: ended by a signal
  std::string output;
};

// The program with `args`, its error output after its standard output, `input` on its input.
ProgramRun Program(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", TOVI_BINARY});
  testing_support::ChildProcess program(args);
  program.Send(input);
  program.CloseInput();
  ProgramRun run;
  run.output = program.ReadAll();
  run.status = program.Wait();
  return run;
}

bool HasLine(const std::string& output, const std::string& pattern) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line))
    if (std::regex_search(line, std::regex(pattern))) return true;
  return false;
}

// The drive commands that open level 1 of the first category, where its picture is.
std::string ToTheFirstLevel() {
  std::string commands;
  for (const char* path : {"Play", "Categories/C_Level", "Tiles/T1/Open"})
    commands += nlohmann::json({{"cmd", "frames"}, {"n", 3}}).dump() + "\n" +
                nlohmann::json({{"cmd", "press"}, {"path", path}}).dump() + "\n";
  return commands + nlohmann::json({{"cmd", "frames"}, {"n", 3}}).dump() + "\n";
}

struct Case {
  const char* name;
  std::function<void(const std::string& pack)> make;
  std::string checked;  // a line `tovi check` prints, as a pattern; "" when the pack passes
  std::string driven;   // a line `tovi drive` prints; "" when it plays to the first level
};

// A copy of the bundled pack whose first level shows a picture of the pack's own, in place of
// its flag, which the program brings drawn.
constexpr const char* kOwnPicture = "pictures/own.svg";
void CopyWithOwnPicture(const std::string& to) {
  fs::copy(TOVI_DEFAULT_PACK, to,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::string levels = ReadFile(to + "/levels.toml");
  const std::string flag = "flag = \"FR\"";
  levels.replace(levels.find(flag), flag.size(), "picture = \"" + std::string(kOwnPicture) + "\"");
  WriteFile(to + "/levels.toml", levels);
}

TEST(HostilePackProgram, EachIsRefusedAtItsPlaceInCheckAndInDrive) {
  testing_support::TempDir own;
  CopyWithOwnPicture(own.path());
  content::DirectoryPackSource ownSource(own.path());
  content::Diagnostics read;
  auto pack = content::ReadPack(ownSource, read);
  const content::AuthoredLevel& first = pack->CategoryByPrefix("Level")->levels.at(0);
  const std::string picture = first.picture;
  ASSERT_EQ(picture, kOwnPicture);
  const std::string pictureLine = R"(levels\.toml:)" + std::to_string(first.pictureWhere.line) +
                                  ":" + std::to_string(first.pictureWhere.column) +
                                  R"(: the picture ")" + picture +
                                  R"(" \(Level: Levels/L1/Picture\) cannot be drawn at 172 x 172 )"
                                  "pixels: ";
  const std::string text = ReadFile(TOVI_DEFAULT_PACK "/levels.toml");
  const std::string after = std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
  const std::string tooDeep =
      "too much for a pack file: keys, tables and arrays nest more than "
      "32 deep";
  auto prepend = [](const std::string& p, const std::string& lines) {
    WriteFile(p + "/levels.toml", lines + ReadFile(p + "/levels.toml"));
  };
  const Case cases[] = {
      {"a table header 50,000 parts deep",
       [](const std::string& p) {
         WriteFile(p + "/levels.toml", ReadFile(p + "/levels.toml") + "[" + Dotted(50000) + "]\n");
       },
       R"(^levels\.toml:)" + after + ":66: " + tooDeep,
       R"(^levels\.toml:)" + after + ":66: " + tooDeep},
      {"arrays nested 50,000 deep",
       [&](const std::string& p) {
         prepend(p, "x = " + Repeat("[", 50000) + Repeat("]", 50000) + "\n");
       },
       R"(^levels\.toml:1:36: )" + tooDeep, R"(^levels\.toml:1:36: )" + tooDeep},
      {"inline tables nested 50,000 deep",
       [&](const std::string& p) {
         prepend(p, "x = " + Repeat("{a = ", 50000) + "1" + Repeat("}", 50000) + "\n");
       },
       R"(^levels\.toml:1:81: )" + tooDeep, R"(^levels\.toml:1:81: )" + tooDeep},
      {"a picture of one path of 400,000 segments",
       [&](const std::string& p) { WriteFile(p + "/" + picture, LongPath(400000)); },
       "^" + pictureLine + "its <path> at line 1 has 400000 segments", ""},
      {"a picture of one path as long as one may be",
       [&](const std::string& p) { WriteFile(p + "/" + picture, LongPath(500)); }, "", ""},
      {"a picture of one path one segment longer",
       [&](const std::string& p) { WriteFile(p + "/" + picture, LongPath(501)); },
       "^" + pictureLine + "its <path> at line 1 has 501 segments", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir copy, data;
    CopyWithOwnPicture(copy.path());
    WriteFile(copy.path() + "/" + picture, LongPath(1));
    c.make(copy.path());

    ProgramRun check = Program({"check", copy.path()});
    EXPECT_EQ(check.status, c.checked.empty() ? 0 : 1) << check.output.substr(0, 2000);
    if (!c.checked.empty()) {
      EXPECT_TRUE(HasLine(check.output, c.checked))
          << "expected a line like " << c.checked << "\ngot:\n"
          << check.output.substr(0, 2000);
    }

    ProgramRun drive =
        Program({"--pack", copy.path(), "--data-dir", data.path(), "drive"}, ToTheFirstLevel());
    if (!c.driven.empty()) {
      EXPECT_EQ(drive.status, 1) << drive.output.substr(0, 2000);
      EXPECT_TRUE(HasLine(drive.output, c.driven))
          << "expected a line like " << c.driven << "\ngot:\n"
          << drive.output.substr(0, 2000);
      continue;
    }
    // Drive names the picture and its alt text and never draws it.
    EXPECT_EQ(drive.status, 0) << drive.output.substr(0, 2000);
    const std::string last = drive.output.substr(drive.output.rfind("{\"counters\""));
    nlohmann::json shown = nlohmann::json::parse(last, nullptr, false);
    ASSERT_FALSE(shown.is_discarded()) << last.substr(0, 2000);
    EXPECT_EQ(shown["scene"], "Level");
    bool listed = false;
    for (const auto& object : shown["objects"])
      listed |= object["path"] == "Levels/L1/Picture" && object["picture"] == picture &&
                object["text"] == first.alt;
    EXPECT_TRUE(listed) << last.substr(0, 2000);
  }
  rusage children{};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &children), 0);
  EXPECT_LE(children.ru_maxrss, kMostKilobytes) << "kilobytes of the largest run";
}

}  // namespace
