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
  const std::string markup = "#*1@e1%12$07+A/[].>-=;";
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
      {"empty input", "", "P", "cd1", nullptr},
  };
  for (const Case& c : cases) {
    IniReader ini;
    ini.load(c.text);
    EXPECT_EQ(ini.text(c.section, c.key, "?"), c.expected ? c.expected : "?") << c.what;
  }
}

TEST(IniReader, NulByteStaysInItsValue) {
  IniReader ini;
  ini.load(std::string("[P]\ncd1=a\0b\nt1=9\n", 16));
  EXPECT_EQ(ini.text("P", "cd1", "?"), std::string("a\0b", 3));
  EXPECT_EQ(ini.text("P", "t1", "?"), "9");
}

TEST(IniReader, NumberValues) {
  struct Case {
    const char* value;
    double expected;  // the fallback is -7
  };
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
  unsigned state = 12345;
  for (int i = 0; i < 64 * 1024; ++i) {
    state = state * 1103515245 + 12345;
    garbage += static_cast<char>(state >> 16);
  }
  for (const std::string& text : {garbage, "[P]\n" + garbage, garbage + "\n[P]\ncd1=ok\n",
                                  std::string("[\0]\n=\0\n[", 9), std::string("[]\n=\n[")}) {
    IniReader ini;
    ini.load(text);
    ini.text("P", "cd1", "");
    ini.number("P", "t1", 0);
  }
  IniReader ini;
  ini.load(garbage + "\n[P]\ncd1=ok\n");
  EXPECT_EQ(ini.text("P", "cd1", ""), "ok");
}

TEST(IniReader, OpenReadsTheStoredFile) {
  test::MemoryStorage storage;
  storage.files["feed.ini"] = "[SYS]\nnick=hoy\n";
  IniReader ini;
  ASSERT_TRUE(ini.open(storage, "feed.ini"));
  EXPECT_EQ(ini.text("SYS", "nick", ""), "hoy");
  ini.close();
  EXPECT_EQ(ini.text("SYS", "nick", "?"), "?");
  EXPECT_FALSE(ini.open(storage, "missing.ini"));
  EXPECT_EQ(ini.text("SYS", "nick", "?"), "?");
}

}  // namespace
}  // namespace tc
