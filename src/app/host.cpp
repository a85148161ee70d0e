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
#include "platform/loaded/loaded_library.h"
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

/// A failure found before the command line's check held: the check's own refusal comes
/// first, as when it was made before anything else.
int failChecked(CommandLineCheck& check, int status, const std::string& message) {
  if (const int refused = check.wait()) return refused;
  return fail(status, message);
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
int run(const Plan& plan, CommandLineCheck& check) {
  const Options& o = plan.options;
  // A trace or a screenshot written into a pipe whose reader has gone fails as a write with
  // a message, instead of ending the app by the signal.
  std::signal(SIGPIPE, SIG_IGN);
  if (!o.headless && !displayAvailable())
    return failChecked(check, kStartError, "no display to open a window on (use --headless)");
  // The dynamic loader loads one library at a time, so the check's thread waits for SDL,
  // which opens one as it starts, when there is work to do before the check is waited for:
  // headless, the renderer and the art. A window waits for the check before it opens, and
  // SDL takes longer to start on a display: there the thread starts first.
  if (!o.headless) check.start();
  SdlLibraries sdl(o.headless ? SdlVideo::headless : SdlVideo::window);
  if (!sdl.ok()) {
    return failChecked(check, kStartError,
                       "cannot start SDL: " + SdlLibraries::error() +
                           (o.headless ? "" : " (no display? use --headless)"));
  }
  check.start();
  // No window opens before the check holds; headless, the renderer and the art are made
  // while it runs.
  if (!o.headless)
    if (const int refused = check.wait()) return refused;
  Result<std::unique_ptr<RealFacilities>> opened = RealFacilities::openDesktopDrawing(o);
  if (const int refused = check.wait()) return refused;
  if (!opened) return fail(kStartError, opened.error());
  std::unique_ptr<RealFacilities>& real = *opened;
  real->connect(o);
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

CommandLineCheck::CommandLineCheck(std::function<Result<CommandLine>()> read)
    : read_(std::move(read)) {}

void CommandLineCheck::start() {
  if (refusal_.valid() || status_) return;
  refusal_ = std::async(std::launch::async, [this] {
    if (const Status& curl = curlLibrary().loaded(); !curl)
      return Refusal{kStartError, curl.error()};
    const Result<CommandLine> checked = read_();
    return checked ? Refusal{} : Refusal{kUsageError, checked.error()};
  });
}

int CommandLineCheck::wait() {
  start();
  if (!status_) {
    const Refusal refusal = refusal_.get();
    if (refusal.status != 0) reportProblem(refusal.line);
    status_ = refusal.status;
  }
  return *status_;
}

int runApp(const CommandLine& commandLine, const std::string& version, CommandLineCheck& check) {
  const Options& o = commandLine.options;
  // Only a run of the frames starts before the check holds.
  const bool runsFrames = !o.help && !o.version && o.checkFiles.empty() && !o.checkServer;
  if (!runsFrames)
    if (const int refused = check.wait()) return refused;
  if (o.help) {
    std::cout << usage({commandLine.defaultServer, FileStorage::defaultDir().string(),
                        settingsFile().string(), laterScreens()});
    return 0;
  }
  if (o.version) {
    std::cout << "tarvik-clima " << version << "\n";
    return 0;
  }
  if (o.caFile) {
    if (const Status ca = checkCaFile(*o.caFile); !ca)
      return failChecked(check, kUsageError, ca.error());
    trustCaFile(*o.caFile);  // every request of the run, the feed's and the pictures'
  }
  if (!o.checkFiles.empty()) return checkFiles(o);
  catchStopSignals();  // every mode from here on waits on the network or the display
  if (o.checkServer) return checkServer(o.server, checkOutput(o), std::cout);
  Plan plan{commandLine.options, {}, {}};
  if (std::string error = checkPlan(plan); !error.empty())
    return failChecked(check, kUsageError, error);
  return run(plan, check);
}

}  // namespace tc
