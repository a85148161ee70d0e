// The check speaks the publisher's language: Spanish under a Spanish locale, from the
// catalogue built next to the binary, and English otherwise; the places, severities and rule
// names that tools read stay the same in both.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <vector>

#include "support/spanish_locale.h"

namespace tc {
namespace {

// A temperature with its unit, an unknown key, a sky code with no row, a stray line.
constexpr const char* kFeed =
    "[SYS]\nestado=Costa\ncolr=1\n[P]\ndespliega=1\ncd1=Playa\nt1=29 \u00B0C\ncielo1=zz\n"
    "esto no es nada\n";

class CheckLanguage : public ::testing::Test {
 protected:
  std::filesystem::path feed = std::filesystem::temp_directory_path() /
                               ("tc_language_" + std::to_string(getpid()) + ".ini");
  void SetUp() override {
    std::ofstream(feed, std::ios::binary) << kFeed;
    if (!test::spanishLocaleFolder()) GTEST_SKIP() << "no Spanish locale can be made here";
  }
  void TearDown() override { std::filesystem::remove(feed); }

  /// The check's standard output under LANG=`lang`, LOCPATH at the tests' locale.
  std::string check(const std::string& lang, const std::string& format = "text") {
    const std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH='" +
                                *test::spanishLocaleFolder() + "' LANG=" + lang + " " +
                                TC_BINARY + " --format " + format + " --check '" +
                                feed.string() + "' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    pclose(pipe);
    return out;
  }
};

/// Each text line as its place and severity, and its rule.
std::vector<std::string> placesAndRules(const std::string& report) {
  static const std::regex line(R"((.*?:\d+:\d+: \w+: ).*( \[[a-z-]+\]))");
  std::vector<std::string> out;
  std::istringstream lines(report);
  for (std::string text; std::getline(lines, text);) {
    std::smatch m;
    out.push_back(std::regex_match(text, m, line) ? m[1].str() + m[2].str() : "?" + text);
  }
  return out;
}

TEST_F(CheckLanguage, SpanishUnderASpanishLocaleEnglishOtherwise) {
  const std::string english = check("C"), spanish = check(test::kSpanishLocale);
  EXPECT_NE(english.find("unknown key, never read"), std::string::npos) << english;
  EXPECT_NE(english.find("the app adds \" \u00B0C\" itself"), std::string::npos) << english;
  EXPECT_NE(spanish.find("clave desconocida, nunca se lee"), std::string::npos) << spanish;
  EXPECT_NE(spanish.find("la app ya agrega \" \u00B0C\" por su cuenta"), std::string::npos)
      << spanish;
  EXPECT_NE(spanish.find("los comentarios empiezan con \";\""), std::string::npos) << spanish;
  EXPECT_EQ(spanish.find("the app"), std::string::npos) << spanish;
  EXPECT_EQ(placesAndRules(spanish), placesAndRules(english));
  EXPECT_EQ(placesAndRules(english).size(), 4u) << english;
}

TEST_F(CheckLanguage, JsonKeepsItsFieldsInSpanish) {
  const nlohmann::json english = nlohmann::json::parse(check("C", "json"));
  const nlohmann::json spanish = nlohmann::json::parse(check(test::kSpanishLocale, "json"));
  ASSERT_EQ(spanish.size(), english.size());
  ASSERT_FALSE(english.empty());
  for (size_t i = 0; i < english.size(); ++i) {
    for (const char* field : {"file", "line", "column", "severity", "rule"})
      EXPECT_EQ(spanish[i][field], english[i][field]) << field;
    EXPECT_NE(spanish[i]["message"], english[i]["message"]);
  }
}

}  // namespace
}  // namespace tc
