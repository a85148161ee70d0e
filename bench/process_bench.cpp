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
#include <cstdlib>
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

/// Starts `argv`, with DISPLAY set to `display` unless that is empty, its standard output
/// discarded unless `keepOutput` and its standard error written to `errors`.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display,
            const std::string& errors = "/dev/null", bool keepOutput = false) {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  if (!keepOutput) std::freopen("/dev/null", "w", stdout);
  std::freopen(errors.c_str(), "w", stderr);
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

std::string besideBench(const std::string& name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

std::string appBinary() { return besideBench("tarvik-clima"); }

/// Starts `argv` with FILE in place of "{}" in its arguments, FILE a pipe that it writes a
/// picture into: the ms from the start to the first byte and to the end of the picture, and
/// from there to the end of the process.
struct PictureRun {
  double firstByteMs = -1, pictureMs = -1, exitMs = -1;
};
PictureRun runWithPicture(std::vector<std::string> argv, const std::filesystem::path& dir) {
  const std::filesystem::path fifo = dir / "picture.png";
  std::filesystem::remove(fifo);
  ::mkfifo(fifo.c_str(), 0600);
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  for (std::string& a : argv)
    if (auto at = a.find("{}"); at != std::string::npos) a.replace(at, 2, fifo.string());
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  PictureRun run;
  const auto t0 = Clock::now();
  const pid_t pid = spawn(argv, "");
  pollfd p{fd, POLLIN, 0};
  char buf[4096];
  while (::poll(&p, 1, 10000) == 1) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0 && run.firstByteMs < 0) run.firstByteMs = ms(t0);
    if (n == 0 && run.firstByteMs >= 0) break;  // the writer is done
    if (n <= 0) std::this_thread::sleep_for(100us);  // no writer yet
  }
  run.pictureMs = ms(t0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitMs = ms(t0) - run.pictureMs;
  ::close(fd);
  return run;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void report(const std::string& arm, const char* metric, double value) {
  std::printf("%s\t%s\t%.3f\n", arm.c_str(), metric, value);
  std::fflush(stdout);
}

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

HeadlessPeak headlessPeak(const test::FeedServer& server) {
  test::TempDir dir;
  const std::filesystem::path report = dir.path() / "peak", errors = dir.path() / "errors";
  const pid_t pid = spawn({TC_PEAK_RSS, report.string(), appBinary(), "--headless", "--fast",
                           "--frames", "190", "--storage", (dir.path() / "storage").string(),
                           "--server", server.base(), "--start", "satelite"},
                          "", errors.string());
  int status = 0;
  ::waitpid(pid, &status, 0);
  HeadlessPeak run{.peakKb = std::atol(fileText(report).c_str()), .notShown = 0,
                   .ended = WIFEXITED(status) && WEXITSTATUS(status) == 0};
  const std::string stderrText = fileText(errors);
  for (std::size_t at = 0; (at = stderrText.find("not shown", at)) != std::string::npos; ++at)
    ++run.notShown;
  return run;
}

namespace {

/// Starts an X server (Xvfb, Mesa's software GL) on display kDisplay with a screen of
/// `width` x `height`, and waits for it to listen.
pid_t startDisplay(int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const pid_t x = spawn({"Xvfb", ":" + std::to_string(kDisplay), "-screen", "0", screen,
                         "-nolisten", "tcp"},
                        "");
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(kDisplay);
  for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) std::this_thread::sleep_for(50ms);
  return x;
}

/// `argv` run with `config` as its config folder: the window's place is kept there, not in
/// the user's settings.
std::vector<std::string> withConfig(const test::TempDir& config, std::vector<std::string> argv) {
  argv.insert(argv.begin(), {"env", "XDG_CONFIG_HOME=" + config.path().string()});
  return argv;
}

}  // namespace

void inOwnDisplay(const std::string& arm, int width, int height) {
  const pid_t x = startDisplay(width, height);
  test::TempDir config;
  int status = 0;
  ::waitpid(spawn(withConfig(config, {besideBench("tarvik_bench"), "--in-window", arm}),
                  ":" + std::to_string(kDisplay), "/dev/null", true),
            &status, 0);
  stop(x);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report(arm, "failed", 1);
}

void windowStill(const std::string& arm, const std::string& screen, const test::FeedServer& demo) {
  const std::string display = ":" + std::to_string(kDisplay);
  const pid_t x = startDisplay(1366, 768);
  test::TempDir storage, config;
  const pid_t app = spawn(withConfig(config, {appBinary(), "--server", demo.base(), "--storage",
                                              storage.path().string(), "--start", screen}),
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
  report(arm, "app_cpu_ms_per_s", (app1 - app0) / seconds);
  report(arm, "xserver_cpu_ms_per_s", (x1 - x0) / seconds);
  report(arm, "ran_whole", running ? 1 : 0);
}

void start(const std::string& arm, const test::FeedServer& demo) {
  test::TempDir dir;
  const std::vector<std::string> app = {appBinary(), "--headless", "--server", demo.base(),
                                        "--storage", (dir.path() / "storage").string(),
                                        "--frames", "1", "--screenshot", "0:{}"};
  std::vector<double> runs, floors, linked;
  for (int i = 0; i < 9; ++i) {  // in turn, so that all three see the same machine
    runs.push_back(runWithPicture(app, dir.path()).firstByteMs);
    floors.push_back(runWithPicture({besideBench("empty_frame"), "{}"}, dir.path()).firstByteMs);
    linked.push_back(
        runWithPicture({besideBench("empty_frame_linked"), "{}"}, dir.path()).firstByteMs);
  }
  report(arm, "first_frame_ms", median(runs));
  report(arm, "first_frame_min_ms", *std::min_element(runs.begin(), runs.end()));
  report(arm, "empty_sdl_frame_ms", median(floors));
  report(arm, "ratio", median(runs) / median(floors));
  report(arm, "linked_empty_frame_ms", median(linked));
  report(arm, "linked_ratio", median(linked) / median(floors));
}

void runEnd(const std::string& arm, const test::FeedServer& demo) {
  test::TempDir dir;
  // At real pace three frames: the art after the splash is still being rasterised.
  const std::vector<std::string> app = {appBinary(), "--headless", "--server", demo.base(),
                                        "--storage", (dir.path() / "storage").string(),
                                        "--frames", "3", "--screenshot", "2:{}"};
  std::vector<double> runs;
  for (int i = 0; i < 9; ++i) runs.push_back(runWithPicture(app, dir.path()).exitMs);
  report(arm, "last_frame_to_exit_ms", median(runs));
  report(arm, "last_frame_to_exit_max_ms", *std::max_element(runs.begin(), runs.end()));
}

}  // namespace tc
