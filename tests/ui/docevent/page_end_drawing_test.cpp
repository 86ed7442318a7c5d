// Stamps and the header/footer line drawn at page end through a printer DC.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "docevent_dc_fixture.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/win/test_hooks.h"

namespace kvt::test {
namespace {

// The header/footer record: 768 bytes, its date text (11 characters) at 732, its time (7) at 754.
constexpr int kSetHeaderFooter = 0x5007;
constexpr size_t kHeaderFooterBytes = 768, kDateAt = 732, kTimeAt = 754;
constexpr int kGetPageInfo = 0x5001, kGetDevMode = 0x5002, kStampMode = 0x5003, kPaperOffset = 0x5004,
              kGetHeaderFooter = 0x5006, kHeaderMode = 0x5008;

std::vector<print::Setting> StampSettings(int frame, bool repeated) {
  return {TextItem(0x0129, u"Mark"), TextItem(0x012B, u"SECRET"), Item(0x012F, 0x202), Item(0x012E, frame),
          Item(0x0508, repeated ? 1 : 0)};
}

size_t Count(const std::vector<int>& codes, int code) {
  return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
}

// A stamp font of 72 points: a few tiles fill the page.
LOGFONTW StampFont() {
  LOGFONTW font{};
  font.lfHeight = 72;
  font.lfWeight = 700;
  std::char_traits<char16_t>::copy(font.lfFaceName, u"Liberation Sans", 16);
  return font;
}

class PageEndDrawing : public DocumentEventDcTest {
 protected:
  std::vector<int> CodesOfOccurrence(int event, size_t occurrence) const {
    for (const RecordedEvent& e : events_) {
      if (e.event != event || occurrence-- != 0) continue;
      std::vector<int> codes;
      for (const RecordedEscape& escape : e.escapes) codes.push_back(escape.code);
      return codes;
    }
    return {};
  }
};

// The paper offset an application sends takes exactly two 32-bit coordinates: another size is
// refused (-1), as the other escapes refuse a wrong size, and the job goes on.
TEST_F(PageEndDrawing, APaperOffsetOfTheWrongSizeIsRefused) {
  DcJob job;
  job.pageEscapes = {{kPaperOffset, std::vector<BYTE>(4)}, {kPaperOffset, std::vector<BYTE>(12)},
                     {kPaperOffset, std::vector<BYTE>(8)}};
  std::string error;
  ASSERT_TRUE(Print({}, job, &error)) << error;
  EXPECT_EQ(pageEscapeAnswers_, (std::vector<int>{-1, -1, 1}));
  EXPECT_FALSE(DeviceBytes(&error).empty()) << error;
}

TEST_F(PageEndDrawing, APositionedStampIsDrawnOnEachPageInsideItsBracket) {
  for (int frame : {0, 1, 2}) {
    SCOPED_TRACE(frame);
    DcJob job;
    job.settings = StampSettings(frame, false);
    job.fonts = {{0x0130, StampFont()}};
    job.pages = 2;
    std::string error;
    ASSERT_TRUE(Print({}, job, &error)) << error;
    for (size_t page = 0; page < 2; ++page) {
      EXPECT_EQ(CodesOfOccurrence(DOCUMENTEVENT_ENDPAGE, page),
                (std::vector<int>{kGetPageInfo, kGetDevMode, kStampMode, kStampMode}))
          << "page " << page;
    }
  }
}

TEST_F(PageEndDrawing, ARepeatedStampMovesThePaperOriginForEachTile) {
  DcJob job;
  job.settings = StampSettings(1, true);
  job.fonts = {{0x0130, StampFont()}};
  std::string error;
  ASSERT_TRUE(Print({}, job, &error)) << error;
  const std::vector<int> end = CodesOfOccurrence(DOCUMENTEVENT_ENDPAGE, 0);
  ASSERT_GE(end.size(), 5u);
  EXPECT_EQ(end[2], kStampMode);
  EXPECT_EQ(end.back(), kStampMode);
  EXPECT_GE(Count(end, kPaperOffset), 2u) << "the stamp tiles the page";
  EXPECT_EQ(Count(end, kPaperOffset), end.size() - 4) << "nothing but offsets inside the bracket";
}

// A stamp in a turned font is drawn inside its bracket like an upright one, and the page differs
// from the upright stamp's (the engine's own tests check the turned glyphs and positions).
TEST_F(PageEndDrawing, ATurnedStampIsDrawnTurned) {
  std::vector<uint8_t> streams[2];
  for (int turned = 0; turned < 2; ++turned) {
    DcJob job;
    job.settings = StampSettings(0, false);
    LOGFONTW font = StampFont();
    font.lfEscapement = font.lfOrientation = turned != 0 ? 900 : 0;
    job.fonts = {{0x0130, font}};
    std::string error;
    ASSERT_TRUE(Print({}, job, &error)) << error;
    EXPECT_EQ(CodesOfOccurrence(DOCUMENTEVENT_ENDPAGE, 0),
              (std::vector<int>{kGetPageInfo, kGetDevMode, kStampMode, kStampMode}));
    streams[turned] = stream_;
  }
  EXPECT_NE(streams[0], streams[1]);
}

// Two pages a sheet and three pages: the last sheet is half full at the document's end, where its
// header/footer goes on one added page; that page's own ENDPAGE asks kvtrender nothing more.
TEST_F(PageEndDrawing, TheDocumentEndAddsOnePageForTheHeaderFooter) {
  DcJob job;
  job.settings = {Item(0x0127, 2), Item(0x0510, 1), Item(0x0512, 1)};
  job.pages = 3;
  std::string error;
  ASSERT_TRUE(Print({}, job, &error)) << error;
  const std::vector<int> end = CodesOfOccurrence(DOCUMENTEVENT_ENDDOC, 0);
  EXPECT_EQ(Count(end, kGetPageInfo), 1u) << "the added page counts no further page";
  EXPECT_EQ(Count(end, kGetHeaderFooter), 1u);
  EXPECT_EQ(Count(end, kHeaderMode), 2u) << "the header bracket opens and closes";
  EXPECT_EQ(nestedEvents_, (std::vector<int>{DOCUMENTEVENT_STARTPAGE, DOCUMENTEVENT_ENDPAGE}))
      << "exactly one page started and ended";
}

// The header line's date and time as the job hands them to the graphics driver: month, day, hour
// and minute two digits each (22:04, not 22:4).
TEST_F(PageEndDrawing, TheHeaderDateAndTimeHaveTwoDigitsEach) {
  SetClock(SYSTEMTIME{2026, 1, 3, 7, 22, 4, 0, 0});
  DcJob job;
  job.settings = {Item(0x0514, 1), Item(0x0515, 1)};
  std::string error;
  ASSERT_TRUE(Print({}, job, &error)) << error;
  const std::vector<BYTE> bytes = InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetHeaderFooter);
  ASSERT_EQ(bytes.size(), kHeaderFooterBytes);
  const auto text = [&](size_t at) { return std::u16string(reinterpret_cast<const char16_t*>(bytes.data() + at)); };
  EXPECT_EQ(text(kTimeAt), u"22:04");
  EXPECT_EQ(text(kDateAt), u"01/07/2026");
}

}  // namespace
}  // namespace kvt::test
