/*
 * Tests the reader for section and key files, from raw bytes to values. load splits the text into
 * lines, which are decoded to UTF-8, and text and number then look up a key in its section,
 * returning the caller's fallback when there is no usable value. Reading is lenient: malformed
 * lines are passed over and never reported as errors. Two optional outputs, the list of lines and
 * the log of lookups, are checked to leave the values alone or to record only while switched on.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/fakes.h"

namespace tc {
namespace {

TEST(IniReader, TextValues) {
  struct Case {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: absent, the fallback "?" comes back
  };
  // Must outlive the table, which keeps a pointer into it.
  const std::string markup = "#*1@e1%12$07+A/[].>-=;";
  // Absent and empty are different results: "t1=" gives an empty string, not the fallback.
  // Literals such as "Pe\xF1" "a" are split because a hex escape would otherwise take the
  // following letter a as one more digit.
  const Case cases[] = {
      {"plain value", "[SYS]\nestado=Costa Brava\n", "SYS", "estado", "Costa Brava"},
      {"every markup character kept", "[NOTICIA]\nl1=" + markup + "\n", "NOTICIA", "l1",
       markup.c_str()},
      {"value with '=' splits at the first", "[N]\nl2=a=b==c\n", "N", "l2", "a=b==c"},
      {"blanks of the value kept", "[P]\ncd1=  Puerto  \n", "P", "cd1", "  Puerto  "},
      {"blanks around names trimmed", "[ P ]\n  cd1 =x\n", "P", "cd1", "x"},
      {"empty value is present", "[P]\nt1=\n", "P", "t1", ""},
      {"hash at the start of a value", "[N]\nl3=#oculta\n", "N", "l3", "#oculta"},
      {"semicolon inside a value", "[N]\nl4=a;b\n", "N", "l4", "a;b"},
      {"comment line skipped", "[N]\n;l5=x\n", "N", ";l5", nullptr},
      {"key in the wrong section", "[SYS]\ncd1=Puerto\n[P]\n", "P", "cd1", nullptr},
      {"absent section", "[SYS]\nnick=x\n", "P", "nick", nullptr},
      {"names compared with case", "[sys]\nNICK=x\n", "SYS", "nick", nullptr},
      {"first of repeated keys wins", "[P]\nt1=20\nt1=30\n", "P", "t1", "20"},
      {"repeated section continues", "[P]\nt1=20\n[SYS]\n[P]\nt2=21\n", "P", "t2", "21"},
      {"key before any section ignored", "nick=x\n[SYS]\n", "SYS", "nick", nullptr},
      {"line without '=' ignored", "[P]\ncd1\nt1=9\n", "P", "cd1", nullptr},
      {"CRLF line ends", "[P]\r\ncd1=Puerto\r\nt1=9\r\n", "P", "cd1", "Puerto"},
      {"lone CR line ends", "[P]\rcd1=Puerto\rt1=9", "P", "t1", "9"},
      {"last line without line end", "[P]\ncd1=Puerto", "P", "cd1", "Puerto"},
      {"byte-order mark skipped", "\xEF\xBB\xBF[P]\ncd1=x\n", "P", "cd1", "x"},
      {"byte-order mark before Latin-1 text skipped", "\xEF\xBB\xBF[P]\ncd1=Pe\xF1\xF3n\n", "P",
       "cd1", "Peñón"},
      {"UTF-8 kept", "[P]\ncd1=Peñón °C\n", "P", "cd1", "Peñón °C"},
      {"Latin-1 turned into UTF-8", "[P]\ncd1=Pe\xF1\xF3n\n", "P", "cd1", "Peñón"},
      {"Windows quotes turned into UTF-8", "[N]\nl1=\x93s\xED\x94 \x80\n", "N", "l1",
       "\u201Csí\u201D \u20AC"},
      {"one stray byte read alone, the line's UTF-8 kept", "[P]\ncd1=Regi\xC3\xB3n \x80 5\n",
       "P", "cd1", "Región € 5"},
      {"a stray byte garbles no other line", "[SYS]\nestado=Regi\xC3\xB3n\n[P]\ncd1=Pe\xF1" "a\n",
       "SYS", "estado", "Región"},
      {"empty input", "", "P", "cd1", nullptr},
  };
  for (const Case& c : cases) {
    // A new reader for each case, so no value can come from an earlier text.
    IniReader ini;
    ini.load(c.text);
    EXPECT_EQ(ini.text(c.section, c.key, "?"), c.expected ? c.expected : "?") << c.what;
  }
}

/// Each byte that starts no valid UTF-8 sequence is one Windows-1252 letter; valid sequences
/// around it stay whole.
TEST(DecodeLine, KeepsValidUtf8AndReadsOnlyStrayBytesAsWindows1252) {
  struct Case {
    const char* what;
    std::string line;
    std::string decoded;
  };
  // When a sequence is not valid, its bytes are read one by one. The surrogate ED A0 80 therefore
  // becomes í, a no-break space and €, and F4 90 80 80 becomes ô, the replacement character for
  // the unassigned 0x90, and two € signs.
  const Case cases[] = {
      {"ASCII", "cd1=Norte", "cd1=Norte"},
      {"UTF-8 of two, three and four bytes", "ñ °C € \U0001F600", "ñ °C € \U0001F600"},
      {"Latin-1 throughout", "Pe\xF1\xF3n \xBF\xA1", "Peñón ¿¡"},
      {"Windows quotes and the unassigned 0x81", "\x93s\xED\x94 \x81", "\u201Csí\u201D \uFFFD"},
      {"stray byte between UTF-8 letters", "ó\xE9ó", "óéó"},
      {"sequence cut off at the line's end", "Regi\xC3", "RegiÃ"},
      {"lead byte before a letter", "\xC3n", "Ãn"},
      {"overlong form", "\xC0\xAF", "À¯"},
      {"surrogate", "\xED\xA0\x80", "í\u00A0€"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "ô\uFFFD€€"},
      {"NUL and control bytes kept", std::string("a\0\x01b", 4), std::string("a\0\x01b", 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeLine(c.line), c.decoded) << c.what;
}

TEST(IniReader, NulByteStaysInItsValue) {
  IniReader ini;
  // The length is given because a string built from the literal alone would end at the NUL.
  // Sixteen bytes stop just before the final line end, so the last line has none.
  ini.load(std::string("[P]\ncd1=a\0b\nt1=9\n", 16));
  EXPECT_EQ(ini.text("P", "cd1", "?"), std::string("a\0b", 3));
  EXPECT_EQ(ini.text("P", "t1", "?"), "9");
}

TEST(IniReader, NumberValues) {
  struct Case {
    const char* value;
    double expected;  // the fallback is -7
  };
  // The whole value must be a finite decimal number, or the fallback is returned: "12 km" does not
  // count as 12, and 1e400 is too large for a double. Blanks around the number are allowed,
  // although text would return them. "-0" passes because negative and positive zero compare equal.
  const Case cases[] = {
      {"3", 3},        {"3.0", 3},      {"-1", -1},         {"+2", 2},
      {"11.5", 11.5},  {" 8 ", 8},      {"1e300", 1e300},   {"0.5", 0.5},
      {"-0", 0},       {"", -7},        {"12 km", -7},      {"abc", -7},
      {"nan", -7},     {"inf", -7},     {"-infinity", -7},  {"1e400", -7},
      {"0x10", -7},    {"+-1", -7},     {"1,5", -7},        {"--1", -7},
  };
  for (const Case& c : cases) {
    IniReader ini;
    ini.load(std::string("[P]\nsolmaforo=") + c.value + "\n");
    EXPECT_EQ(ini.number("P", "solmaforo", -7), c.expected) << '"' << c.value << '"';
  }
  IniReader ini;
  ini.load("[P]\n");
  EXPECT_EQ(ini.number("P", "solmaforo", -7), -7) << "absent key";
}

TEST(IniReader, BinaryGarbageNeverCrashes) {
  std::string garbage;
  // A fixed seed gives the same garbage on each run, so a failure can be repeated. Unsigned
  // arithmetic wraps by definition, and the shift skips the low bits, which repeat after short
  // cycles in such a generator.
  unsigned state = 12345;
  for (int i = 0; i < 64 * 1024; ++i) {
    state = state * 1103515245 + 12345;
    garbage += static_cast<char>(state >> 16);
  }
  for (const std::string& text : {garbage, "[P]\n" + garbage, garbage + "\n[P]\ncd1=ok\n",
                                  std::string("[\0]\n=\0\n[", 9), std::string("[]\n=\n[")}) {
    IniReader ini;
    ini.load(text);
    // The results are ignored on purpose, since random bytes promise no particular value; the
    // calls only have to return.
    ini.text("P", "cd1", "");
    ini.number("P", "t1", 0);
  }
  IniReader ini;
  // The line end closes whatever the garbage left open, so the section after it must still be
  // found.
  ini.load(garbage + "\n[P]\ncd1=ok\n");
  EXPECT_EQ(ini.text("P", "cd1", ""), "ok");
}

TEST(IniReader, OpenReadsTheStoredFile) {
  test::MemoryStorage storage;
  storage.files["feed.ini"] = "[SYS]\nnick=hoy\n";
  IniReader ini;
  ASSERT_TRUE(ini.open(storage, "feed.ini"));
  EXPECT_EQ(ini.text("SYS", "nick", ""), "hoy");
  // Closing drops the values read, and the failed open afterwards brings none back.
  ini.close();
  EXPECT_EQ(ini.text("SYS", "nick", "?"), "?");
  EXPECT_FALSE(ini.open(storage, "missing.ini"));
  EXPECT_EQ(ini.text("SYS", "nick", "?"), "?");
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {

// Line numbers and columns count from 1, and a column of 0 means that the line has no key. In "
// estado = Pe..." the key starts at column 3, the equals sign is at 10 and the value, with its
// leading blank, starts at 11.
TEST(IniReader, ListsEveryLineWithItsPlaces) {
  IniReader ini;
  std::vector<IniLine> lines;
  ini.load("\xEF\xBB\xBF; portada\r\n [ SYS ]\n  estado = Pe\xF1" "a\nestado=B\nsuelta\n\n", &lines);
  using K = IniLine::Kind;
  struct Expected {
    K kind;
    std::string section, key, value;
    int keyColumn, valueColumn;
    bool inSection, kept;
  };
  // The repeated key is listed but not kept, because the first one wins. The section line already
  // counts as inside its section, and lines without a key stay inside although their section name
  // is empty. The line end after the blank line adds no seventh entry.
  const Expected expected[] = {
      {K::comment, "", "", "", 0, 0, false, false},
      {K::section, "SYS", "", "", 0, 0, true, false},
      {K::key, "SYS", "estado", " Peña", 3, 11, true, true},
      {K::key, "SYS", "estado", "B", 1, 8, true, false},
      {K::other, "", "", "", 0, 0, true, false},
      {K::blank, "", "", "", 0, 0, true, false},
  };
  // Guards the indexing of both lists below.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    const IniLine& l = lines[i];
    const Expected& e = expected[i];
    EXPECT_EQ(l.number, static_cast<int>(i + 1));
    EXPECT_EQ(l.kind, e.kind) << i;
    EXPECT_EQ(l.section, e.section) << i;
    EXPECT_EQ(l.key, e.key) << i;
    EXPECT_EQ(l.value, e.value) << i;
    EXPECT_EQ(l.keyColumn, e.keyColumn) << i;
    EXPECT_EQ(l.valueColumn, e.valueColumn) << i;
    EXPECT_EQ(l.inSection, e.inSection) << i;
    EXPECT_EQ(l.kept, e.kept) << i;
  }
  EXPECT_EQ(lines[2].raw, "  estado = Pe\xF1" "a") << "the bytes as they stand";
  EXPECT_EQ(lines[2].text, "  estado = Peña") << "as the reader decoded them";
  EXPECT_EQ(ini.text("SYS", "estado", "?"), " Peña") << "listing changes nothing read";
}

TEST(IniReader, RecordsTheKeysAskedFor) {
  IniReader ini;
  ini.load("[P]\nt1=2\n");
  std::vector<IniLookup> log;
  // The reader writes through this pointer until it is given nullptr, so the log has to live at
  // least that long.
  ini.recordLookups(&log);
  ini.text("P", "t1", "");
  ini.number("SYS", "despliega", 0);
  ini.recordLookups(nullptr);
  ini.text("P", "t2", "");
  // Of three lookups the last came after recording stopped. A key that does not exist is logged
  // too, and a number lookup makes one entry, not a second one for its text.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].section + " " + log[0].key, "P t1");
  EXPECT_FALSE(log[0].number);
  EXPECT_EQ(log[1].section + " " + log[1].key, "SYS despliega");
  EXPECT_TRUE(log[1].number);
}

}  // namespace
}  // namespace tc
