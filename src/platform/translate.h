#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

/// Makes the publisher's tools (the feed check, the preview page) speak the language of the
/// user's locale, from the catalogue in the first of `folders` that exists. Only the messages
/// follow the locale: numbers keep their point. The phone's screens are Spanish always.
void startTranslation(const std::vector<std::string>& folders);

/// `english` in the language of the locale; itself where the catalogue has no translation.
const char* tr(const char* english);

/// `pattern` with each "{N}" replaced by the Nth of `args` (from 1), so that a translation
/// may put them in another order. The pattern is the app's own text, never outside text.
std::string formatMessage(std::string_view pattern,
                          std::initializer_list<std::string_view> args);

}  // namespace tc
