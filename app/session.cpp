#include "app/session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "content/pack_assets.h"
#include "engine/log.h"
#include "engine/scripted_ads.h"
#include "engine/sha256.h"
#include "game/components.h"
#include "game/state/save_n_load.h"

namespace app {
namespace {

// The packs from directories whose sample of scenes passed the check before play, one key a
// line, newest first: a start with one of them skips building the sample again. A key is the
// SHA-256 of this program's identity and of every file of the pack that the sample reads
// (Pack::fingerprint), so a pack changed in any byte, or another build of the program, is
// checked again; only a passed check is ever written.
constexpr const char* kCheckedPacksFile = "checked-packs.txt";
constexpr std::size_t kMostCheckedPacks = 16;
constexpr std::size_t kMostCheckedPacksBytes = 4096;
// Told in the log when a start finds its pack's check remembered.
constexpr const char* kRememberedLine =
    "the pack's files passed the check before: its scenes were not built again";

// The executable's identity (device, inode, size, modification time): another build or an
// installed update differs. Empty where it cannot be told, and then nothing is remembered.
std::string ProgramIdentity() {
  struct stat st {};
  if (::stat("/proc/self/exe", &st) != 0) return {};
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
         std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

class CheckedPacks {
 public:
  explicit CheckedPacks(engine::FileSystem& fs) : fs_(fs), program_(ProgramIdentity()) {
    std::string text;
    if (program_.empty() ||
        !fs_.ReadAll(fs_.Root(), kCheckedPacksFile, text, kMostCheckedPacksBytes))
      return;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      if (end - at == 64) keys_.push_back(text.substr(at, 64));
      at = end + 1;
    }
  }
  bool Passed(const content::Pack& pack) const {
    if (program_.empty()) return false;
    return std::find(keys_.begin(), keys_.end(), KeyOf(pack)) != keys_.end();
  }
  // Remembers a pass; a failure to write only means the next start checks again.
  void Remember(const content::Pack& pack, engine::Log& log) {
    if (program_.empty()) return;
    const std::string key = KeyOf(pack);
    std::string text = key + "\n";
    std::size_t kept = 1;
    for (const std::string& old : keys_)
      if (old != key && kept++ < kMostCheckedPacks) text += old + "\n";
    if (engine::Status written =
            engine::ReplaceFileAtomically(fs_, fs_.Root(), kCheckedPacksFile, text);
        !written)
      log.Write("the passed check of the pack was not remembered: " + written.error);
  }

 private:
  std::string KeyOf(const content::Pack& pack) const {
    engine::Sha256 key;
    key.Update(program_);
    key.Update("\n");
    key.Update(pack.fingerprint);
    return key.HexDigest();
  }
  engine::FileSystem& fs_;
  std::string program_;
  std::vector<std::string> keys_;
};

}  // namespace

std::string DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/tovi";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tovi";
  return ".tovi";
}

std::string DataDirectoryOf(const SessionOptions& options) {
  if (!options.dataDirectory.empty()) return options.dataDirectory;
  if (options.packDirectory.empty()) return DefaultDataDirectory();
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::weakly_canonical(options.packDirectory, ec);
  const std::string path = ec ? options.packDirectory : real.string();
  // A name a person can tell in a listing, and the path's digest to keep two packs named alike
  // apart.
  std::string name;
  for (char c : std::filesystem::path(path).filename().string())
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name += c;
  if (name.empty()) name = "pack";
  engine::Sha256 digest;
  digest.Update(path);
  return DefaultDataDirectory() + "/packs/" + name + "-" + digest.HexDigest().substr(0, 12);
}

std::unique_ptr<content::PackSource> OpenPack(const std::string& directory) {
  if (directory.empty()) return std::make_unique<content::EmbeddedPackSource>();
  return std::make_unique<content::OverlayPackSource>(directory);
}

std::unique_ptr<Session> Session::ReadBuiltInPack() {
  std::unique_ptr<Session> session(new Session());
  if (!session->ReadPack(SessionOptions{})) return nullptr;
  return session;
}

std::unique_ptr<Session> Session::Start(const SessionOptions& options,
                                        std::shared_ptr<engine::LogSink> extraSink,
                                        std::unique_ptr<Session> ahead) {
  std::unique_ptr<Session> session = ahead && options.packDirectory.empty()
                                         ? std::move(ahead)
                                         : std::unique_ptr<Session>(new Session());
  if (!session->Begin(options, std::move(extraSink))) return nullptr;
  return session;
}

SessionStartAside::SessionStartAside(const SessionOptions& options,
                                     std::shared_ptr<engine::LogSink> extraSink)
    : session_(new Session()) {
  worker_ = std::thread([this, options, sink = std::move(extraSink)]() mutable {
    started_ = session_->Begin(options, std::move(sink));
  });
}

SessionStartAside::~SessionStartAside() {
  if (worker_.joinable()) worker_.join();
}

std::unique_ptr<Session> SessionStartAside::Join() {
  if (worker_.joinable()) worker_.join();
  if (!started_) session_.reset();
  return std::move(session_);
}

bool Session::Begin(const SessionOptions& options, std::shared_ptr<engine::LogSink> extraSink) {
  engine::Engine& engine = engine_;

  std::string data = DataDirectoryOf(options);
  // Paths from outside are asked about with error codes: a stat that fails (a disk error, a
  // directory that cannot be searched) is told, never thrown out of the program.
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec || !std::filesystem::is_directory(data, ec)) {
    std::fprintf(stderr, "tovi: cannot use the data directory %s: %s\n", data.c_str(),
                 ec ? ec.message().c_str() : "not a directory");
    return false;
  }
  // One game per data directory: a second one would save over the first one's progress.
  std::string why;
  engine::DirectoryLock::Refusal refusal;
  lock_ = engine::DirectoryLock::Take(data, why, refusal);
  if (!lock_) {
    std::fprintf(stderr, "tovi: %s\n", why.c_str());
    return false;
  }
  auto fileSink = std::make_shared<engine::StreamLogSink>(data + "/tovi.log", options.logToStderr);
  if (extraSink)
    engine.log().SetSink(std::make_shared<engine::TeeLogSink>(
        std::vector<std::shared_ptr<engine::LogSink>>{fileSink, extraSink}));
  else
    engine.log().SetSink(fileSink);
  engine.SetDataDirectory(data);
  if (!content_ && !ReadPack(options)) return false;

  // The one load at start: every later save then writes on top of the player's real progress.
  game::LoadSaveFileAtStart(engine);
  engine.LoadSceneNow("Start");
  if (options.watch)
    watch_ =
        std::make_unique<PackWatch>(engine, options.packDirectory,
                                    [this](std::shared_ptr<const content::PackSource> source,
                                           std::shared_ptr<const content::GameContent> content) {
                                      Reload(std::move(source), std::move(content));
                                    });
  return true;
}

bool Session::ReadPack(const SessionOptions& options) {
  engine::Engine& engine = engine_;
  engine.SetGameState(&state_);
  std::error_code ec;
  game::RegisterGameComponents(engine.registry());
  // Without a window the advertisement plays out at once; the driver can choose otherwise.
  engine.SetAds(std::make_unique<engine::ScriptedAdService>(*engine::AdScriptNamed("auto")));
  if (!options.packDirectory.empty() && !std::filesystem::is_directory(options.packDirectory, ec)) {
    std::fprintf(stderr, "tovi: --pack %s: %s\n", options.packDirectory.c_str(),
                 ec ? ec.message().c_str() : "no such directory");
    return false;
  }
  source_ = OpenPack(options.packDirectory);
  content::Diagnostics diagnostics;
  // A pack from a directory may be broken anywhere and is checked before play. The built-in
  // pack is part of the program: the tests build every one of its scenes, and so does the
  // release build before it lets the program out (app/CMakeLists.txt), so its start skips that.
  const content::SceneCheck check =
      options.packDirectory.empty() ? content::SceneCheck::Skip : content::SceneCheck::Sample;
  std::optional<CheckedPacks> checked;
  if (check == content::SceneCheck::Sample) checked.emplace(engine.files());
  bool remembered = false;
  // Without a remembered check to ask, nothing is hashed: the built-in pack's start reads it
  // and no more.
  std::function<bool(const content::Pack&)> passedBefore;
  if (checked)
    passedBefore = [&](const content::Pack& pack) { return remembered = checked->Passed(pack); };
  content_ =
      content::GameContent::Load(*source_, engine.registry(), diagnostics, check, passedBefore);
  if (content_ && checked && !remembered) checked->Remember(content_->pack(), engine.log());
  if (remembered) engine.log().Write(kRememberedLine);
  if (!content_) {
    for (const auto& d : diagnostics.all())
      if (!d.warning) std::fprintf(stderr, "%s\n", d.ToString().c_str());
    std::fprintf(stderr, "tovi: the pack %s has %d error(s); run `tovi check` for all of them\n",
                 source_->Describe().c_str(), diagnostics.errors());
    return false;
  }
  content_->RegisterScenes(engine);
  engine.SetAssets(std::make_shared<content::PackAssets>(source_));
  return true;
}

void Session::Reload(std::shared_ptr<const content::PackSource> source,
                     std::shared_ptr<const content::GameContent> content) {
  replaced_.push_back(std::move(content_));
  content_ = std::move(content);
  source_ = std::move(source);
  content_->RegisterScenes(engine_);
  engine_.SetAssets(std::make_shared<content::PackAssets>(source_));
  // Every scene name is there in every pack: the player stays where they were.
  engine_.LoadScene(engine_.sceneName());
  engine_.Notify("The pack was reloaded.", true);
}

}  // namespace app
