/*
 * Runs dialogText over pairs of input and expected text: each "#" becomes one newline, also at the
 * start, at the end and doubled, while accented letters and empty text pass through unchanged.
 */
#include <gtest/gtest.h>

#include "platform/sdl/dialog.h"

namespace tc {
namespace {

TEST(Dialog, EveryHashStartsANewLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"Lo centimos poca velocidad de datos, intenta de nuevo",
       "Lo centimos poca velocidad de datos, intenta de nuevo"},
      {"Aviso#Lluvias fuertes", "Aviso\nLluvias fuertes"},
      {"#inicio y fin#", "\ninicio y fin\n"},
      {"dos##saltos", "dos\n\nsaltos"},
      {"", ""},
      {"ñ#á", "ñ\ná"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(dialogText(text), shown) << text;
}

}  // namespace
}  // namespace tc
