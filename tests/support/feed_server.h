#pragma once
// Test helpers: a fresh temporary folder, and the loopback feed server serving one.
//
//   test::TempDir root;
//   root.write("tarvikclima/tarvikclimaapp3.ini", "[SYS]\nestado=1\n");
//   test::FeedServer server(root.path(), {"/tarvikclima/tarvikclimaapp3.ini=delay:300"});
//   std::string url = server.url("/tarvikclima/tarvikclimaapp3.ini");
//
// Faults take the server's form PATH=KIND[:ARG] (delay:MS, cut:N, status:CODE, size:N,
// stall[:N], redirect:URL, trickle:BPS), PATH "*" for every path; see
// tools/feed_server/feed_server.py.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tc::test {

/// A new empty folder under the system's temporary folder, removed with its content at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Writes `bytes` to the file at `relative`, making its folders.
  void write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }

 private:
  std::filesystem::path path_;
};

/// A port on 127.0.0.1 where nobody listened a moment ago: for a server that a test starts
/// on a port of its choosing, or to be refused.
inline int unusedPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

/// A certificate chain and its key, PEM files, for a server that speaks HTTPS.
struct TlsFiles {
  std::filesystem::path certificate, key;
};

/// A certificate authority made for one test, and a server certificate that it signed for
/// the host name "localhost" (not for 127.0.0.1), in a folder of their own.
class TestCertificates {
 public:
  TestCertificates() {
    const std::string d = dir_.path().string();
    dir_.write("san.ext", "subjectAltName=DNS:localhost\n");
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string cmd =
        "cd '" + d + "' && (openssl req -x509" + key + " -keyout ca.key -out ca.pem -days 2" +
        " -subj /CN=tarvik-test-ca && openssl req" + key + " -keyout server.key" +
        " -out server.csr -subj /CN=localhost && openssl x509 -req -in server.csr -CA ca.pem" +
        " -CAkey ca.key -CAcreateserial -out server.pem -days 2 -extfile san.ext)" +
        " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl made no certificates");
  }
  /// The authority that a client must trust.
  std::filesystem::path ca() const { return dir_.path() / "ca.pem"; }
  TlsFiles server() const { return {dir_.path() / "server.pem", dir_.path() / "server.key"}; }

 private:
  TempDir dir_;
};

/// A server process on 127.0.0.1, started with `args`, whose first line of output is its
/// port, for as long as this lives. Throws std::runtime_error when it does not start within
/// 10 s.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    port_ = readPort(out[0]);
    ::close(out[0]);
    if (port_ <= 0) {
      stop();
      throw std::runtime_error("the server " + args.at(1) + " did not start");
    }
  }
  ~ServerProcess() { stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }

 private:
  /// The first line of the server's output, waiting at most 10 s for it.
  static int readPort(int fd) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (line.size() < 16 && ::poll(&p, 1, 10000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n')
      line += c;
    return c == '\n' ? std::atoi(line.c_str()) : 0;
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int port_ = 0;
};

/// tools/feed_server serving `root` on 127.0.0.1 at a free port, for as long as this lives;
/// with `log`, the path of every request it gets is appended to that file, one a line.
/// Throws std::runtime_error when the server does not start within 10 s.
class FeedServer {
 public:
  explicit FeedServer(const std::filesystem::path& root,
                      const std::vector<std::string>& faults = {},
                      const std::optional<TlsFiles>& tls = std::nullopt,
                      const std::filesystem::path& log = {})
      : tls_(tls.has_value()), process_(arguments(root, faults, tls, log)) {}

  int port() const { return process_.port(); }
  /// "http://127.0.0.1:PORT", what the server puts for "{{BASE}}" in .ini files.
  std::string base() const {
    return (tls_ ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(port());
  }
  /// The URL of `path` ("/tarvikclima/..."), on this server.
  std::string url(std::string_view path) const { return base() + std::string(path); }

 private:
  static std::vector<std::string> arguments(const std::filesystem::path& root,
                                            const std::vector<std::string>& faults,
                                            const std::optional<TlsFiles>& tls,
                                            const std::filesystem::path& log) {
    std::vector<std::string> args{"python3", TC_FEED_SERVER, "--root", root.string()};
    for (const std::string& f : faults) args.insert(args.end(), {"--fault", f});
    if (tls) args.insert(args.end(), {"--tls", tls->certificate.string(), tls->key.string()});
    if (!log.empty()) args.insert(args.end(), {"--log", log.string()});
    return args;
  }

  bool tls_ = false;
  ServerProcess process_;
};

}  // namespace tc::test
