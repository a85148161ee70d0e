#pragma once
// Reads a draw trace back as JSON: its frames, its events, and the ops that were drawn.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tc::test {

class TraceReader {
 public:
  using Json = nlohmann::json;

  /// Parses every line of `file`; a line that is not one JSON object makes the trace invalid.
  explicit TraceReader(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line, nullptr, false);
      valid_ = valid_ && j.is_object();
      lines_.push_back(std::move(j));
    }
  }

  bool empty() const { return lines_.empty(); }
  /// Whether every line is one JSON object.
  bool valid() const { return valid_; }
  const std::vector<Json>& lines() const { return lines_; }

  /// The drawn frames (lines with ops), in order.
  std::vector<const Json*> frames() const {
    std::vector<const Json*> out;
    for (const Json& l : lines_)
      if (l.contains("ops")) out.push_back(&l);
    return out;
  }

  /// The events of one kind in order, each as "FRAME VALUE" with the value as JSON
  /// ("180 \"Menu\""), or only the value when `withFrames` is false.
  std::vector<std::string> events(const std::string& kind, bool withFrames = true) const {
    std::vector<std::string> out;
    for (const Json& l : lines_) {
      if (l.value("event", "") != kind) continue;
      std::string value;
      for (const auto& [key, member] : l.items())
        if (key != "frame" && key != "event") value = member.dump();
      out.push_back(withFrames ? l.at("frame").dump() + " " + value : value);
    }
    return out;
  }

  /// "FRAME " followed by `value` as JSON, to compare with events().
  static std::string event(long long frame, const std::string& value) {
    return std::to_string(frame) + " " + Json(value).dump();
  }

  /// Whether any frame drew the text `text`.
  bool drewText(const std::string& text) const {
    for (const Json* f : frames())
      for (const Json& op : f->at("ops"))
        if (op.value("op", "") == "text" && op.value("text", "") == text) return true;
    return false;
  }

  /// The first image op named `name` in the last frame that drew it, or null.
  Json lastImageOp(const std::string& name) const {
    const std::vector<const Json*> all = frames();
    for (auto f = all.rbegin(); f != all.rend(); ++f)
      for (const Json& op : (*f)->at("ops"))
        if (op.value("op", "") == "image" && op.value("name", "") == name) return op;
    return nullptr;
  }

  /// The member `name` of `op` as JSON ("480"), or "" when it has none.
  static std::string member(const Json& op, const std::string& name) {
    return op.contains(name) ? op.at(name).dump() : "";
  }

 private:
  std::vector<Json> lines_;
  bool valid_ = true;
};

}  // namespace tc::test
