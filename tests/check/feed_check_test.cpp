// The feed check: what it says about each kind of feed line, exactly where, and what it keeps
// quiet about.
#include "check/feed_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fakes.h"

namespace tc {
namespace {

/// "LINE:COLUMN: severity [rule]: message" for comparing; 0:0 for the whole feed.
std::vector<std::string> render(const std::vector<Diagnostic>& ds) {
  std::vector<std::string> out;
  for (const Diagnostic& d : ds)
    out.push_back(std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
                  severityName(d.severity) + " [" + d.rule + "]: " + d.message);
  return out;
}

// One feed with everything the check must say about it. An empty `expected` is a real expectation:
// expectDiagnostics compares the counts, so one unlisted remark fails the case.
struct Case {
  const char* what;
  // A std::string and not a char pointer, because some feeds are joined from a shared head at run
  // time and the UTF-16 ones hold NUL bytes, at which a C string would end.
  std::string feed;
  /// Each expected diagnostic: its "LINE:COLUMN: severity [rule]" and a part of its message.
  std::vector<std::pair<std::string, std::string>> expected;
};

// Checks one feed and compares the diagnostics pair by pair, in order. Leaving `fonts` null runs
// the check without text measuring, so cases about wrapped text must pass metrics.
void expectDiagnostics(const Case& c, const FontMetrics* fonts = nullptr) {
  const std::vector<std::string> got = render(checkFeed(c.feed, fonts));
  // Fatal on purpose: the loop below indexes both lists with one counter and would run past the
  // shorter one. ASSERT_EQ leaves only this function, so the caller goes on with its next case.
  ASSERT_EQ(got.size(), c.expected.size()) << c.what << "\n" << ::testing::PrintToString(got);
  for (size_t i = 0; i < got.size(); ++i) {
    // The added ": " closes the prefix, so place, severity and rule must match in full. The
    // message is matched only in part, which lets a case quote just the words it is about.
    EXPECT_TRUE(got[i].starts_with(c.expected[i].first + ": ")) << c.what << ": " << got[i];
    EXPECT_NE(got[i].find(c.expected[i].second), std::string::npos) << c.what << ": " << got[i];
  }
}

TEST(FeedCheck, KeysAndSections) {
  const Case cases[] = {
      {"known keys in their sections", "[SYS]\nestado=Costa\n  nick = hoy\n[P]\ncreamapa=1\n", {}},
      {"comments and blank lines", "; portada\n\n[SYS]\n  ;nick=x\n", {}},
      {"repeated key names the line kept", "[SYS]\nestado=A\nnick=x\nestado=B\n",
       {{"4:1: warning [repeated-key]", "[SYS] estado: repeated key: the app keeps the value on line 2"}}},
      {"repeat in a section that comes again", "[P]\na=2\n[SYS]\n[P]\n  a=3\n",
       {{"5:3: warning [repeated-key]", "keeps the value on line 2"}}},
      {"key outside its section", "[SYS]\ndespliega=20\n",
       {{"2:1: warning [unknown-key]", "[SYS] despliega: never read here: the app reads despliega from [P]"}}},
      {"unknown key with the nearest one", "[P]\ndespliga=20\n",
       {{"2:1: warning [unknown-key]", "unknown key, never read (did you mean despliega?)"}}},
      {"letter case of a key", "[SYS]\nNick=hoy\n", {{"2:1: warning [unknown-key]", "(did you mean nick?)"}}},
      {"unknown key far from every known one", "[SYS]\ncolorfondo=1\n",
       {{"2:1: warning [unknown-key]", "unknown key, never read"}}},
      {"slot beyond the section's count", "[PUB]\nlink6=http://x/p.png\n",
       {{"2:1: warning [unknown-key]", "[PUB] link6: never read: [PUB] holds link1 to link5"}}},
      {"eighth satellite slot", "[SAT]\nstrech8=100\n", {{"2:1: warning [unknown-key]", "holds strech1 to strech7"}}},
      {"town 21 and news line 111", "[P]\ncd21=X\n[NOTICIA]\nl111=x\n",
       {{"2:1: warning [unknown-key]", "holds cd1 to cd20"}, {"4:1: warning [unknown-key]", "holds l1 to l110"}}},
      {"leading zero in a key number", "[NOTICIA]\nl07=x\n",
       {{"2:1: warning [unknown-key]", "no leading zeros (the app reads l7)"}}},
      {"unknown section near one that the feed also has", "[SYS]\n[SIS]\nestado=x\n",
       {{"2:1: warning [unknown-section]", "unknown section [SIS]: the app reads nothing in it (did you mean [SYS]?)"}}},
      {"lower-case section the feed lacks loses its screens", "[SYS]\n[p]\ndespliega=1\n",
       {{"2:1: error [unknown-section]", "unknown section [p]: the app reads nothing in it, and the feed has no [P]: all that [P] fills is lost (did you mean [P]?)"}}},
      {"misspelt news section", "[SYS]\n[NOTICA]\nl1=x\n",
       {{"2:1: error [unknown-section]", "and the feed has no [NOTICIA]"}}},
      {"key before any section", "estado=x\n[SYS]\n",
       {{"1:1: warning [key-outside-section]", "key estado before any section: the app ignores it"}}},
      {"line that is no key", "[NOTICIA]\nl1=Hola\nsigue el texto\n",
       {{"3:1: warning [stray-line]", "neither a section, a key nor a comment"}}},
      {"no section the app reads", "hola\n",
       {{"0:0: error [no-section]", "no section that the app reads: every text of the feed is empty and every "
                       "number 0"},
        {"1:1: warning [stray-line]", "neither a section"}}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
  // Nothing but the feed-wide error is expected here, while "hola" above also gets a stray-line
  // warning for its one line.
  expectDiagnostics({"empty feed", "", {{"0:0: error [no-section]", "no section that the app reads"}}});
  // The body "null" is judged as a whole before its lines count: it gives feed-unreadable alone,
  // with neither no-section nor stray-line beside it.
  expectDiagnostics({"the body that stands for a failed reply", "null",
                     {{"0:0: error [feed-unreadable]", "the feed is \"null\": the app takes it for a failed "
                                     "download and reads nothing of it"}}});
}

// A bad value is reported at the value, not at the key: "solmaforo=" takes ten characters, so its
// value stands at column 11. Something that is absent has no place of its own and borrows one: a
// lacking estado is reported at despliega's value, a lacking t1 at the start of the cd1 line.
TEST(FeedCheck, Numbers) {
  // despliega is brought to a usable count before towns are looked for: 25 is cut to 20, so with
  // cd1 present towns 2 to 20 are missing, and 3.5 counts as 4, so towns 1 to 4 are. Fractions
  // print with two decimals (3.50) and whole values without (-1). The first case fixes what passes
  // as a number: blanks around it, a plus sign, "3.0" and "1e1".
  const Case cases[] = {
      {"numbers the reader takes", "[P]\nsolmaforo= 8 \na=+2\nb=3.0\nc=1e1\ncreamapa=-1\n", {}},
      {"comma decimal", "[P]\nsolmaforo=1,5\n",
       {{"2:11: warning [not-a-number]", "[P] solmaforo: \"1,5\" is no number the app reads: it reads as 0 "
                          "(a decimal is written with a point: 1.5)"}}},
      {"unit after the number", "[P]\ncreamapa=12 km\n",
       {{"2:10: warning [not-a-number]", "\"12 km\" is no number the app reads: it reads as 0"}}},
      {"nan and empty", "[P]\ncreamapa=nan\n[SAT]\nstrech1=\n",
       {{"2:10: warning [not-a-number]", "\"nan\" is no number"}, {"4:9: warning [not-a-number]", "empty value: it reads as 0"}}},
      {"a number key's text is not checked as a number", "[SYS]\nestado=12 km\n", {}},
      {"despliega above 20", "[P]\ndespliega=25\ncd1=A\n",
       {{"2:11: warning [town-count]", "25 is above 20: the app has 20 towns"},
        {"2:11: warning [town-missing]", "despliega is 25, but [P] holds nothing of towns 2 to 20"},
        {"2:11: warning [region-name]", "no estado in [SYS]"},
        {"3:1: warning [town-incomplete]", "no t1: A shows the temperature \" °C\", without a number"},
        {"3:1: warning [sky-code]", "no cielo1"}}},
      {"despliega not whole", "[P]\ndespliega=3.5\n",
       {{"2:11: warning [town-count]", "3.50 is not a whole number of towns: the app shows 4"},
        {"2:11: warning [town-missing]", "but [P] holds nothing of towns 1 to 4"}}},
      {"controlbaners that selects nothing", "[SYS]\ncontrolbaners=2\n",
       {{"2:15: warning [switch-selects-nothing]", "2 selects nothing: only 1 puts the picture of link1"}}},
      {"publicidad 0 to 6", "[PUB]\npublicidad=0\n[PUB]\n", {}},
      {"publicidad that selects nothing", "[PUB]\npublicidad=2.5\n",
       {{"2:12: warning [switch-selects-nothing]", "2.50 selects nothing: 1 to 5 show that advert, 6 rotates"}}},
      {"UV values in no band", "[P]\nsolmaforo=-1\ne=0.5\na=10\nb=11.5\n",
       {{"2:11: warning [uv-band]", "UV value -1 falls in no band"},
        {"3:3: warning [uv-band]", "UV value 0.50 falls in no band"}}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
}

// Each kind of link has its own rules: a blank inside the address passes in both kinds, the scheme
// may be in capitals, and an empty social link is no mistake.
TEST(FeedCheck, TownsLinksAndCaptions) {
  // Each feed is built to raise only the remarks it lists: [TOR] carries strech2=100 so that the
  // control character is its sole mistake. A note on unshown captions comes once a section, at the
  // first such caption, so cabecera2 of [PUB] adds nothing. In [CLI] cabecera1 is a shown caption
  // and is judged by its lacking link, and only cabecera2 gets the note.
  const Case cases[] = {
      {"picture links the app takes", "[SYS]\nlink1=https://x.org/b.png\nlink2=x.org/b2.png\n[SAT]\nlink1=HTTP://x/s.png\nstrech1=50\nlink2=http://x/a b.png \nstrech2=50\n", {}},
      {"picture links the app refuses", "[SYS]\nlink1=ftp://x/b.png\n[TOR]\nlink2=http://x/\x01.png\nstrech2=100\n",
       {{"2:7: error [picture-link]", "[SYS] link1: the app cannot load the picture \"ftp://x/b.png\": only http and https"},
        {"4:7: error [picture-link]", "\"http://x/\\x01.png\": it holds control characters"}}},
      {"social links", "[SYS]\nsocial1=https://x.org/a b\nsocial2=javascript:alert(1)\nsocial3=\n",
       {{"3:9: error [social-link]", "[SYS] social2: the bottom bar cannot open \"javascript:alert(1)\": only http and https"}}},
      {"gallery slot without scale", "[SAT]\nlink1=http://x/s.png\n[INF]\nlink2=http://x/i.png\nstrech2=0\n",
       {{"2:7: warning [picture-scale]", "[SAT] link1: no strech1: the picture is drawn at no size"},
        {"5:9: warning [picture-scale]", "[INF] strech2: scale 0: the picture is drawn at no size"}}},
      {"scale of a slot that no view shows", "[PUB]\nlink1=http://x/p.png\n[CLI]\nlink2=http://x/c.png\n", {}},
      {"caption over no picture", "[DATOS]\ncabecera1=Lluvia\n",
       {{"2:11: warning [caption-without-picture]", "[DATOS] cabecera1: caption without a link"}}},
      {"captions shown nowhere, once a section", "[PUB]\ncabecera1=A\ncabecera2=B\n[CLI]\ncabecera1=Hoy\ncabecera2=Mañana\n[AVISOS]\nboletin=B\n",
       {{"2:11: note [caption-shown-nowhere]", "the captions of [PUB] are shown nowhere"},
        {"5:11: warning [caption-without-picture]", "[CLI] cabecera1: caption without a link"},
        {"6:11: note [caption-shown-nowhere]", "only cabecera1 of [CLI] is shown"},
        {"8:9: note [caption-shown-nowhere]", "the bulletin is stored and shown nowhere"}}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
}

TEST(FeedCheck, Towns) {
  const std::string head = "[SYS]\nestado=Costa\n[P]\n";
  const Case cases[] = {
      {"towns the app shows whole", head + "despliega=2\ncd1=Roque\nt1=29\ncielo1=1\ncd2=Mar\nt2=-3.5\ncielo2=t\n", {}},
      {"sky codes without a row", head + "despliega=4\ncd1=Roque\nt1=1\ncielo1=01\ncd2=B\nt2=1\ncielo2=T\n"
                                       "cd3=C\nt3=1\ncielo3= 1\ncd4=D\nt4=1\ncielo4=10\n",
       {{"7:8: warning [sky-code]", "sky code \"01\" has no row: no sky text and no icon for Roque (without the leading zero"},
        {"10:8: warning [sky-code]", "\"T\" has no row: no sky text and no icon for B (codes are lower case)"},
        {"13:8: warning [sky-code]", "(without the blanks: \"1\")"},
        {"16:8: warning [sky-code]", "sky code \"10\" has no row"}}},
      {"temperature written with its unit", head + "despliega=4\ncd1=A\nt1=29 \u00B0C\ncielo1=1\ncd2=B\nt2=29\u00B0\ncielo2=1\n"
                                                "cd3=C\nt3=7C\ncielo3=1\ncd4=D\nt4=-2 \u00BAC\ncielo4=1\n",
       {{"6:7: warning [temperature-unit]", "[P] t1: the app adds \" °C\" itself: the town shows \"29 °C °C\" (write t1=29)"},
        {"9:6: warning [temperature-unit]", "shows \"29° °C\" (write t2=29)"},
        {"12:5: warning [temperature-unit]", "shows \"7C °C\" (write t3=7)"},
        {"15:7: warning [temperature-unit]", "(write t4=-2)"}}},
      {"a unit on a town beyond despliega still shows on the map", head + "despliega=0\ncd1=A\nt1=5 C\n",
       {{"5:5: note [towns-not-shown]", "despliega is 0: towns 1 to 20 are not shown"},
        {"6:5: warning [temperature-unit]", "(write t1=5)"}}},
      {"empty and missing name and temperature", head + "despliega=2\ncd1=\nt1= \ncielo1=1\ncielo2=1\n",
       {{"5:5: warning [town-incomplete]", "[P] cd1: empty cd1: the ticker and the forecast show town 1 without a name"},
        {"6:4: warning [town-incomplete]", "[P] t1: empty t1: town 1 shows the temperature \" °C\", without a number"},
        {"8:1: warning [town-incomplete]", "[P] cielo2: no cd2: the ticker and the forecast show town 2 without a name"},
        {"8:1: warning [town-incomplete]", "no t2"}}},
      {"town blocks missing below despliega", head + "despliega=5\ncd1=A\nt1=1\ncielo1=1\ncd3=C\nt3=1\ncielo3=1\n",
       {{"4:11: warning [town-missing]", "despliega is 5, but [P] holds nothing of town 2 (no cd2, t2 or cielo2): the forecast shows an empty town"},
        {"4:11: warning [town-missing]", "holds nothing of towns 4 to 5"}}},
      {"no region name over the forecast", "[SYS]\nestado=\n[P]\ndespliega=1\ncd1=A\nt1=1\ncielo1=1\n",
       {{"2:8: warning [region-name]", "empty estado: the forecast and every content screen show no region name"}}},
      {"towns without despliega", "[SYS]\nestado=Costa\n[P]\ncd1=Roque\ncielo1=1\n",
       {{"4:5: error [no-despliega]", "[P] cd1: no despliega in [P]: the ticker and the forecast show no town"}}},
      {"towns beyond despliega are not checked", head + "despliega=1\ncd1=A\nt1=1\ncielo1=1\ncd2=Marisela\ncielo2=X\n",
       {{"8:5: note [towns-not-shown]", "despliega is 1: towns 2 to 20 are not shown"}}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
}

TEST(FeedCheck, NewsLines) {
  const std::string head =
      "[SAT]\nlink1=http://x/s.png\nstrech1=100\n[NOT]\nlink1=http://x/n.png\n[NOTICIA]\n";
  // Columns point at the character at fault: in "l1=+AEl tiempo" the plus sign is at 4, the letter
  // A at 5 and the dropped E at 6. The furthest scroll is an exclusive bound for where a text
  // starts: l104 at y 3920 is reported, l103 above it is not. In the last case "+D" on l2 brings
  // the later rows closer together, so even l110 stays in view.
  const Case cases[] = {
      {"lines that do what they say",
       head + "l1=+A El tiempo\nl2=+E\nl3=@s1Satélite\nl4=%15rojo\nl5=$02\nl6=*1\nl7=.Centro\n"
              "l8=-Texto\nl9=@b0\nl10=+5\xC2\xB0\n",
       {{"16:5: warning [news-prefix]", "\"5\" is no font letter (A to E): \"+5\" is dropped"}}},
      {"font letter eats the next character", head + "l1=+AEl tiempo\n",
       {{"7:6: warning [news-font-letter]", "\"E\" is dropped with the font letter: put a blank after \"+A\""}}},
      {"codes that select nothing", head + "l1=+a texto\nl2=@S1\nl3=%5x\nl4=$20\nl5=*9x\n",
       {{"7:4: warning [news-prefix]", "\"a\" is no font letter (A to E): \"+a\" is dropped (did you mean \"+A\"?)"},
        {"8:4: warning [news-prefix]", "\"@S1\" selects no image and is dropped (did you mean \"@s1\"?)"},
        {"9:4: warning [news-prefix]", "\"%5x\" selects no colour (01 to 19)"},
        {"10:4: warning [news-prefix]", "\"$20\" selects no colour"},
        {"11:4: warning [news-prefix]", "\"*9\" selects no news image (*1 to *5)"}}},
      {"prefixes that hide the line", head + "l1=#nota\nl2=+.oculto\nl3=*#x\nl4=+\n",
       {{"7:4: note [news-hidden]", "hidden: a line that begins with \"#\" shows nothing"},
        {"8:4: warning [news-prefix]", "\"+.\" hides the whole line"},
        {"9:4: warning [news-prefix]", "\"*#\" hides the whole line"},
        {"10:4: warning [news-prefix]", "\"+\" alone shows nothing"}}},
      {"bank image without a link", head + "l1=@s2\nl2=*3\nl3=@s1\n",
       {{"7:4: warning [news-picture]", "image s2 has no link in the feed: nothing is drawn"},
        {"8:4: warning [news-picture]", "image n3 has no link"}}},
      {"body text below the furthest scroll", head + "l1=+A x\nl103=lejos\nl104=fuera\nl110=>derecha\n",
       {{"9:6: warning [news-below-scroll]", "the text starts at y 3920, and the screen never shows more than y 0 to 3920"}}},
      {"row step 12 pulls the text back into view", head + "l1=+A x\nl2=+D\nl110=cerca\n", {}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
}

// The expected heights follow from the fixed metrics. Two lines of 20 end at y 345, so l1 starts
// at 305, and l2 at 330 puts the rows 25 apart. A wrapped l1 therefore runs into l2 but ends above
// l3 at 355. The last row, l110, starts at 305 + 109 * 25 = 3030; its 60 breaks make 61 lines,
// 1220 high, which reach 4250.
TEST(FeedCheck, WrappedNewsTextMeasuredInTheFonts) {
  // Every character 10 units wide: 46 to a line of 460; lines 20 apart, 20 high.
  const test::FixedMetrics fonts;
  const std::string head = "[NOTICIA]\n";
  // Sixty characters are 600 units, too wide for 460, and the only blank splits them into lines of
  // 30 and 29. The 46 characters in the first case are exactly 460 and still fit on one line.
  const std::string two = std::string(30, 'a') + " " + std::string(29, 'b');  // wraps once
  // An overlap is looked for against the next row that draws body text, not simply the next
  // number: with l2 as "-" and l3 hidden, the wrapped l1 is held against l4, which lies far enough
  // below.
  const Case cases[] = {
      {"one line a row", head + "l1=" + std::string(46, 'a') + "\nl2=x\n", {}},
      {"a wrapped line above an empty one", head + "l1=" + two + "\nl3=x\n", {}},
      {"a wrapped line runs into the next", head + "l1=" + two + "\nl2=siguiente\n",
       {{"2:4: warning [news-overlap]", "[NOTICIA] l1: the text wraps to 2 lines, down to y 345, and runs into the text of l2 at y 330"}}},
      {"a break runs into the next", head + "l1=uno#dos\nl2=+B tres\n",
       {{"2:4: warning [news-overlap]", "wraps to 2 lines"}}},
      {"lines that draw no body text are passed over", head + "l1=" + two + "\nl2=-\nl3=#nota\nl4=x\n",
       {{"4:4: note [news-hidden]", "hidden"}}},
      {"text that runs past the furthest scroll", head + "l110=x" + std::string(60, '#') + "x\n",
       {{"2:6: warning [news-below-scroll]", "the text runs down to y 4250, and the screen never shows more than y 0 to 3920: its end is never seen"}}},
  };
  for (const Case& c : cases) expectDiagnostics(c, &fonts);
  // Without the fonts nothing is measured.
  expectDiagnostics({"unmeasured", head + "l1=" + two + "\nl2=siguiente\n", {}});
}

// Columns count characters, not bytes: in "estado=Año \xE9" the ñ takes two bytes, yet the bad
// byte is at column 12 and not 13. Only the bytes that are not UTF-8 are read as Windows-1252, so
// \x80 becomes € while a proper "°" on the same line stays as it is.
TEST(FeedCheck, Encoding) {
  // A feed with valid accents elsewhere gets a warning for the bad line, while one whose accents
  // are all Latin-1 gets a single warning at the first of them, with the number of lines. Literals
  // such as "\xF1" "a" are split because a hex escape takes in every hex digit after it. The
  // UTF-16 strings state their lengths, 14 and 10 bytes, since the constructor would otherwise
  // stop at the first NUL.
  const Case cases[] = {
      {"UTF-8 throughout", "[SYS]\nestado=Peña °C\n", {}},
      {"a Latin-1 line among UTF-8 lines",
       "[SYS]\nnick=Peña\nestado=Pe\xF1" "a \x80 °C\n",
       {{"3:10: warning [encoding]", "[SYS] estado: not UTF-8: the app reads the bytes that are not UTF-8 "
                          "as Windows-1252, and the line as \"estado=Peña € °C\""}}},
      {"the first bad byte after UTF-8 text", "[SYS]\nestado=Año \xE9\n",
       {{"2:12: warning [encoding]", "as \"estado=Año é\""}}},
      {"byte-order mark", "\xEF\xBB\xBF[SYS]\nestado=Peña\n", {}},
      {"a Latin-1 file gets one line", "[SYS]\nestado=Pe\xF1" "a\nnick=m\xE1s\n[AVISOS]\nnovedad=\xA1Hola!\n",
       {{"2:10: warning [encoding]", "the file is Latin-1 (or Windows-1252), not UTF-8: the app reads its 3 lines with accents as Windows-1252 and shows them as meant"}}},
      {"UTF-16 with its byte-order mark", std::string("\xFF\xFE[\0S\0Y\0S\0]\0\n\0", 14),
       {{"0:0: error [feed-unreadable]", "the file is UTF-16: the app reads UTF-8 and finds no section in it"}}},
      {"UTF-16 without one", std::string("[\0S\0Y\0S\0]\0", 10), {{"0:0: error [feed-unreadable]", "UTF-16"}}},
  };
  for (const Case& c : cases) expectDiagnostics(c);
}

TEST(FeedCheck, FeedOverTheAppsCapIsRefused) {
  // The section line has 6 bytes, "estado=" 7 and the last line break 1. With 4 MiB less 13
  // letters that makes 4 MiB + 1, the smallest feed over the cap.
  const std::string feed = "[SYS]\nestado=" + std::string((4u << 20) - 13, 'a') + "\n";
  // Guards the sum above: if the head is edited without the 13, the test stops here instead of
  // checking some other size.
  ASSERT_EQ(feed.size(), (4u << 20) + 1);
  expectDiagnostics({"one byte over", feed, {{"0:0: error [feed-unreadable]", "more than 4 MiB"}}});
  // The cap itself is still accepted. Cutting one byte takes off the final line break, so this
  // also shows that a last line without one is read without a remark.
  expectDiagnostics({"at the cap", feed.substr(0, 4u << 20), {}});
}

TEST(FeedCheck, ManyLikeMistakesAreCountedPastAHundred) {
  std::string feed = "[SYS]\nestado=x\n";
  for (int i = 0; i < 250; ++i) feed += "hola\n";
  // A mistake of another kind after the flood shows that the limit holds for like mistakes only
  // and does not shut out what follows.
  const std::vector<Diagnostic> ds = checkFeed(feed + "[SYS]\nestado=y\n");
  // One summary, 100 stray lines and the repeated key make 102. The assertion is fatal because the
  // lines below index up to 101.
  ASSERT_EQ(ds.size(), 102u);
  // The summary belongs to no line, so it carries 0:0 and stands ahead of the lines it sums up.
  EXPECT_EQ(render({ds[0]})[0], "0:0: warning [stray-line]: 150 more like the 100 listed, not listed");
  EXPECT_EQ(ds[1].line, 3);
  EXPECT_EQ(ds[100].line, 102);
  EXPECT_EQ(ds[101].rule, "repeated-key");
}

TEST(FeedCheck, FeedTextsPrintWithoutControlCharacters) {
  // ESC, the C1 control that terminals take for ESC [, and a right-to-left override.
  const std::vector<Diagnostic> ds = checkFeed(
      "[SYS]\n\x1B[2J=1\n[NOTICIA]\nl1=+\x1B texto\n[SYS]\n\xC2\x9B" "2J=1\nx\xE2\x80\xAE=1\n");
  ASSERT_EQ(ds.size(), 4u);
  EXPECT_NE(formatDiagnostic("f", ds[2]).find("\\x9B2J"), std::string::npos) << formatDiagnostic("f", ds[2]);
  EXPECT_NE(formatDiagnostic("f", ds[3]).find("x\\u202E"), std::string::npos) << formatDiagnostic("f", ds[3]);
  for (const Diagnostic& d : ds) {
    const std::string shown = formatDiagnostic("f", d);
    // A line break counts as well, so formatDiagnostic has to return its line without one. Where
    // char is signed, bytes from 0x80 up are negative and are counted too, so an accent or a
    // degree sign in one of these messages would fail here.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](char c) { return c < 0x20; }), 0)
        << shown;
    // Looked for as whole byte sequences, because their bytes lie above 0x7F and the count above
    // sees them only where char is signed.
    EXPECT_EQ(shown.find("\xC2\x9B"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\xE2\x80\xAE"), std::string::npos) << shown;
  }
}

TEST(FeedCheck, DemoFeedAsServedHasNothingButNotes) {
  // The path starts from the source folder set at build time, so the test does not depend on the
  // directory it is run from. A file that cannot be opened leaves the text empty, and the check
  // then reports no-section.
  std::ifstream in(std::filesystem::path(TC_SOURCE_DIR) / "demo/tarvikclima/tarvikclimaapp3.ini",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string feed = text.str();
  // Fills in the placeholder, 8 characters long, with an http address, since links that begin with
  // "{{BASE}}" would not count as http or https. The loop ends because the replacement does not
  // contain the placeholder.
  for (size_t at; (at = feed.find("{{BASE}}")) != std::string::npos;)
    feed.replace(at, 8, "http://127.0.0.1:8080");
  const std::vector<Diagnostic> ds = checkFeed(feed);
  EXPECT_EQ(checkStatus(ds, true), 0) << ::testing::PrintToString(render(ds));
  // The status says nothing about how many remarks there are, so their number is bounded
  // separately.
  EXPECT_LE(ds.size(), 5u) << "a few notes at most";
}

}  // namespace
}  // namespace tc
