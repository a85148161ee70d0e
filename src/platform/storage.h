#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tc {

/// The app's storage: named text files in one folder.
class Storage {
 public:
  virtual ~Storage() = default;
  /// Replaces the file atomically: a reader sees the old content or the new, never a mix.
  /// On failure the old file stays as it was and false is returned.
  virtual bool writeText(const std::string& name, std::string_view text) = 0;
  virtual std::optional<std::string> readText(const std::string& name) const = 0;
};

/// Storage in a folder of the file system.
class FileStorage : public Storage {
 public:
  /// Creates the folder if needed and removes temporary files that an earlier run left.
  explicit FileStorage(std::filesystem::path dir);
  /// The platform's per-user data folder for the app.
  static std::filesystem::path defaultDir();

  bool writeText(const std::string& name, std::string_view text) override;
  std::optional<std::string> readText(const std::string& name) const override;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace tc
