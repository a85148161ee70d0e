#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

namespace tc {

/// Identity of an HTTP request, as returned when it is sent. 0 is never a valid identity.
using RequestId = std::uint64_t;

/// One reply event of the HTTP client. `complete` is false when the transfer failed (refused,
/// cut off, stalled, too large) or is still under way; the body is set only when complete.
/// The server's status code plays no part: a complete 500 page is a complete reply.
struct HttpReply {
  RequestId id = 0;
  bool complete = false;
  std::string body;
  /// What the request's BodyPreparer made of the body; null without one.
  std::shared_ptr<void> prepared;
};

/// Work on a complete reply body that the client does off the frame loop's thread before it
/// hands the reply on, such as parsing a feed of megabytes.
using BodyPreparer = std::function<std::shared_ptr<void>(const std::string& body)>;

/// An asynchronous GET. The frame loop calls poll() once a frame and hands each reply to the
/// current screen's elements.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual RequestId get(const std::string& url) = 0;
  /// A GET whose complete body `prepare` turns into the reply's `prepared` first. A client
  /// without threads may leave that undone: `prepared` is then null.
  virtual RequestId getAndPrepare(const std::string& url, BodyPreparer prepare) {
    return get(url);
  }
  virtual std::vector<HttpReply> poll() = 0;
  /// Blocks until every request in flight has ended; its replies come with the next poll().
  /// The host calls it between frames when it runs them unpaced.
  virtual void finishAll() = 0;
  /// Blocks until the bodies of the transfers that have ended by now are prepared, so that
  /// the next poll() hands on the reply of every one of them; transfers still running are
  /// not waited for. For the frame that must see every reply that has come.
  virtual void finishPreparing() {}
};

/// How a remote picture is cut and cleaned once it arrives.
struct ImageLoadSettings {
  int frames = 1;                 ///< the whole picture is one frame
  bool removeBackground = false;  ///< no colour made transparent
  bool smooth = false;            ///< no smoothing of edges
  bool originTopLeft = true;
};

/// Starts a background download of a picture and returns its handle at once. The handle
/// reports 0 x 0 until the picture has arrived and for ever after a failed load. `name` is
/// the bank name that the handle reports.
class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  virtual ImagePtr load(const std::string& url, const std::string& name,
                        const ImageLoadSettings& settings) = 0;
  /// Hands the pictures that arrived since the last call to their handles. The host calls
  /// it once a frame, before the frame.
  virtual void pump() = 0;
  /// Blocks until every load has arrived or failed, then pumps. The host calls it between
  /// frames when it runs them unpaced.
  virtual void finishAll() = 0;
};

/// Whether the device has a usable connection. Answers at once and sends nothing.
class Network {
 public:
  virtual ~Network() = default;
  virtual bool available() const = 0;
};

/// Where the app's message dialogs appear. The runtime keeps the open dialog, hands it the
/// input and draws it over the frames; the facility is told of each one as it opens.
class Dialog {
 public:
  virtual ~Dialog() = default;
  /// A dialog with `text` opens ("#" starts a new line). True when it stays open until the
  /// user closes it; false when no one is there to close it, and it closes at once.
  virtual bool opened(const std::string& text) = 0;
};

/// Hands a link to the system's browser. Links reach it already checked by safeBrowserLink.
class Browser {
 public:
  virtual ~Browser() = default;
  virtual void open(const std::string& url) = 0;
};

struct LocalDate {
  int day = 1, month = 1, year = 2000;
};

/// The device's local date, read every time it is asked.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDate today() const = 0;
};

}  // namespace tc
