// The desktop's facilities: HTTP and the pictures through libcurl, the network's state from
// the system's interfaces, links through xdg-open, the storage in a folder of the file system.
#include "app/plan.h"
#include "app/real_facilities.h"
#include "platform/sdl/libraries.h"
#include "platform/net/curl_picture_fetch.h"
#include "platform/net/http_client.h"
#include "platform/net/network.h"

namespace tc {

namespace {

/// The folders the art is looked for in, in order: next to the binary (a build folder), where
/// an installed binary finds it from its own folder (a moved installation), and the data
/// folder it was installed to.
std::vector<std::filesystem::path> artFolders() {
  const std::filesystem::path binary = executableFolder();
  return {binary / "art", binary / TC_ART_FROM_BINARY, TC_INSTALLED_ART};
}

}  // namespace

Result<std::unique_ptr<RealFacilities>> RealFacilities::open(const Options& o) {
  Result<std::unique_ptr<RealFacilities>> opened = openDrawing(o, artFolders());
  if (!opened) return opened;
  RealFacilities& f = **opened;
  f.storage = std::make_unique<FileStorage>(o.storage ? std::filesystem::path(*o.storage)
                                                      : FileStorage::defaultDir());
  // The feed may come as slowly as it likes while inicio lasts.
  f.http = std::make_unique<CurlHttpClient>(feedRequestLimits());
  // Pictures as sharp as the output: the scale, or the first window's density.
  f.images = std::make_unique<PictureLoader>(f.renderer->sdl(), f.renderer->density(),
                                             std::make_unique<CurlPictureFetch>());
  f.network = std::make_unique<NetworkStatus>(o.server, o.offline);
  f.browser = std::make_unique<SystemBrowser>(o.headless);
  return opened;
}

}  // namespace tc
