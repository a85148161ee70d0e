#pragma once
// A real X display for window tests: Xvfb on display :17 with the openbox window manager,
// started by the test and stopped with it; and reading a window's pixels with xwd.
#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tc::test {

inline const char* const kDisplay = ":17";

/// Starts `argv` with DISPLAY set to the test display, its output discarded.
inline pid_t spawn(const std::vector<std::string>& argv, const std::string& errFile = "/dev/null") {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setenv("DISPLAY", kDisplay, 1);
  ::unsetenv("WAYLAND_DISPLAY");
  std::freopen("/dev/null", "w", stdout);
  std::freopen(errFile.c_str(), "w", stderr);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

/// Runs a shell command against the test display; its standard output, trimmed.
inline std::string output(const std::string& command) {
  const std::string full = std::string("DISPLAY=") + kDisplay + " " + command + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(full.c_str(), "r"), ::pclose);
  std::string out;
  char buf[512];
  while (pipe && std::fgets(buf, sizeof buf, pipe.get())) out += buf;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

/// Waits up to `limit` for `ready`, looking every 50 ms.
template <typename F>
bool waitFor(F ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

/// Sets what every window run of a test needs in its environment: the window's place kept
/// beside the settings in `configDir`, not in the user's own folder; and, in a sanitizer
/// build, no leak check at exit, since the window's GL driver, which SDL loads and unloads
/// again at the end, leaves allocations that can no longer be told from the app's by their
/// library (and the leak report would change the exit status under test).
inline void prepareWindowRuns(const std::filesystem::path& configDir) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
}

/// Waits for a child to end, up to `limit`; its exit status, or -1 when it did not end
/// (then it is killed).
inline int waitExit(pid_t pid, std::chrono::milliseconds limit) {
  int status = 0;
  if (waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit))
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

/// Xvfb with one screen of `w` x `h` and openbox on it, for as long as this lives.
class XDisplay {
 public:
  XDisplay(int w, int h) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h) + "x24";
    // Other build folders of this machine may run these tests at the same time: each waits
    // for the display to be free, and tries again when another took it first.
    for (int attempt = 0; attempt < 3 && !up_; ++attempt) {
      waitFor([] { return !displayTaken(); }, std::chrono::seconds(200));
      server_ = spawn({"Xvfb", kDisplay, "-screen", "0", size, "-nolisten", "tcp"});
      // The display answering is not enough: it may be another folder's server that took
      // the display first, while this one is still on its way out.
      up_ = waitFor([&] { return alive(server_) && output("xdpyinfo") != ""; },
                    std::chrono::seconds(10)) &&
            alive(server_) && lockHolder() == server_;
      if (!up_) stop(server_);
    }
    if (!up_) return;
    // A loaded machine (other builds, a sanitizer run) may take its time, and a window
    // manager that gave up while the new server settled is started again.
    managed_ = waitFor(
        [&] {
          if (wm_ <= 0 || !alive(wm_)) wm_ = spawn({"openbox", "--sm-disable"});
          return output("wmctrl -m").find("Openbox") != std::string::npos;
        },
        std::chrono::seconds(30));
  }
  ~XDisplay() {
    stop(wm_);
    stop(server_);
  }
  /// Whether the X server started; a test skips only when it did not.
  bool up() const { return up_; }
  bool managed() const { return managed_; }

 private:
  /// The process named in the display's lock file; 0 when there is none.
  static pid_t lockHolder() {
    std::ifstream lock(std::string("/tmp/.X") + (kDisplay + 1) + "-lock");
    long pid = 0;
    return lock >> pid && pid > 0 ? static_cast<pid_t>(pid) : 0;
  }
  /// Whether a live X server holds the display's lock file.
  static bool displayTaken() {
    const pid_t pid = lockHolder();
    return pid > 0 && ::kill(pid, 0) == 0;
  }
  static bool alive(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
  }
  static void stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    waitExit(pid, std::chrono::seconds(5));
    pid = -1;
  }

  pid_t server_ = -1, wm_ = -1;
  bool up_ = false, managed_ = false;
};

/// A window's content as an ARGB8888 surface, read with xwd; null when it cannot be read.
inline SDL_Surface* grabWindow(const std::string& id, const std::string& file) {
  if (std::system(("DISPLAY=" + std::string(kDisplay) + " xwd -silent -id " + id + " > " + file)
                      .c_str()) != 0)
    return nullptr;
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
  auto be = [&](size_t field) {
    const size_t at = field * 4;
    return at + 4 > d.size() ? 0u
                             : (unsigned(d[at]) << 24 | unsigned(d[at + 1]) << 16 |
                                unsigned(d[at + 2]) << 8 | unsigned(d[at + 3]));
  };
  // The XWD header: 25 big-endian words, then the window's name, the colours and the pixels.
  const unsigned headerSize = be(0), depthBits = be(11), bytesPerLine = be(12);
  const unsigned w = be(4), h = be(5), colours = be(19), lsbFirst = be(7) == 0;
  const size_t pixels = headerSize + colours * 12;
  if (depthBits != 32 || w == 0 || h == 0 || pixels + size_t(bytesPerLine) * h > d.size())
    return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(w), int(h), 32, SDL_PIXELFORMAT_ARGB8888);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      const unsigned char* p = &d[pixels + size_t(y) * bytesPerLine + x * 4];
      const Uint32 v = lsbFirst ? (p[0] | p[1] << 8 | p[2] << 16) : (p[3] | p[2] << 8 | p[1] << 16);
      static_cast<Uint32*>(s->pixels)[size_t(y) * (s->pitch / 4) + x] = 0xFF000000u | v;
    }
  return s;
}

}  // namespace tc::test
