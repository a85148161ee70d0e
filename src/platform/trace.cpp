/*
 * Turns a frame record into lines of JSON text. traceFrame writes the events first and then the
 * frame's object, whose ops go through the writeOp overload for their kind. Members places the
 * braces and commas, while jsonString and jsonNumber encode the values before they reach it. All
 * of them append to one string, so objects come out in the order in which they are begun.
 */
#include "platform/trace.h"

#include <cmath>
#include <cstdio>

#include "platform/decimal.h"
#include "platform/utf8.h"

namespace tc {

namespace {

std::string jsonColor(Color c) { return jsonString(toHex(c)); }

// An absent value is written as null, so the key is there in every text op.
std::string jsonOptional(const std::optional<double>& v) {
  return v ? jsonNumber(*v) : "null";
}

/// Appends `"key":value` with a leading comma unless it is the first member.
class Members {
 public:
  // The brace is written at once, so create this only when the object's turn in `out` has come,
  // and end it with close(): no destructor does it.
  explicit Members(std::string& out) : out_(out) { out_ += '{'; }
  // Both key and value go in as they are: a text must have passed through jsonString first, or its
  // quotes would break the line.
  Members& add(const char* key, const std::string& value) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += key;
    out_ += "\":";
    out_ += value;
    return *this;
  }
  Members& add(const char* key, double value) { return add(key, jsonNumber(value)); }
  void close() { out_ += '}'; }

 private:
  std::string& out_;
  bool first_ = true;
};

// An op without an image is still traced, with an empty name.
void writeOp(std::string& out, const ImageOp& op) {
  Members m(out);
  m.add("op", jsonString("image"))
      .add("name", jsonString(op.image ? op.image->name() : ""))
      .add("element", jsonString(op.element))
      .add("frame", op.frame)
      .add("x", op.x)
      .add("y", op.y)
      .add("w", op.w)
      .add("h", op.h)
      .add("xscale", op.xscale)
      .add("yscale", op.yscale)
      .add("tint", jsonColor(op.tint))
      .add("alpha", op.alpha)
      .close();
}

void writeOp(std::string& out, const TextOp& op) {
  Members m(out);
  m.add("op", jsonString("text"))
      .add("text", jsonString(op.text.str()))
      .add("x", op.x)
      .add("y", op.y)
      .add("w", op.w)
      .add("font", jsonString(fontName(op.font)))
      .add("color", jsonColor(op.color))
      .add("wrap", jsonOptional(op.wrap))
      .add("step", jsonOptional(op.step))
      .add("angle", op.angle)
      .close();
}

void writeOp(std::string& out, const LineOp& op) {
  Members m(out);
  m.add("op", jsonString("line"))
      .add("x0", op.x0)
      .add("x1", op.x1)
      .add("y", op.y)
      .add("from", jsonColor(op.from))
      .add("to", jsonColor(op.to))
      .close();
}

void writeEvent(std::string& out, long long frame, const AppEvent& ev) {
  // The defaults are those of an exit event, which carries no text member.
  const char* name = "exit";
  const char* key = nullptr;  // the member that carries the event's text
  switch (ev.kind) {
    case AppEvent::Kind::screen: name = "screen", key = "to"; break;
    case AppEvent::Kind::dialog: name = "dialog", key = "text"; break;
    case AppEvent::Kind::openUrl: name = "open_url", key = "url"; break;
    case AppEvent::Kind::exit: break;
  }
  Members m(out);
  m.add("frame", static_cast<double>(frame)).add("event", jsonString(name));
  if (key) m.add(key, jsonString(ev.text));
  m.close();
  out += '\n';
}

}  // namespace

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = utf8::validLength(s.substr(i));
    if (n == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      // A sequence of several bytes is copied whole; its first byte is 0x80 or more and so matches
      // neither escape above.
      out.append(s.substr(i, n));
    }
    i += n;
  }
  out += '"';
  return out;
}

// Below 1e15 a whole double is exact and fits a long long, so the cast loses nothing: 100000 gives
// 100000. Fractions such as 2.5, and whole values from 1e15 up, take the shortest form.
std::string jsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  if (v == 0) return "0";  // also for -0
  // Whole numbers in full, where the shortest text of 100000 would be 1e+05.
  if (std::trunc(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return decimal::shortest(v);
}

std::string traceFrame(const FrameRecord& rec) {
  std::string out;
  for (const AppEvent& ev : rec.events) writeEvent(out, rec.number, ev);
  // Created after the events are written, since its opening brace would otherwise land in front of
  // their lines.
  Members m(out);
  m.add("frame", static_cast<double>(rec.number))
      .add("screen", jsonString(rec.screen))
      .add("view_top", rec.viewTop)
      .add("fill", rec.fill ? jsonColor(*rec.fill) : "null");
  // Gathered in a string of its own, because the frame's object is still open in `out` and takes
  // the array as one value. A frame without ops gives [].
  std::string ops = "[";
  for (size_t i = 0; i < rec.ops.size(); ++i) {
    if (i) ops += ',';
    std::visit([&](const auto& op) { writeOp(ops, op); }, rec.ops[i]);
  }
  ops += ']';
  m.add("ops", ops).close();
  out += '\n';
  return out;
}

}  // namespace tc
