/*
 * Checks that dialog text gets real line breaks and visible control bytes, and that a headless
 * dialog writes this form to standard error after a prefix.
 */
#include <gtest/gtest.h>

#include "platform/sdl/dialog.h"

namespace tc {
namespace {

// The bytes of ñ are above 0x7F and pass unchanged, while a lone 0x9B is written out as four
// characters.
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

TEST(Dialog, HeadlessTextGoesToStandardErrorAndAnEmptyOneWritesNothing) {
  SdlDialog headless(false);
  const std::pair<std::string, std::string> cases[] = {
      {"Aviso#\x1b]0;x\x07", "tarvik-clima: Aviso\n\\x1B]0;x\\x07\n"},
      {"", ""},
  };
  for (const auto& [text, written] : cases) {
    // Started anew for each text, since reading the captured output ends the capture.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(headless.opened(text)) << text;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), written) << text;
  }
}

}  // namespace
}  // namespace tc
