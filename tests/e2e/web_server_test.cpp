// The app against an ordinary web server, as publishers host the feed and the pictures: nginx
// on a free loopback port, serving the bundled demo over HTTPS with HTTP/2 and gzip on, with a
// configuration written here and stopped at the end of the test.
#include <gtest/gtest.h>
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
#include <set>
#include <sstream>
#include <thread>

#include "support/feed_server.h"
#include "support/headless.h"
#include "support/trace_reader.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

bool accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// nginx in the foreground, one process, serving `root` on `port` over HTTPS and HTTP/2 with
/// `tls`, over plain HTTP/1.1 without, with gzip on for the feed, its log of requests in
/// `dir`/access.log.
class Nginx {
 public:
  Nginx(const fs::path& dir, const fs::path& root, const std::optional<test::TlsFiles>& tls,
        int port)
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
        << "    listen 127.0.0.1:" << port << (tls ? " ssl http2" : "")
        << ";\n    server_name localhost;\n"
        << (tls ? "    ssl_certificate " + tls->certificate.string() + ";\n" +
                      "    ssl_certificate_key " + tls->key.string() + ";\n"
                : "")
        << "    root " << root.string() << ";\n  }\n}\n";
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
  std::string errorLog() const { return fileText(dir_ / "error.log"); }
  /// One line per request: "URI STATUS PROTOCOL GZIP-RATIO CONNECTION", CONNECTION being nginx's
  /// serial number of the connection that carried it.
  std::vector<std::string> requests() const { return test::readLines((dir_ / "access.log").string()); }

 private:
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  fs::path dir_;
  int port_;
  pid_t pid_ = -1;
};

/// Whether nginx can be run here at all; in CI it must be.
bool nginxInstalled() { return std::system("nginx -v >/dev/null 2>&1") == 0; }

/// How nginx serves the demo: over HTTPS with HTTP/2, where the pictures share one
/// connection, or over plain HTTP/1.1, where they take at most 6, each carrying several.
struct Protocol {
  const char* name;
  bool tls;
  const char* logged;  ///< as nginx logs it
};

void PrintTo(const Protocol& p, std::ostream* out) { *out << p.name; }

class WebServer : public testing::TestWithParam<Protocol> {};

TEST_P(WebServer, DemoAndGzipFromNginx) {
  const Protocol& p = GetParam();
  if (!nginxInstalled()) {
    if (std::getenv("CI")) FAIL() << "nginx is not installed (scripts/lib.sh installs it)";
    GTEST_SKIP() << "nginx is not installed, so no real web server can serve the demo";
  }
  const test::TestCertificates certificates;
  test::TempDir publisher, work;
  fs::copy(fs::path(TC_SOURCE_DIR) / "demo", publisher.path(), fs::copy_options::recursive);
  const int port = test::unusedPort();
  const std::string base =
      (p.tls ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(port);
  const fs::path feed = publisher.path() / "tarvikclima/tarvikclimaapp3.ini";
  std::string text = fileText(feed);
  for (size_t at; (at = text.find("{{BASE}}")) != std::string::npos;) text.replace(at, 8, base);
  std::ofstream(feed, std::ios::binary | std::ios::trunc) << text;

  const Nginx nginx(work.path(), publisher.path(),
                    p.tls ? std::optional(certificates.server()) : std::nullopt, port);
  ASSERT_TRUE(nginx.serving()) << nginx.errorLog();
  const fs::path trace = work.path() / "trace.jsonl", storage = work.path() / "storage";
  const test::RunResult run = test::runHeadless(
      {"--headless", "--fast", "--frames", "190", "--trace", trace.string(), "--storage",
       storage.string(), "--server", base, "--ca-file", certificates.ca().string(), "--start",
       "satelite"});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  // No request failed and every picture decoded: the app names each one it does not show.
  EXPECT_EQ(run.stderrText.find("not shown"), std::string::npos) << run.stderrText;
  EXPECT_EQ(run.stderrText.find(base), std::string::npos) << run.stderrText;

  // The feed was parsed, and stored as the feed, though it came gzipped.
  EXPECT_EQ(fileText(storage / "tarvikclimaapp3.ini"), text);
  const test::TraceReader t(trace.string());
  EXPECT_TRUE(t.drewText("Costa de Tarvik"));
  for (int i = 1; i <= 7; ++i) {
    const test::TraceReader::Json op = t.lastImageOp("s" + std::to_string(i));
    ASSERT_FALSE(op.empty()) << "s" << i << " was never drawn";
    EXPECT_NE(test::TraceReader::member(op, "w"), "0") << op;
  }

  // nginx served the feed gzipped and each of the 39 pictures, all over HTTP/2, the pictures
  // side by side on one connection.
  const std::vector<std::string> requests = nginx.requests();
  int pictures = 0;
  std::set<std::string> pictureConnections;
  for (const std::string& r : requests) {
    std::istringstream fields(r);
    std::string uri, status, protocol, gzipRatio, connection;
    fields >> uri >> status >> protocol >> gzipRatio >> connection;
    EXPECT_EQ(status + " " + protocol, std::string("200 ") + p.logged) << r;
    if (uri == "/tarvikclima/tarvikclimaapp3.ini") {
      EXPECT_NE(gzipRatio, "-") << "the feed was not gzipped: " << r;
    }
    if (uri.starts_with("/tarvikclima/img/")) {
      ++pictures;
      pictureConnections.insert(connection);
    }
  }
  EXPECT_EQ(pictures, 39) << ::testing::PrintToString(requests);
  if (p.tls) {
    EXPECT_EQ(pictureConnections.size(), 1u) << ::testing::PrintToString(requests);
  } else {
    EXPECT_LE(pictureConnections.size(), 6u) << ::testing::PrintToString(requests);
  }
  RecordProperty("requests", ::testing::PrintToString(requests));
}

INSTANTIATE_TEST_SUITE_P(Nginx, WebServer,
                         testing::Values(Protocol{"Https2", true, "HTTP/2.0"},
                                         Protocol{"Http11", false, "HTTP/1.1"}),
                         [](const testing::TestParamInfo<Protocol>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace tc
