/*
 * Queues ended transfers and releases their replies from the front only, so one slow preparation
 * holds back those behind it. The queue has no lock: its calls must not overlap, though preparers
 * run on other threads.
 */
#include "platform/ended_replies.h"

#include <chrono>

#include "platform/diagnostics.h"

namespace tc {

void EndedReplies::add(RequestId id, bool complete, std::string body, BodyPreparer prepare) {
  auto e = std::make_unique<Ended>(Ended{HttpReply{id, complete, {}, nullptr}, {}});
  if (complete) {
    e->reply.body = std::move(body);
    // The preparer gets a reference to the stored body, so the body is moved in first; the entry's
    // heap address stays put when its pointer enters the queue.
    if (prepare)
      e->prepared = std::async(std::launch::async, std::move(prepare), std::cref(e->reply.body));
  }
  ended_.push_back(std::move(e));
}

std::vector<HttpReply> EndedReplies::takeReady() {
  std::vector<HttpReply> replies;
  while (!ended_.empty()) {
    Ended& e = *ended_.front();
    if (e.prepared.valid()) {
      if (e.prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
      e.reply.prepared = e.prepared.get();
    }
    replies.push_back(std::move(e.reply));
    ended_.pop_front();
  }
  return replies;
}

void EndedReplies::waitForPreparations() const {
  for (const auto& e : ended_)
    if (e->prepared.valid()) e->prepared.wait();
}

void reportReplyProblem(const std::string& url, const std::string& failure, long status) {
  if (!failure.empty()) reportProblem("feed " + url + ": " + failure);
  else if (status >= 400)
    reportProblem("feed " + url + ": the server answered " + std::to_string(status));
}

}  // namespace tc
