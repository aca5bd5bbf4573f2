// tovi_probe: whole-process figures of a program, each the median of repeated runs: the time
// from exec to the moment it is ready (its first line on standard output, or the first line
// on either output that holds a given text), the CPU it uses while it then sits for a given
// time, and its peak resident set size.
//
//   tovi_probe [--runs N] [--ready TEXT] [--idle SECONDS] [--term] [--label NAME]
//              [--setup SCRIPT] [--during SCRIPT] -- PROGRAM [ARGS...]
//
// --setup runs a shell command to its end once the program is ready (before the CPU is
// measured), --during runs one while the CPU is measured and is ended after it; each gets the
// program's process id in TOVI_PROBE_PID. Their own CPU is not counted.
//
// Prints one line per run on stderr and the medians on stdout:
//   NAME ready_ms=12.3 idle_cpu_pct=0.04 peak_rss_mib=8.4 runs=20
// When the program is ready (and has sat), its standard input is closed; a program still
// running two seconds later (at once with --term, for windows) gets SIGTERM, and SIGKILL after
// three more seconds.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int runs = 10;
  std::string ready;  // empty: the first line on standard output
  double idleSeconds = 0;
  bool term = false;  // SIGTERM as soon as the figures are taken
  std::string setup, during;
  std::string label = "process";
  std::vector<char*> command;
};

struct Run {
  double readyMs = 0;
  double idleCpuPercent = 0;
  double peakRssMiB = 0;
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "tovi_probe: %s\n", why.c_str());
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  int i = 1;
  auto value = [&](const char* flag) -> std::string {
    if (i + 1 >= argc) Fail(std::string(flag) + " needs a value");
    return argv[++i];
  };
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs")
      o.runs = std::max(1, std::atoi(value("--runs").c_str()));
    else if (a == "--ready")
      o.ready = value("--ready");
    else if (a == "--idle")
      o.idleSeconds = std::atof(value("--idle").c_str());
    else if (a == "--label")
      o.label = value("--label");
    else if (a == "--term")
      o.term = true;
    else if (a == "--setup")
      o.setup = value("--setup");
    else if (a == "--during")
      o.during = value("--during");
    else if (a == "--") {
      ++i;
      break;
    } else
      Fail("unknown option " + a +
           "; usage: tovi_probe [--runs N] [--ready TEXT] "
           "[--idle SECONDS] [--term] [--label NAME] [--setup SCRIPT] [--during SCRIPT] -- "
           "PROGRAM [ARGS...]");
  }
  for (; i < argc; ++i) o.command.push_back(argv[i]);
  if (o.command.empty()) Fail("no program given after --");
  o.command.push_back(nullptr);
  return o;
}

// CPU time of every thread of `pid` so far, in nanoseconds (schedstat's time on a CPU).
double CpuNanoseconds(pid_t pid) {
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = ::opendir(tasks.c_str());
  if (!dir) return 0;
  double total = 0;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
    double onCpu = 0;
    if (in >> onCpu) total += onCpu;
  }
  ::closedir(dir);
  return total;
}

// Reads what the program wrote, line by line, until `done` says so or `until` passes.
class Outputs {
 public:
  Outputs(int out, int err) : fds_{out, err} {}
  // Returns true when `wanted` matched a line before `until`.
  template <class Match>
  bool ReadUntil(Clock::time_point until, Match wanted) {
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() < 0) return false;
      pollfd p[2];
      int n = 0;
      for (int i = 0; i < 2; ++i)
        if (fds_[i] >= 0) p[n++] = {fds_[i], POLLIN, 0};
      if (n == 0) {
        ::usleep(1000);
        continue;
      }
      int ready =
          ::poll(p, static_cast<nfds_t>(n), static_cast<int>(std::max<long>(left.count(), 1)));
      if (ready < 0 && errno == EINTR) continue;
      for (int k = 0; k < n; ++k) {
        if (!(p[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        int stream = p[k].fd == fds_[0] ? 0 : 1;
        char buffer[4096];
        ssize_t got = ::read(p[k].fd, buffer, sizeof buffer);
        if (got <= 0) {
          ::close(fds_[stream]);
          fds_[stream] = -1;
          continue;
        }
        pending_[stream].append(buffer, static_cast<std::size_t>(got));
        std::size_t newline;
        while ((newline = pending_[stream].find('\n')) != std::string::npos) {
          std::string line = pending_[stream].substr(0, newline);
          pending_[stream].erase(0, newline + 1);
          if (wanted(stream, line)) return true;
        }
      }
    }
  }
  void Close() {
    for (int& fd : fds_)
      if (fd >= 0) ::close(fd), fd = -1;
  }

 private:
  int fds_[2];
  std::string pending_[2];
};

// Runs `command` through the shell in a process group of its own, so that ending the group
// ends whatever the command started.
pid_t Shell(const std::string& command) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid;
  int spawned =
      ::posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) Fail("cannot run /bin/sh: " + std::string(std::strerror(spawned)));
  return pid;
}

Run RunOnce(const Options& o) {
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC))
    Fail(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);

  pid_t pid;
  const Clock::time_point start = Clock::now();
  int spawned = ::posix_spawnp(&pid, o.command[0], &actions, nullptr, o.command.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) Fail(std::string("cannot run ") + o.command[0] + ": " + std::strerror(spawned));
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);

  Outputs outputs(out[0], err[0]);
  Run run;
  bool ready =
      outputs.ReadUntil(start + std::chrono::seconds(30), [&](int stream, const std::string& line) {
        return o.ready.empty() ? stream == 0 : line.find(o.ready) != std::string::npos;
      });
  if (!ready) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    Fail(std::string(o.command[0]) + " was not ready within 30 s" +
         (o.ready.empty() ? " (no line on standard output)"
                          : " (no line with \"" + o.ready + "\")"));
  }
  run.readyMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  const std::string pidText = std::to_string(pid);
  ::setenv("TOVI_PROBE_PID", pidText.c_str(), 1);
  if (!o.setup.empty()) {
    pid_t helper = Shell(o.setup);
    int helperStatus = 0;
    while (::waitpid(helper, &helperStatus, WNOHANG) == 0)
      outputs.ReadUntil(Clock::now() + std::chrono::milliseconds(5),
                        [](int, const std::string&) { return false; });
    if (!WIFEXITED(helperStatus) || WEXITSTATUS(helperStatus) != 0)
      Fail("the --setup command failed: " + o.setup);
  }
  pid_t duringHelper = o.during.empty() ? -1 : Shell(o.during);
  if (o.idleSeconds > 0) {
    double before = CpuNanoseconds(pid);
    auto idleStart = Clock::now();
    outputs.ReadUntil(idleStart + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(o.idleSeconds)),
                      [](int, const std::string&) { return false; });
    double seconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
    run.idleCpuPercent = (CpuNanoseconds(pid) - before) / 1e9 / seconds * 100;
  }
  if (duringHelper > 0) {
    ::kill(-duringHelper, SIGTERM);
    ::waitpid(duringHelper, nullptr, 0);
  }

  ::close(in[1]);
  auto waitFor = [&](double seconds, int& status, rusage& usage) {
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
      if (::wait4(pid, &status, WNOHANG, &usage) == pid) return true;
      outputs.ReadUntil(Clock::now() + std::chrono::milliseconds(5),
                        [](int, const std::string&) { return false; });
    }
    return false;
  };
  int status = 0;
  rusage usage{};
  if (!waitFor(o.term ? 0 : 2, status, usage)) {
    ::kill(pid, SIGTERM);
    if (!waitFor(3, status, usage)) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
    }
  }
  outputs.Close();
  run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<double> ready, cpu, rss;
  for (int i = 0; i < o.runs; ++i) {
    Run r = RunOnce(o);
    std::fprintf(stderr, "%s run %d: ready_ms=%.2f idle_cpu_pct=%.3f peak_rss_mib=%.2f\n",
                 o.label.c_str(), i + 1, r.readyMs, r.idleCpuPercent, r.peakRssMiB);
    ready.push_back(r.readyMs);
    cpu.push_back(r.idleCpuPercent);
    rss.push_back(r.peakRssMiB);
  }
  std::printf("%s ready_ms=%.2f", o.label.c_str(), Median(ready));
  if (o.idleSeconds > 0) std::printf(" idle_cpu_pct=%.3f", Median(cpu));
  std::printf(" peak_rss_mib=%.2f runs=%d\n", Median(rss), o.runs);
  return 0;
}
