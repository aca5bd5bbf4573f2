// Packs made to hurt: nesting past every limit, prefabs that hold copies of themselves, files
// too long, more levels than the pages hold. Each is refused with its place and its limit, and
// each is checked in a child process under a memory and a processor-time limit, so that a pack
// that would exhaust either ends the child instead of passing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "content/game_content.h"
#include "content/toml_nesting.h"
#include "engine/engine.h"
#include "game/components.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// What the child may take beyond what it holds when it starts.
constexpr rlim_t kMemoryBudget = 768ull << 20;
constexpr rlim_t kProcessorSeconds = 60;

// The process's address space now, from /proc/self/status.
rlim_t AddressSpaceNow() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

struct ChildResult {
  bool exited = false;  // false: a signal ended it (out of memory, out of time, a crash)
  int status = 0;
  std::string output;
};

// Runs `work` in a child process under the limits; what it returns comes back through a pipe.
ChildResult RunLimited(const std::function<std::string()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    rlimit memory{};
    memory.rlim_cur = memory.rlim_max = AddressSpaceNow() + kMemoryBudget;
    rlimit processor{};
    processor.rlim_cur = processor.rlim_max = kProcessorSeconds;
    if (::setrlimit(RLIMIT_AS, &memory) != 0 || ::setrlimit(RLIMIT_CPU, &processor) != 0)
      ::_exit(3);
    std::string out;
    try {
      out = work();
    } catch (...) {
      ::_exit(5);  // out of memory, most likely: the child must never return into the test
    }
    for (std::size_t at = 0; at < out.size();) {
      ssize_t n = ::write(fds[1], out.data() + at, out.size() - at);
      if (n <= 0) ::_exit(4);
      at += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildResult result;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

// Every error of loading the pack at `directory` as a player's `--pack` would, one a line.
std::string LoadErrors(const std::string& directory) {
  engine::Engine engine;
  engine.log().SetSink(std::make_shared<engine::CaptureLogSink>());
  game::RegisterGameComponents(engine.registry());
  content::Diagnostics d;
  content::DirectoryPackSource source(directory);
  auto loaded = content::GameContent::Load(source, engine.registry(), d);
  std::string errors;
  for (const auto& problem : d.all())
    if (!problem.warning) errors += problem.ToString() + "\n";
  if (!loaded && errors.empty()) errors = "refused without an error\n";
  return errors;
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// A scene file whose one object holds a chain of `depth` objects, each on a line of its own:
// object k stands at line k + 1, column 1.
std::string ObjectChain(int depth) {
  std::string text = "{\"objects\": [\n";
  for (int i = 0; i < depth; ++i) text += "{\"name\": \"o\", \"children\": [\n";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}\n";
}

// A prefab whose object holds `fanOut` instances of `child` (none when empty).
std::string FanOutPrefab(const std::string& child, int fanOut) {
  std::string children;
  for (int i = 0; !child.empty() && i < fanOut; ++i)
    children += std::string(i ? ", " : "") + "{\"prefab\": \"" + child + "\", \"name\": \"c" +
                std::to_string(i) + "\"}";
  return "{\"prefab\": {\"name\": \"p\", \"children\": [" + children + "]}}\n";
}

std::string SceneOfPrefab(const std::string& prefab) {
  return "{\"objects\": [{\"prefab\": \"" + prefab + "\", \"name\": \"Root\"}]}\n";
}

// A prefab tree `levels` deep with `fanOut` instances at every level: t1 holds t2s, and so on.
void WritePrefabTree(const std::string& pack, int levels, int fanOut) {
  for (int level = 1; level <= levels; ++level)
    WriteFile(pack + "/prefabs/t" + std::to_string(level) + ".json",
              FanOutPrefab(level < levels ? "t" + std::to_string(level + 1) : "", fanOut));
  WriteFile(pack + "/scenes/Sword.json", SceneOfPrefab("t1"));
}

// The levels the last category of levels.toml holds: appended levels go to it.
std::size_t LevelsOfLastCategory(const std::string& pack) {
  content::Diagnostics d;
  content::DirectoryPackSource source(pack);
  return content::ReadPack(source, d)->categories.back().levels.size();
}

void AppendLevels(const std::string& pack, std::size_t count) {
  std::ofstream(pack + "/levels.toml", std::ios::app)
      << Repeat("\n[[category.level]]\nquestion = \"Q\"\nanswers = [\"a\", \"A\"]\n", count);
}

// levels.toml with `text` put before its first line, or after its last, and the line where the
// text starts.
void PrependToLevels(const std::string& pack, const std::string& text) {
  WriteFile(pack + "/levels.toml", text + ReadFile(pack + "/levels.toml"));
}
void AppendToLevels(const std::string& pack, const std::string& text) {
  std::ofstream(pack + "/levels.toml", std::ios::app) << text;
}
std::string LineAfterTheLevels() {
  const std::string text = ReadFile(TOVI_DEFAULT_PACK "/levels.toml");
  return std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
}

// "a.a.a": a dotted key of `parts` parts.
std::string Dotted(std::size_t parts) {
  return "a" + Repeat(".a", parts - 1);
}

struct HostileCase {
  const char* name;
  std::function<void(const std::string& pack)> make;
  // Matches one error line, or "" when the pack must load.
  std::function<std::string(const std::string& pack)> expected;
};

class HostilePackTest : public ::testing::Test {
 protected:
  HostilePackTest() {
    fs::copy(TOVI_DEFAULT_PACK, pack_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  testing_support::TempDir pack_;
};

// The refusal of levels.toml nested too deep, as a pattern.
const std::string kTooDeep = "too much for a pack file: keys, tables and arrays nest more than " +
                             std::to_string(content::kMaxTomlDepth) + " deep";

TEST_F(HostilePackTest, EachIsRefusedWithItsPlaceAndItsLimitInBoundedMemoryAndTime) {
  const std::string limitBytes = std::to_string(content::kMaxPackFileBytes);
  const std::string depth = std::to_string(content::kMaxObjectDepth);
  const std::string objects = std::to_string(content::kMaxObjectsPerScene);
  const HostileCase cases[] = {
      {"children nested 5,000 deep",
       [](const std::string& p) { WriteFile(p + "/scenes/Sword.json", ObjectChain(5000)); },
       [](const std::string&) {
         // The 65th array or object opens on the 33rd line.
         return R"(scenes/Sword\.json:33:\d+: too much for a pack file: arrays and objects nest more than 64 deep)";
       }},
      {"an array value nested 100,000 deep",
       [](const std::string& p) {
         WriteFile(p + "/scenes/Sword.json",
                   R"({"objects": [{"name": "a", "components": [{"type": "Label", "text": )" +
                       Repeat("[", 100000) + Repeat("]", 100000) + "}]}]}");
       },
       [](const std::string&) {
         // Five arrays and objects open before the value: its 60th "[" is one too many.
         return R"(scenes/Sword\.json:1:128: too much for a pack file: arrays and objects nest more than 64 deep)";
       }},
      {"objects nested as deep as they may",
       [](const std::string& p) {
         WriteFile(p + "/scenes/Sword.json", ObjectChain(content::kMaxObjectDepth));
       },
       [](const std::string&) { return std::string(); }},
      {"objects nested one deeper than they may",
       [](const std::string& p) {
         WriteFile(p + "/scenes/Sword.json", ObjectChain(content::kMaxObjectDepth + 1));
       },
       [depth](const std::string&) {
         return R"(scenes/Sword\.json:)" + std::to_string(content::kMaxObjectDepth + 2) +
                R"(:1: objects nest more than )" + depth + " deep, counting those inside prefabs";
       }},
      {"a prefab that holds ten copies of itself",
       [](const std::string& p) {
         WriteFile(p + "/prefabs/loop.json", FanOutPrefab("loop", 10));
         WriteFile(p + "/scenes/Sword.json", SceneOfPrefab("loop"));
       },
       [](const std::string&) {
         return R"(prefabs/loop\.json:1:\d+: in [^:]+: prefabs nest more than 8 deep)";
       }},
      {"a cycle through two prefabs",
       [](const std::string& p) {
         WriteFile(p + "/prefabs/ping.json", FanOutPrefab("pong", 1));
         WriteFile(p + "/prefabs/pong.json", FanOutPrefab("ping", 1));
         WriteFile(p + "/scenes/Sword.json", SceneOfPrefab("ping"));
       },
       [](const std::string&) {
         return R"(prefabs/p[io]ng\.json:1:\d+: in [^:]+: prefabs nest more than 8 deep)";
       }},
      {"a prefab tree of 11,111 objects, under the limit",
       [](const std::string& p) { WritePrefabTree(p, 5, 10); },
       [](const std::string&) { return std::string(); }},
      {"a prefab tree of 111,111 objects, past the limit",
       [](const std::string& p) { WritePrefabTree(p, 6, 10); },
       [objects](const std::string&) {
         return R"(prefabs/t\d\.json:1:\d+: in [^:]+: more than )" + objects +
                " objects in one scene";
       }},
      {"an 8-level, 10-way prefab tree (10^7 objects)",
       [](const std::string& p) { WritePrefabTree(p, 8, 10); },
       [objects](const std::string&) {
         return R"(prefabs/t\d\.json:1:\d+: in [^:]+: more than )" + objects +
                " objects in one scene";
       }},
      {"a 5 MiB string in a scene file",
       [](const std::string& p) {
         WriteFile(p + "/scenes/Sword.json",
                   R"({"objects": [{"name": ")" + Repeat("x", 5 << 20) + "\"}]}");
       },
       [limitBytes](const std::string&) {
         return R"(scenes/Sword\.json:1:)" + std::to_string(content::kMaxPackFileBytes + 1) +
                ": the file is longer than the " + limitBytes + " bytes a pack file may hold";
       }},
      {"a levels.toml past the size limit",
       [](const std::string& p) {
         std::ofstream(p + "/levels.toml", std::ios::app) << "# " << Repeat("x", 5 << 20) << "\n";
       },
       [limitBytes](const std::string&) {
         const std::string text = ReadFile(TOVI_DEFAULT_PACK "/levels.toml");
         const auto lines = std::count(text.begin(), text.end(), '\n');
         return "levels\\.toml:" + std::to_string(lines + 1) + ":" +
                std::to_string(content::kMaxPackFileBytes - text.size() + 1) +
                ": the file is longer than the " + limitBytes + " bytes a pack file may hold";
       }},
      {"a table header 50,000 parts deep",
       [](const std::string& p) { AppendToLevels(p, "[" + Dotted(50000) + "]\n"); },
       [](const std::string&) {
         // Its 33rd part, after "[" and 32 times "a.".
         return "levels\\.toml:" + LineAfterTheLevels() + ":66: " + kTooDeep;
       }},
      {"a table header as deep as it may be, read as TOML",
       [](const std::string& p) {
         AppendToLevels(p, "[" + Dotted(content::kMaxTomlDepth) + "]\n");
       },
       [](const std::string&) {
         return "levels\\.toml:" + LineAfterTheLevels() + R"(:2: unknown key "a" in the top level)";
       }},
      {"a dotted key 50,000 parts deep",
       [](const std::string& p) { PrependToLevels(p, Dotted(50000) + " = 1\n"); },
       [](const std::string&) { return std::string(R"(levels\.toml:1:65: )") + kTooDeep; }},
      {"a dotted key as deep as it may be, read as TOML",
       [](const std::string& p) { PrependToLevels(p, Dotted(content::kMaxTomlDepth) + " = 1\n"); },
       [](const std::string&) {
         return std::string(R"(levels\.toml:1:1: unknown key "a" in the top level)");
       }},
      {"arrays nested 50,000 deep",
       [](const std::string& p) {
         PrependToLevels(p, "x = " + Repeat("[", 50000) + Repeat("]", 50000) + "\n");
       },
       // The 32nd "[", one below the key.
       [](const std::string&) { return std::string(R"(levels\.toml:1:36: )") + kTooDeep; }},
      {"arrays nested as deep as they may be, read as TOML",
       [](const std::string& p) {
         const std::size_t brackets = content::kMaxTomlDepth - 1;
         PrependToLevels(p, "x = " + Repeat("[", brackets) + Repeat("]", brackets) + "\n");
       },
       [](const std::string&) {
         return std::string(R"(levels\.toml:1:1: unknown key "x" in the top level)");
       }},
      {"inline tables nested 50,000 deep",
       [](const std::string& p) {
         PrependToLevels(p, "x = " + Repeat("{a = ", 50000) + "1" + Repeat("}", 50000) + "\n");
       },
       // The 16th table's key: x, then a table and its key fifteen times, then the table.
       [](const std::string&) { return std::string(R"(levels\.toml:1:81: )") + kTooDeep; }},
      {"inline tables nested as deep as they may be, read as TOML",
       [](const std::string& p) {
         PrependToLevels(p, "x = " + Repeat("{a = ", 15) + "1" + Repeat("}", 15) + "\n");
       },
       [](const std::string&) {
         return std::string(R"(levels\.toml:1:1: unknown key "x" in the top level)");
       }},
      {"a category with as many levels as its pages hold",
       [](const std::string& p) { AppendLevels(p, 260 - LevelsOfLastCategory(p)); },
       [](const std::string&) { return std::string(); }},
      {"a category with 1,000 levels",
       [](const std::string& p) { AppendLevels(p, 1000 - LevelsOfLastCategory(p)); },
       [](const std::string&) {
         return R"(levels\.toml:\d+:1: category "[^"]+" has 1000 levels; its 13 pages hold 260, so )"
                "this level and those after it could never be played";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir pack;
    fs::copy(pack_.path(), pack.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    c.make(pack.path());
    ChildResult result = RunLimited([&] { return LoadErrors(pack.path()); });
    ASSERT_TRUE(result.exited) << "the child was ended by signal " << result.status
                               << " (out of memory or time, or a crash)";
    ASSERT_EQ(result.status, 0);
    const std::string expected = c.expected(pack.path());
    if (expected.empty()) {
      EXPECT_EQ(result.output, "");
      continue;
    }
    std::istringstream lines(result.output);
    std::string line;
    bool found = false;
    while (!found && std::getline(lines, line))
      found = std::regex_search(line, std::regex(expected));
    EXPECT_TRUE(found) << "expected a line like " << expected << "\ngot:\n"
                       << result.output.substr(0, 2000);
  }
}

// The limits of one JSON file, each met exactly and passed by one.
TEST(JsonLimitsTest, TheReaderStopsOnePastEachLimit) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // "" when it parses
  };
  const std::string values = "[" + Repeat("0,", content::kMaxJsonValues - 2) + "0]";
  const std::string oneMore = "[" + Repeat("0,", content::kMaxJsonValues - 1) + "0]";
  const Case cases[] = {
      {"nested as deep as allowed",
       Repeat("[", content::kMaxJsonDepth) + Repeat("]", content::kMaxJsonDepth), ""},
      {"nested one deeper",
       Repeat("[", content::kMaxJsonDepth + 1) + Repeat("]", content::kMaxJsonDepth + 1),
       "f.json:1:65: too much for a pack file: arrays and objects nest more than 64 deep"},
      {"as many values as allowed", values, ""},
      {"one value more", oneMore, "too much for a pack file: more than 200000 values in one file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    content::Diagnostics d;
    auto parsed = content::ParseJson(c.text, "f.json", d);
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(parsed) << d.FirstError();
    } else {
      EXPECT_FALSE(parsed);
      EXPECT_NE(d.FirstError().find(c.error), std::string::npos) << d.FirstError();
    }
  }
}

}  // namespace
