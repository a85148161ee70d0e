#include "platform/web/picture_fetch.h"

#include "platform/budgets.h"

namespace tc {

WebPictureFetch::WebPictureFetch(std::chrono::seconds transferLimit)
    : fetcher_({.total = transferLimit}, kPictureBodyBytes) {}

void WebPictureFetch::fetch(std::size_t id, const WebLink& link, Done done) {
  fetcher_.get(link.text, [id, done = std::move(done)](FetchResult r) {
    done({id, std::move(r.body), r.status, std::move(r.failure)});
  });
}

}  // namespace tc
