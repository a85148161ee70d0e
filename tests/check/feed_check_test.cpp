// The feed check: what it says about each kind of feed line, exactly where, and what it keeps
// quiet about.
#include "check/feed_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tc {
namespace {

/// "LINE:COLUMN: severity: message" for comparing.
std::vector<std::string> render(const std::vector<Diagnostic>& ds) {
  std::vector<std::string> out;
  for (const Diagnostic& d : ds) {
    const std::string s = formatDiagnostic("", d);  // ":LINE:COLUMN: ..." or ": ..."
    out.push_back(d.line ? s.substr(1) : "0:0" + s);
  }
  return out;
}

struct Case {
  const char* what;
  std::string feed;
  /// Each expected diagnostic: its "LINE:COLUMN: severity" and a part of its message.
  std::vector<std::pair<std::string, std::string>> expected;
};

// Compares the count, the order, and for each finding the exact position and severity, but only a
// part of the message. Extra findings fail a case too, so an empty list states that the feed must
// draw no remark.
void expectDiagnostics(const Case& c) {
  const std::vector<std::string> got = render(checkFeed(c.feed));
  // A fatal assertion returns from this function only, so the loops in the tests go on with their
  // next case. The message prints all findings, as a count alone would not tell which one is
  // missing or extra.
  ASSERT_EQ(got.size(), c.expected.size()) << c.what << "\n" << ::testing::PrintToString(got);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(got[i].starts_with(c.expected[i].first + ": ")) << c.what << ": " << got[i];
    EXPECT_NE(got[i].find(c.expected[i].second), std::string::npos) << c.what << ": " << got[i];
  }
}

TEST(FeedCheck, KeysAndSections) {
  // The first value of a key wins, also when its section comes again later, so the warning sits on
  // the repeat and names the line that is kept. Columns are those of the key: two blanks before t1
  // give 5:3. Names are case-sensitive: "Nick" and "[sys]" are unknown and only get a suggestion.
  // Findings about the whole feed come before those on a line, which is why "0:0" leads its lists.
  const Case cases[] = {
      {"known keys in their sections", "[SYS]\nestado=Costa\n  nick = hoy\n[P]\ncreamapa=1\n", {}},
      {"comments and blank lines", "; portada\n\n[SYS]\n  ;nick=x\n", {}},
      {"repeated key names the line kept", "[SYS]\nestado=A\nnick=x\nestado=B\n",
       {{"4:1: warning", "[SYS] estado: repeated key: the app keeps the value on line 2"}}},
      {"repeat in a section that comes again", "[P]\nt1=2\n[SYS]\n[P]\n  t1=3\n",
       {{"5:3: warning", "keeps the value on line 2"}}},
      {"key outside its section", "[SYS]\ndespliega=20\n",
       {{"2:1: warning", "[SYS] despliega: never read here: the app reads despliega from [P]"}}},
      {"unknown key with the nearest one", "[P]\ndespliga=20\n",
       {{"2:1: warning", "unknown key, never read (did you mean despliega?)"}}},
      {"letter case of a key", "[SYS]\nNick=hoy\n", {{"2:1: warning", "(did you mean nick?)"}}},
      {"unknown key far from every known one", "[SYS]\ncolorfondo=1\n",
       {{"2:1: warning", "unknown key, never read"}}},
      {"slot beyond the section's count", "[PUB]\nlink6=http://x/p.png\n",
       {{"2:1: warning", "[PUB] link6: never read: [PUB] holds link1 to link5"}}},
      {"eighth satellite slot", "[SAT]\nstrech8=100\n", {{"2:1: warning", "holds strech1 to strech7"}}},
      {"town 21 and news line 111", "[P]\ncd21=X\n[NOTICIA]\nl111=x\n",
       {{"2:1: warning", "holds cd1 to cd20"}, {"4:1: warning", "holds l1 to l110"}}},
      {"leading zero in a key number", "[NOTICIA]\nl07=x\n",
       {{"2:1: warning", "no leading zeros (the app reads l7)"}}},
      {"unknown section with the nearest one", "[sys]\nestado=x\n",
       {{"0:0: error", "no section that the app reads"},
        {"1:1: warning", "unknown section [sys]: the app reads nothing in it (did you mean [SYS]?)"}}},
      {"key before any section", "estado=x\n[SYS]\n",
       {{"1:1: warning", "key estado before any section: the app ignores it"}}},
      {"line that is no key", "[NOTICIA]\nl1=Hola\nsigue el texto\n",
       {{"3:1: warning", "neither a section, a key nor a comment"}}},
      {"no section the app reads", "hola\n",
       {{"0:0: error", "no section that the app reads: every text of the feed is empty and every "
                       "number 0"},
        {"1:1: warning", "neither a section"}}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
  // An empty feed has no line to point at, so the only finding is the one about the whole feed.
  expectDiagnostics({"empty feed", "", {{"0:0: error", "no section that the app reads"}}});
  // The text "null" gets a message of its own in place of the "no section" error and the "neither
  // a section" warning that the text "hola" draws above.
  expectDiagnostics({"the body that stands for a failed reply", "null",
                     {{"0:0: error", "the feed is \"null\": the app takes it for a failed "
                                     "download and reads nothing of it"}}});
}

TEST(FeedCheck, Numbers) {
  // Blanks around a number, a plus sign, a decimal point and an exponent are accepted; other text
  // makes the whole value read as 0, so "12 km" is 0 and not 12. Range checks come on top of that:
  // despliega=3.5 is a valid number but shows 4 towns. For UV values, 1e1 and 11.5 have a band
  // while -1 and 0.5 have none. The position is that of the value: "solmaforo=" takes ten columns,
  // hence 2:11.
  const Case cases[] = {
      {"numbers the reader takes", "[P]\nsolmaforo= 8 \na=+2\nb=3.0\nc=1e1\ncreamapa=-1\n", {}},
      {"comma decimal", "[P]\nsolmaforo=1,5\n",
       {{"2:11: warning", "[P] solmaforo: \"1,5\" is no number the app reads: it reads as 0 "
                          "(a decimal is written with a point: 1.5)"}}},
      {"unit after the number", "[P]\ncreamapa=12 km\n",
       {{"2:10: warning", "\"12 km\" is no number the app reads: it reads as 0"}}},
      {"nan and empty", "[P]\ncreamapa=nan\n[SAT]\nstrech1=\n",
       {{"2:10: warning", "\"nan\" is no number"}, {"4:9: warning", "empty value: it reads as 0"}}},
      {"a number key's text is not checked as a number", "[SYS]\nestado=12 km\n", {}},
      {"despliega above 20", "[P]\ndespliega=25\n",
       {{"2:11: warning", "25 is above 20: the app has 20 towns"}}},
      {"despliega not whole", "[P]\ndespliega=3.5\n",
       {{"2:11: warning", "3.50 is not a whole number of towns: the app shows 4"}}},
      {"controlbaners that selects nothing", "[SYS]\ncontrolbaners=2\n",
       {{"2:15: warning", "2 selects nothing: only 1 puts the picture of link1"}}},
      {"publicidad 0 to 6", "[PUB]\npublicidad=0\n[PUB]\n", {}},
      {"publicidad that selects nothing", "[PUB]\npublicidad=2.5\n",
       {{"2:12: warning", "2.50 selects nothing: 1 to 5 show that advert, 6 rotates"}}},
      {"UV values in no band", "[P]\nsolmaforo=-1\ne=0.5\na=10\nb=11.5\n",
       {{"2:11: warning", "UV value -1 falls in no band"},
        {"3:3: warning", "UV value 0.50 falls in no band"}}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
}

TEST(FeedCheck, TownsLinksAndCaptions) {
  // Sky codes are compared exactly, so "01", "T" and " 1" have no row although "1" and "t" do, and
  // the message tells which slip it was. Only towns up to despliega are checked: with 1, the bad
  // code X of town 2 draws no warning, just one note at the first town that is not shown. Blanks
  // inside a link are accepted, control characters and schemes other than http and https are
  // errors, and the scheme may be in capitals. An empty social link draws nothing. A note about
  // captions comes once a section: the two of [PUB] give one note, on the first.
  const Case cases[] = {
      {"sky codes of shown towns", "[P]\ndespliega=3\ncielo1=1\ncielo2=t\ncielo3=s\n", {}},
      {"sky codes without a row", "[P]\ndespliega=4\ncd1=Roque\ncielo1=01\ncielo2=T\ncielo3= 1\ncielo4=10\n",
       {{"4:8: warning", "sky code \"01\" has no row: no sky text and no icon for Roque (without the leading zero"},
        {"5:8: warning", "\"T\" has no row: no sky text and no icon for town 2 (codes are lower case)"},
        {"6:8: warning", "(without the blanks: \"1\")"},
        {"7:8: warning", "sky code \"10\" has no row"}}},
      {"named town without a sky code", "[P]\ndespliega=1\ncd1=Roque\n",
       {{"3:5: warning", "no cielo1: no sky text and no icon for Roque"}}},
      {"towns beyond despliega are not checked", "[P]\ndespliega=1\ncielo1=1\ncd2=Marisela\ncielo2=X\n",
       {{"4:5: note", "despliega is 1: towns 2 to 20 are not shown"}}},
      {"towns without despliega", "[P]\ncd1=Roque\ncielo1=1\n",
       {{"2:5: warning", "[P] cd1: no despliega in [P]: the app shows no town"}}},
      {"picture links the app takes", "[SYS]\nlink1=https://x.org/b.png\nlink2=x.org/b2.png\n[SAT]\nlink1=HTTP://x/s.png\nstrech1=50\nlink2=http://x/a b.png \nstrech2=50\n", {}},
      {"picture links the app refuses", "[SYS]\nlink1=ftp://x/b.png\n[TOR]\nlink2=http://x/\x01.png\nstrech2=100\n",
       {{"2:7: error", "[SYS] link1: the app cannot load the picture \"ftp://x/b.png\": only http and https"},
        {"4:7: error", "\"http://x/\\x01.png\": it holds control characters"}}},
      {"social links", "[SYS]\nsocial1=https://x.org/a b\nsocial2=javascript:alert(1)\nsocial3=\n",
       {{"3:9: error", "[SYS] social2: the bottom bar cannot open \"javascript:alert(1)\": only http and https"}}},
      {"gallery slot without scale", "[SAT]\nlink1=http://x/s.png\n[INF]\nlink2=http://x/i.png\nstrech2=0\n",
       {{"2:7: warning", "[SAT] link1: no strech1: the picture is drawn at no size"},
        {"5:9: warning", "[INF] strech2: scale 0: the picture is drawn at no size"}}},
      {"scale of a slot that no view shows", "[PUB]\nlink1=http://x/p.png\n[CLI]\nlink2=http://x/c.png\n", {}},
      {"caption over no picture", "[DATOS]\ncabecera1=Lluvia\n",
       {{"2:11: warning", "[DATOS] cabecera1: caption without a link"}}},
      {"captions shown nowhere, once a section", "[PUB]\ncabecera1=A\ncabecera2=B\n[CLI]\ncabecera1=Hoy\ncabecera2=Mañana\n[AVISOS]\nboletin=B\n",
       {{"2:11: note", "the captions of [PUB] are shown nowhere"},
        {"5:11: warning", "[CLI] cabecera1: caption without a link"},
        {"6:11: note", "only cabecera1 of [CLI] is shown"},
        {"8:9: note", "the bulletin is stored and shown nowhere"}}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
}

TEST(FeedCheck, NewsLines) {
  const std::string head =
      "[SAT]\nlink1=http://x/s.png\nstrech1=100\n[NOT]\nlink1=http://x/n.png\n[NOTICIA]\n";
  // A font letter takes the character after it as well: "+A El tiempo" loses a blank, but "+AEl
  // tiempo" loses the E, in column 6 behind "l1=+A". Lines without a visible effect are told apart
  // by cause: "#" at the start is a note, the same sign behind another code is a warning. A row
  // below the view is found from the row steps before it: l104 starts at y 3920, where the view
  // ends, and is reported, while l103 is not. With step 12 from l2 on, the 108 steps to l110 take
  // only 1296, so that line stays in view.
  const Case cases[] = {
      {"lines that do what they say",
       head + "l1=+A El tiempo\nl2=+E\nl3=@s1Satélite\nl4=%15rojo\nl5=$02\nl6=*1\nl7=.Centro\n"
              "l8=-Texto\nl9=@b0\nl10=+5\xC2\xB0\n",
       {{"16:5: warning", "\"5\" is no font letter (A to E): \"+5\" is dropped"}}},
      {"font letter eats the next character", head + "l1=+AEl tiempo\n",
       {{"7:6: warning", "\"E\" is dropped with the font letter: put a blank after \"+A\""}}},
      {"codes that select nothing", head + "l1=+a texto\nl2=@S1\nl3=%5x\nl4=$20\nl5=*9x\n",
       {{"7:4: warning", "\"a\" is no font letter (A to E): \"+a\" is dropped (did you mean \"+A\"?)"},
        {"8:4: warning", "\"@S1\" selects no image and is dropped (did you mean \"@s1\"?)"},
        {"9:4: warning", "\"%5x\" selects no colour (01 to 19)"},
        {"10:4: warning", "\"$20\" selects no colour"},
        {"11:4: warning", "\"*9\" selects no news image (*1 to *5)"}}},
      {"prefixes that hide the line", head + "l1=#nota\nl2=+.oculto\nl3=*#x\nl4=+\n",
       {{"7:4: note", "hidden: a line that begins with \"#\" shows nothing"},
        {"8:4: warning", "\"+.\" hides the whole line"},
        {"9:4: warning", "\"*#\" hides the whole line"},
        {"10:4: warning", "\"+\" alone shows nothing"}}},
      {"bank image without a link", head + "l1=@s2\nl2=*3\nl3=@s1\n",
       {{"7:4: warning", "image s2 has no link in the feed: nothing is drawn"},
        {"8:4: warning", "image n3 has no link"}}},
      {"body text below the furthest scroll", head + "l1=+A x\nl103=lejos\nl104=fuera\nl110=>derecha\n",
       {{"9:6: warning", "the text starts at y 3920, and the screen never shows more than y 0 to 3920"}}},
      {"row step 12 pulls the text back into view", head + "l1=+A x\nl2=+D\nl110=cerca\n", {}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
}

TEST(FeedCheck, Encoding) {
  // Decoding is mixed within a line: bytes that form UTF-8 stay as they are and only the others
  // are read as Windows-1252, so F1 becomes ñ and 80 becomes € beside an intact °. Columns count
  // characters, not bytes: in "estado=Año " the ñ is two bytes but one column, which puts the bad
  // byte E9 in column 12. The literal is split after \xF1 because the letter a that follows is a
  // hex digit and would become part of the escape.
  const Case cases[] = {
      {"UTF-8 throughout", "[SYS]\nestado=Peña °C\n", {}},
      {"a Latin-1 line among UTF-8 lines",
       "[SYS]\nnick=Peña\nestado=Pe\xF1" "a \x80 °C\n",
       {{"3:10: warning", "[SYS] estado: not UTF-8: the app reads the bytes that are not UTF-8 "
                          "as Windows-1252, and the line as \"estado=Peña € °C\""}}},
      {"the first bad byte after UTF-8 text", "[SYS]\nestado=Año \xE9\n",
       {{"2:12: warning", "as \"estado=Año é\""}}},
      {"byte-order mark", "\xEF\xBB\xBF[SYS]\nestado=Peña\n", {}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
}

TEST(FeedCheck, FeedTextsPrintWithoutControlCharacters) {
  // An escape byte stands once in a key and once in a news line, since both are quoted in
  // messages. Printed raw, the sequence in the key would clear the terminal of whoever runs the
  // check.
  const std::vector<Diagnostic> ds =
      checkFeed("[SYS]\n\x1B[2J=1\n[NOTICIA]\nl1=+\x1B texto\n");
  ASSERT_EQ(ds.size(), 2u);
  for (const Diagnostic& d : ds) {
    const std::string shown = formatDiagnostic("f", d);
    // Where char is signed, bytes from 0x80 up are negative and count here too, so these two
    // messages must be plain ASCII.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](char c) { return c < 0x20; }), 0)
        << shown;
    // The byte has to appear in its written form; a message that merely left it out would pass the
    // count above but fail here.
    EXPECT_NE(shown.find("\\x1B"), std::string::npos) << shown;
  }
}

TEST(FeedCheck, DemoFeedAsServedHasNothingButNotes) {
  // A demo file that cannot be opened does not pass unnoticed: the text stays empty, and an empty
  // feed is an error, which fails the status check below.
  std::ifstream in(std::filesystem::path(TC_SOURCE_DIR) / "demo/tarvikclima/tarvikclimaapp3.ini",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string feed = text.str();
  // The links in the file hold a placeholder of eight characters instead of an address, and
  // without a scheme they would be reported as errors. The replacement does not contain the
  // placeholder, so each round removes one and the loop ends.
  for (size_t at; (at = feed.find("{{BASE}}")) != std::string::npos;)
    feed.replace(at, 8, "http://127.0.0.1:8080");
  const std::vector<Diagnostic> ds = checkFeed(feed);
  // Passing true makes warnings fail as well, so only notes can remain.
  EXPECT_EQ(checkStatus(ds, true), 0) << ::testing::PrintToString(render(ds));
  EXPECT_LE(ds.size(), 5u) << "a few notes at most";
}

}  // namespace
}  // namespace tc
