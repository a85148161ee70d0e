#include "platform/storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>


namespace tc {
namespace {

/// Temporary files start with this, so that the next run can find and remove what a run
/// killed mid-write left behind.
constexpr std::string_view kTempPrefix = ".tc-tmp-";

/// Only plain file names: a name never reaches outside the folder or onto a temporary.
bool validName(const std::string& name) {
  return !name.empty() && name != "." && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos &&
         !name.starts_with(kTempPrefix);
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

/// Makes a rename in `dir` durable.
void syncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void removeTemporaries(const std::filesystem::path& dir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with(kTempPrefix)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
}

/// Makes the folder and its parents; the folder itself private to the user.
void makeFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return;
  if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) == 0) ::chmod(dir.c_str(), 0700);  // the umask may take more
}

/// Why the last call failed, as the system says it.
std::string lastError() { return std::strerror(errno); }

}  // namespace

Result<std::string> readTextFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(file, ec) || !in)
    return Failure{"cannot read " + file.string()};
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return Failure{"cannot read " + file.string()};
  return std::move(out).str();
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "";
}

FileStorage::FileStorage(std::filesystem::path dir) : dir_(std::move(dir)) {
  makeFolder(dir_);
  lock_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ < 0) return;
  // Alone on the folder: what temporaries it holds were left by runs that are gone.
  if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) removeTemporaries(dir_);
  ::flock(lock_, LOCK_SH);
}

FileStorage::~FileStorage() {
  if (lock_ >= 0) ::close(lock_);
}

std::filesystem::path FileStorage::defaultDir() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::filesystem::path(data) / "tarvik-clima";
  const std::string home = homeFolder();
  return std::filesystem::path(home.empty() ? "." : home) / ".local/share/tarvik-clima";
}

Status FileStorage::writeText(const std::string& name, std::string_view text) {
  const std::string file = (dir_ / name).string();
  if (!validName(name)) return Failure{"cannot write " + file + ": not a plain file name"};
  std::string temp = (dir_ / (std::string(kTempPrefix) + name + "-XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Failure{"cannot write " + file + ": " + lastError()};
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  std::string why = ok ? "" : lastError();
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    why = lastError();
    ok = false;
  }
  if (!ok) {
    if (why.empty()) why = lastError();
    ::unlink(temp.c_str());
    return Failure{"cannot write " + file + ": " + why};
  }
  syncFolder(dir_);
  return {};
}

std::optional<std::string> FileStorage::readText(const std::string& name) const {
  if (!validName(name)) return std::nullopt;
  std::ifstream in(dir_ / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

}  // namespace tc
