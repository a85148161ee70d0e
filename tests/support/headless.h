#pragma once
// Runs the tarvik-clima binary as a user would, with no display, and reads what it wrote.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/trace_reader.h"

namespace tc::test {

struct RunResult {
  int status = -1;     ///< exit status; -1 when the binary did not exit normally
  std::string stderrText;
};

/// The binary started with `args`, DISPLAY and WAYLAND_DISPLAY unset, its standard output
/// discarded and its standard error kept. Killed with SIGKILL if it still runs when this goes.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args, const std::string& binary = TC_BINARY) {
    char errPath[] = "/tmp/tc_stderr_XXXXXX";
    errFd_ = mkstemp(errPath);
    errPath_ = errPath;
    pid_ = fork();
    if (pid_ == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      dup2(open("/dev/null", O_WRONLY), 1);
      dup2(errFd_, 2);
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Child() {
    if (running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(errFd_);
    unlink(errPath_.c_str());
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  /// Whether the child has ended (it is then reaped).
  bool exited() {
    if (!running()) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  /// Its exit status once it has ended; -1 when it did not exit normally.
  int wait() {
    if (running()) {
      int status = 0;
      const bool reaped = waitpid(pid_, &status, 0) == pid_;
      status_ = reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_.value_or(-1);
  }
  /// The same, waiting at most `limit`; -1 also when it did not end in time (it is then
  /// killed).
  int wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!exited() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!exited()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      status_ = -1;
    }
    return *status_;
  }
  /// What it wrote to its standard error so far.
  std::string stderrText() const {
    std::ifstream err(errPath_);
    std::stringstream ss;
    ss << err.rdbuf();
    return ss.str();
  }

 private:
  bool running() const { return pid_ > 0 && !status_; }

  pid_t pid_ = -1;
  int errFd_ = -1;
  std::string errPath_;
  std::optional<int> status_;
};

/// Runs the binary with `args` as Child starts it, to its end.
inline RunResult runHeadless(const std::vector<std::string>& args,
                             const std::string& binary = TC_BINARY) {
  Child child(args, binary);
  RunResult result;
  result.status = child.wait();
  result.stderrText = child.stderrText();
  return result;
}

inline std::vector<std::string> readLines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// Whether every line of the file is one JSON object.
inline bool isJsonLines(const std::string& file) { return TraceReader(file).valid(); }

/// Width and height of a PNG file from its header; {0, 0} when it is no PNG.
inline std::pair<int, int> pngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!in || !std::equal(kSignature, kSignature + 8, h)) return {0, 0};
  auto be = [&](int at) {
    return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
  };
  return {be(16), be(20)};
}

}  // namespace tc::test
