// tarvik-clima --check --server: the published feed checked, and every picture link fetched
// once with the app's own loader, from the loopback server.
#include "app/server_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/feed_server.h"
#include "support/picture_bytes.h"

namespace tc {
namespace {

// Splits with getline, so the newline that ends the last diagnostic adds no empty element, and the
// size of the result is the number of lines reported.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(ServerCheck, PictureLinksThatShowNoPicture) {
  test::TempDir root;
  root.write("tarvikclima/tarvikclimaapp3.ini",
             "[SYS]\n"
             "link1={{BASE}}/img/ok.png\n"
             "[SAT]\n"
             "link1={{BASE}}/img/missing.png\n"
             "strech1=100\n"
             "link2={{BASE}}/img/notes.txt\n"
             "strech2=100\n"
             "link3={{BASE}}/img/huge.png\n"
             "strech3=100\n"
             "[TOR]\n"
             "link1={{BASE}}/img/huge.png\n"
             "strech1=100\n");
  root.write("img/ok.png", test::encodePng(20, 10, test::halves(20)));
  root.write("img/notes.txt", "no es una imagen\n");
  // One pixel over the limit of 16384 in width alone; a height of 1 keeps the picture small.
  root.write("img/huge.png", test::encodePng(16385, 1, test::halves(16385)));
  test::FeedServer server(root.path());
  std::ostringstream out;
  // Captured to show that the findings go to the given stream alone and that the failed links put
  // nothing on standard error.
  testing::internal::CaptureStderr();
  EXPECT_EQ(checkServer(server.url(""), {}, out), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const std::string feed = server.url("/tarvikclima/tarvikclimaapp3.ini") + ":";
  const std::vector<std::string> got = lines(out.str());
  // huge.png stands under two keys with one address, and each key gets the error at its own line.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"4:7: error: [SAT] link1: ", "missing.png\": not a PNG, JPEG or GIF picture but an HTML page (the server answered 404)"},
      {"6:7: error: [SAT] link2: ", "notes.txt\": not a PNG, JPEG or GIF picture"},
      {"8:7: error: [SAT] link3: ", "huge.png\": declares 16385 x 1 pixels, more than 16384 per side"},
      {"11:7: error: [TOR] link1: ", "huge.png\": declares 16385 x 1 pixels, more than 16384 per side"},
  };
  // Stops the test on a wrong count, since the loop below runs over got and indexes expected with
  // the same i.
  ASSERT_EQ(got.size(), expected.size()) << out.str();
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(got[i].starts_with(feed + expected[i].first)) << got[i];
    EXPECT_NE(got[i].find("the app shows no picture from"), std::string::npos) << got[i];
    EXPECT_TRUE(got[i].ends_with(expected[i].second + " [picture-not-shown]")) << got[i];
  }
}

// The web page reads a picture of another origin only when its host allows the feed's origin.
TEST(ServerCheck, NoteForEachPictureHostThatTheWebPageCannotRead) {
  test::TempDir root, pictures;
  pictures.write("img/ok.png", test::encodePng(20, 10, test::halves(20)));
  root.write("img/ok.png", test::encodePng(20, 10, test::halves(20)));
  test::FeedServer server(root.path());
  const std::string origin = server.url("");
  // The hosts serve the same files under different rules: none has no cors rule, any allows all
  // origins, same allows the feed's own origin and other allows a different one. Only none and
  // other may earn a note.
  test::FeedServer none(pictures.path()), any(pictures.path(), {"*=cors:*"}),
      same(pictures.path(), {"*=cors:" + origin}),
      other(pictures.path(), {"*=cors:http://127.0.0.1:1"});
  // Written once the servers run, because the text holds their addresses.
  root.write("tarvikclima/tarvikclimaapp3.ini",
             "[SYS]\n"
             "link1={{BASE}}/img/ok.png\n"
             "[SAT]\n"
             "link1=" + none.url("/img/missing.png") + "\n"
             "strech1=100\n"
             "link2=" + none.url("/img/ok.png") + "\n"
             "strech2=100\n"
             "link3=" + any.url("/img/ok.png") + "\n"
             "strech3=100\n"
             "link4=" + same.url("/img/ok.png") + "\n"
             "strech4=100\n"
             "link5=" + other.url("/img/ok.png") + "\n"
             "strech5=100\n"
             "[TOR]\n"
             "link1=" + none.url("/img/ok.png?otra") + "\n"
             "strech1=100\n");
  std::ostringstream out;
  EXPECT_EQ(checkServer(server.url(""), {}, out), 1);
  const std::string feed = server.url("/tarvikclima/tarvikclimaapp3.ini") + ":";
  const auto note = [&](const std::string& at, const std::string& key, const test::FeedServer& host) {
    return feed + at + ": note: " + key + ": the pictures from " + host.url("") +
           " show in the desktop app but not in the web page: that server sends no "
           "Access-Control-Allow-Origin for " + origin + " [picture-host-no-cors]";
  };
  // The link that shows no picture anywhere has its error, and the note goes to the next.
  const std::vector<std::string> got = lines(out.str());
  // Six links to the picture hosts give three lines: the 404 error, one note for none and one for
  // other. [TOR] link1 differs from [SAT] link2 by its "?otra" but has the same host, so it adds
  // no second note.
  ASSERT_EQ(got.size(), 3u) << out.str();
  EXPECT_TRUE(got[0].starts_with(feed + "4:7: error: [SAT] link1: ")) << got[0];
  EXPECT_EQ(got[1], note("6:7", "[SAT] link2", none));
  EXPECT_EQ(got[2], note("12:7", "[SAT] link5", other));
}

TEST(ServerCheck, PublishedDemoHasNoErrorAndAFeedThatCannotBeFetchedIsOne) {
  test::FeedServer demo(std::filesystem::path(TC_SOURCE_DIR) / "demo");
  // With werror a mere warning would give status 1 as well, so a 0 shows that the demo has neither
  // errors nor warnings.
  CheckOutput werror;
  werror.werror = true;
  std::ostringstream out;
  EXPECT_EQ(checkServer(demo.url(""), werror, out), 0) << out.str();

  test::TempDir empty;
  test::FeedServer none(empty.path());
  std::ostringstream out404;
  EXPECT_EQ(checkServer(none.url(""), {}, out404), 1);
  EXPECT_NE(out404.str().find("error: no section that the app reads"), std::string::npos)
      << "a 404 page is a complete reply, and the app reads it as a feed";

  // A reply that breaks off is not read as a feed, unlike the 404 page above: the status is 1
  // again, but the report stays empty and the reason goes to standard error.
  std::ostringstream outCut;
  test::FeedServer cut(empty.path(), {"*=cut:3"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(checkServer(cut.url(""), {}, outCut), 1);
  EXPECT_EQ(outCut.str(), "");
  // The client has said why before, on a line of its own.
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with(
      "\ntarvik-clima: cannot fetch the feed " + cut.url("/tarvikclima/tarvikclimaapp3.ini") +
      "\n"));
}

}  // namespace
}  // namespace tc
