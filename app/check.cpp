// tovi check: loads every scene of a pack, resolves every reference and binding, and reports
// each problem with its place, and draws every picture (check/media_check.h); what an editor
// would send back (check/editorial.h), a letter that no font of the window has
// (check/letter_check.h), a flag that shows another country than its level names
// (check/flag_check.h), a solved level that leaves its acting controls in reach,
// and texts that overflow, overlap or lack contrast (check/layout_check.h) are warnings.
//
// A full pack has some 250 scenes of 2,000 objects each, every level of them looked at in several
// views at three text sizes: the scenes are built and looked at on several threads, each scene
// once for all its checks, with the editorial check beside them. Each thread hands back what it
// found, and the calling thread alone reports it, in the order of a check of one scene after
// another.
#include "app/check.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/modules.h"
#include "check/editorial.h"
#include "check/flag_check.h"
#include "check/layout_check.h"
#include "check/letter_check.h"
#include "check/level_reach.h"
#include "check/media_check.h"
#include "check/parallel.h"
#include "engine/engine.h"
#include "frontend/canvas/look.h"
#include "frontend/sdl/picture_check.h"
#include "game/components.h"
#include "game/state/game_state.h"

namespace app {
namespace {

constexpr std::size_t kScales = std::size(frontend::canvas::kTextScales);
constexpr unsigned kMostThreads = 8;

std::size_t ObjectsUnder(const engine::Object& object) {
  std::size_t count = 0;
  for (const auto& child : object.children()) count += 1 + ObjectsUnder(*child);
  return count;
}

// Tells diagnostics as soon as their place in the report is settled, so that what is found
// early is not held to the end, and counts them for the last line. Only the thread that runs
// the check tells anything.
class Report {
 public:
  Report(const std::function<void(const std::string&)>& line,
         const std::function<void(const content::Diagnostic&)>& finding)
      : line_(line), finding_(finding) {}
  void Print(content::Diagnostics&& found) {
    for (const auto& d : found.all()) {
      if (finding_)
        finding_(d);
      else
        line_(d.ToString());
    }
    errors_ += found.errors();
    warnings_ += found.warnings();
    found = {};
  }
  void Line(const std::string& text) { line_(text); }
  int errors() const { return errors_; }
  int warnings() const { return warnings_; }

 private:
  const std::function<void(const std::string&)>& line_;
  const std::function<void(const content::Diagnostic&)>& finding_;
  int errors_ = 0, warnings_ = 0;
};

// The window's picture decoder, from its media module.
const frontend::sdl::PictureCheck* OpenWindowPictureCheck(std::string& error) {
  return OpenModule<frontend::sdl::PictureCheck>(frontend::sdl::kMediaModuleFile,
                                                 frontend::sdl::kPictureCheckEntry,
                                                 frontend::sdl::kPictureCheckVersion, error);
}

// A quiet engine of its own for a thread's scratch builds: objects belong to one engine, and an
// engine to one thread. Its game state is its own too, so that no check touches the state of a
// game that plays in the same process.
struct ScratchEngine {
  ScratchEngine() {
    engine.SetGameState(&state);
    engine.log().SetSink(std::make_shared<engine::CaptureLogSink>());
  }
  game::GameState state;
  engine::Engine engine;
};

// What one scene gave: its build's problems, its pictures and sounds, its size, and what the
// layout check found in its views at each text size.
struct SceneResult {
  content::Diagnostics built;
  bool good = false;
  check::MediaCheck media;
  std::size_t objects = 0;
  std::array<std::vector<check::LayoutFinding>, kScales> found;
};

// Builds every scene of `names` once, on `threads` threads, and looks at the views of each that
// has its laid-out scene in `viewsOf` (by the same index).
std::vector<SceneResult> BuildEveryScene(const content::GameContent& content,
                                         const std::vector<std::string>& names,
                                         const std::vector<const check::LaidOutScene*>& viewsOf,
                                         unsigned threads) {
  std::vector<SceneResult> results(names.size());
  std::atomic<std::size_t> next{0};
  check::OnThreads(threads, [&] {
    ScratchEngine scratch;
    // Each thread keeps its checks, and with them what they remember of texts laid out and
    // colours compared, over all the scenes it looks at.
    std::vector<check::LayoutCheck> layout;
    for (float scale : frontend::canvas::kTextScales) layout.emplace_back(scale);
    std::vector<check::LayoutCheck*> checks;
    for (auto& check : layout) checks.push_back(&check);
    for (std::size_t i; (i = next.fetch_add(1)) < names.size();) {
      SceneResult& result = results[i];
      engine::Object root(scratch.engine, "", nullptr);
      result.good = content.BuildScene(names[i], root, result.built);
      result.media.Collect(names[i], root);
      result.objects = ObjectsUnder(root);
      if (!result.good || !viewsOf[i]) continue;
      check::CheckSceneViews(checks, content.pack(), *viewsOf[i], root);
      for (std::size_t k = 0; k < kScales; ++k) result.found[k] = layout[k].TakeFindings();
      result.media.Seen(layout[0].TakePictures());
    }
  });
  return results;
}

}  // namespace

int CheckPack(const std::string& packDirectory, const std::function<void(const std::string&)>& line,
              const frontend::sdl::PictureCheck* pictures,
              const std::function<void(const content::Diagnostic&)>& finding) {
  auto source = OpenPack(packDirectory);
  ScratchEngine scratch;
  game::RegisterGameComponents(scratch.engine.registry());
  content::Diagnostics diagnostics;
  auto gameContent = content::GameContent::Load(*source, scratch.engine.registry(), diagnostics);
  Report report(line, finding);
  report.Print(std::move(diagnostics));
  // The categories counted are those with levels: Select shows no other.
  std::size_t scenes = 0, levels = 0, objects = 0, written = 0;
  check::MediaCheck media;
  if (gameContent) {
    const content::Pack& pack = gameContent->pack();
    // The editorial check and the cleared levels read the pack alone, on a thread of their own,
    // beside the scenes. Their findings come back to this thread, the editorial warnings first:
    // they come right after the pack's own, and are told once the scenes are built, before the
    // pictures are drawn.
    std::promise<content::Diagnostics> editorialFound;
    std::future<content::Diagnostics> editorial = editorialFound.get_future();
    std::future<content::Diagnostics> cleared = std::async(std::launch::async, [&] {
      content::Diagnostics found;
      check::CheckEditorial(pack, found);
      check::CheckFlags(pack, found);
      check::CheckLetters(pack, found);
      editorialFound.set_value(std::move(found));
      // Its words are gone: this thread's heap gives their pages back, which on a full pack are
      // a few megabytes that would stay resident while the pictures are drawn.
      malloc_trim(0);
      ScratchEngine reach;
      content::Diagnostics solved;
      check::CheckClearedLevels(*gameContent, reach.engine, solved);
      return solved;
    });
    // The scenes are built in the order of their names; the layout check's warnings come in the
    // order of the scenes it looks at: each of those by its scene's index, and in that order.
    const std::vector<std::string> names = gameContent->SceneNames();
    const std::vector<check::LaidOutScene> laidOut = check::LaidOutScenes(pack);
    std::vector<const check::LaidOutScene*> viewsOf(names.size(), nullptr);
    std::vector<std::size_t> reportOrder;
    std::map<std::string_view, std::size_t> indexOf;
    for (std::size_t i = 0; i < names.size(); ++i) indexOf.emplace(names[i], i);
    for (const auto& scene : laidOut) {
      const std::size_t i = indexOf.at(scene.name);
      viewsOf[i] = &scene;
      reportOrder.push_back(i);
    }
    std::vector<SceneResult> results =
        BuildEveryScene(*gameContent, names, viewsOf, check::CheckThreads(kMostThreads));

    content::Diagnostics built;
    for (std::size_t i = 0; i < names.size(); ++i) {
      SceneResult& result = results[i];
      built.Append(std::move(result.built));
      if (result.good) ++scenes;
      media.Add(result.media);
      objects += result.objects;
      if (objects > content::kMaxObjectsPerPack) {
        built.Error({source->Describe(), 0, 0},
                    "more than " + std::to_string(content::kMaxObjectsPerPack) +
                        " objects in the pack's scenes together, up to scene \"" + names[i] +
                        "\"; the pages must be lighter");
        break;
      }
    }
    report.Print(editorial.get());
    report.Print(std::move(built));
    report.Print(cleared.get());
    // Each text size's warnings come after the size before it, as if each were checked on its
    // own.
    for (std::size_t k = 0; k < kScales; ++k) {
      content::Diagnostics atScale;
      check::LayoutCheck layout(atScale, frontend::canvas::kTextScales[k]);
      for (std::size_t i : reportOrder) layout.Report(results[i].found[k]);
      report.Print(std::move(atScale));
    }
    // What the scenes found is told and gone before the pictures are drawn, the check's largest
    // moment: a full pack's findings and scenes' collections are megabytes that would stay
    // resident beside the decoders.
    results = {};
    malloc_trim(0);
    content::Diagnostics drawn;
    media.Check(
        pack, *source,
        [pictures](std::string& error) {
          return pictures ? pictures : OpenWindowPictureCheck(error);
        },
        drawn);
    for (const auto& category : pack.categories) {
      levels += category.levels.size();
      written += category.levels.empty() ? 0 : 1;
    }
    report.Print(std::move(drawn));
  }
  report.Line(source->Describe() + ": " + (report.errors() > 0 ? "refused" : "good") + ": " +
              std::to_string(written) + " categories, " + std::to_string(levels) + " levels, " +
              std::to_string(scenes) + " scenes, " + std::to_string(media.pictures()) +
              " pictures; " + std::to_string(report.errors()) + " error(s), " +
              std::to_string(report.warnings()) + " warning(s)");
  return report.errors();
}

namespace {

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// A finding for editors and CI: its place, its severity, what is wrong and, where the message
// says it after its last "; " as every message of the check that knows one does, the fix.
nlohmann::json FindingJson(const content::Diagnostic& d) {
  nlohmann::json finding = {{"file", d.where.file},
                            {"line", d.where.line},
                            {"column", d.where.column},
                            {"severity", d.note      ? "note"
                                         : d.warning ? "warning"
                                                     : "error"},
                            {"message", d.message}};
  if (const std::size_t fix = d.message.rfind("; "); fix != std::string::npos)
    finding["fix"] = d.message.substr(fix + 2);
  return finding;
}

}  // namespace

int Check(const std::string& packDirectory, const CheckOptions& check) {
  auto dump = [](const nlohmann::json& object) {
    PrintLine(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  };
  if (check.verbose) {
    // A pack of one's own over the built-in one: which of its files are the author's.
    auto source = OpenPack(packDirectory);
    for (const std::string& file : source->Files()) {
      const std::string from = source->BuiltIn(file) ? "the built-in pack" : source->Describe();
      if (check.json)
        dump({{"file", file}, {"from", from}});
      else
        PrintLine(file + ": from " + from);
    }
  }
  int errors = 0;
  if (check.json)
    errors = CheckPack(
        packDirectory,
        [&](const std::string& verdict) {
          dump({{"verdict", verdict}});
        },
        nullptr, [&](const content::Diagnostic& d) { dump(FindingJson(d)); });
  else
    errors = CheckPack(packDirectory, PrintLine);
  return errors > 0 ? 1 : 0;
}

}  // namespace app
