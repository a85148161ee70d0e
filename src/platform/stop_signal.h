#pragma once
#include <chrono>

namespace tc {

/// Takes SIGTERM and SIGINT as a request to stop the run: the signal is noted, and the frame
/// loop and every wait for transfers look at it and end, so that the run exits well within a
/// second, between two frames, with every file it wrote complete.
void catchStopSignals();

/// The signal that asked the run to stop; 0 while none has.
int stopSignal();

/// The exit status of a run that a signal stopped: 128 + the signal, as a shell reports it.
int stopStatus();

/// How long a wait sleeps before it looks again whether a stop was asked: short enough that
/// a stop ends every wait well within a second.
inline constexpr std::chrono::milliseconds kStopCheckInterval{100};

}  // namespace tc
