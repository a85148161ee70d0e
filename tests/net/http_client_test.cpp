#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "support/feed_server.h"

namespace tc {
namespace {

using Clock = std::chrono::steady_clock;

/// Polls once every 10 ms, as the frame loop would, until `count` replies came or 20 s passed.
std::map<RequestId, std::vector<HttpReply>> pollFor(CurlHttpClient& client, size_t count) {
  std::map<RequestId, std::vector<HttpReply>> byId;
  size_t got = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (got < count && Clock::now() < deadline) {
    for (HttpReply& r : client.poll()) {
      byId[r.id].push_back(std::move(r));
      ++got;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return byId;
}

/// Every byte value, several times over, so that the body crosses many network reads.
std::string binaryBody() {
  std::string body;
  for (int round = 0; round < 1200; ++round)
    for (int b = 0; b < 256; ++b) body += char(b);
  return body;
}

long peakResidentKiB() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

/// Standard error of this process, kept in a file while this lives.
class CapturedStderr {
 public:
  CapturedStderr() : saved_(::dup(STDERR_FILENO)) {
    std::FILE* f = std::tmpfile();
    file_ = f;
    ::dup2(::fileno(f), STDERR_FILENO);
  }
  ~CapturedStderr() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::fclose(file_);
  }
  /// The lines written so far that hold `part`.
  std::vector<std::string> linesWith(const std::string& part) const {
    std::fflush(stderr);
    std::rewind(file_);
    std::vector<std::string> lines;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, file_))
      if (std::string line = buf; line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
  }

 private:
  int saved_;
  std::FILE* file_;
};

/// Expects the one line on standard error about the request of `url`, holding `reason`; none
/// when `reason` is "".
void expectLineAbout(const CapturedStderr& err, const std::string& url, const std::string& reason) {
  const std::vector<std::string> lines = err.linesWith(url + ": ");
  if (reason.empty()) {
    EXPECT_TRUE(lines.empty()) << lines[0];
    return;
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[0].starts_with("tarvik-clima: feed " + url)) << lines[0];
}

struct HttpClientTest : ::testing::Test {
  test::TempDir root;
  std::string body = binaryBody();
  void SetUp() override {
    root.write("tarvikclima/tarvikclimaapp3.ini", "[SYS]\nlink1={{BASE}}/tarvikclima/img/a.png\n");
    root.write("f.bin", body);
  }
};

TEST_F(HttpClientTest, CompleteRepliesCarryTheirBodiesByteForByte) {
  test::FeedServer server(root.path());
  CurlHttpClient client;
  const RequestId bin = client.get(server.url("/f.bin"));
  const RequestId ini = client.get(server.url("/tarvikclima/tarvikclimaapp3.ini"));
  EXPECT_NE(bin, 0u);
  EXPECT_NE(bin, ini);

  auto replies = pollFor(client, 2);
  ASSERT_EQ(replies[bin].size(), 1u);
  EXPECT_TRUE(replies[bin][0].complete);
  EXPECT_EQ(replies[bin][0].body, body);
  ASSERT_EQ(replies[ini].size(), 1u);
  EXPECT_EQ(replies[ini][0].body,
            "[SYS]\nlink1=" + server.base() + "/tarvikclima/img/a.png\n");
}

TEST_F(HttpClientTest, PollDoesNotWaitForAReplyUnderWay) {
  test::FeedServer server(root.path(), {"/f.bin=delay:1500"});
  CurlHttpClient client;
  const RequestId id = client.get(server.url("/f.bin"));
  EXPECT_TRUE(client.poll().empty());
  client.finishAll();
  const std::vector<HttpReply> replies = client.poll();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].id, id);
  EXPECT_TRUE(replies[0].complete);
  EXPECT_TRUE(client.poll().empty());
}

/// A body's preparation runs off the calling thread; poll() never waits for it, and after
/// finishAll() the next poll() hands on the reply with what it made, as the unpaced host
/// expects. A failed transfer is not prepared.
TEST_F(HttpClientTest, BodiesArePreparedOffThePollingThread) {
  root.write("cut.bin", body);
  test::FeedServer server(root.path(), {"/cut.bin=cut:100"});
  CurlHttpClient client;
  std::atomic<int> onPollingThread = 0, prepared = 0;
  std::atomic<bool> release = false;
  const std::thread::id self = std::this_thread::get_id();
  auto sizeOf = [&](const std::string& b) {
    onPollingThread += std::this_thread::get_id() == self;
    ++prepared;
    for (int i = 0; i < 400 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::static_pointer_cast<void>(std::make_shared<size_t>(b.size()));
  };
  const RequestId bin = client.getAndPrepare(server.url("/f.bin"), sizeOf);
  const RequestId cut = client.getAndPrepare(server.url("/cut.bin"), sizeOf);
  const RequestId plain = client.get(server.url("/f.bin"));
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  std::vector<HttpReply> early;
  while (prepared == 0 && Clock::now() < deadline) {
    for (HttpReply& r : client.poll()) early.push_back(std::move(r));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (const HttpReply& r : early) EXPECT_NE(r.id, bin) << "handed on before it was prepared";
  release = true;
  client.finishAll();
  std::map<RequestId, HttpReply> replies;
  for (HttpReply& r : early) replies[r.id] = std::move(r);
  for (HttpReply& r : client.poll()) replies[r.id] = std::move(r);
  ASSERT_EQ(replies.size(), 3u);
  ASSERT_NE(replies[bin].prepared, nullptr);
  EXPECT_EQ(*static_cast<size_t*>(replies[bin].prepared.get()), body.size());
  EXPECT_EQ(replies[bin].body, body);
  EXPECT_FALSE(replies[cut].complete);
  EXPECT_EQ(replies[cut].prepared, nullptr);
  EXPECT_EQ(replies[plain].prepared, nullptr);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(onPollingThread, 0);
}

/// Every request runs at once on one server with a fault for each path; each ends as exactly
/// one reply event, the stalled one after the low-speed limit of 5 s, and each failure and
/// error status as one line on standard error with the URL and the reason.
TEST_F(HttpClientTest, FaultsEndAsOneReplyEachAndOneLineOnStandardError) {
  struct Case {
    const char* what;
    std::string path;
    bool complete;
    std::string body;
    std::string reason;  ///< in the line on standard error; "": no line
  };
  const std::string page500 = "<html><body><h1>Error 500</h1></body></html>\n";
  const std::string page404 = "<html><body><h1>Not found</h1></body></html>\n";
  const std::vector<Case> cases = {
      {"cut off mid-body", "/cut", false, "", "transfer closed with"},
      {"stalled after the headers", "/stall", false, "",
       "the server sent less than 1 KiB a second for 5 seconds: the app stopped waiting"},
      {"body far above the cap, with a length", "/huge", false, "",
       "more than 4 MiB of body"},
      {"redirect to a local file", "/to-file", false, "", "Protocol \"file\" not supported"},
      {"redirect to another scheme", "/to-ftp", false, "", "Protocol \"ftp\" not supported"},
      {"more than 3 redirects", "/r1", false, "", "Maximum (3) redirects followed"},
      {"3 redirects", "/r2", true, body, ""},
      {"gzip-encoded body, decoded", "/gz", true, body, ""},
      // The server packs the whole bomb before it sends a byte: 64 MiB keep that well within
      // the stall abort on a busy machine.
      {"gzip bomb: 64 MiB from tens of KiB", "/bomb", false, "", "more than 4 MiB of body"},
      {"status 500 with a page", "/e500", true, page500, "the server answered 500"},
      {"missing file: a complete 404 page", "/nothing", true, page404,
       "the server answered 404"},
      {"path out of the served folder", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd", true, page404,
       "the server answered 404"},
  };
  CapturedStderr err;
  root.write("cut", body);
  root.write("gz", body);
  root.write("stall", body);
  test::FeedServer server(root.path(),
                          {"/cut=cut:5000", "/stall=stall:100", "/huge=size:268435456",
                           "/to-file=redirect:file:///etc/passwd",
                           "/to-ftp=redirect:ftp://127.0.0.1/f.bin", "/r1=redirect:/r2",
                           "/r2=redirect:/r3", "/r3=redirect:/r4", "/r4=redirect:/f.bin",
                           "/e500=status:500", "/gz=gzip", "/bomb=size:67108864", "/bomb=gzip"});
  CurlHttpClient client;
  std::vector<RequestId> ids;
  for (const Case& c : cases) ids.push_back(client.get(server.url(c.path)));
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(test::unusedPort()) + "/";
  const RequestId refused = client.get(refusedUrl);
  const RequestId notHttp = client.get("file:///etc/passwd");
  const long peakBefore = peakResidentKiB();

  auto replies = pollFor(client, cases.size() + 2);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_EQ(replies[ids[i]].size(), 1u);
    EXPECT_EQ(replies[ids[i]][0].complete, cases[i].complete);
    EXPECT_EQ(replies[ids[i]][0].body, cases[i].body);
    expectLineAbout(err, server.url(cases[i].path), cases[i].reason);
  }
  for (RequestId id : {refused, notHttp}) {
    ASSERT_EQ(replies[id].size(), 1u);
    EXPECT_FALSE(replies[id][0].complete);
  }
  const std::vector<std::string> refusedLines = err.linesWith(refusedUrl + ": ");
  ASSERT_EQ(refusedLines.size(), 1u);
  EXPECT_NE(refusedLines[0].find("Connection refused"), std::string::npos) << refusedLines[0];
  EXPECT_EQ(err.linesWith("feed file:///etc/passwd: Protocol \"file\" not supported").size(),
            1u);
  // The 256 MiB body was refused as it came, not held.
  EXPECT_LT(peakResidentKiB() - peakBefore, 64 * 1024);
}

// A request with bounds of its own, as the feed's: no low-speed abort, a bound on the wait
// for the server's first byte and one on the whole transfer. A slow reply that has begun
// in time comes whole; a server that does not answer in time, or a reply that does not end
// in time, ends as not complete with a line that says why.
TEST_F(HttpClientTest, OwnBoundsOnTheFirstByteAndTheWholeTransfer) {
  struct Case {
    const char* what;
    std::string path;
    bool complete;
    std::string reason;  ///< in the line on standard error; "": no line
  };
  const std::vector<Case> cases = {
      {"slow but answering at once", "/slow", true, ""},
      {"no answer within the first-byte bound", "/late", false,
       "no answer from the server within 1 s"},
      {"answered, then stalled past the whole bound", "/stall", false, "timed out"},
  };
  CapturedStderr err;
  root.write("slow", std::string(1500, 's'));
  root.write("late", "late");
  root.write("stall", body);
  test::FeedServer server(root.path(), {"/slow=trickle:1000", "/late=delay:2500", "/stall=stall:100"});
  using std::chrono::milliseconds;
  CurlHttpClient client({.connect = milliseconds(1000), .abortWhenSlow = false,
                         .firstByte = milliseconds(1000), .total = milliseconds(2500)});
  std::vector<RequestId> ids;
  for (const Case& c : cases) ids.push_back(client.get(server.url(c.path)));
  auto replies = pollFor(client, cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_EQ(replies[ids[i]].size(), 1u);
    EXPECT_EQ(replies[ids[i]][0].complete, cases[i].complete);
    expectLineAbout(err, server.url(cases[i].path), cases[i].reason);
  }
}

/// HTTPS against the loopback server with a certificate for "localhost" signed by a CA made
/// for the test: trusted only with that CA, only for that host, and never redirected down to
/// plain http. Each refusal is a reply that is not complete and a line that says why.
TEST_F(HttpClientTest, HttpsIsTrustedOnlyWithTheCaForTheRightHost) {
  const test::TestCertificates certificates;
  test::FeedServer plain(root.path());
  test::FeedServer tls(root.path(),
                       {"/to-http=redirect:" + plain.url("/f.bin"), "/to-https=redirect:/f.bin"},
                       certificates.server());
  const std::string wrongHost = "https://127.0.0.1:" + std::to_string(tls.port()) + "/f.bin";
  struct Case {
    const char* what;
    std::string url;
    bool trustTestCa;
    bool complete;
    std::string reason;  ///< in the line on standard error; "": no line
  };
  const Case cases[] = {
      {"test CA trusted", tls.url("/f.bin"), true, true, ""},
      {"https redirect to https", tls.url("/to-https"), true, true, ""},
      {"only the system's CAs", tls.url("/f.bin"), false, false, "SSL certificate problem"},
      {"certificate for another host", wrongHost, true, false,
       "no alternative certificate subject name matches"},
      {"https redirect to plain http", tls.url("/to-http"), true, false,
       "(redirected to " + plain.url("/f.bin") + ")"},
  };
  CapturedStderr err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trustCaFile(c.trustTestCa ? certificates.ca().string() : "");
    CurlHttpClient client;
    const RequestId id = client.get(c.url);
    auto replies = pollFor(client, 1);
    ASSERT_EQ(replies[id].size(), 1u);
    EXPECT_EQ(replies[id][0].complete, c.complete);
    if (c.complete) {
      EXPECT_EQ(replies[id][0].body, body);
    }
    const std::vector<std::string> lines = err.linesWith("feed " + c.url + ": ");
    ASSERT_EQ(lines.size(), c.reason.empty() ? 0u : 1u);
    if (!c.reason.empty()) {
      EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
  }
  trustCaFile("");
}

}  // namespace
}  // namespace tc
