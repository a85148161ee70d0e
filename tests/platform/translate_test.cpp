// The message patterns' placeholders: in any order, repeated, and braces that are none.
#include "platform/translate.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(FormatMessage, FillsNumberedPlaceholders) {
  const std::pair<const char*, const char*> cases[] = {
      {"{1} to {2}", "a to b"},
      {"{2} before {1}", "b before a"},      // a translation may reorder them
      {"cd{1}, t{1} or cielo{1}", "cda, ta or cieloa"},
      {"{{BASE}} and {} and {0}", "{{BASE}} and {} and {0}"},
      {"{3} is not given", "{3} is not given"},
      {"ends in {", "ends in {"},
      {"{1", "{1"},
  };
  for (const auto& [pattern, filled] : cases)
    EXPECT_EQ(formatMessage(pattern, {"a", "b"}), filled) << pattern;
}

TEST(FormatMessage, AnArgumentIsNeverReadAsAPattern) {
  EXPECT_EQ(formatMessage("[{1}] {2}", {"{2}", "%s"}), "[{2}] %s");
}

}  // namespace
}  // namespace tc
