#pragma once
// Recording fakes of the platform facilities and a harness that steps the real runtime.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "platform/draw.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/storage.h"

namespace tc::test {

/// Fixed metrics: every character (UTF-8 code point) is 10 units wide; line height 20.
class FixedMetrics : public FontMetrics {
 public:
  double width(FontId, std::string_view s) const override {
    double n = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) ++n;
    return n * 10;
  }
  double lineHeight(FontId) const override { return 20; }
};

/// An image of a fixed size; its size can change later, as a remote picture's does.
class FakeImage : public Image {
 public:
  FakeImage(std::string name, int w, int h, int frames = 1)
      : name_(std::move(name)), w_(w), h_(h), frames_(frames) {}
  const std::string& name() const override { return name_; }
  int frames() const override { return frames_; }
  int frameWidth() const override { return w_; }
  int frameHeight() const override { return h_; }
  void arrive(int w, int h) { w_ = w; h_ = h; }

 private:
  std::string name_;
  int w_, h_, frames_;
};

/// The app's art with the sizes and frame counts of the real manifests.
class ManifestArt : public Art {
 public:
  explicit ManifestArt(const std::string& artRoot = TC_ART_DIR) {
    for (const ArtEntry& e : loadManifests(artRoot))
      images_[e.name] = std::make_shared<FakeImage>(e.name, e.frameWidth, e.frameHeight, e.frames);
  }
  ImagePtr image(const std::string& name) const override {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : it->second;
  }
  bool has(const std::string& name) const override { return images_.count(name) > 0; }

 private:
  std::map<std::string, std::shared_ptr<FakeImage>> images_;
};

/// Records the dialogs; they close at once unless `staysOpen` is set, as with no one there.
class RecordingDialog : public Dialog {
 public:
  bool opened(const std::string& text) override {
    shown.push_back(text);
    return staysOpen;
  }
  std::vector<std::string> shown;
  bool staysOpen = false;
};

class RecordingBrowser : public Browser {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class FixedClock : public Clock {
 public:
  LocalDate today() const override { return date; }
  LocalDate date{5, 3, 2026};
};

class FakeNetwork : public Network {
 public:
  bool available() const override { return online; }
  bool online = true;
};

/// An HTTP client whose replies the test scripts.
class ScriptedHttp : public HttpClient {
 public:
  RequestId get(const std::string& url) override {
    requests.push_back(url);
    return nextId++;
  }
  RequestId getAndPrepare(const std::string& url, BodyPreparer prepare) override {
    preparer = std::move(prepare);
    return get(url);
  }
  std::vector<HttpReply> poll() override {
    std::vector<HttpReply> out(pending.begin(), pending.end());
    pending.clear();
    return out;
  }
  void finishAll() override {}  // the test decides when each reply comes
  /// Hands on the replies whose bodies were still being prepared (replyPreparing).
  void finishPreparing() override {
    pending.insert(pending.end(), preparing.begin(), preparing.end());
    preparing.clear();
  }
  /// Queues a reply for the next frame.
  void reply(RequestId id, bool complete, std::string body = "") {
    pending.push_back({id, complete, std::move(body), nullptr});
  }
  /// Queues a complete reply with what the request's preparer made of `preparedFrom`.
  void replyPrepared(RequestId id, std::string body, const std::string& preparedFrom) {
    pending.push_back({id, true, std::move(body), preparer(preparedFrom)});
  }
  /// Queues a complete reply whose body is still being prepared: it comes with the first poll
  /// after finishPreparing().
  void replyPreparing(RequestId id, std::string body) {
    preparing.push_back({id, true, std::move(body), nullptr});
  }
  std::vector<std::string> requests;
  BodyPreparer preparer;  ///< of the last getAndPrepare
  std::deque<HttpReply> pending, preparing;
  RequestId nextId = 1;
};

/// An image loader that records the loads and hands out FakeImages still pending (0 x 0).
class RecordingImageLoader : public ImageLoader {
 public:
  ImagePtr load(const std::string& url, const std::string& name,
                const ImageLoadSettings& settings) override {
    loads.push_back({url, name});
    auto img = std::make_shared<FakeImage>(name, 0, 0);
    handles[name] = img;
    return img;
  }
  // The test decides when each picture arrives (FakeImage::arrive).
  void pump() override {}
  void finishAll() override {}
  struct Load {
    std::string url, name;
  };
  std::vector<Load> loads;
  std::map<std::string, std::shared_ptr<FakeImage>> handles;
};

class MemoryStorage : public Storage {
 public:
  Status writeText(const std::string& name, std::string_view text) override {
    ++writes;
    if (failWrites) return Failure{"cannot write " + name + ": the disk is full"};
    files[name] = std::string(text);
    return {};
  }
  std::optional<std::string> readText(const std::string& name) const override {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> files;
  bool failWrites = false;
  int writes = 0;
};

/// All fakes wired into a Services bundle.
struct Rig {
  FixedMetrics metrics;
  ManifestArt art;
  RecordingDialog dialog;
  RecordingBrowser browser;
  FixedClock clock;
  FakeNetwork network;
  ScriptedHttp http;
  RecordingImageLoader images;
  MemoryStorage storage;

  Services services() {
    // Each member has its own type, so the order cannot be mixed up.
    return {&http, &images, &network, &dialog, &browser, &clock, &art, &storage};
  }
};

/// Input helpers for App::frame.
inline InputEvent move(double x, double y) { return {InputEvent::Kind::move, x, y, true}; }
inline InputEvent down(double x, double y) { return {InputEvent::Kind::down, x, y, true}; }
inline InputEvent up(double x, double y) { return {InputEvent::Kind::up, x, y, true}; }
inline InputEvent upHere() { return {InputEvent::Kind::up, 0, 0, false}; }
inline InputEvent back() { return {InputEvent::Kind::back, 0, 0, false}; }
inline InputEvent wheel(double notches) {
  InputEvent ev{InputEvent::Kind::wheel, 0, 0, false};
  ev.notches = notches;
  return ev;
}

/// The ops of a frame of one kind, e.g. ofKind<TextOp>(rec.ops).
template <class Op>
std::vector<Op> ofKind(const std::vector<DrawOp>& ops) {
  std::vector<Op> out;
  for (const DrawOp& op : ops)
    if (auto* p = std::get_if<Op>(&op)) out.push_back(*p);
  return out;
}

}  // namespace tc::test
