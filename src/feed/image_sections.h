#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "feed/content_model.h"

namespace tc {

/// One image section of the feed and everything the app derives from it: the INI section
/// that the parse reads its slots from, the model field it fills, the names of its bank
/// images and views ("s1" to "s7"), the gallery that shows it, where the news lines draw
/// its images and the screen they are seen on.
struct ImageSection {
  char letter;           ///< bank images, views and "@" codes: letter + slot ("s3")
  std::string_view ini;  ///< INI section with the keys cabecera<s>, link<s>, strech<s>
  int slots;             ///< slots 1 to `slots` are read; keys of later slots never are
  std::vector<ImageSlot> ContentModel::*field;
  std::string_view title;  ///< title of the section's gallery screen; empty: no gallery
  double markupX;          ///< x at which a news line ("@s3") draws the section's images
  std::string_view screen;  ///< the screen that shows the images; empty: the advert banner's
};

/// The seven image sections, in the order their remote images start loading after ban1 and
/// ban2. Adding a slot to a section is a change of its count here.
inline constexpr std::array<ImageSection, 7> kImageSections{{
    {'n', "NOT", 5, &ContentModel::arraynot, "", 20, "notisias_semanales2"},
    {'s', "SAT", 7, &ContentModel::arraysat, "Imagenes de Salelite Actualizadas", 20, "satelite"},
    {'c', "CLI", 5, &ContentModel::arraycli, "", 20, "clima_hoy"},
    {'t', "TOR", 5, &ContentModel::arraytor, "Cliclonicos Oceano Pacifico", 20, "tormenta"},
    {'d', "DATOS", 5, &ContentModel::arraydatos, "Datos climaticos adicionales", 20, "datos"},
    {'i', "INF", 5, &ContentModel::arrayinf, "Informacion de interes", 20, "info"},
    {'p', "PUB", 5, &ContentModel::arraypub, "", 0, ""},
}};

// Slot numbers are written as one digit in bank names and "@" codes.
static_assert([] {
  for (const ImageSection& s : kImageSections)
    if (s.slots < 1 || s.slots > 9) return false;
  return true;
}());

/// The section with that letter, or nullptr.
constexpr const ImageSection* findImageSection(char letter) {
  for (const ImageSection& s : kImageSections)
    if (s.letter == letter) return &s;
  return nullptr;
}

/// The name of slot s (from 1) of a section in the bank: its image handle and view ("s3").
inline std::string slotName(const ImageSection& section, int s) {
  return section.letter + std::to_string(s);
}

/// The slots of a section in the model.
inline std::span<const ImageSlot> sectionSlots(const ContentModel& m, const ImageSection& s) {
  return m.*s.field;
}

}  // namespace tc
