#include "platform/ca_file.h"

#include <string_view>

#include "platform/storage.h"

namespace tc {

namespace {

/// Whether `body` is base64 text, as a PEM block holds between its lines: letters, digits,
/// "+", "/", "=" and line ends, and something besides the line ends.
bool base64Body(std::string_view body) {
  bool any = false;
  for (char c : body) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!letter && c != '\n' && c != '\r' && c != ' ' && c != '\t') return false;
    any = any || letter;
  }
  return any;
}

bool holdsCertificate(std::string_view text) {
  constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
  constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  for (size_t at = text.find(kBegin); at != std::string_view::npos;
       at = text.find(kBegin, at + 1)) {
    const size_t body = at + kBegin.size();
    const size_t end = text.find(kEnd, body);
    if (end == std::string_view::npos) return false;
    if (base64Body(text.substr(body, end - body))) return true;
  }
  return false;
}

}  // namespace

Status checkCaFile(const std::string& file) {
  const Result<std::string> text = readTextFile(file);
  if (!text) return Failure{"cannot read the CA file " + file};
  if (!holdsCertificate(*text)) return Failure{"the CA file " + file + " holds no PEM certificate"};
  return {};
}

}  // namespace tc
