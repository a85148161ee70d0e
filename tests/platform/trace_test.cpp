/*
 * Pins down the JSON text that records a frame. A hand-filled FrameRecord goes through
 * traceFrame() and the result is compared whole or by fragments, so key order, defaults and line
 * ends are part of the format. The string and number writers are then tested on their own, with
 * broken UTF-8 and values that JSON cannot hold.
 */
#include "platform/trace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fakes.h"

namespace tc {
namespace {

// The output has one JSON object per line: the events come first, in the order they were pushed,
// then a single line with the frame and its ops. Members not set here show their defaults, such as
// scale 1 and a white tint.
TEST(Trace, FrameWithEveryKindOfOpAndEvent) {
  FrameRecord rec;
  rec.number = 12;
  rec.screen = "Menu";
  rec.viewTop = 40;
  rec.fill = kBlack;
  ImageOp img;
  img.image = std::make_shared<test::FakeImage>("e1", 64, 64);
  img.element = "Letrero_clima_texto";
  img.x = 16;
  img.y = 110;
  img.w = 64;
  img.h = 64;
  rec.ops.push_back(img);
  TextOp txt;
  txt.text = "Cielo: Nieve#\"2\"";
  txt.x = 20.5;
  txt.y = 950;
  txt.w = 131;
  txt.font = FontId::font2;
  txt.wrap = 440;
  txt.step = 20;
  txt.angle = 90;
  rec.ops.push_back(std::move(txt));
  rec.ops.push_back(LineOp{0, 480, 190, kLime, kGreen});
  for (AppEvent ev : {AppEvent{AppEvent::Kind::screen, "Menu"},
                      AppEvent{AppEvent::Kind::dialog, "Hola#mundo"},
                      AppEvent{AppEvent::Kind::openUrl, "https://example.org/"},
                      AppEvent{AppEvent::Kind::exit, ""}})
    rec.events.push_back(std::move(ev));
  EXPECT_EQ(traceFrame(rec),
            "{\"frame\":12,\"event\":\"screen\",\"to\":\"Menu\"}\n"
            "{\"frame\":12,\"event\":\"dialog\",\"text\":\"Hola#mundo\"}\n"
            "{\"frame\":12,\"event\":\"open_url\",\"url\":\"https://example.org/\"}\n"
            "{\"frame\":12,\"event\":\"exit\"}\n"
            "{\"frame\":12,\"screen\":\"Menu\",\"view_top\":40,\"fill\":\"#000000\",\"ops\":["
            "{\"op\":\"image\",\"name\":\"e1\",\"element\":\"Letrero_clima_texto\",\"frame\":0,"
            "\"x\":16,\"y\":110,\"w\":64,\"h\":64,\"xscale\":1,\"yscale\":1,\"tint\":\"#FFFFFF\","
            "\"alpha\":1},"
            "{\"op\":\"text\",\"text\":\"Cielo: Nieve#\\\"2\\\"\",\"x\":20.5,\"y\":950,\"w\":131,"
            "\"font\":\"font2\",\"color\":\"#FFFFFF\",\"wrap\":440,\"step\":20,\"angle\":90},"
            "{\"op\":\"line\",\"x0\":0,\"x1\":480,\"y\":190,\"from\":\"#00FF00\","
            "\"to\":\"#008000\"}]}\n");
}

// An unset fill, wrap or step is written as null, so its key stays in the line.
TEST(Trace, PlainTextAndNoFill) {
  FrameRecord rec;
  rec.screen = "notisias_semanales2";
  TextOp txt;
  txt.text = "a";
  rec.ops.push_back(txt);
  const std::string line = traceFrame(rec);
  EXPECT_NE(line.find("\"fill\":null"), std::string::npos) << line;
  EXPECT_NE(line.find("\"wrap\":null,\"step\":null"), std::string::npos) << line;
}

TEST(Trace, StringsAndNumbers) {
  struct Case {
    std::string in, json;
  };
  const std::vector<Case> strings = {
      {"Año ¿qué? °C", "\"Año ¿qué? °C\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\nnl", "\"tab\\u0009here\\u000anl\""},
      {"latin1 \xF1 and cut \xC3", "\"latin1 \\ufffd and cut \\ufffd\""},
      {"overlong \xC0\xAF", "\"overlong \\ufffd\\ufffd\""},
  };
  for (const Case& c : strings) EXPECT_EQ(jsonString(c.in), c.json) << c.in;
  EXPECT_EQ(jsonNumber(0), "0");
  // Negative zero must lose its sign.
  EXPECT_EQ(jsonNumber(-0.0), "0");
  EXPECT_EQ(jsonNumber(131), "131");
  EXPECT_EQ(jsonNumber(-7), "-7");
  EXPECT_EQ(jsonNumber(0.1), "0.1");
  EXPECT_EQ(jsonNumber(11.5), "11.5");
  // JSON has no infinity or NaN, so both become null.
  EXPECT_EQ(jsonNumber(1.0 / 0.0), "null");
  EXPECT_EQ(jsonNumber(std::nan("")), "null");
}

}  // namespace
}  // namespace tc
