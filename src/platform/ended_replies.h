#pragma once
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace tc {

/// Replies whose transfers have ended, in the order they ended, each handed on once its body
/// has been prepared: the part of an HTTP client that the desktop's and the page's share.
class EndedReplies {
 public:
  /// Adds the reply of an ended transfer. A complete one carries `body`, which `prepare`,
  /// when given, turns into the reply's `prepared` on a thread of its own.
  void add(RequestId id, bool complete, std::string body, BodyPreparer prepare);
  /// The replies up to the first whose body is still being prepared.
  std::vector<HttpReply> takeReady();
  /// Waits until every preparation under way has ended.
  void waitForPreparations() const;

 private:
  struct Ended {
    HttpReply reply;
    std::future<std::shared_ptr<void>> prepared;  ///< valid while a preparer runs
  };
  std::deque<std::unique_ptr<Ended>> ended_;
};

/// One line on standard error for a request of `url` that failed (`failure` says why), or
/// whose server answered with an error status: the reply still counts, but a publisher sees
/// why the screens are empty.
void reportReplyProblem(const std::string& url, const std::string& failure, long status);

}  // namespace tc
