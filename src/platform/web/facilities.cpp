/*
 * Carries links, the online check and storage flushes over to the browser's main thread.
 */
#include "platform/web/facilities.h"

#include <emscripten.h>

namespace tc {

void WebBrowser::open(const std::string& url) {
  // The call blocks until the script has run, so the pointer stays valid.
  MAIN_THREAD_EM_ASM({ tarvikShell.openLink(UTF8ToString($0)); }, url.c_str());
}

bool WebNetwork::available() const {
  return !forcedOffline_ && MAIN_THREAD_EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) == 1;
}

Status PersistedStorage::writeText(const std::string& name, std::string_view text) {
  Status written = FileStorage::writeText(name, text);
  if (written) MAIN_THREAD_EM_ASM({ tarvikShell.persist(); });
  return written;
}

}  // namespace tc
