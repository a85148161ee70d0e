/*
 * Turns a loaded INI feed into a content model, with one helper for a group of keys and the
 * single-key sections read directly in parseFeed. The helpers share nothing but the reader and the
 * model they fill. Their order matters at one point: readP has to store sol before readTowns runs,
 * because the UV text of a town ends in sol and its protection label.
 */
#include "feed/feed_parse.h"

#include <string>

#include "feed/image_sections.h"
#include "feed/uv_band.h"

namespace tc {

namespace {

std::string key(const char* family, int n) { return family + std::to_string(n); }

/// Every image section: slot s from the keys cabecera<s>, link<s> and strech<s> of its INI
/// section, for the slots that it holds.
void readImageSections(const IniReader& ini, ContentModel& m) {
  for (const ImageSection& section : kImageSections) {
    const std::string name(section.ini);
    std::vector<ImageSlot>& slots = m.*section.field;
    // The model's constructor has already sized the vector to section.slots, so index s - 1 stays
    // in range without a resize here.
    for (int s = 1; s <= section.slots; ++s) {
      ImageSlot& slot = slots[static_cast<size_t>(s - 1)];
      slot.cabecera = ini.text(name, key("cabecera", s), "");
      slot.link = ini.text(name, key("link", s), "");
      slot.strech = ini.number(name, key("strech", s), 0);
    }
  }
}

void readSys(const IniReader& ini, ContentModel& m) {
  m.estado = ini.text("SYS", "estado", "");
  m.nick = ini.text("SYS", "nick", "");
  m.baner1 = ini.text("SYS", "link1", "");
  m.baner2 = ini.text("SYS", "link2", "");
  m.control = ini.number("SYS", "controlbaners", 0);
  for (int i = 1; i <= 5; ++i) m.social[i] = ini.text("SYS", key("social", i), "");
}

void readP(const IniReader& ini, ContentModel& m) {
  m.sol = ini.number("P", "solmaforo", 0);
  m.aa = ini.number("P", "a", 0);
  m.b = ini.number("P", "b", 0);
  m.c = ini.number("P", "c", 0);
  m.d = ini.number("P", "d", 0);
  m.e = ini.number("P", "e", 0);
  m.creamapa = ini.number("P", "creamapa", 0);
  m.despliega = ini.number("P", "despliega", 0);
}

/// Towns 1 to 20 into arrayclima entries 5k-4 to 5k; every UV text ends in the same sol and
/// label, worked out once.
void readTowns(const IniReader& ini, ContentModel& m) {
  // A sol of 11.5 gives " 11.50 FPS:  70+", with two blanks before the label because the label
  // brings its own.
  const std::string uvTail = " " + numberText(m.sol) + " FPS: " +
                             std::string(protectionLabelOf(m.sol));
  for (int k = 1; k <= ContentModel::kTowns; ++k) {
    m.arrayclima[5 * k - 4] = ini.text("P", key("cd", k), "");
    // The unit is appended even when the key is absent, so a town without a temperature holds "
    // °C" and not an empty text.
    m.arrayclima[5 * k - 3] = ini.text("P", key("t", k), "") + " \u00B0C";
    m.arrayclima[5 * k - 2] = ini.text("P", key("cielo", k), "");
    m.arrayclima[5 * k - 1] = ini.text("P", key("uv", k), "") + uvTail;
    m.arrayclima[5 * k] = ini.text("P", key("fps", k), "");
  }
}

}  // namespace

ContentModel parseFeed(const IniReader& ini) {
  ContentModel m;
  readSys(ini, m);
  readImageSections(ini, m);
  m.active = ini.number("PUB", "publicidad", 0);
  m.novedad = ini.text("AVISOS", "novedad", "");
  m.arrayclima[0] = ini.text("AVISOS", "boletin", "");
  readP(ini, m);
  readTowns(ini, m);
  for (int l = 1; l <= ContentModel::kNewsLines; ++l)
    m.arraynoticia[l] = ini.text("NOTICIA", key("l", l), "");
  return m;
}

}  // namespace tc
