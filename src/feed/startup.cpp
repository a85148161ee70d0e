#include "feed/startup.h"

#include <memory>
#include <optional>

#include "feed/app_state.h"
#include "feed/feed_parse.h"
#include "feed/preload.h"
#include "platform/diagnostics.h"
#include "platform/ini.h"
#include "platform/storage.h"

namespace tc {

namespace {

constexpr const char* kNoConnection = "Lo centimos poca velocidad de datos, intenta de nuevo";
constexpr const char* kReminder =
    "Te recordamos usar WI-FI para mejorar la experiencia#Tarvik Clima";

/// The feed request, shared by ini_load_actualnet and the handling that outlives inicio.
struct FeedRequest {
  RequestId url = 0;         ///< the request's identity; 0: none sent
  long long lastFrame = -1;  ///< inicio's last frame, the one before its timer runs out
  bool inicioOver = false;   ///< the timer has moved the app on to precarga
  /// A complete reply that came after inicio, put into the model at the next frame's start.
  std::optional<HttpReply> late;
};

/// The state of ini_load_actualnet: its feed request, which outlives the element.
struct Loader {
  std::shared_ptr<FeedRequest> request = std::make_shared<FeedRequest>();
};

/// The content model of a feed body.
ContentModel parseBody(const std::string& body) {
  IniReader ini;
  ini.load(body);
  ContentModel model = parseFeed(ini);
  ini.close();
  return model;
}

/// Sends the feed request; false when there is no connection, and the app ends once the
/// user has closed the dialog that says so.
bool sendRequest(FeedRequest& st, App& app, const std::string& serverUrl) {
  if (!app.networkAvailable()) {
    app.showDialog(kNoConnection, [](App& a) { a.end(); });
    return false;
  }
  // The parse of a feed of megabytes takes longer than a frame: the client does it on a
  // thread of its own, and the reply comes with the model made.
  st.url = app.services().http->getAndPrepare(feedUrl(serverUrl), [](const std::string& body) {
    return std::static_pointer_cast<void>(std::make_shared<ContentModel>(parseBody(body)));
  });
  return true;
}

/// Stores a complete body as the local copy and fills the model from the body in one go (from
/// the model the client made of it, when it did). The copy is the app's record of the reply,
/// not the source of what it shows: a copy that cannot be written (why is told on standard
/// error) loses nothing of the feed.
void storeAndParse(App& app, AppState& state, const HttpReply& reply) {
  if (const Status stored = app.services().storage->writeText(kLocalCopy, reply.body); !stored)
    reportProblem(stored.error());
  if (reply.prepared)
    state.model = std::move(*static_cast<ContentModel*>(reply.prepared.get()));
  else
    state.model = parseBody(reply.body);
}

/// A reply to the feed request, whenever it comes: one that is not complete shows the
/// reminder; a complete one is stored and parsed at once while inicio lasts, and after it at
/// the start of the next frame.
void handleReply(FeedRequest& st, App& app, AppState& state, const HttpReply& reply) {
  if (st.url == 0 || reply.id != st.url) return;
  if (!reply.complete || reply.body == "null") {
    app.showDialog(kReminder);
    return;
  }
  if (st.inicioOver)
    st.late = reply;
  else
    storeAndParse(app, state, reply);
}

/// The handling of the feed request after inicio has ended with its element. At the start of
/// inicio's last frame it waits for the parse of a reply whose transfer has ended, so that
/// the reply is handled in that frame and precarga starts from its model. A reply that comes
/// later is put into the model whole at the start of a frame, and the pictures of its links
/// are loaded as precarga loaded those of the model it found: screens draw from the new model
/// from then on, while a screen already created keeps what it placed until it is entered
/// again, as with pictures that arrive late.
RunHandler lateReplies(std::shared_ptr<FeedRequest> request, AppState& state) {
  return {[request, &state](App& app) {
            FeedRequest& st = *request;
            if (!st.inicioOver && app.frameNumber() == st.lastFrame)
              app.services().http->finishPreparing();
            if (!st.late) return;
            storeAndParse(app, state, *st.late);
            st.late.reset();
            scripImagenIni(app, state);
          },
          [request, &state](App& app, const HttpReply& reply) {
            if (request->inicioOver) handleReply(*request, app, state, reply);
          }};
}

/// The splash picture of inicio, drawn as its own image for the 180 frames.
Element splash() {
  Element e;
  e.name = "fondo_inicio";
  e.onCreate = [](Element& self, App& app) {
    self.image = app.services().art->image("fondo_inicio");
  };
  return e;
}

/// ini_load_actualnet. Its request outlives it: the replies that come after inicio are
/// handled for the rest of the run (lateReplies).
Element iniLoadActualnet(const std::string& serverUrl, AppState& state) {
  Element e;
  e.name = "ini_load_actualnet";
  e.hold(Loader{});
  e.onCreate = [serverUrl, &state](Element& self, App& app) {
    FeedRequest& st = *self.held<Loader>().request;
    if (!sendRequest(st, app, serverUrl)) return;
    self.armTimer(kSplashFrames);
    st.lastFrame = app.frameNumber() + kSplashFrames - 1;
    app.setRunHandler(lateReplies(self.held<Loader>().request, state));
    state.bandera = 0;
  };
  e.onTimer = [](Element& self, App& app) {
    self.held<Loader>().request->inicioOver = true;
    app.goNext();
  };
  e.onHttpReply = [&state](Element& self, App& app, const HttpReply& reply) {
    handleReply(*self.held<Loader>().request, app, state, reply);
  };
  return e;
}

}  // namespace

std::string feedUrl(std::string serverUrl) {
  while (serverUrl.ends_with('/')) serverUrl.pop_back();
  return serverUrl + kFeedPath;
}

std::vector<Element> inicioElements(const std::string& serverUrl, AppState& state) {
  return {splash(), iniLoadActualnet(serverUrl, state)};
}

}  // namespace tc
