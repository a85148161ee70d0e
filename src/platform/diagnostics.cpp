#include "platform/diagnostics.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace tc {

void reportProblem(std::string_view line) {
  std::string text = "tarvik-clima: ";
  text.append(line);
  text += '\n';
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nobody reads standard error: the line is lost, the app goes on
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace tc
