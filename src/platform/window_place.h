#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tc {

/// Where the window stood when it was last closed: its frame's top-left corner and the size
/// of what it shows, in the display's coordinates.
struct WindowPlace {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

/// The file that keeps it: window.ini beside the settings file.
std::filesystem::path windowPlaceFile();

/// The place written by windowPlaceText ([window] x, y, width, height); nothing when a value
/// is missing or no whole number.
std::optional<WindowPlace> parseWindowPlace(std::string_view text);
std::string windowPlaceText(const WindowPlace& place);

/// Whether a window at `place`, with `frame` units more across and down for its borders and
/// title bar, lies within `usable` and is no smaller than the smallest window.
bool placeFits(const WindowPlace& place, const WindowPlace& usable, int frameW, int frameH);

/// The place kept in the file, when there is one; nothing otherwise.
std::optional<WindowPlace> rememberedWindowPlace();
/// Keeps `place` in the file, replaced atomically; false when it cannot be written.
bool rememberWindowPlace(const WindowPlace& place);

}  // namespace tc
