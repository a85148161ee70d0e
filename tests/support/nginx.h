#pragma once
// nginx on a loopback port, as publishers host the feed and the pictures: one process in the
// foreground, with a configuration written here, stopped when this goes.
//
//   test::Nginx nginx(work.path(), {.root = publisher.path(), .tls = certificates.server()}, port);
//   ASSERT_TRUE(nginx.serving()) << nginx.errorLog();
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/feed_server.h"

namespace tc::test {

/// Whether something accepts connections on 127.0.0.1:`port`.
inline bool accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

/// Whether nginx can be run here at all.
inline bool nginxInstalled() { return std::system("nginx -v >/dev/null 2>&1") == 0; }

/// What nginx serves and how.
struct NginxSite {
  std::filesystem::path root;   ///< the folder it serves
  std::optional<TlsFiles> tls;  ///< HTTPS with HTTP/2 with these; plain HTTP/1.1 without
  int upstream = 0;  ///< when set, every request is passed on to 127.0.0.1:upstream instead
};

/// nginx serving `site` on `port`, with gzip on for the feed, its configuration, logs and
/// log of requests in `dir`.
class Nginx {
 public:
  Nginx(const std::filesystem::path& dir, const NginxSite& site, int port)
      : dir_(dir), port_(port) {
    const std::string d = dir.string();
    std::ofstream(dir / "nginx.conf")
        << "daemon off;\nmaster_process off;\npid " << d << "/nginx.pid;\n"
        << "error_log " << d << "/error.log;\nevents { worker_connections 256; }\n"
        << "http {\n"
        << "  types { text/plain ini; image/png png; }\n"
        << "  log_format tc '$request_uri $status $server_protocol $gzip_ratio $connection';\n"
        << "  access_log " << d << "/access.log tc;\n"
        << "  client_body_temp_path " << d << "/body; proxy_temp_path " << d << "/proxy;\n"
        << "  fastcgi_temp_path " << d << "/fastcgi; uwsgi_temp_path " << d << "/uwsgi;\n"
        << "  scgi_temp_path " << d << "/scgi;\n"
        << "  gzip on; gzip_types text/plain; gzip_min_length 1;\n"
        << "  server {\n"
        << "    listen 127.0.0.1:" << port << (site.tls ? " ssl http2" : "")
        << ";\n    server_name localhost;\n"
        << (site.tls ? "    ssl_certificate " + site.tls->certificate.string() + ";\n" +
                           "    ssl_certificate_key " + site.tls->key.string() + ";\n"
                     : "")
        << (site.upstream ? "    location / { proxy_pass http://127.0.0.1:" +
                                std::to_string(site.upstream) + "; }\n"
                          : "")
        << "    root " << site.root.string() << ";\n  }\n}\n";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execlp("nginx", "nginx", "-p", d.c_str(), "-e", (d + "/error.log").c_str(), "-c",
               (d + "/nginx.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 200 && !accepts(port) && running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~Nginx() {
    if (running()) ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;

  bool serving() const { return running() && accepts(port_); }
  std::string errorLog() const {
    std::ifstream in(dir_ / "error.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// One line per request: "URI STATUS PROTOCOL GZIP-RATIO CONNECTION", CONNECTION being nginx's
  /// serial number of the connection that carried it.
  std::vector<std::string> requests() const {
    std::ifstream in(dir_ / "access.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  std::filesystem::path dir_;
  int port_;
  pid_t pid_ = -1;
};

}  // namespace tc::test
