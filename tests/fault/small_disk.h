#pragma once
// A file system of a few kilobytes, mounted for one test, that is full before the app runs.
#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tc::test {

/// A tmpfs of `kib` KiB at `dir`, filled to the last byte by the file "filler" beside the
/// folders that a test makes in it afterwards. The mount lives in a mount namespace of this
/// test process alone, so that a crashed test leaves nothing mounted on the machine.
class FullDisk {
 public:
  explicit FullDisk(const std::filesystem::path& dir, int kib = 64) : dir_(dir) {
    std::filesystem::create_directories(dir_);
    static const bool isolated =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const std::string size = "size=" + std::to_string(kib) + "k";
    ok_ = isolated && ::mount("tcfull", dir_.c_str(), "tmpfs", 0, size.c_str()) == 0;
  }
  ~FullDisk() {
    if (ok_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  /// False where this process may not mount (no root, no user namespaces).
  bool ok() const { return ok_; }
  /// Takes every free byte left on the disk.
  void fill() const {
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 1 << 16 && filler.write(block.data(), block.size()); ++i) {
    }
  }

 private:
  std::filesystem::path dir_;
  bool ok_ = false;
};

}  // namespace tc::test
