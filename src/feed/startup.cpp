#include "feed/startup.h"

#include "feed/app_state.h"
#include "feed/feed_parse.h"
#include "platform/diagnostics.h"
#include "platform/ini.h"
#include "platform/storage.h"

namespace tc {

namespace {

constexpr const char* kNoConnection = "Lo centimos poca velocidad de datos, intenta de nuevo";
constexpr const char* kReminder =
    "Te recordamos usar WI-FI para mejorar la experiencia#Tarvik Clima";

/// The state of ini_load_actualnet: the identity of its feed request (0: none sent).
struct Loader {
  RequestId url = 0;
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
bool sendRequest(Loader& st, App& app, const std::string& serverUrl) {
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
void storeAndParse(App& app, const HttpReply& reply) {
  if (const Status stored = app.services().storage->writeText(kLocalCopy, reply.body); !stored)
    reportProblem(stored.error());
  if (reply.prepared)
    app.state().model = std::move(*static_cast<ContentModel*>(reply.prepared.get()));
  else
    app.state().model = parseBody(reply.body);
}

void handleReply(const Loader& st, App& app, const HttpReply& reply) {
  if (st.url == 0 || reply.id != st.url) return;
  if (!reply.complete || reply.body == "null") {
    app.showDialog(kReminder);
    return;
  }
  storeAndParse(app, reply);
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

/// A reply that comes after inicio has ended finds this element gone with its screen and is
/// dropped: the model stays as it was when precarga started its image loads from it, so the
/// screens never see links and texts that disagree with the pictures being loaded.
Element iniLoadActualnet(const std::string& serverUrl) {
  Element e;
  e.name = "ini_load_actualnet";
  e.hold(Loader{});
  e.onCreate = [serverUrl](Element& self, App& app) {
    if (!sendRequest(self.held<Loader>(), app, serverUrl)) return;
    self.armTimer(kSplashFrames);
    app.state().bandera = 0;
  };
  e.onTimer = [](Element&, App& app) { app.goNext(); };
  e.onHttpReply = [](Element& self, App& app, const HttpReply& reply) {
    handleReply(self.held<Loader>(), app, reply);
  };
  return e;
}

}  // namespace

std::string feedUrl(std::string serverUrl) {
  while (serverUrl.ends_with('/')) serverUrl.pop_back();
  return serverUrl + kFeedPath;
}

std::vector<Element> inicioElements(const std::string& serverUrl) {
  return {splash(), iniLoadActualnet(serverUrl)};
}

}  // namespace tc
