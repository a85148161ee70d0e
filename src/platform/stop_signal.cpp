#include "platform/stop_signal.h"

#include <signal.h>

#include <atomic>

namespace tc {
namespace {

std::atomic<int> stopRequest{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch this");

/// Notes the first signal. Another one changes nothing: the run is ending already, and
/// ending it at once could cut a file off in the middle of its writing.
extern "C" void onStopSignal(int signal) {
  int none = 0;
  stopRequest.compare_exchange_strong(none, signal);
}

}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // Writes and reads under way go on: a frame's trace line or picture is written whole.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

int stopSignal() { return stopRequest.load(); }

int stopStatus() { return 128 + stopSignal(); }

}  // namespace tc
