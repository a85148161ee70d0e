#pragma once
#include <memory>
#include <string>

namespace tc {

/// Something that can be drawn as an image: a strip of `frames()` equal frames laid side by
/// side. App art is ready at once; a remote picture reports 0 x 0 until it has arrived, and
/// stays 0 x 0 when its load failed, so that it draws nothing and takes no room.
class Image {
 public:
  virtual ~Image() = default;
  /// The name the trace shows: an art name ("e1", "b3") or a bank name ("s1", "ban1").
  virtual const std::string& name() const = 0;
  virtual int frames() const = 0;
  /// Size of one frame in units.
  virtual int frameWidth() const = 0;
  virtual int frameHeight() const = 0;
};

using ImagePtr = std::shared_ptr<const Image>;

/// The app's own images, looked up by their art name. Unknown names give nullptr.
class Art {
 public:
  virtual ~Art() = default;
  /// The image called `name`; null when there is none or it could not be built.
  virtual ImagePtr image(const std::string& name) const = 0;
  /// Whether the art has an entry called `name`, built or not.
  virtual bool has(const std::string& name) const = 0;
};

}  // namespace tc
