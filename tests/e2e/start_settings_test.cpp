// What the binary takes from outside its command line before it starts: the user's settings
// file and the CA file of --ca-file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/feed_server.h"
#include "support/headless.h"

namespace tc {
namespace {

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// XDG_CONFIG_HOME set to a folder of the test's own for the runs of its life.
class ConfigHome {
 public:
  ConfigHome() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
  }
  ~ConfigHome() {
    if (saved_) setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  std::string settings(const std::string& text) const {
    dir_.write("tarvik-clima/settings.ini", text);
    return (dir_.path() / "tarvik-clima/settings.ini").string();
  }

 private:
  test::TempDir dir_;
  std::optional<std::string> saved_;
};

TEST(StartSettings, ServerFromTheSettingsFileWhenNoneIsGiven) {
  test::TempDir root, storage;
  root.write("tarvikclima/tarvikclimaapp3.ini", "[SYS]\nestado=Costa\n");
  const test::FeedServer server(root.path());
  const ConfigHome config;
  config.settings("[app]\nserver=" + server.url("") + "\n");
  const std::vector<std::string> run = {"--headless", "--fast", "--frames", "2", "--storage",
                                        storage.path().string()};
  ASSERT_EQ(test::runHeadless(run).status, 0);
  EXPECT_TRUE(std::filesystem::exists(storage.path() / "tarvikclimaapp3.ini"))
      << "the feed of the settings' server was not fetched";

  const std::string file = config.settings("[app]\n\nserver=ftp://clima.example/\n");
  const test::RunResult bad = test::runHeadless(run);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.stderrText, "tarvik-clima: " + file +
                                ":3: server takes an http or https URL with a host, an optional "
                                "port from 1 to 65535 and path, and no user, ?query or "
                                "#fragment, not \"ftp://clima.example/\"\n");
  // --server wins, and the file is then not read at all.
  EXPECT_EQ(test::runHeadless({"--server", server.url(""), "--version"}).status, 0);
}

TEST(StartSettings, CaFileWithoutACertificateIsBadUsage) {
  const test::TestCertificates certificates;
  test::TempDir dir;
  dir.write("clean.ini", "[SYS]\nestado=Costa\n");
  const std::string feed = (dir.path() / "clean.ini").string();
  struct Case {
    const char* name;
    std::string text;
    std::string error;  ///< after the file's name; "" when it is taken
  };
  const Case cases[] = {
      {"empty.pem", "", " holds no PEM certificate"},
      {"notes.pem", "no certificates here\n", " holds no PEM certificate"},
      {"key.pem", "-----BEGIN PRIVATE KEY-----\nMIGHAgEAMBMG\n-----END PRIVATE KEY-----\n",
       " holds no PEM certificate"},
      {"cut.pem", "-----BEGIN CERTIFICATE-----\nMIIB\n", " holds no PEM certificate"},
      {"empty-block.pem", "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n",
       " holds no PEM certificate"},
      {"ca.pem", fileText(certificates.ca()), ""},
  };
  for (const Case& c : cases) {
    dir.write(c.name, c.text);
    const std::string file = (dir.path() / c.name).string();
    const test::RunResult r = test::runHeadless({"--ca-file", file, "--check", feed});
    EXPECT_EQ(r.status, c.error.empty() ? 0 : 2) << c.name << ": " << r.stderrText;
    EXPECT_EQ(r.stderrText, c.error.empty() ? "" : "tarvik-clima: the CA file " + file + c.error + "\n")
        << c.name;
  }
  const std::string absent = (dir.path() / "absent.pem").string();
  EXPECT_EQ(test::runHeadless({"--ca-file", absent, "--check", feed}).stderrText,
            "tarvik-clima: cannot read the CA file " + absent + "\n");
}

}  // namespace
}  // namespace tc
