/*
 * Checks LoadedLibrary on files that cannot be opened, which must give a one-line error and null
 * symbols, and on zlib, which eight threads ask for at once and must all get from a single load.
 */
#include "platform/loaded/loaded_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "support/feed_server.h"

namespace tc {
namespace {

TEST(LoadedLibrary, OneThatCannotBeOpenedIsOneLineAndHasNoFunctions) {
  test::TempDir dir;
  const std::string notALibrary = (dir.path() / "libnot.so.1").string();
  std::ofstream(notALibrary) << "not a library\n";
  for (const std::string& file : {std::string("libtc-nowhere.so.0"), notALibrary}) {
    LoadedLibrary library(file);
    const Status& loaded = library.loaded();
    ASSERT_FALSE(loaded) << file;
    // rfind from position 0 tests for a prefix only, so the wording after the colon is left open.
    EXPECT_EQ(loaded.error().rfind("cannot open " + file + ": ", 0), 0u) << loaded.error();
    EXPECT_EQ(loaded.error().find('\n'), std::string::npos) << loaded.error();
    EXPECT_EQ(library.symbol("anything"), nullptr);
  }
}

std::atomic<int> timesOpened{0};

/// Threads that call into the library at once wait for one load, whose set-up runs once.
TEST(LoadedLibrary, ThreadsShareOneLoad) {
  LoadedLibrary zlib("libz.so.1", [](void* handle) {
    EXPECT_NE(handle, nullptr);
    ++timesOpened;
  });
  std::vector<void*> found(8);
  std::vector<std::thread> threads;
  // Each thread writes its own element of found, whose size is fixed by now, so the references
  // hold and no lock is needed.
  for (void*& f : found) threads.emplace_back([&] { f = zlib.symbol("zlibVersion"); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(timesOpened, 1);
  ASSERT_NE(found[0], nullptr);
  for (void* f : found) EXPECT_EQ(f, found[0]);
  const auto version = reinterpret_cast<const char* (*)()>(found[0]);
  EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
  EXPECT_EQ(zlib.symbol("tc_no_such_function"), nullptr);
}

}  // namespace
}  // namespace tc
