#pragma once
// Reads a draw trace back: its events, and the text and image ops that were drawn.
#include <fstream>
#include <string>
#include <vector>

#include "platform/trace.h"

namespace tc::test {

class TraceReader {
 public:
  explicit TraceReader(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
  }

  bool empty() const { return lines_.empty(); }

  /// The events of one kind in order, each as "FRAME VALUE" with the value as JSON
  /// ("180 \"Menu\""), or only the value when `withFrames` is false.
  std::vector<std::string> events(const std::string& kind, bool withFrames = true) const {
    const std::string tag = ",\"event\":\"" + kind + "\",";
    std::vector<std::string> out;
    for (const std::string& l : lines_) {
      const size_t at = l.find(tag);
      if (at == std::string::npos) continue;
      const std::string frame = l.substr(9, at - 9);  // after {"frame":
      const size_t value = l.find(':', at + tag.size()) + 1;
      const std::string text = l.substr(value, l.size() - value - 1);
      out.push_back(withFrames ? frame + " " + text : text);
    }
    return out;
  }

  /// "FRAME " followed by `value` as the trace writes it, to compare with events().
  static std::string event(long long frame, const std::string& value) {
    return std::to_string(frame) + " " + jsonString(value);
  }

  /// Whether any frame drew the text `text`.
  bool drewText(const std::string& text) const {
    const std::string op = "{\"op\":\"text\",\"text\":" + jsonString(text) + ",";
    for (const std::string& l : lines_)
      if (l.find(op) != std::string::npos) return true;
    return false;
  }

  /// The members of the image op named `name` in the last frame that drew it, or "".
  std::string lastImageOp(const std::string& name) const {
    const std::string op = "{\"op\":\"image\",\"name\":" + jsonString(name) + ",";
    for (auto l = lines_.rbegin(); l != lines_.rend(); ++l)
      if (const size_t at = l->find(op); at != std::string::npos)
        return l->substr(at, l->find('}', at) - at + 1);
    return "";
  }

  /// The number after `"member":` in `op`, as written.
  static std::string member(const std::string& op, const std::string& name) {
    const std::string tag = "\"" + name + "\":";
    const size_t at = op.find(tag);
    if (at == std::string::npos) return "";
    const size_t from = at + tag.size();
    return op.substr(from, op.find_first_of(",}", from) - from);
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace tc::test
