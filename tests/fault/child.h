#pragma once
// Runs the tarvik-clima binary headless with a time bound, and reports how it ended and the
// most memory it held, as the small launcher tests/support/peak_rss.c measures it.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tc::test {

/// The most memory a run under the launcher may hold, in KiB: `budgetKb`, or with the
/// address sanitizer the room its shadow memory and quarantine take.
constexpr long memoryBudgetKb(long budgetKb) {
#if defined(__SANITIZE_ADDRESS__)
  (void)budgetKb;
  return 1536 * 1024;
#else
  return budgetKb;
#endif
}

struct ChildRun {
  int status = -1;       ///< exit status; -1 when the child did not exit by itself
  int signal = 0;        ///< the signal that ended it, 0 when it exited
  bool timedOut = false;  ///< killed because it ran past the bound
  long maxRssKb = 0;     ///< peak resident memory of the app, from wait4
  double seconds = 0;    ///< wall time
  std::string stderrText;
};

/// Where the launcher of process `pid` writes the app's peak memory.
inline std::string peakReport(pid_t pid) {
  return "/tmp/tc_peak_rss_" + std::to_string(pid);
}

/// Starts the binary with `args` under the launcher, no display and its standard output
/// discarded. Returns the launcher's process id; the binary ends with it. Standard error goes
/// to `errFd`.
inline pid_t startChild(const std::vector<std::string>& args, int errFd) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  const int devNull = ::open("/dev/null", O_WRONLY);
  ::dup2(devNull, 1);
  ::dup2(errFd, 2);
  const std::string report = peakReport(::getpid());
  std::vector<char*> argv{const_cast<char*>(TC_PEAK_RSS), const_cast<char*>(report.c_str()),
                          const_cast<char*>(TC_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(TC_PEAK_RSS, argv.data());
  ::_exit(127);
}

/// Kills the binary that launcher `pid` runs, so that the launcher reaps it and ends: once the
/// launcher is waited for, the binary is gone too, its files closed. Killing the launcher
/// alone would leave the binary to end by itself a while later, on a busy machine while the
/// next run already uses its storage. Before the launcher has started it, the launcher goes.
inline void killRun(pid_t pid) {
  const std::string id = std::to_string(pid);
  pid_t binary = 0;
  std::ifstream("/proc/" + id + "/task/" + id + "/children") >> binary;
  ::kill(binary > 0 ? binary : pid, SIGKILL);
}

/// Waits for the child; SIGKILLs it once `limit` has passed, or as soon as `killNow` (polled
/// every millisecond) says so.
inline ChildRun waitChild(pid_t pid, std::chrono::milliseconds limit,
                          const std::function<bool()>& killNow = {}) {
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid || done < 0) break;
    const bool late = std::chrono::steady_clock::now() - start > limit;
    if (late || (killNow && killNow())) {
      run.timedOut = late;
      killRun(pid);
      ::wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.maxRssKb = usage.ru_maxrss;  // the launcher's, when it was killed before it could report
  std::ifstream(peakReport(pid)) >> run.maxRssKb;
  ::unlink(peakReport(pid).c_str());
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

/// Runs the binary to its end, or kills it after `limit`.
inline ChildRun runChild(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  char errPath[] = "/tmp/tc_fault_stderr_XXXXXX";
  const int errFd = ::mkstemp(errPath);
  if (errFd < 0) return {};
  ChildRun run = waitChild(startChild(args, errFd), limit);
  ::close(errFd);
  std::ifstream err(errPath);
  std::stringstream text;
  text << err.rdbuf();
  run.stderrText = text.str();
  ::unlink(errPath);
  return run;
}

}  // namespace tc::test
