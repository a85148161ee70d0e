/*
 * Runs safeBrowserLink over a table of texts and compares each result with the exact link
 * expected, or with std::nullopt for a refusal. A second test pins the length limit from both
 * sides.
 */
#include "platform/link.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(SafeBrowserLink, AcceptsOnlyWebLinksWithAHost) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  };
  // Blanks at the ends are trimmed, so a tab after the last slash passes, while a tab or newline
  // further in refuses the link. An inner space becomes %20 and the two UTF-8 bytes of "á" become
  // %C3%A1; the case of scheme and host stays as given.
  const std::vector<Case> cases = {
      {"http://example.org/", "http://example.org/"},
      {"https://example.org/a?b=c#d", "https://example.org/a?b=c#d"},
      {"HTTPS://Example.org", "HTTPS://Example.org"},
      {"https://example.org/una página", "https://example.org/una%20p%C3%A1gina"},
      {"https://user@example.org:8080/", "https://user@example.org:8080/"},
      {"", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"ftp://example.org/", std::nullopt},
      {"example.org", std::nullopt},
      {"http://", std::nullopt},
      {"https:///path", std::nullopt},
      {"http://:80/", std::nullopt},
      {"http://user@/", std::nullopt},
      {"https://example.org/\nrm", std::nullopt},
      {"https://example.org/\x7F", std::nullopt},
      {"https://example.org/a\tb", std::nullopt},
      {"https://example.org/\t", "https://example.org/"},
      {"https://example.org/t.png ", "https://example.org/t.png"},
      {"  https://example.org/t.png", "https://example.org/t.png"},
      {"https://example.org/un mapa.png", "https://example.org/un%20mapa.png"},
      {"   ", std::nullopt},
      {"http://example.org:99999/", std::nullopt},
      {"http://example.org:0/", std::nullopt},
      {"http://[::1]:8443/x", "http://[::1]:8443/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(safeBrowserLink(c.in), c.out) << c.in;
}

TEST(SafeBrowserLink, RefusesLinksOverTwoKibibytes) {
  const std::string base = "https://example.org/";
  // base has 20 characters, so 2028 letters bring the link to exactly 2048; one more is refused.
  const std::string atLimit = base + std::string(2048 - base.size(), 'a');
  EXPECT_EQ(safeBrowserLink(atLimit), atLimit);
  EXPECT_EQ(safeBrowserLink(atLimit + "a"), std::nullopt);
}

}  // namespace
}  // namespace tc
