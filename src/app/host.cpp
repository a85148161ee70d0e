#include "app/host.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/plan.h"
#include "app/preview.h"
#include "app/real_facilities.h"
#include "app/screens.h"
#include "app/server_check.h"
#include "app/session.h"
#include "feed/app_state.h"
#include "feed/startup.h"
#include "platform/ca_file.h"
#include "platform/diagnostics.h"
#include "platform/net/transfer.h"
#include "platform/runtime.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/pacer.h"
#include "platform/settings.h"
#include "platform/stop_signal.h"
#include "platform/storage.h"

namespace tc {

namespace {

constexpr int kUsageError = 2;
constexpr int kStartError = 1;

int fail(int status, const std::string& message) {
  reportProblem(message);
  return status;
}

/// The frame loop of the desktop: a step a frame, under the pacer or, unpaced, each frame
/// waiting for its downloads. Returns the exit status.
int runFrames(const Plan& plan, RealFacilities& real, App& app) {
  const Options& o = plan.options;
  std::ofstream trace;
  if (o.trace) {
    trace.open(*o.trace, std::ios::binary | std::ios::trunc);
    if (!trace) return fail(kUsageError, "cannot write the trace " + *o.trace);
  }
  Session session(real, app, plan, trace.is_open() ? &trace : nullptr);
  FramePacer pacer(kFrameRate);
  // A stop that SIGTERM or SIGINT asks for ends the run between two steps, also when it
  // ended a wait for transfers.
  while (!stopSignal() && session.step()) {
    // An open dialog waits for the user at the frame rate, unpaced or not.
    if (o.fast && !app.dialogOpen())
      real.finishAll();
    else
      pacer.wait();
  }
  int status = session.status();
  if (trace.is_open() && trace.good() && !trace.flush())
    status = fail(kUsageError, "cannot write the trace " + *o.trace + ": " + std::strerror(errno));
  return stopSignal() ? stopStatus() : status;
}

/// Starts SDL and the real facilities, wires them to the screens and runs the frames, or
/// the preview.
int run(const Plan& plan) {
  const Options& o = plan.options;
  // A trace or a screenshot written into a pipe whose reader has gone fails as a write with
  // a message, instead of ending the app by the signal.
  std::signal(SIGPIPE, SIG_IGN);
  if (!o.headless && !displayAvailable())
    return fail(kStartError, "no display to open a window on (use --headless)");
  SdlLibraries sdl(o.headless ? SdlVideo::headless : SdlVideo::window);
  if (!sdl.ok()) {
    return fail(kStartError, "cannot start SDL: " + SdlLibraries::error() +
                                 (o.headless ? "" : " (no display? use --headless)"));
  }
  Result<std::unique_ptr<RealFacilities>> opened = RealFacilities::open(o);
  if (!opened) return fail(kStartError, opened.error());
  std::unique_ptr<RealFacilities>& real = *opened;
  AppState state;
  App app(tarvikScreens({o.server, state, o.start}), real->services(), *real->fonts);
  if (o.preview) std::filesystem::remove(real->storage->dir() / kLocalCopy);  // an older preview's
  app.start();
  if (!o.preview) return runFrames(plan, *real, app);
  // The preview measures the feed's texts before its first frame.
  if (const Status& fonts = real->fonts->ready(); !fonts) return fail(kStartError, fonts.error());
  real->art->releaseRest();
  Session session(*real, app, plan);
  PreviewHost host{[&] {
                     session.step();
                     real->finishAll();
                     return session.shown();
                   },
                   [&](const std::string& file, std::string* e) {
                     return real->renderer->savePng(file, e);
                   },
                   real->fonts.get()};
  return runPreview(app, state, host, *real->storage);
}

}  // namespace

int runApp(const CommandLine& commandLine, const std::string& version) {
  if (commandLine.options.help) {
    std::cout << usage({commandLine.defaultServer, FileStorage::defaultDir().string(),
                        settingsFile().string(), laterScreens()});
    return 0;
  }
  if (commandLine.options.version) {
    std::cout << "tarvik-clima " << version << "\n";
    return 0;
  }
  const Options& o = commandLine.options;
  if (o.caFile) {
    if (const Status ca = checkCaFile(*o.caFile); !ca) return fail(kUsageError, ca.error());
    trustCaFile(*o.caFile);  // every request of the run, the feed's and the pictures'
  }
  if (!o.checkFiles.empty()) return checkFiles(o);
  catchStopSignals();  // every mode from here on waits on the network or the display
  if (o.checkServer) return checkServer(o.server, checkOutput(o), std::cout);
  Plan plan{commandLine.options, {}, {}};
  if (std::string error = checkPlan(plan); !error.empty()) return fail(kUsageError, error);
  return run(plan);
}

}  // namespace tc
