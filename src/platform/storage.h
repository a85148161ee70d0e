#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tc {

/// The app's storage: named text files in one folder.
class Storage {
 public:
  virtual ~Storage() = default;
  /// Replaces the file atomically: a reader sees the old content or the new, never a mix.
  /// On failure the old file stays as it was, and the failure says which file and why.
  virtual Status writeText(const std::string& name, std::string_view text) = 0;
  virtual std::optional<std::string> readText(const std::string& name) const = 0;
};

/// The bytes of the file `file`; the failure ("cannot read FILE") when it is no regular file or
/// cannot be read.
Result<std::string> readTextFile(const std::filesystem::path& file);

/// The user's home folder: $HOME, else the password database's entry; "" when neither has one.
std::string homeFolder();

/// Storage in a folder of the file system. Several runs may share the folder: each holds a
/// shared lock on it for its life, and only a run that finds no other removes temporaries,
/// which are then stale for certain.
class FileStorage : public Storage {
 public:
  /// Creates the folder if needed, private to the user (0700 whatever the umask), and, when
  /// no other run uses it, removes the temporary files that a killed run left.
  explicit FileStorage(std::filesystem::path dir);
  ~FileStorage() override;
  FileStorage(const FileStorage&) = delete;
  FileStorage& operator=(const FileStorage&) = delete;
  /// The platform's per-user data folder for the app: under $XDG_DATA_HOME, else under the
  /// home folder ($HOME, else the user's entry in the password database).
  static std::filesystem::path defaultDir();

  Status writeText(const std::string& name, std::string_view text) override;
  std::optional<std::string> readText(const std::string& name) const override;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  int lock_ = -1;  ///< the folder, opened to hold its shared lock; -1 without a folder
};

}  // namespace tc
