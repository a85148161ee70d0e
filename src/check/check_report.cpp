/*
 * Drops the diagnostics the user asked to leave out and writes the rest as text, JSON, SARIF or
 * GitHub workflow commands. Filtering is a separate step that comes first: the writers print
 * whatever they are given. Text and GitHub output go feed by feed, while JSON and SARIF make one
 * document of all the feeds, put together by hand from strings.
 */
#include "check/check_report.h"

#include <algorithm>
#include <ostream>
#include <set>

#include "platform/safe_text.h"
#include "platform/trace.h"

namespace tc {

namespace {

void writeText(const CheckedFeed& feed, const CheckOutput& o, std::ostream& out) {
  for (const Diagnostic& d : feed.diagnostics) out << formatDiagnostic(feed.file, d, o.colour) << "\n";
}

// `value` goes in as it stands, so a string has to pass through jsonString first: "line" and "12"
// give "line":12.
std::string jsonField(const char* name, const std::string& value) {
  return std::string("\"") + name + "\":" + value;
}

void writeJson(const std::vector<CheckedFeed>& feeds, std::ostream& out) {
  out << "[";
  // Runs across both loops, so that the comma is right between the last diagnostic of one feed and
  // the first of the next. Still true at the end, it closes the array as "[]".
  bool first = true;
  for (const CheckedFeed& feed : feeds)
    for (const Diagnostic& d : feed.diagnostics) {
      out << (first ? "\n" : ",\n") << "{" << jsonField("file", jsonString(feed.file)) << ","
          << jsonField("line", std::to_string(d.line)) << ","
          << jsonField("column", std::to_string(d.column)) << ","
          << jsonField("severity", jsonString(severityName(d.severity))) << ","
          << jsonField("rule", jsonString(d.rule)) << ","
          << jsonField("message", jsonString(terminalSafe(d.message))) << "}";
      first = false;
    }
  out << (first ? "]\n" : "\n]\n");
}

std::string sarifResult(const std::string& file, const Diagnostic& d) {
  std::string location =
      "{" + jsonField("artifactLocation", "{" + jsonField("uri", jsonString(file)) + "}");
  if (d.line > 0)
    location +=
        "," + jsonField("region", "{" + jsonField("startLine", std::to_string(d.line)) + "," +
                                      jsonField("startColumn", std::to_string(d.column)) + "}");
  location += "}";
  return "{" + jsonField("ruleId", jsonString(d.rule)) + "," +
         jsonField("level", jsonString(severityName(d.severity))) + "," +
         jsonField("message", "{" + jsonField("text", jsonString(terminalSafe(d.message))) + "}") +
         "," + jsonField("locations", "[{" + jsonField("physicalLocation", location) + "}]") + "}";
}

void writeSarif(const std::vector<CheckedFeed>& feeds, std::ostream& out) {
  // A set, so that a rule found many times is declared once. The results are gathered in a string
  // meanwhile, because the rule list, complete only after the last diagnostic, is written ahead of
  // them.
  std::set<std::string> rules;
  std::string results;
  for (const CheckedFeed& feed : feeds)
    for (const Diagnostic& d : feed.diagnostics) {
      rules.insert(d.rule);
      results += (results.empty() ? "\n" : ",\n") + sarifResult(feed.file, d);
    }
  std::string ruleList;
  for (const std::string& rule : rules)
    ruleList +=
        (ruleList.empty() ? "" : ",") + std::string("{") + jsonField("id", jsonString(rule)) + "}";
  out << "{" << jsonField("$schema", jsonString("https://json.schemastore.org/sarif-2.1.0.json"))
      << "," << jsonField("version", jsonString("2.1.0")) << ",\n"
      << jsonField(
             "runs",
             "[{" +
                 jsonField("tool",
                           "{" +
                               jsonField("driver",
                                         "{" + jsonField("name", jsonString("tarvik-clima")) + "," +
                                             jsonField("rules", "[" + ruleList + "]") + "}") +
                               "}") +
                 "," + jsonField("results", "[" + results + "\n]") + "}]")
      << "}\n";
}

/// A GitHub workflow command's text: "%", CR and LF written as their codes, and in a
/// property also ":" and ",".
std::string githubEscaped(std::string_view s, bool property) {
  std::string out;
  // One pass over the input, so that the "%" of a code just written is not escaped again: "5%,a"
  // gives "5%25%2Ca" in a property and "5%25,a" in a message.
  for (const char c : s) {
    if (c == '%')
      out += "%25";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else if (property && c == ':')
      out += "%3A";
    else if (property && c == ',')
      out += "%2C";
    else
      out += c;
  }
  return out;
}

void writeGithub(const CheckedFeed& feed, std::ostream& out) {
  for (const Diagnostic& d : feed.diagnostics) {
    // GitHub's command for a note is "notice"; the other two severity names are commands as they
    // stand.
    const char* command = d.severity == Severity::note ? "notice" : severityName(d.severity);
    out << "::" << command << " file=" << githubEscaped(terminalSafe(feed.file), true);
    if (d.line > 0) out << ",line=" << d.line << ",col=" << d.column;
    out << "::" << githubEscaped(terminalSafe(d.message + " [" + d.rule + "]"), false) << "\n";
  }
}

}  // namespace

// An ignored rule loses its errors too, and with them the count of unlisted findings that
// Report::take adds, since that carries the same rule. checkFeedFiles filters before it takes the
// status, so what goes here cannot fail the run.
void filterDiagnostics(std::vector<Diagnostic>& diagnostics, const CheckOutput& o) {
  std::erase_if(diagnostics, [&](const Diagnostic& d) {
    return (o.quiet && d.severity == Severity::note) ||
           std::find(o.ignore.begin(), o.ignore.end(), d.rule) != o.ignore.end();
  });
}

void writeCheckReport(const std::vector<CheckedFeed>& feeds, const CheckOutput& o,
                      std::ostream& out) {
  // Without findings, text and GitHub output are empty, but JSON and SARIF still write a whole
  // document with an empty list.
  switch (o.format) {
    case CheckFormat::text:
      for (const CheckedFeed& f : feeds) writeText(f, o, out);
      break;
    case CheckFormat::json: writeJson(feeds, out); break;
    case CheckFormat::sarif: writeSarif(feeds, out); break;
    case CheckFormat::github:
      for (const CheckedFeed& f : feeds) writeGithub(f, out);
      break;
  }
}

}  // namespace tc
