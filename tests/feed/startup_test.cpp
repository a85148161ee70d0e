#include "feed/startup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "feed/feed_parse.h"
#include "feed/preload.h"
#include "support/harness.h"

namespace tc {
namespace {

constexpr const char* kServer = "http://127.0.0.1:8080";
constexpr const char* kOldCopy = "[SYS]\nestado=Copia vieja\n";
constexpr const char* kFeed = "[SYS]\nestado=Costa Serena\n[P]\nsolmaforo=8\ncd1=Puerto\n";
constexpr const char* kReminder =
    "Te recordamos usar WI-FI para mejorar la experiencia#Tarvik Clima";
constexpr const char* kNoConnection = "Lo centimos poca velocidad de datos, intenta de nuevo";

/// inicio followed by a stand-in precarga that notes the region name it finds on entry.
struct StartRig {
  test::AppRig rig;
  std::optional<std::string> precargaSaw;
  App app{{{"inicio", kBlack, [this](App&) { return inicioElements(kServer, rig.state); }},
           {"precarga", kBlack,
            [this](App&) {
              precargaSaw = rig.state.model.estado;
              return std::vector<Element>{};
            }}},
          rig.services(),
          rig.metrics};
};

struct Reply {
  int frame;  ///< the frame in which the reply event arrives
  bool complete;
  std::string body;
  RequestId id = 1;  ///< the feed request is the first and only one
};

TEST(Inicio, FetchStoreAndParse) {
  struct Case {
    const char* what;
    std::vector<Reply> replies;
    std::vector<std::string> dialogs;
    std::string copy;     ///< the local copy after the run
    std::string estado;   ///< the region name in the model after the run
    std::string atEntry;  ///< what precarga found on entry
    bool failWrites = false;
  };
  const Case cases[] = {
      {"full feed", {{1, true, kFeed}}, {}, kFeed, "Costa Serena", "Costa Serena"},
      {"reply in the last frame of inicio", {{179, true, kFeed}}, {}, kFeed, "Costa Serena",
       "Costa Serena"},
      {"body null", {{5, true, "null"}}, {kReminder}, kOldCopy, "", ""},
      {"reply not complete", {{5, false, ""}}, {kReminder}, kOldCopy, "", ""},
      {"not complete, then complete", {{5, false, ""}, {9, true, kFeed}}, {kReminder}, kFeed,
       "Costa Serena", "Costa Serena"},
      {"empty body", {{5, true, ""}}, {}, "", "", ""},
      {"reply to another request", {{5, true, kFeed, 77}}, {}, kOldCopy, "", ""},
      {"reply after inicio", {{200, true, kFeed}}, {}, kFeed, "Costa Serena", ""},
      {"reply after inicio not complete", {{200, false, ""}}, {kReminder}, kOldCopy, "", ""},
      {"not complete in inicio, then complete after it", {{5, false, ""}, {195, true, kFeed}},
       {kReminder}, kFeed, "Costa Serena", ""},
      {"copy cannot be written: the reply is shown all the same", {{5, true, kFeed}}, {},
       kOldCopy, "Costa Serena", "Costa Serena", true},
  };
  for (const Case& c : cases) {
    StartRig r;
    r.rig.storage.files[kLocalCopy] = kOldCopy;
    r.rig.storage.failWrites = c.failWrites;
    r.rig.state.bandera = 1;
    r.app.start();
    for (int f = 0; f <= 210; ++f) {
      for (const Reply& rep : c.replies)
        if (rep.frame == f) r.rig.http.reply(rep.id, rep.complete, rep.body);
      const FrameRecord rec = r.app.frame({});
      if (f == 179 || f == 180) {
        EXPECT_EQ(rec.screen, f == 179 ? "inicio" : "precarga") << c.what;
      }
    }
    EXPECT_EQ(r.rig.http.requests,
              std::vector<std::string>{"http://127.0.0.1:8080/tarvikclima/tarvikclimaapp3.ini"})
        << c.what;
    EXPECT_EQ(r.rig.dialog.shown, c.dialogs) << c.what;
    EXPECT_EQ(r.rig.storage.files[kLocalCopy], c.copy) << c.what;
    EXPECT_EQ(r.rig.state.model.estado, c.estado) << c.what;
    EXPECT_EQ(r.precargaSaw, c.atEntry) << c.what;
    EXPECT_EQ(r.rig.state.bandera, 0) << c.what;
    EXPECT_FALSE(r.app.ended()) << c.what;
  }
}

// A reply whose transfer has ended by inicio's last frame is handled in that frame, however
// long its parse takes: the frame waits for it, and precarga starts from the feed's model.
TEST(Inicio, TheLastFrameWaitsForTheParseOfAReplyThatHasCome) {
  StartRig r;
  r.app.start();
  for (int f = 0; f < 179; ++f) r.app.frame({});
  r.rig.http.replyPreparing(1, kFeed);  // the transfer ends before frame 179
  EXPECT_EQ(r.app.frame({}).screen, "inicio");
  EXPECT_EQ(r.rig.state.model.estado, "Costa Serena") << "frame 179 did not wait for the parse";
  EXPECT_EQ(r.app.frame({}).screen, "precarga");
  EXPECT_EQ(r.precargaSaw, "Costa Serena");
}

// A reply after inicio fills the model at the start of the frame after the one it came in,
// whole, and the pictures of its links are loaded as precarga loaded those it found; the
// screen shown already keeps what it placed.
TEST(Inicio, AReplyAfterInicioFillsTheModelAndLoadsItsPictures) {
  test::AppRig rig;
  App app{{{"inicio", kBlack, [&rig](App&) { return inicioElements(kServer, rig.state); }},
           {"precarga", kBlack,
            [&rig](App& a) { return precargaElements(rig.state, a.screenId("Menu")); }},
           {"Menu", kBlack, [](App&) { return std::vector<Element>{}; }}},
          rig.services(),
          rig.metrics};
  app.start();
  for (int f = 0; f <= 200; ++f) app.frame({});
  ASSERT_EQ(rig.images.loads.size(), 39u) << "precarga loads the 39 pictures in frame 180";
  const ImagePtr before = rig.state.bank.handles.at("s1");
  const std::string feed = std::string(kFeed) + "[SYS]\nlink1=http://img/ban1.png\n" +
                           "[SAT]\nlink1=http://img/s1.png\n";
  rig.http.reply(1, true, feed);
  app.frame({});  // frame 201: the reply comes
  EXPECT_EQ(rig.state.model.estado, "") << "the model changed in the middle of a frame";
  EXPECT_EQ(rig.storage.files[kLocalCopy], "") << "stored before the model was put in";
  app.frame({});  // frame 202: the model is put in at its start
  EXPECT_EQ(rig.state.model.estado, "Costa Serena");
  EXPECT_EQ(rig.storage.files[kLocalCopy], feed);
  ASSERT_EQ(rig.images.loads.size(), 78u);
  EXPECT_EQ(rig.images.loads[39].url, "http://img/ban1.png");
  EXPECT_EQ(rig.images.loads[39].name, "ban1");
  EXPECT_EQ(rig.images.loads[46].url, "http://img/s1.png");
  EXPECT_EQ(rig.images.loads[46].name, "s1");
  EXPECT_NE(rig.state.bank.handles.at("s1"), before);
  EXPECT_EQ(app.screenName(), "Menu");
  for (int f = 0; f < 60; ++f) app.frame({});
  EXPECT_EQ(rig.images.loads.size(), 78u) << "the pictures are loaded once";
}

// The feed is parsed off the frame loop's thread: the request asks the client to prepare the
// body, and the handler shows the model made there, storing the body as it came.
TEST(Inicio, TheModelTheClientPreparedIsShown) {
  StartRig r;
  r.app.start();
  r.app.frame({});
  ASSERT_TRUE(r.rig.http.preparer) << "the feed request asks for no preparation";
  // The body and the prepared text differ, so the two checks below can tell them apart: a handler
  // that parsed the body again would show Costa Serena in the model.
  r.rig.http.replyPrepared(1, kFeed, "[SYS]\nestado=Costa Preparada\n");
  r.app.frame({});
  EXPECT_EQ(r.rig.state.model.estado, "Costa Preparada");
  EXPECT_EQ(r.rig.storage.files[kLocalCopy], kFeed);
}

TEST(Inicio, FeedPathIsTheSameWhateverEndsTheServersAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/tarvikclima/tarvikclimaapp3.ini"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/tarvikclima/tarvikclimaapp3.ini"},
      {"http://example.org//", "http://example.org/tarvikclima/tarvikclimaapp3.ini"},
      {"https://example.org/clima/", "https://example.org/clima/tarvikclima/tarvikclimaapp3.ini"},
  };
  for (const auto& [server, request] : cases) {
    test::AppRig rig;
    const std::string base = server;
    App app{{{"inicio", kBlack, [&rig, base](App&) { return inicioElements(base, rig.state); }}},
            rig.services(),
            rig.metrics};
    app.start();
    app.frame({});
    EXPECT_EQ(rig.http.requests, std::vector<std::string>{request}) << server;
  }
}

TEST(Inicio, EmptyBodyLeavesEveryFieldAtItsDefault) {
  StartRig r;
  r.rig.storage.files[kLocalCopy] = kOldCopy;
  r.app.start();
  r.rig.http.reply(1, true, "");
  r.app.frame({});
  r.app.frame({});
  IniReader none;
  // A reader with nothing loaded stands for the empty body. The suffix checked next shows that the
  // model was really parsed and not just left untouched.
  EXPECT_EQ(r.rig.state.model, parseFeed(none));
  EXPECT_EQ(r.rig.state.model.townTemperature(1), " \u00B0C");
}

TEST(Inicio, NoConnectionEndsTheApp) {
  StartRig r;
  r.rig.network.online = false;
  r.rig.storage.files[kLocalCopy] = kOldCopy;
  r.rig.state.bandera = 1;
  r.app.start();
  r.app.frame({});
  EXPECT_TRUE(r.app.ended());
  EXPECT_EQ(r.rig.dialog.shown, std::vector<std::string>{kNoConnection});
  EXPECT_TRUE(r.rig.http.requests.empty());
  // Counting writes catches one that would store the same text again, which the comparison of
  // contents cannot.
  EXPECT_EQ(r.rig.storage.writes, 0);
  EXPECT_EQ(r.rig.storage.files[kLocalCopy], kOldCopy);
  EXPECT_EQ(r.rig.state.model.estado, "") << "the old copy is never read";
  EXPECT_EQ(r.rig.state.bandera, 1) << "nothing else happens on this path";
  // Frame 180 would bring precarga, so running on to frame 200 shows that an ended app no longer
  // changes screen.
  for (int f = 1; f <= 200; ++f) EXPECT_EQ(r.app.frame({}).screen, "inicio");
  EXPECT_FALSE(r.precargaSaw);
}

TEST(Inicio, SplashShowsDuringTheWait) {
  StartRig r;
  r.app.start();
  const FrameRecord rec = r.app.frame({});
  const auto images = test::ofKind<ImageOp>(rec.ops);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image->name(), "fondo_inicio");
  EXPECT_EQ(images[0].w, 480);
  EXPECT_EQ(images[0].h, 800);
  EXPECT_TRUE(test::ofKind<TextOp>(rec.ops).empty()) << "ini_load_actualnet draws nothing";
}

}  // namespace
}  // namespace tc
