#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/net/picture_budget.h"
#include "platform/url.h"

namespace tc {

/// Fetches the bodies of pictures, all at once as far as their servers allow: the app's
/// fetch is on libcurl (CurlPictureFetch), the web build's on the browser's.
class PictureFetch {
 public:
  /// How one fetch ended: the whole body and the server's status, or why there is none.
  struct Fetched {
    std::size_t id = 0;
    std::string body;
    long status = 0;
    std::string failure;  ///< empty when the body came whole
    BudgetShare share;    ///< what the body holds of the bodies' part of the budget
  };
  /// Called once for each fetch, on the fetch's own thread.
  using Done = std::function<void(Fetched)>;

  /// Ends the fetches under way at once; `done` is called for none of them.
  virtual ~PictureFetch() = default;
  /// The budget whose bodies' part the bodies in flight take, given before the first fetch
  /// and outliving the fetch; a fetch that holds bodies elsewhere may pass over it.
  virtual void useBudget(PictureBudget& budget) {}
  virtual void fetch(std::size_t id, const WebLink& link, Done done) = 0;
};

}  // namespace tc
