#include "platform/stop_signal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace tc {
namespace {

std::atomic<int> stopRequest{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch this");

/// Notes the first signal; a second one, when the first has not ended the run, ends it now.
extern "C" void onStopSignal(int signal) {
  int none = 0;
  if (!stopRequest.compare_exchange_strong(none, signal)) ::_exit(128 + signal);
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
