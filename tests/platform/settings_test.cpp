/*
 * Runs settingsServer over small INI texts written to one temporary file, and settingsFile under
 * changed environments. A row yields a server, no server, or an error naming the file and line; a
 * missing setting is no error, a malformed one is.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/feed_server.h"

namespace tc {
namespace {

TEST(Settings, ServerRows) {
  struct Case {
    const char* text;
    std::optional<std::string> server;
    std::string error;  ///< after "FILE:"
  };
  const std::string rule =
      ": server takes an http or https URL with a host, an optional port from 1 to 65535 and "
      "path, and no user, ?query or #fragment, not ";
  const Case cases[] = {
      {"[app]\nserver=https://clima.example/tarvik\n", "https://clima.example/tarvik", ""},
      {"; mine\n[app]\n  server =  http://127.0.0.1:8080/ \r\n", "http://127.0.0.1:8080/", ""},
      {"[app]\nserver=http://a/\nserver=ftp://b/\n", "http://a/", ""},  // the first one counts
      {"", std::nullopt, ""},
      {"[app]\n", std::nullopt, ""},
      {"[other]\nserver=http://a/\n", std::nullopt, ""},
      {"server=http://a/\n[app]\n", std::nullopt, ""},  // before any section
      {"[App]\nserver=http://a/\n", std::nullopt, ""},   // names keep their case
      {"[app]\nSERVER=http://a/\n", std::nullopt, ""},
      {"[app]\n\nserver=ftp://a/\n", std::nullopt, "3" + rule + "\"ftp://a/\""},
      {"[app]\nserver=\n", std::nullopt, "2" + rule + "\"\""},
      {"[app]\nserver=clima.example\n", std::nullopt, "2" + rule + "\"clima.example\""},
      {"[app]\nserver=http://u:p@a/\n", std::nullopt, "2" + rule + "\"http://u:p@a/\""},
      {"[app]\nserver=http://a/?x\n", std::nullopt, "2" + rule + "\"http://a/?x\""},
      {"[app]\nserver=http://a/\x1B[2J\n", std::nullopt, "2" + rule + "\"http://a/\\x1B[2J\""},
  };
  test::TempDir dir;
  const std::filesystem::path file = dir.path() / "settings.ini";
  for (const Case& c : cases) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before settingsServer opens the file. Binary mode keeps the \r\n row as written.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    const Result<std::optional<std::string>> got = settingsServer(file);
    EXPECT_EQ(got.error(), c.error.empty() ? "" : file.string() + ":" + c.error) << c.text;
    if (got) {
      EXPECT_EQ(*got, c.server) << c.text;
    }
  }
  // An absent file counts as no setting, while a path that exists but cannot be read as a file,
  // here the folder itself, is an error.
  EXPECT_EQ(*settingsServer(dir.path() / "absent.ini"), std::nullopt);
  EXPECT_EQ(settingsServer(dir.path()).error(), "cannot read the settings file " + dir.path().string());
}

TEST(Settings, FileUnderTheConfigFolder) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Copied because the setenv calls below may invalidate the pointer from getenv.
  const std::string saved = config ? config : "";
  setenv("XDG_CONFIG_HOME", "/etc/xdg-user", 1);
  EXPECT_EQ(settingsFile(), "/etc/xdg-user/tarvik-clima/settings.ini");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // a relative folder is ignored, as for the data
  EXPECT_NE(settingsFile().string().find("/.config/tarvik-clima/"), std::string::npos);
  if (config) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tc
