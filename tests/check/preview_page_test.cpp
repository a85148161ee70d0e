// The preview's index page: screens in order with their pictures and their own diagnostics,
// the feed's texts escaped.
#include "check/preview_page.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(PreviewPage, ScreensInOrderWithTheirOwnDiagnostics) {
  const std::vector<PreviewScreen> screens{
      {"Menu", "Men\u00FA", {"01-Menu-1.png"}, 1},
      {"", "Aviso", {"02-aviso.png"}, 2},
      {"satelite", "Sat\u00E9lite", {"03-satelite-1.png", "03-satelite-2.png"}, 3}};
  // Deliberately not in screen order: the gallery's error comes before the menu's note, so the
  // page passes only if it sorts them to their screens.
  const std::vector<Diagnostic> ds{
      {Severity::warning, 3, 1, "for every screen", "", "stray-line"},
      {Severity::error, 9, 7, "[SAT] link1: for the gallery", "satelite", "picture-link"},
      {Severity::note, 4, 4, "[SYS] nick: for the menu", "Menu", "unknown-key"},
  };
  const std::vector<PictureNotShown> unshown{
      {"satelite", "[SAT] link2", "http://x/s2.webp?a=1&b=<2>", "not a PNG, JPEG or GIF picture but a WebP picture"},
      {"", "[SYS] link1", "http://x/b.png", "more than 32 MiB of body"}};
  const std::string page = previewPage(screens, ds, unshown, "feed.ini");
  // Gives the offset of the first match, so comparing two offsets compares places on the page;
  // each text must be distinctive enough for its first match to be the right one. A text not found
  // is reported here and the remaining comparisons still run.
  const auto at = [&](const std::string& s) {
    const size_t i = page.find(s);
    EXPECT_NE(i, std::string::npos) << s;
    return i;
  };
  // What concerns no single screen stands above the first heading, pictures not shown before
  // diagnostics.
  EXPECT_LT(at("<td>[SYS] link1</td><td><a href=\"http://x/b.png\">http://x/b.png</a></td><td>more than 32 MiB of body</td>"),
            at("feed.ini:3:1: warning: for every screen [stray-line]"));
  EXPECT_LT(at("feed.ini:3:1: warning: for every screen"), at("<h2>Men\u00FA</h2>"));
  EXPECT_LT(at("<h2>Men\u00FA</h2>"), at("src=\"01-Menu-1.png\""));
  EXPECT_LT(at("src=\"01-Menu-1.png\""), at("feed.ini:4:4: note: [SYS] nick: for the menu"));
  EXPECT_LT(at("for the menu"), at("<h2>Aviso</h2>"));
  EXPECT_LT(at("<h2>Aviso</h2>"), at("<h2>Sat\u00E9lite</h2>"));
  EXPECT_LT(at("<h2>Sat\u00E9lite</h2>"), at("src=\"03-satelite-1.png\""));
  EXPECT_LT(at("src=\"03-satelite-1.png\""), at("src=\"03-satelite-2.png\""));
  // Within a screen the order is its pictures, then those not shown, then its diagnostics. The
  // address is escaped inside the href too.
  EXPECT_LT(at("src=\"03-satelite-2.png\""),
            at("<td>[SAT] link2</td><td><a href=\"http://x/s2.webp?a=1&amp;b=&lt;2&gt;\">"));
  EXPECT_LT(at("but a WebP picture</td>"), at("<li class=\"error\">feed.ini:9:7: error"));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  // Titles such as "Menú" are expected as plain UTF-8, so the page has to declare it.
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
}

TEST(PreviewPage, FeedTextsAreEscaped) {
  const std::vector<Diagnostic> ds{
      {Severity::warning, 2, 1, "\"<script>alert('x')</script>\" & more", "", "stray-line"}};
  const std::string page = previewPage({}, ds, {}, "a<b>.ini");
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  // This tag can come only from the feed's name, so the page's own markup must not use it.
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  // Each character is escaped once: the ampersand becomes &amp; and the escapes themselves stay
  // whole.
  EXPECT_NE(page.find("a&lt;b&gt;.ini:2:1: warning: &quot;&lt;script&gt;alert(&#39;x&#39;)"
                      "&lt;/script&gt;&quot; &amp; more"),
            std::string::npos);
}

}  // namespace
}  // namespace tc
