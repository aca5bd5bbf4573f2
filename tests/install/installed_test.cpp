// The game as a player installs it: `cmake --install` into a scratch prefix that is then moved
// elsewhere, and the Debian package that CPack makes. The installed program checks its pack,
// clears a level over JSON Lines and opens its window, each under strace, which shows that it
// opens nothing in the source or the build tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "content/pack.h"
#include "frontend/x_session.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ChildProcess;
using testing_support::ReadFile;
using testing_support::Stream;
using testing_support::TempDir;
using testing_support::WriteFile;

// A program run in `scratch`, its working directory, with its input read from the file "input"
// there and its output and error output written to "output" and "errors".
testing_support::SpawnOptions InScratch(const std::string& scratch,
                                        const std::vector<std::string>& env) {
  return {.env = env,
          .directory = scratch,
          .input = Stream::File(scratch + "/input"),
          .output = Stream::File(scratch + "/output"),
          .errors = Stream::File(scratch + "/errors")};
}

struct Ran {
  int status;
  std::string output;
  std::string errors;
};

// Runs `args` to its end (at most two minutes) in `scratch`, with `input` on its standard input.
Ran RunToEnd(const std::vector<std::string>& args, const std::string& scratch,
             const std::string& input = "", const std::vector<std::string>& env = {}) {
  WriteFile(scratch + "/input", input);
  ChildProcess child(args, InScratch(scratch, env));
  bool ended = child.WaitFor(120);
  return {ended ? child.exitCode() : -1, ReadFile(scratch + "/output"),
          ReadFile(scratch + "/errors") + (ended ? "" : "\n(stopped after two minutes)")};
}

// What is wrong with an strace record of the installed program: empty when it shows the program
// from `program` started, and no file of the source or the build tree named.
std::string TraceFaults(const std::string& trace, const std::string& program) {
  std::istringstream lines(trace);
  std::string line, found;
  int reached = 0;
  while (std::getline(lines, line))
    for (const std::string tree : {TOVI_SOURCE_DIR, TOVI_BUILD_DIR})
      if (line.find("\"" + tree + "/") != std::string::npos ||
          line.find("\"" + tree + "\"") != std::string::npos)
        if (++reached <= 5) found += "reached into the source or the build tree: " + line + "\n";
  if (reached > 5) found += "and " + std::to_string(reached - 5) + " more such calls\n";
  if (trace.find("execve(\"" + program + "\"") == std::string::npos)
    found += "the trace shows no start of " + program + "\n";
  return found;
}

// The process that strace started, the first number of its record; strace hands on no signal,
// so the program is stopped by its own id.
pid_t TracedPid(const std::string& trace) {
  pid_t pid = 0;
  std::istringstream(trace) >> pid;
  return pid;
}

// strace, to run a program with its file system calls written to `trace`.
std::vector<std::string> Traced(const std::string& trace, std::vector<std::string> args) {
  std::vector<std::string> traced{"strace", "-f", "-qq", "-e", "trace=%file", "-o", trace};
  traced.insert(traced.end(), args.begin(), args.end());
  return traced;
}

// The width and height that a PNG file's header gives, or {0, 0}.
std::pair<int, int> PngSize(const std::string& path) {
  std::string bytes = ReadFile(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto at = [&](std::size_t i) {
    return (static_cast<unsigned char>(bytes[i]) << 24) |
           (static_cast<unsigned char>(bytes[i + 1]) << 16) |
           (static_cast<unsigned char>(bytes[i + 2]) << 8) |
           static_cast<unsigned char>(bytes[i + 3]);
  };
  return {static_cast<int>(at(16)), static_cast<int>(at(20))};
}

// The game installed once per test process into a scratch prefix, which is then moved: what the
// install wrote must work from wherever it ends up.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir();
    std::string staged = root_->path() + "/staged";
    fs::create_directories(root_->path() + "/run");
    Ran install = RunToEnd({TOVI_CMAKE, "--install", TOVI_BUILD_DIR, "--prefix", staged},
                           root_->path() + "/run");
    installError_ = install.status == 0 ? "" : install.output + install.errors;
    if (!installError_.empty()) return;
    fs::copy(staged, prefix(), fs::copy_options::recursive);
    fs::remove_all(staged);
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(installError_, "") << "cmake --install failed"; }

  static std::string prefix() { return root_->path() + "/moved"; }
  static std::string tovi() { return prefix() + "/bin/tovi"; }

  // Runs the installed tovi under strace in a scratch directory; the trace must name no file of
  // the source or the build tree.
  Ran RunTraced(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), tovi());
    // LeakSanitizer stops the process with ptrace at exit, which a traced process cannot do.
    Ran ran = RunToEnd(Traced(scratch_.path() + "/trace", args), scratch_.path(), input,
                       {"ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(TraceFaults(ReadFile(scratch_.path() + "/trace"), tovi()), "");
    return ran;
  }

  static TempDir* root_;
  static std::string installError_;
  TempDir scratch_;
};
TempDir* Installed::root_ = nullptr;
std::string Installed::installError_;

const char* const kAppId = TOVI_APP_ID;

TEST_F(Installed, PutsEachFileWhereTheDesktopLooksForIt) {
  std::string share = prefix() + "/share/";
  for (const std::string path :
       {"bin/tovi", "share/applications/" TOVI_APP_ID ".desktop",
        "share/metainfo/" TOVI_APP_ID ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" TOVI_APP_ID ".svg", "share/man/man1/tovi.1.gz",
        "share/doc/tovi-quiz/drive.md", "share/doc/tovi-quiz/level-packs.md"})
    EXPECT_TRUE(fs::is_regular_file(prefix() + "/" + path)) << path;
  EXPECT_EQ(::access(tovi().c_str(), X_OK), 0) << "bin/tovi is not executable";
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    std::string dimension = std::to_string(size) + "x" + std::to_string(size);
    std::string png = share + "icons/hicolor/" + dimension + "/apps/" + kAppId + ".png";
    EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << png;
  }
}

TEST_F(Installed, ChecksItsBuiltInPack) {
  Ran check = RunTraced({"check"});
  EXPECT_EQ(check.status, 0) << check.output << check.errors;
  EXPECT_NE(check.output.find("built-in pack: good"), std::string::npos) << check.output;
}

TEST_F(Installed, ClearsALevelOverJsonLines) {
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics diagnostics;
  auto pack = content::ReadPack(source, diagnostics);
  ASSERT_TRUE(pack);
  std::string answer = pack->CategoryByPrefix("Level")->levels.at(0).answers.at(0);
  std::string commands;
  // The first scene starts in the first frame; the engine refuses input before that.
  for (const json& command : std::vector<json>{
           {{"cmd", "frames"}, {"n", 1}},
           {{"cmd", "press"}, {"path", "Play"}},
           {{"cmd", "frames"}, {"n", 3}},
           {{"cmd", "press"}, {"path", "Categories/C_Level"}},
           {{"cmd", "frames"}, {"n", 3}},
           {{"cmd", "press"}, {"path", "Tiles/T1/Open"}},
           {{"cmd", "frames"}, {"n", 1}},
           {{"cmd", "type"}, {"path", "Levels/L1/Input"}, {"text", answer}},
           {{"cmd", "press"}, {"path", "Levels/L1/Answer"}},
           {{"cmd", "frames"}, {"n", 1}},
           {{"cmd", "quit"}},
       })
    commands += command.dump() + "\n";
  Ran drive = RunTraced({"drive", "--data-dir", scratch_.path() + "/data"}, commands);
  ASSERT_EQ(drive.status, 0) << drive.errors;

  std::istringstream replies(drive.output);
  std::string line;
  json cleared;
  while (std::getline(replies, line)) {
    json reply = json::parse(line);
    ASSERT_TRUE(reply["ok"].get<bool>()) << line;
    if (reply["counters"]["count"] == 2 && cleared.is_null()) cleared = reply;
  }
  ASSERT_FALSE(cleared.is_null()) << "no reply shows level 1 cleared:\n" << drive.output;
  EXPECT_EQ(cleared["meso"], 1050);
  EXPECT_TRUE(fs::is_regular_file(scratch_.path() + "/data/Saves/SaveFile.txt"));
}

TEST_F(Installed, OpensItsWindowAndPresentsAFrame) {
  std::string missing;
  auto x = window_testing::XSession::Start(missing);
  if (!x) GTEST_SKIP() << "no window without " << missing;
  std::string errors = scratch_.path() + "/errors", trace = scratch_.path() + "/trace";
  WriteFile(scratch_.path() + "/input", "");
  ChildProcess window(
      Traced(trace, {tovi(), "--data-dir", scratch_.path() + "/data", "play"}),
      // No leak check under strace: LeakSanitizer needs ptrace itself.
      InScratch(scratch_.path(),
                {"DISPLAY=" + x->display(), "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy",
                 "TOVI_REPORT_FIRST_FRAME=1", "ASAN_OPTIONS=detect_leaks=0"}));
  ASSERT_TRUE(window.started());
  struct StopGame {
    const std::string& trace;
    ~StopGame() {
      if (pid_t game = TracedPid(ReadFile(trace)); game > 0) ::kill(game, SIGTERM);
    }
  };
  std::optional<StopGame> stop(StopGame{trace});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool presented = false;
  while (!presented && !window.Exited() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    presented = ReadFile(errors).find("first frame presented") != std::string::npos;
  }
  // The desktop ties the window to its menu entry (and so to its icon) by the window's class.
  std::string entry = ReadFile(prefix() + "/share/applications/" + kAppId + ".desktop");
  std::string key = "\nStartupWMClass=";
  std::size_t at = entry.find(key);
  ASSERT_NE(at, std::string::npos) << "the desktop entry names no window class";
  at += key.size();
  std::string windowClass = entry.substr(at, entry.find('\n', at) - at);
  EXPECT_NE(x->Xdotool({"search", "--class", "^" + windowClass + "$"}), "")
      << "no window of the class " << windowClass;
  stop.reset();
  EXPECT_TRUE(window.WaitFor(20)) << "the game did not end on SIGTERM";
  EXPECT_TRUE(presented) << "the window presented no frame:\n" << ReadFile(errors);
  EXPECT_EQ(TraceFaults(ReadFile(trace), tovi()), "");
}

TEST_F(Installed, VersionIsTheMetainfosNewestRelease) {
  Ran version = RunToEnd({tovi(), "--version"}, scratch_.path());
  ASSERT_EQ(version.status, 0);
  std::string metainfo = ReadFile(prefix() + "/share/metainfo/" + kAppId + ".metainfo.xml");
  std::string marker = "<release version=\"";
  std::size_t at = metainfo.find(marker);
  ASSERT_NE(at, std::string::npos) << "the metainfo lists no release";
  at += marker.size();
  std::string newest = metainfo.substr(at, metainfo.find('"', at) - at);
  EXPECT_EQ(version.output, "tovi " + newest + "\n");
}

// The man page comes from the program's help; each command and its flags must reach it.
TEST_F(Installed, ManPageDescribesEveryCommand) {
  Ran page = RunToEnd({"gzip", "-dc", prefix() + "/share/man/man1/tovi.1.gz"}, scratch_.path());
  ASSERT_EQ(page.status, 0) << page.errors;
  for (const std::string wanted :
       {".TH TOVI 1 ", "\\fB\\-\\-pack\\fR", "\\fB\\-\\-data\\-dir\\fR", "\\fB\\-\\-size\\fR",
        ".SS \"tovi play\"", "\\fB\\-\\-text\\fR", ".SS \"tovi drive\"", ".SS \"tovi check\"",
        "\\fBPACK\\fR", ".SS \"tovi save show\""})
    EXPECT_NE(page.output.find(wanted), std::string::npos) << wanted << " in\n" << page.output;
}

// The Debian package, made by CPack from this build into a scratch directory.
class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch_.path() + "/run");
    Ran cpack = RunToEnd({TOVI_CPACK, "-G", "DEB", "--config", TOVI_BUILD_DIR "/CPackConfig.cmake",
                          "-B", scratch_.path() + "/out"},
                         scratch_.path() + "/run");
    ASSERT_EQ(cpack.status, 0) << cpack.output << cpack.errors;
    for (const auto& entry : fs::directory_iterator(scratch_.path() + "/out"))
      if (entry.path().extension() == ".deb") deb_ = entry.path().string();
    ASSERT_NE(deb_, "") << "cpack made no .deb:\n" << cpack.output;
  }
  Ran DpkgDeb(const std::vector<std::string>& args) {
    std::vector<std::string> all{"dpkg-deb"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(deb_);
    return RunToEnd(all, scratch_.path() + "/run");
  }
  TempDir scratch_;
  std::string deb_;
};

TEST_F(Package, IsNamedForTheGameItsVersionAndArchitecture) {
  Ran arch = RunToEnd({"dpkg", "--print-architecture"}, scratch_.path() + "/run");
  std::string expected = std::string("tovi-quiz_") + TOVI_VERSION + "_" +
                         arch.output.substr(0, arch.output.find('\n')) + ".deb";
  EXPECT_EQ(fs::path(deb_).filename().string(), expected);
}

// The libraries the program links, found by dpkg-shlibdeps, and the fonts: nothing more. The
// names are Debian 12's; sanitizer builds link their runtimes as well.
TEST_F(Package, DependsOnTheLinkedLibrariesAndTheFont) {
  Ran depends = DpkgDeb({"--showformat=${Depends}", "--show"});
  ASSERT_EQ(depends.status, 0) << depends.errors;
  std::set<std::string> names;
  std::istringstream list(depends.output);
  for (std::string item; std::getline(list, item, ',');) {
    std::istringstream words(item);
    std::string name;
    words >> name;
    if (TOVI_SANITIZED && name.find("san") != std::string::npos && name.rfind("lib", 0) == 0)
      continue;
    names.insert(name);
  }
  // libexpat1: the picture check reads SVG as XML; libcsv3: tovi pack import reads spreadsheets.
  std::set<std::string> expected{"fonts-nanum",       "fonts-noto-core", "libc6",
                                 "libcsv3",           "libexpat1",       "libfontconfig1",
                                 "libgcc-s1",         "libsdl2-2.0-0",   "libsdl2-image-2.0-0",
                                 "libsdl2-ttf-2.0-0", "libstdc++6",      "libtomlplusplus3"};
  EXPECT_EQ(names, expected) << "Depends: " << depends.output;
}

TEST_F(Package, HoldsTheGameUnderUsrAndNothingElse) {
  Ran contents = DpkgDeb({"--contents"});
  ASSERT_EQ(contents.status, 0) << contents.errors;
  std::set<std::string> files;
  std::istringstream lines(contents.output);
  for (std::string line; std::getline(lines, line);) {
    std::string path = line.substr(line.rfind(' ') + 1);
    EXPECT_TRUE(path.rfind("./usr/", 0) == 0 || path == "./") << path;
    if (path.back() != '/') files.insert(path);
  }
  std::set<std::string> expected{"./usr/bin/tovi",
                                 "./usr/libexec/tovi/tovi-window.so",
                                 "./usr/libexec/tovi/tovi-window-media.so",
                                 "./usr/share/applications/" TOVI_APP_ID ".desktop",
                                 "./usr/share/metainfo/" TOVI_APP_ID ".metainfo.xml",
                                 "./usr/share/icons/hicolor/scalable/apps/" TOVI_APP_ID ".svg",
                                 "./usr/share/man/man1/tovi.1.gz",
                                 "./usr/share/doc/tovi-quiz/drive.md",
                                 "./usr/share/doc/tovi-quiz/level-packs.md"};
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
    expected.insert("./usr/share/icons/hicolor/" + std::to_string(size) + "x" +
                    std::to_string(size) + "/apps/" TOVI_APP_ID ".png");
  EXPECT_EQ(files, expected) << contents.output;
}

// dpkg installs the package into a root of its own (with its own database, and without the
// libraries, which this machine has), and the program it put there runs.
TEST_F(Package, InstallsWithDpkgIntoAPrivateRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "dpkg installs as root only";
  std::string root = scratch_.path() + "/root";
  for (const char* directory : {"/var/lib/dpkg/info", "/var/lib/dpkg/updates"})
    fs::create_directories(root + directory);
  WriteFile(root + "/var/lib/dpkg/status", "");
  Ran install = RunToEnd({"dpkg", "--root=" + root, "--log=/dev/null", "--force-depends",
                          "--no-triggers", "--install", deb_},
                         scratch_.path() + "/run");
  ASSERT_EQ(install.status, 0) << install.output << install.errors;
  Ran query =
      RunToEnd({"dpkg-query", "--root=" + root, "--showformat=${Status}", "--show", "tovi-quiz"},
               scratch_.path() + "/run");
  EXPECT_EQ(query.output, "install ok installed") << query.errors;
  Ran check = RunToEnd(Traced(scratch_.path() + "/trace", {root + "/usr/bin/tovi", "check"}),
                       scratch_.path() + "/run", "", {"ASAN_OPTIONS=detect_leaks=0"});
  EXPECT_EQ(check.status, 0) << check.output << check.errors;
  EXPECT_EQ(TraceFaults(ReadFile(scratch_.path() + "/trace"), root + "/usr/bin/tovi"), "");
}

}  // namespace
