// Installs the build into a temporary prefix, as `cmake --install` does for a user, and runs
// the installed binary away from the source tree and the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/feed_server.h"
#include "support/headless.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

// The desktop entry, the metainfo and the icons carry this id as their file name; the binary, the
// man page and the art folder go by tarvik-clima.
const std::string kAppId = "org.tarvikclima.clima";

// Binary mode lets the same helper read text and the executable itself. A file that cannot be
// opened comes back as an empty string, not as an error.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Only the status tells the caller anything, as the output is discarded. The added redirection
// applies to the last command of the string, so a command with a redirection of its own has to
// stand in parentheses.
int sh(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

/// One installation for all the tests of this file, moved after installing so that only
/// paths relative to the binary can lead to the art.
class Installed : public testing::Test {
 protected:
  // GoogleTest runs this once before the first test. A failed install ends it at the assertion,
  // before the rename. Both folders lie under the same root, so the rename moves the whole tree
  // without copying it.
  static void SetUpTestSuite() {
    root_ = new test::TempDir;
    const fs::path staged = root_->path() / "staged";
    ASSERT_EQ(sh("cmake --install '" TC_BUILD_DIR "' --prefix '" + staged.string() + "'"), 0);
    fs::rename(staged, prefix());
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }
  // Reads root_, so this and the paths built on it work only between SetUpTestSuite() and
  // TearDownTestSuite().
  static fs::path prefix() { return root_->path() / "moved"; }
  static std::string binary() { return (prefix() / "bin/tarvik-clima").string(); }
  static fs::path share() { return prefix() / "share"; }

  // Static because GoogleTest makes a new fixture object for each test, while the installation has
  // to outlast them.
  static test::TempDir* root_;
};
test::TempDir* Installed::root_ = nullptr;

TEST_F(Installed, PutsEveryFileInPlace) {
  for (const std::string& relative : std::vector<std::string>{
           "applications/" + kAppId + ".desktop", "metainfo/" + kAppId + ".metainfo.xml",
        "icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "icons/hicolor/48x48/apps/" + kAppId + ".png",
           "icons/hicolor/256x256/apps/" + kAppId + ".png", "man/man1/tarvik-clima.1.gz",
           "tarvik-clima/art/ui/manifest.txt", "tarvik-clima/art/ui/botonclimahoy.svg",
           "doc/tarvik-clima/copyright"})
    EXPECT_TRUE(fs::is_regular_file(share() / relative)) << relative;
  EXPECT_EQ(test::pngSize((share() / ("icons/hicolor/48x48/apps/" + kAppId + ".png")).string()),
            std::make_pair(48, 48));
  // Only what the app reads at run time: no art generators. The splash comes rasterised.
  for (const auto& f : fs::recursive_directory_iterator(share() / "tarvik-clima/art")) {
    if (!f.is_regular_file()) continue;
    EXPECT_TRUE(f.path().extension() == ".svg" || f.path().filename() == "manifest.txt" ||
                f.path().filename() == "fondo_inicio.svg.argb")
        << f.path();
  }
  EXPECT_TRUE(fs::is_regular_file(share() / "tarvik-clima/art/feed/fondo_inicio.svg.argb"));
  const fs::path manText = root_->path() / "man.txt";
  ASSERT_EQ(sh("(gzip -dc '" + (share() / "man/man1/tarvik-clima.1.gz").string() + "' > '" +
               manText.string() + "')"),
            0);
  const std::string man = readAll(manText);
  EXPECT_NE(man.find("\\-\\-server"), std::string::npos);
  EXPECT_NE(man.find("~/.local/share/tarvik\\-clima"), std::string::npos)
      << "the man page shows the builder's own home folder";
}

// The package as cpack makes it for a user of `cpack -G DEB`: the licence terms are where
// Debian keeps every package's, readable by all, in the machine-readable format.
TEST_F(Installed, PackageCarriesTheCopyrightFile) {
  const fs::path out = root_->path() / "package";
  fs::create_directories(out);
  ASSERT_EQ(sh("cd '" + out.string() + "' && cpack -G DEB --config '" TC_BUILD_DIR
               "/CPackConfig.cmake' -B '" + out.string() + "'"),
            0);
  fs::path deb;
  for (const auto& f : fs::directory_iterator(out))
    if (f.path().extension() == ".deb") deb = f.path();
  ASSERT_FALSE(deb.empty()) << "cpack made no .deb";
  const fs::path listing = out / "listing.txt", copyright = out / "copyright";
  ASSERT_EQ(sh("(dpkg-deb -c '" + deb.string() + "' > '" + listing.string() + "')"), 0);
  std::string entry;
  for (const std::string& line : test::readLines(listing.string()))
    if (line.ends_with(" ./usr/share/doc/tarvik-clima/copyright")) entry = line;
  EXPECT_EQ(entry.rfind("-rw-r--r-- root/root ", 0), 0u) << readAll(listing);
  ASSERT_EQ(sh("(dpkg-deb --fsys-tarfile '" + deb.string() +
               "' | tar -xO ./usr/share/doc/tarvik-clima/copyright > '" + copyright.string() +
               "')"),
            0);
  const std::string text = readAll(copyright);
  EXPECT_EQ(text, readAll(TC_SOURCE_DIR "/data/copyright"));
  EXPECT_EQ(text.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  EXPECT_NE(text.find("\nFiles: *\nCopyright: "), std::string::npos) << text;
}

TEST_F(Installed, DesktopEntryAndAppStreamMetadataValidate) {
  const std::string desktop = (share() / ("applications/" + kAppId + ".desktop")).string();
  const std::string metainfo = (share() / ("metainfo/" + kAppId + ".metainfo.xml")).string();
  // The shell reports a tool it cannot find as a failure too, so both validators must be installed
  // for this test to pass.
  EXPECT_EQ(sh("desktop-file-validate '" + desktop + "'"), 0) << "desktop-file-validate " << desktop;
  EXPECT_EQ(sh("appstreamcli validate --no-net --pedantic '" + metainfo + "'"), 0)
      << "appstreamcli validate --pedantic " << metainfo;
  // The version is joined into the search text at compile time, so raising it needs a matching
  // release entry in the metainfo.
  EXPECT_NE(readAll(metainfo).find("<release version=\"" TC_VERSION "\""), std::string::npos);
}

TEST_F(Installed, BinaryDrawsTheMenuWithItsButtonsFromTheInstalledArt) {
  // The binary knows neither the source tree nor the build folder.
  const std::string bytes = readAll(binary());
  EXPECT_EQ(bytes.find(TC_ART_DIR), std::string::npos);
  EXPECT_EQ(bytes.find(TC_BUILD_DIR "/art"), std::string::npos);

  test::FeedServer server(TC_SOURCE_DIR "/demo");
  const fs::path out = root_->path() / "run";
  fs::create_directories(out / "storage");
  // The run is told where the feed and the storage are, but not where the art is: that it must
  // find by itself.
  test::RunResult r = test::runHeadless(
      {"--headless", "--fast", "--server", server.url(""), "--storage", (out / "storage").string(),
       "--start", "Menu", "--frames", "200", "--trace", (out / "t.jsonl").string()},
      binary());
  ASSERT_EQ(r.status, 0) << r.stderrText;
  const std::vector<std::string> lines = test::readLines((out / "t.jsonl").string());
  ASSERT_FALSE(lines.empty());
  // Only the last trace line is searched, so the buttons must be there at the end of the run, not
  // just at some point in it.
  for (const char* button : {"botonclimahoy", "botonsatelite", "botonayuda", "botonsalir"})
    EXPECT_NE(lines.back().find(std::string("\"name\":\"") + button + "\""), std::string::npos)
        << button << " not drawn in " << lines.back().substr(0, 200);
}

/// Without its art or its SVG reader the installed app fails to start with one line that
/// says what is missing.
TEST_F(Installed, MissingArtOrSvgReaderIsAStartFailureOfOneLine) {
  const struct {
    fs::path moved;
    const char* told;
  } cases[] = {
      {share() / "tarvik-clima/art", "art is missing"},
      {prefix() / TC_SVG_MODULE_DIR, "SVG reader is missing"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(fs::exists(c.moved)) << c.moved;
    const fs::path away = root_->path() / "away";
    fs::rename(c.moved, away);
    test::RunResult r = test::runHeadless({"--headless", "--offline", "--frames", "1"}, binary());
    fs::rename(away, c.moved);
    EXPECT_EQ(r.status, 1) << c.told;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find(c.told), std::string::npos) << r.stderrText;
  }
}

}  // namespace
}  // namespace tc
