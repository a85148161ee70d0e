// The app against an ordinary web server, as publishers host the feed and the pictures: nginx
// on a free loopback port, serving the bundled demo over HTTPS with HTTP/2 and gzip on, with a
// configuration written here and stopped at the end of the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "support/feed_server.h"
#include "support/headless.h"
#include "support/nginx.h"
#include "support/trace_reader.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  if (!test::nginxInstalled()) {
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

  const test::Nginx nginx(
      work.path(),
      {.root = publisher.path(),
       .tls = p.tls ? std::optional(certificates.server()) : std::nullopt,
       .upstream = 0},
      port);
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
