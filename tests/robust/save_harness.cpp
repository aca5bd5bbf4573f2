// A game process cut down to its save file, for the tests that watch it with strace or kill it:
//   save_harness DATA_DIR save MESO...   loads, then sets the coins to each MESO and saves
//   save_harness DATA_DIR loop           loads, then saves meso + 1, meso + 2, ... until killed
// Each value whose save logged "저장" is printed on stdout, flushed, once the save returned; the
// engine log goes to stderr. --file-size-limit BYTES (first) caps the size of any file it writes,
// so that a write of the save comes back short.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "game_process.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: save_harness [--file-size-limit BYTES] DATA_DIR save MESO...\n"
               "       save_harness [--file-size-limit BYTES] DATA_DIR loop\n");
  return 2;
}

// Saves the coin count `meso`; prints it when the save went through.
void SaveAndReport(robust::GameProcess& game, std::int32_t meso) {
  game.state().meso = meso;
  game.TakeLog();
  game.saver().SaveData();
  auto log = game.TakeLog();
  if (log.empty() || log.back() != "저장") return;
  std::printf("%d\n", meso);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--file-size-limit") {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = std::strtoull(argv[2], nullptr, 10);
    // Past the limit a write must fail with EFBIG rather than end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    first = 3;
  }
  if (argc - first < 2) return Usage();
  const std::string dataDirectory = argv[first];
  const std::string_view mode = argv[first + 1];

  robust::GameProcess game(dataDirectory, std::make_unique<engine::PosixFileSystem>(),
                           std::make_shared<engine::StreamLogSink>());
  game.saver().LoadData();
  if (mode == "save") {
    for (int i = first + 2; i < argc; ++i)
      SaveAndReport(game, static_cast<std::int32_t>(std::strtol(argv[i], nullptr, 10)));
    return 0;
  }
  if (mode == "loop") {
    for (std::int32_t meso = game.state().meso;;) {
      meso = game::WrapAdd(meso, 1);
      SaveAndReport(game, meso);
    }
  }
  return Usage();
}
