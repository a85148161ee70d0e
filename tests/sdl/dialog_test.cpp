#include <gtest/gtest.h>

#include "platform/sdl/dialog.h"

namespace tc {
namespace {

TEST(Dialog, EveryHashStartsANewLineAndControlsAreWrittenOut) {
  const std::pair<std::string, std::string> cases[] = {
      {"Lo centimos poca velocidad de datos, intenta de nuevo",
       "Lo centimos poca velocidad de datos, intenta de nuevo"},
      {"Aviso#Lluvias fuertes", "Aviso\nLluvias fuertes"},
      {"#inicio y fin#", "\ninicio y fin\n"},
      {"dos##saltos", "dos\n\nsaltos"},
      {"", ""},
      {"ñ#á", "ñ\ná"},
      {"Aviso\x1b[2J#\r\x9b", "Aviso\\x1B[2J\n\\x0D\\x9B"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(dialogText(text), shown) << text;
}

}  // namespace
}  // namespace tc
