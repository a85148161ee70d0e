#include <gtest/gtest.h>

#include <string>

#include "app/screens.h"
#include "feed/app_state.h"
#include "support/harness.h"

namespace tc {
namespace {

/// The manifests' art without the entry `missing`, as if a table named art that is not there.
class ArtWithout : public Art {
 public:
  explicit ArtWithout(std::string missing) : missing_(std::move(missing)) {}
  ImagePtr image(const std::string& name) const override {
    return name == missing_ ? nullptr : all_.image(name);
  }
  bool has(const std::string& name) const override { return name != missing_ && all_.has(name); }

 private:
  test::ManifestArt all_;
  std::string missing_;
};

// Each element resolves the art it draws as it is made: an art name that the art does not
// have stops the app as the screen is entered, before any frame draws it, as an unknown
// screen does. The names are ones that only the element under test draws on its screen.
TEST(ScreenArt, AnElementWhoseArtIsUnknownStopsTheAppAsTheScreenIsEntered) {
  struct Case {
    const char* screen;
    const char* art;
    bool map;  ///< clima_hoy as a map
  };
  const Case cases[] = {
      {"Menu", "e7", false},                 // the ticker's large sky icons
      {"clima_hoy", "b3", false},            // the forecast list's blocks
      {"clima_hoy", "h5", false},            // the forecast list's footer ornament
      {"clima_hoy", "m7", false},            // the map's small sky icons, in either mode
      {"clima_hoy", "mapa", true},           // the map picture, in map mode
      {"Solmaforo", "info_sol", false},      //
      {"Solmaforo", "solmaforo1", false},    //
      {"ayuda", "ayuda2", false},            // the help page's steps
      {"notisias_semanales2", "h5", false},  // the magazine's footer ornament
      {"notisias_semanales2", "b5", false},  // the art that the magazine's lines may name
      {"satelite", "h5", false},             // a gallery's footer ornament
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " without " + c.art);
    const auto enter = [&c](const Art& art) {
      test::Harness h;
      h.rig.state.model.creamapa = c.map ? 1 : 0;
      h.art = &art;
      h.start(tarvikScreens({"http://127.0.0.1:9", h.rig.state}), c.screen);
      return h.app->screenName();
    };
    EXPECT_EQ(enter(ArtWithout("")), c.screen);
    EXPECT_DEATH(enter(ArtWithout(c.art)), "unknown art \"" + std::string(c.art) + "\"");
  }
}

}  // namespace
}  // namespace tc
