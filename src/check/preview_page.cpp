/*
 * Builds the preview's HTML as one string, with its style and script inline, so that only the
 * picture files lie beside it. previewPage writes the head, then the entries whose screen is
 * empty, then one column for each part. Two helpers filter the full lists by screen name for each
 * place and return nothing when no entry matches, so no empty list or table appears. Texts handed
 * in pass through htmlSafe where they enter the markup.
 */
#include "check/preview_page.h"

#include "platform/safe_text.h"
#include "platform/translate.h"

namespace tc {

namespace {

// The class names here must match those written by the functions below. Columns never wrap or
// shrink, so many screens scroll sideways, and long links break inside the 240px column instead of
// widening it.
constexpr const char* kStyle =
    "body{background:#202020;color:#e0e0e0;font-family:sans-serif;margin:16px}"
    "h1{font-size:20px}ul.diagnostics{font-family:monospace;font-size:12px;padding-left:18px}"
    "li.error{color:#ff7070}li.warning{color:#ffd060}li.note{color:#a0c0ff}"
    ".screens{display:flex;flex-wrap:nowrap;gap:16px;align-items:flex-start;overflow-x:auto}"
    ".screen{flex:none;width:240px}.screen h2{font-size:15px;margin:4px 0}"
    ".screen img{display:block;width:240px;border:1px solid #505050;margin-bottom:4px}"
    ".screen ul.diagnostics{word-wrap:break-word}"
    "table.unshown{font-size:12px;border-collapse:collapse;margin:4px 0;word-break:break-all}"
    "table.unshown td,table.unshown th{border:1px solid #505050;padding:2px 4px;"
    "vertical-align:top;text-align:left}table.unshown a{color:#80c0ff}";

// Keeps the order of the diagnostics given. The screen must match exactly: "" selects only those
// tied to no single screen, not all of them.
std::string items(const std::vector<Diagnostic>& diagnostics, const std::string& screen,
                  const std::string& feed) {
  std::string out;
  for (const Diagnostic& d : diagnostics) {
    if (d.screen != screen) continue;
    // These words are also the CSS classes that colour the entry.
    const char* kind = d.severity == Severity::error     ? "error"
                       : d.severity == Severity::warning ? "warning"
                                                         : "note";
    // Escaping comes after formatting, so it covers the feed's name and the message together.
    out += "<li class=\"" + std::string(kind) + "\">" +
           htmlSafe(formatDiagnostic(feed, d)) + "</li>\n";
  }
  return out.empty() ? "" : "<ul class=\"diagnostics\">\n" + out + "</ul>\n";
}

/// The pictures that `screen` will not show: key, link and reason of each.
std::string unshownPictures(const std::vector<PictureNotShown>& pictures,
                            const std::string& screen) {
  std::string rows;
  for (const PictureNotShown& p : pictures) {
    if (p.screen != screen) continue;
    rows += "<tr><td>" + htmlSafe(p.key) + "</td><td><a href=\"" + htmlSafe(p.link) + "\">" +
            htmlSafe(p.link) + "</a></td><td>" + htmlSafe(p.reason) + "</td></tr>\n";
  }
  if (rows.empty()) return "";
  return "<table class=\"unshown\">\n<tr><th colspan=\"3\">" +
         htmlSafe(tr("Pictures that will not show")) + "</th></tr>\n<tr><th>" +
         htmlSafe(tr("Key")) + "</th><th>" + htmlSafe(tr("Link")) + "</th><th>" +
         htmlSafe(tr("Reason")) + "</th></tr>\n" + rows + "</table>\n";
}

/// Follows a preview made again: opened as index.html#vigilar, the page loads itself anew.
constexpr const char* kReload =
    "<script>if (location.hash === \"#vigilar\") setTimeout(() => location.reload(), 2000);"
    "</script>\n";

}  // namespace

// An entry whose screen is neither empty nor the name of a part appears nowhere on the page, and
// parts that share a name each repeat its entries.
std::string previewPage(const std::vector<PreviewScreen>& screens,
                        const std::vector<Diagnostic>& diagnostics,
                        const std::vector<PictureNotShown>& unshown, const std::string& feed) {
  // The page's language is the messages': the catalogue translates "en" into its own code.
  std::string page = "<!DOCTYPE html>\n<html lang=\"" + htmlSafe(tr("en")) +
                     "\">\n<head>\n<meta charset=\"utf-8\">\n" + std::string(kReload) +
                     "<title>" + htmlSafe(tr("Tarvik Clima: preview")) + "</title>\n<style>" +
                     std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>" +
                     htmlSafe(formatMessage(tr("Tarvik Clima: preview of {1}"), {feed})) +
                     "</h1>\n" +
                     unshownPictures(unshown, "") + items(diagnostics, "", feed) +
                     "<div class=\"screens\">\n";
  for (const PreviewScreen& s : screens) {
    page += "<section class=\"screen\">\n<h2>" + htmlSafe(s.title) + "</h2>\n";
    for (const std::string& picture : s.pictures)
      page += "<img src=\"" + htmlSafe(picture) + "\" alt=\"" + htmlSafe(picture) + "\">\n";
    // An unnamed part would match the entries with an empty screen, which already stand above the
    // columns.
    if (!s.name.empty())
      page += unshownPictures(unshown, s.name) + items(diagnostics, s.name, feed);
    page += "</section>\n";
  }
  return page + "</div>\n</body>\n</html>\n";
}

}  // namespace tc
