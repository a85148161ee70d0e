/*
 * Maps a town's sky code to its icons and texts through one constant table. Lookups hand out
 * pointers and views into that table, which lives for the whole run, so callers may keep them and
 * own nothing.
 */
#include "feed/sky_code.h"

#include <array>

namespace tc {

namespace {

// The two sky texts differ only for "4" and "s".
constexpr std::array<SkyCode, 16> kSkyCodes{{
    {"1", "e1", "m1", "Cielo: Despejado", "Cielo: Despejado"},
    {"2", "e2", "m2", "Cielo: Medio nublado", "Cielo: Medio nublado"},
    {"3", "e3", "m3", "Cielo: Lluvia esporadica", "Cielo: Lluvia esporadica"},
    {"4", "e4", "m4", "Cielo: LLuvia ligera", "Cielo: LLuvia moderada"},
    {"5", "e5", "m5", "Cielo: Lluvia fuerte", "Cielo: Lluvia fuerte"},
    {"6", "e6", "m6", "Cielo: Nublado", "Cielo: Nublado"},
    {"7", "e7", "m7", "Cielo: Tormenta Electrica", "Cielo: Tormenta Electrica"},
    {"8", "e8", "m8", "Cielo: Lluvia intenza", "Cielo: Lluvia intenza"},
    {"9", "e9", "m9", "Cielo: Lluvia con granizo", "Cielo: Lluvia con granizo"},
    {"0", "e0", "m0", "Cielo: Nieve", "Cielo: Nieve"},
    {"t", "t", "mt", "Cielo: Condición de Tormenta Tropical",
     "Cielo: Condición de Tormenta Tropical"},
    {"h", "h", "mh", "Cielo: Condición de Huracan", "Cielo: Condición de Huracan"},
    {"n", "n", "mn", "Cielo: Condición de Nevadas", "Cielo: Condición de Nevadas"},
    {"v", "v", "mv", "Cielo: Condición de vientos fuertes",
     "Cielo: Condición de vientos fuertes"},
    {"r", "r", "mr", "Cielo: Condición de Tornados", "Cielo: Condición de Tornados"},
    {"s", "s", "ms", "Cielo: Indise solar alto", "Cielo: Condición de Insolación"},
}};

}  // namespace

// The span refers to the static table itself, so no row is copied.
std::span<const SkyCode> skyCodes() { return kSkyCodes; }

const SkyCode* findSkyCode(std::string_view code) {
  // A scan from the top is enough for 16 rows. Code "4" finds the row whose text is "LLuvia
  // ligera" in list mode and "LLuvia moderada" in map mode.
  for (const SkyCode& row : kSkyCodes)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace tc
