// tovi_probe: whole-process figures of a program, each the median of repeated runs: the time
// from exec to the moment it is ready (its first line on standard output, or the first line
// on either output that holds a given text), the CPU it uses while it then sits for a given
// time, its resident set size at the end of that time, and its peak resident set size.
//
//   tovi_probe [--runs N] [--ready TEXT] [--idle SECONDS] [--term] [--label NAME]
//              [--setup SCRIPT] [--during SCRIPT] -- PROGRAM [ARGS...]
//
// --setup runs a shell command to its end once the program is ready (before the CPU is
// measured), --during runs one while the CPU is measured and is ended after it; each gets the
// program's process id in TOVI_PROBE_PID. Their own CPU is not counted.
//
// Prints one line per run on stderr and the medians on stdout:
//   NAME ready_ms=12.3 idle_cpu_pct=0.04 rss_mib=8.1 peak_rss_mib=8.4 runs=20
// (idle_cpu_pct and rss_mib with --idle only).
// When the program is ready (and has sat), its standard input is closed; a program still
// running two seconds later (at once with --term, for windows) gets SIGTERM, and SIGKILL after
// three more seconds.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>  // Required for: rusage's ru_maxrss

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::ChildProcess;
using testing_support::From;
using testing_support::SpawnOptions;
using testing_support::Stream;

struct Options {
  int runs = 10;
  std::string ready;  // empty: the first line on standard output
  double idleSeconds = 0;
  bool term = false;  // SIGTERM as soon as the figures are taken
  std::string setup, during;
  std::string label = "process";
  std::vector<std::string> command;
};

struct Run {
  double readyMs = 0;
  double idleCpuPercent = 0;
  double rssMiB = 0;  // resident once it sat
  double peakRssMiB = 0;
};

// What a process holds resident now (VmRSS of /proc/PID/status), in MiB; 0 when unknown.
double ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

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

// Runs `command` through the shell in a process group of its own, so that ending the group
// ends whatever the command started. It gets the program's id in TOVI_PROBE_PID.
std::unique_ptr<ChildProcess> Shell(const std::string& command, pid_t program) {
  auto shell = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/bin/sh", "-c", command},
      SpawnOptions{.env = {"TOVI_PROBE_PID=" + std::to_string(program)},
                   .input = Stream::Inherited(),
                   .output = Stream::Inherited(),
                   .ownProcessGroup = true});
  if (!shell->started())
    Fail("cannot run /bin/sh: " + std::string(std::strerror(shell->spawnError())));
  return shell;
}

Run RunOnce(const Options& o) {
  const Clock::time_point start = Clock::now();
  ChildProcess program(o.command, {.errors = Stream::Pipe()});
  if (!program.started())
    Fail("cannot run " + o.command[0] + ": " + std::strerror(program.spawnError()));

  Run run;
  bool ready = program.ReadLines(30, [&](From from, const std::string& line) {
    return o.ready.empty() ? from == From::kOutput : line.find(o.ready) != std::string::npos;
  });
  // The program does not outlive the probe.
  auto fail = [&](const std::string& why) {
    program.Kill(SIGKILL);
    program.Wait();
    Fail(why);
  };
  if (!ready)
    fail(o.command[0] + " was not ready within 30 s" +
         (o.ready.empty() ? " (no line on standard output)"
                          : " (no line with \"" + o.ready + "\")"));
  run.readyMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  // Its outputs are read (and dropped) while it waits, so that a full pipe cannot hold it up.
  if (!o.setup.empty()) {
    auto setup = Shell(o.setup, program.pid());
    while (!setup->WaitFor(0.005)) program.WaitFor(0);
    if (setup->exitCode() != 0) fail("the --setup command failed: " + o.setup);
  }
  std::unique_ptr<ChildProcess> during =
      o.during.empty() ? nullptr : Shell(o.during, program.pid());
  if (o.idleSeconds > 0) {
    double before = CpuNanoseconds(program.pid());
    auto idleStart = Clock::now();
    if (program.WaitFor(o.idleSeconds)) fail(o.command[0] + " ended while it sat");
    double seconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
    run.idleCpuPercent = (CpuNanoseconds(program.pid()) - before) / 1e9 / seconds * 100;
    run.rssMiB = ResidentMiB(program.pid());
  }
  if (during) {
    during->Kill(SIGTERM);
    during->Wait();
  }

  program.CloseInput();
  if (!program.WaitFor(o.term ? 0 : 2)) {
    program.Kill(SIGTERM);
    if (!program.WaitFor(3)) {
      program.Kill(SIGKILL);
      program.Wait();
    }
  }
  run.peakRssMiB = static_cast<double>(program.usage().ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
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
  std::vector<double> ready, cpu, resident, rss;
  for (int i = 0; i < o.runs; ++i) {
    Run r = RunOnce(o);
    std::fprintf(stderr, "%s run %d: ready_ms=%.2f idle_cpu_pct=%.3f peak_rss_mib=%.2f\n",
                 o.label.c_str(), i + 1, r.readyMs, r.idleCpuPercent, r.peakRssMiB);
    ready.push_back(r.readyMs);
    cpu.push_back(r.idleCpuPercent);
    resident.push_back(r.rssMiB);
    rss.push_back(r.peakRssMiB);
  }
  std::printf("%s ready_ms=%.2f", o.label.c_str(), Median(ready));
  if (o.idleSeconds > 0)
    std::printf(" idle_cpu_pct=%.3f rss_mib=%.2f", Median(cpu), Median(resident));
  std::printf(" peak_rss_mib=%.2f runs=%d\n", Median(rss), o.runs);
  return 0;
}
