/*
 * Exercises FileStorage on real temporary folders: whole-file replacement, refused names, clearing
 * of temporaries, permissions, failed and killed writes, and the choice of the default folder.
 * Several tests depend on when a FileStorage is constructed and destroyed, since construction
 * clears leftovers only if no other run holds the folder. namesIn shows what each step really left
 * on disk. The last test changes the process environment and so puts it back.
 */
#include "platform/storage.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/feed_server.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

const std::string kFeed = "tarvikclimaapp3.ini";

// Sorted because directory_iterator gives no fixed order. Dot files are listed too, so a leftover
// temporary makes an exact comparison fail.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileStorage, WritesReplaceAndReadBackUnchanged) {
  test::TempDir tmp;
  FileStorage storage(tmp.path() / "a" / "b");
  EXPECT_FALSE(storage.readText(kFeed).has_value());
  const char raw[] = "[SYS]\r\nestado=\0\xFF\xFE;#=%$\n";
  // Takes the array's size less its terminator, so the zero byte inside the text is kept.
  const std::string binary(raw, sizeof raw - 1);
  // The empty text comes last: it must replace longer content completely, and read back as an
  // empty string, not as the nullopt of a missing file.
  for (const std::string& text : {std::string("[SYS]\nestado=1\n"), binary, std::string()}) {
    ASSERT_TRUE(storage.writeText(kFeed, text));
    EXPECT_EQ(storage.readText(kFeed), text);
  }
  EXPECT_EQ(namesIn(storage.dir()), std::vector<std::string>{kFeed});
}

TEST(FileStorage, RefusesNamesThatAreNotPlainFileNames) {
  test::TempDir tmp;
  FileStorage storage(tmp.path() / "store");
  // The last two are refused although they hold no slash: one contains two dots, the other begins
  // like the store's own temporaries.
  for (const char* name : {"", ".", "..", "../escape", "a/b", "/tmp/abs", "x..y", ".tc-tmp-x"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(storage.writeText(name, "x"));
    EXPECT_FALSE(storage.readText(name).has_value());
  }
  EXPECT_TRUE(namesIn(storage.dir()).empty());
  // The parent is listed as well, because "../escape" would have landed there.
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"store"});
}

/// A temporary is removed only by a run that finds no other run on the folder: while one
/// lives, what a second finds may be the first's write under way.
TEST(FileStorage, StartRemovesTemporariesOnlyWhenNoOtherRunUsesTheFolder) {
  test::TempDir tmp;
  const std::string temp = ".tc-tmp-" + kFeed + "-Ab12Cd";
  tmp.write(kFeed, "old");
  tmp.write(temp, "half a fe");
  tmp.write("keep.txt", "other");
  {
    // The block ends the lives of first and second before alone is constructed below; with either
    // still alive, the temporary would have to stay.
    FileStorage first(tmp.path());
    EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"keep.txt", kFeed}));
    tmp.write(temp, "the first run's write under way");
    FileStorage second(tmp.path());
    EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{temp, "keep.txt", kFeed}));
    // Sharing the folder holds back only the clearing, not the writing.
    EXPECT_TRUE(second.writeText(kFeed, "new"));
  }
  FileStorage alone(tmp.path());
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"keep.txt", kFeed}));
  EXPECT_EQ(alone.readText(kFeed), "new");
}

/// The folder the app makes is the user's alone, whatever the umask; the copy too.
TEST(FileStorage, MadeFolderIsPrivateWhateverTheUmask) {
  test::TempDir tmp;
  // Mode bits left to the umask would differ per row: a mkdir with 0777 gives 0777 under 0, 0755
  // under 022 and 0500 under 0277, which even the owner cannot write into.
  for (mode_t umask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    SCOPED_TRACE(umask);
    const fs::path dir = tmp.path() / ("u" + std::to_string(umask)) / "tarvik-clima";
    // The umask belongs to the whole process, so it is changed only around the constructor and
    // restored before a check can leave the test.
    const mode_t old = ::umask(umask);
    FileStorage storage(dir);
    ::umask(old);
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    ASSERT_TRUE(storage.writeText(kFeed, "x"));
    EXPECT_EQ(fs::status(dir / kFeed).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST(FileStorage, FailedWriteIntoAReadOnlyFolderKeepsTheOldFile) {
  test::TempDir tmp;
  FileStorage storage(tmp.path());
  ASSERT_TRUE(storage.writeText(kFeed, "old"));
  // Root writes through permission bits; an immutable folder stops everyone.
  const std::string dir = tmp.path().string();
  if (std::system(("chattr +i '" + dir + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "chattr +i is not possible here, so no folder can be made read-only";
  // The outcome is stored and checked only after the flag is cleared; a folder left immutable
  // could not be removed by TempDir.
  const Status written = storage.writeText(kFeed, "new");
  std::system(("chattr -i '" + dir + "'").c_str());
  EXPECT_FALSE(written);
  EXPECT_EQ(storage.readText(kFeed), "old");
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{kFeed});
}

/// A child rewrites the file over and over with 4 MiB of one letter and is killed mid-way:
/// the file holds one whole text, and the next start clears what the child left.
TEST(FileStorage, KilledWriterLeavesAWholeFile) {
  test::TempDir tmp;
  const std::string a(4 << 20, 'a'), b(4 << 20, 'b');
  // This store is gone at the end of the statement, so the parent holds none on the folder when it
  // forks. It also leaves a whole file in place should the child be killed before its first write.
  ASSERT_TRUE(FileStorage(tmp.path()).writeText(kFeed, a));
  const pid_t child = ::fork();
  if (child == 0) {
    FileStorage storage(tmp.path());
    // Starts with b, so the first rewrite already differs from the a on disk. The loop has no end,
    // which keeps the child from returning into the test runner.
    for (int i = 0;; ++i) (void)storage.writeText(kFeed, i % 2 ? a : b);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);

  // Constructed only after waitpid has seen the child end, so no other run is on the folder and
  // its temporary may be cleared.
  FileStorage storage(tmp.path());
  const std::optional<std::string> text = storage.readText(kFeed);
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(*text == a || *text == b) << "torn file of " << text->size() << " bytes";
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{kFeed});
}

TEST(FileStorage, DefaultFolderFollowsTheUsersDataFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // XDG_DATA_HOME counts only when absolute; unset, empty or relative, it gives way to HOME.
  // Without a usable HOME, the password entry of the user decides.
  const std::vector<Case> cases = {
      {"/data", "/home/ana", "/data/tarvik-clima"},
      {nullptr, "/home/ana", "/home/ana/.local/share/tarvik-clima"},
      {"", "/home/ana", "/home/ana/.local/share/tarvik-clima"},
      {"relative/dir", "/home/ana", "/home/ana/.local/share/tarvik-clima"},
      {nullptr, nullptr, fs::path(::getpwuid(::getuid())->pw_dir) / ".local/share/tarvik-clima"},
      {nullptr, "", fs::path(::getpwuid(::getuid())->pw_dir) / ".local/share/tarvik-clima"},
  };
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
    else ::unsetenv("XDG_DATA_HOME");
    if (c.home) ::setenv("HOME", c.home, 1);
    else ::unsetenv("HOME");
    EXPECT_EQ(FileStorage::defaultDir(), c.expected);
  }
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace tc
