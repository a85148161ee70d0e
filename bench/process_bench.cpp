#include "process_bench.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace tc {

namespace {

using namespace std::chrono_literals;

/// A display number that the window tests (:17) and other X servers do not use.
constexpr int kDisplay = 23;
/// How long the app runs before it is measured: the start screens, the screen's first
/// seconds, when its pictures arrive, and the publisher's notice, closed with Return.
constexpr auto kSettle = 9s;
constexpr auto kMeasured = 6s;

pid_t spawn(const std::vector<std::string>& argv, const std::string& display) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  std::freopen("/dev/null", "w", stdout);
  std::freopen("/dev/null", "w", stderr);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

void stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(20ms);
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
}

/// The CPU time, user and system, of every thread of a process so far, in ms.
double cpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command's closing bracket: state is field 3, utime 14 and stime 15.
  std::istringstream rest(all.substr(all.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i >= 14) ticks += std::stod(field);
  return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::string appBinary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tarvik-clima")
      .string();
}

}  // namespace

void windowStill(const std::string& arm, const std::string& screen, const test::FeedServer& demo) {
  const std::string display = ":" + std::to_string(kDisplay);
  const pid_t x = spawn({"Xvfb", display, "-screen", "0", "1366x768x24", "-nolisten", "tcp"}, "");
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(kDisplay);
  for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) std::this_thread::sleep_for(50ms);
  test::TempDir storage;
  const pid_t app = spawn({appBinary(), "--server", demo.base(), "--storage",
                           storage.path().string(), "--start", screen},
                          display);
  // With no window manager the keys go to the window under the pointer: the app's, centred.
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(kSettle / 3);
    int status = 0;
    ::waitpid(spawn({"xdotool", "mousemove", "683", "384", "key", "Return"}, display), &status, 0);
  }
  const double app0 = cpuMs(app), x0 = cpuMs(x);
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(kMeasured);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double app1 = cpuMs(app), x1 = cpuMs(x);
  int status = 0;
  const bool running = ::waitpid(app, &status, WNOHANG) == 0;
  stop(app);
  stop(x);
  std::printf("%s\tapp_cpu_ms_per_s\t%.3f\n", arm.c_str(), (app1 - app0) / seconds);
  std::printf("%s\txserver_cpu_ms_per_s\t%.3f\n", arm.c_str(), (x1 - x0) / seconds);
  std::printf("%s\tran_whole\t%d\n", arm.c_str(), running ? 1 : 0);
  std::fflush(stdout);
}

namespace {

/// One run of three frames: the ms from the end of frame 2's picture, read through a pipe, to
/// the app's exit.
double endOfOneRun(const test::FeedServer& demo, const std::filesystem::path& dir) {
  const std::filesystem::path fifo = dir / "last.png";
  std::filesystem::remove(fifo);
  ::mkfifo(fifo.c_str(), 0600);
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const pid_t app = spawn({appBinary(), "--headless", "--server", demo.base(), "--storage",
                           (dir / "storage").string(), "--frames", "3", "--screenshot",
                           "2:" + fifo.string()},
                          "");
  pollfd p{fd, POLLIN, 0};
  char buf[4096];
  bool writer = false;
  for (;;) {
    if (::poll(&p, 1, 10000) != 1) break;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) writer = true;
    if (n == 0 && writer) break;  // the picture is whole
    if (n <= 0) std::this_thread::sleep_for(100us);  // no writer yet
  }
  const auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(app, &status, 0);
  ::close(fd);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

void runEnd(const std::string& arm, const test::FeedServer& demo) {
  test::TempDir dir;
  std::vector<double> runs;
  for (int i = 0; i < 9; ++i) runs.push_back(endOfOneRun(demo, dir.path()));
  std::sort(runs.begin(), runs.end());
  std::printf("%s\tlast_frame_to_exit_ms\t%.3f\n", arm.c_str(), runs[runs.size() / 2]);
  std::printf("%s\tlast_frame_to_exit_max_ms\t%.3f\n", arm.c_str(), runs.back());
  std::fflush(stdout);
}

}  // namespace tc
