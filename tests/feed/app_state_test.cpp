#include "feed/app_state.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fakes.h"

namespace tc {
namespace {

// A town's title follows every model put in, even one whose name keeps its length, and is
// not made again while the model stays.
TEST(AppState, TownTitleFollowsEachModelPutIn) {
  struct Step {
    const char* name;
    const char* nick;
    const char* title;
    bool putIn;  ///< a new model; else the one before stays
  };
  const Step steps[] = {
      {"", "", " ", true},
      {"Villanueva de la Sierra", "Norte", "Villanueva de la Sierra Norte", true},
      {"Villanueva de la Sierra", "Norte", "Villanueva de la Sierra Norte", false},
      {"Villanueva de la Sierra", "Oeste", "Villanueva de la Sierra Oeste", true},
      {"Villanueva de la Sierro", "Oeste", "Villanueva de la Sierro Oeste", true},
      {"Villanueva de la Sierro", "", "Villanueva de la Sierro ", true},
  };
  AppState state;
  const char* before = nullptr;
  for (const Step& s : steps) {
    if (s.putIn) {
      ContentModel model;
      model.arrayclima[5 * 3 - 4] = s.name;
      model.nick = s.nick;
      state.model = model;
    }
    const std::string& title = state.townTitle(3);
    EXPECT_EQ(title, s.title);
    if (!s.putIn) {
      EXPECT_EQ(title.data(), before) << s.title;
    }
    before = title.data();
  }
  EXPECT_EQ(state.townTitle(4), " ") << "each town has a title of its own";
}

// Every model made, copied or put in is another revision, while models of the same feed stay
// equal; layouts kept for a model's texts are forgotten once another is put in.
TEST(AppState, AnotherModelIsAnotherRevision) {
  ContentModel a;
  ContentModel b = a;
  EXPECT_NE(a.revision.number(), b.revision.number());
  EXPECT_EQ(a, b);
  const unsigned long long before = b.revision.number();
  b = std::move(a);
  EXPECT_NE(b.revision.number(), before);

  test::FixedMetrics metrics;
  Canvas canvas(metrics);
  ModelLayouts kept(2);
  auto shown = [&](const ContentModel& m, std::string_view text) {
    canvas.text(0, 0, text, kept.of(m, 1));
    return test::ofKind<TextOp>(canvas.takeOps()).at(0).text.str();
  };
  EXPECT_EQ(shown(b, "Norte"), "Norte");
  EXPECT_EQ(shown(b, "Sur"), "Norte") << "kept while the model stays";
  b = ContentModel();
  EXPECT_EQ(shown(b, "Sur"), "Sur");
}

}  // namespace
}  // namespace tc
