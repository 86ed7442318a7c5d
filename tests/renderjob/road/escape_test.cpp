#include <algorithm>
#include <cstring>

#include "job_fixture.h"
#include "winnt4.0/render/ddi/driver_enable.h"
#include "winnt4.0/render/escape/escape_entry.h"
#include "winnt4.0/render/escape/header_footer.h"

namespace kvt::test {
namespace {

// Prepared job headers: count, entry size, two sender words, entries of {length, text}, offsets.
std::vector<BYTE> JobHeaders(uint32_t count, uint32_t entrySize, uint32_t length) {
  std::vector<BYTE> b(16 + static_cast<size_t>(count) * (entrySize + 4));
  std::memcpy(&b[0], &count, 4);
  std::memcpy(&b[4], &entrySize, 4);
  for (uint32_t i = 0; i < count; ++i) std::memcpy(&b[16 + i * entrySize], &length, 4);
  return b;
}

TEST_F(JobRoadTest, EscapeInputsOfTheWrongSizeAreRefused) {
  std::vector<BYTE> big(render::kDevmodeLongSize + 1);
  const std::vector<BYTE> before(pdev()->devmode, pdev()->devmode + render::kDevmodeLongSize);
  struct Case { ULONG code; ULONG inSize; };
  const Case cases[] = {
      {0x5005, render::kDevmodeLongSize - 1}, {0x5005, render::kDevmodeLongSize + 1}, {0x5005, 0},
      {0x500B, render::kPrinterDataSize - 1}, {0x5010, 9},  {0x502C, 2111}, {0x502B, 3},
      {0x5030, 7}, {0x502E, 1}, {0x5025, 15}, {0x5023, 0}, {0x502D, 0}, {SETCOPYCOUNT, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Escape(c.code, big.data(), c.inSize), kRefused) << std::hex << c.code << " " << std::dec << c.inSize;
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pdev()->devmode));
  // Missing input with a size claimed.
  EXPECT_EQ(Escape(0x5010, nullptr, 10), kRefused);
}

// Every escape whose block has a fixed size (or a least one), reached at that size and one byte to
// either side, in the document a printer interface sends them to: the size is done, a byte short is
// refused, a byte long is refused where the size is exact and done where it is a least one. The
// public queries answer a short output "not done" (0) instead.
TEST_F(JobRoadTest, EachEscapeSizeIsTakenAndRefusedOneByteEitherSide) {
  std::u16string name = u"sizes";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  const auto u32 = [](DWORD value) {
    std::vector<BYTE> b(4);
    std::memcpy(b.data(), &value, 4);
    return b;
  };
  const std::vector<BYTE> zeros8(8), zeros10(10), zeros12(12), zeros2112(2112), none;
  const std::vector<BYTE> printerData(pdev()->printerData, pdev()->printerData + 4460);
  std::vector<BYTE> headerFooter(768);
  headerFooter[16] = 'u';  // a user name: the record read back has a piece to answer with
  const std::vector<BYTE> sizeQuery(2), endBracket{1, 0};
  enum Side { kIn, kOut };
  struct Case {
    ULONG code;
    Side side;            // the block whose size is stepped
    std::vector<BYTE> in;  // the input at its size, sound for the handler
    ULONG outSize;
    bool least = false;         // the size is a least one
    ULONG refused = kRefused;   // the answer on a size that does not hold
  };
  const Case cases[] = {
      {0x5004, kIn, zeros8, 0},  // first: it opens the page the stamp and header modes need
      {SETCOPYCOUNT, kIn, u32(1), 0},
      {0x5001, kIn, u32(0), 44},
      {0x5003, kIn, u32(0), 0},
      {0x5005, kIn, Devmode(), 0},
      {0x5007, kIn, headerFooter, 0},
      {0x5008, kIn, u32(0), 0},
      {0x500B, kIn, printerData, 0},
      {0x5010, kIn, zeros10, 0},
      {0x5021, kIn, endBracket, 0, true},
      {0x5029, kIn, zeros12, 0},
      {0x502B, kIn, u32(0), 0},
      {0x502C, kIn, zeros2112, 0},
      {0x502E, kIn, sizeQuery, 4},
      {0x5030, kIn, zeros8, 0},
      {GETTECHNOLOGY, kOut, none, 4, true, 0},
      {0x5001, kOut, none, 44},
      {0x5002, kOut, none, 5348},
      {0x5003, kOut, none, 4},
      {0x5006, kOut, none, 768},
      {0x5008, kOut, none, 4},
      {0x5009, kOut, none, 4, true, 0},
      {0x500A, kOut, none, 4, true},
      {0x5028, kOut, none, 12},
      {0x502A, kOut, none, 4},
      {0x502E, kOut, sizeQuery, 4},
  };
  for (const Case& c : cases) {
    const ULONG size = c.side == kIn ? static_cast<ULONG>(c.in.size()) : c.outSize;
    for (const int step : {-1, 0, 1}) {
      SCOPED_TRACE(testing::Message() << std::hex << c.code << (c.side == kIn ? " input " : " output ") << std::dec
                                      << size + step << " bytes");
      std::vector<BYTE> in = c.in;
      ULONG inSize = static_cast<ULONG>(in.size());
      std::vector<BYTE> out(c.outSize + 1);
      ULONG outSize = c.outSize;
      (c.side == kIn ? inSize : outSize) = size + step;
      in.resize(inSize);
      const ULONG answer = Escape(c.code, inSize == 0 ? nullptr : in.data(), inSize, outSize == 0 ? nullptr : out.data(), outSize);
      EXPECT_EQ(answer, step < 0 || (step > 0 && !c.least) ? c.refused : 1u);
    }
  }
  ASSERT_TRUE(DrvSendPage(surface()));
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

TEST_F(JobRoadTest, JobHeaderCountsThatOverflowOrOverrunAreRefused) {
  std::u16string name = u"x";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  struct Case { const char* what; std::vector<BYTE> block; ULONG claimed; };
  std::vector<BYTE> wrapping = JobHeaders(1, 8, 4);
  const uint32_t hugeCount = 0x40000001u;  // (S + 4) x N wraps in 32 bits
  std::memcpy(&wrapping[0], &hugeCount, 4);
  std::vector<BYTE> hugeEntry = JobHeaders(1, 8, 4);
  const uint32_t entry = 0xFFFFFFFDu;  // S + 4 wraps
  std::memcpy(&hugeEntry[4], &entry, 4);
  const Case cases[] = {
      {"count wraps", wrapping, static_cast<ULONG>(wrapping.size())},
      {"entry size wraps", hugeEntry, static_cast<ULONG>(hugeEntry.size())},
      {"block shorter than its counts", JobHeaders(3, 64, 10), 16 + 2 * 68},
      {"text longer than its entry", JobHeaders(2, 64, 61), 16 + 2 * 68},
      {"no entries", JobHeaders(0, 64, 0), 16},
      {"entry too small for its length", JobHeaders(1, 3, 0), 16 + 7},
  };
  for (const Case& c : cases) EXPECT_EQ(Escape(0x5025, c.block.data(), c.claimed), kRefused) << c.what;
  const std::vector<BYTE> good = JobHeaders(2, 64, 60);
  EXPECT_EQ(Escape(0x5025, good.data(), static_cast<ULONG>(good.size())), 1u);
  DrvEndDoc(surface(), 0);
  const auto codes = Written();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF D7"), 1);
}

TEST_F(JobRoadTest, OversizedBlocksAreRefusedBeforeAnyAllocation) {
  std::vector<BYTE> huge(render::kMaxEscapeBlock + 1);
  for (ULONG code : {0x502Du, 0x502Fu, 0x5031u}) {
    EXPECT_EQ(Escape(code, huge.data(), static_cast<ULONG>(huge.size())), kRefused) << std::hex << code;
  }
  EXPECT_EQ(pdev()->zpkData.data, nullptr);
}

TEST_F(JobRoadTest, DevmodeAndPrinterDataFromEscapesAreCheckedBeforeTheStream) {
  std::u16string name = u"x";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  std::vector<BYTE> dm = Devmode(0, 600);  // scale 0
  EXPECT_EQ(Escape(0x5005, dm.data(), static_cast<ULONG>(dm.size())), kRefused);
  std::vector<BYTE> printerData(render::kPrinterDataSize);
  EXPECT_EQ(Escape(0x500B, printerData.data(), static_cast<ULONG>(printerData.size())), kRefused);
  dm = Devmode();
  reinterpret_cast<DEVMODEW*>(dm.data())->dmCopies = 3;
  EXPECT_EQ(Escape(0x5005, dm.data(), static_cast<ULONG>(dm.size())), 1u);
  const WORD size = render::kPrinterDataSize;
  std::memcpy(printerData.data(), &size, 2);
  EXPECT_EQ(Escape(0x500B, printerData.data(), static_cast<ULONG>(printerData.size())), 1u);
  DrvEndDoc(surface(), 0);
  // Only the sound records reached the stream, right after the document opened.
  EXPECT_EQ(Written(), (std::vector<std::string>{"FF F6", "FF F4", "FF FC", "FF DB", "FF F5"}));
  EXPECT_EQ(render::PublicDevmode(pdev())->dmCopies, 3);
}

TEST_F(JobRoadTest, BracketAfterSetUpSkipsSetEscapesAndRefusesHiddenMarks) {
  std::u16string name = u"x";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  const WORD begin = 0;
  ASSERT_EQ(Escape(0x5021, &begin, 2), 1u);
  const std::u16string other = u"other";
  EXPECT_EQ(Escape(0x5023, other.data(), static_cast<ULONG>(other.size() * 2)), 1u);
  EXPECT_EQ(std::u16string(pdev()->jobInfo.documentName), u"x");
  const BYTE zpk[4] = {1, 2, 3, 4};
  EXPECT_EQ(Escape(0x502D, zpk, sizeof(zpk)), kRefused);
  // The ignoring bracket answers before the size is looked at; a fax block still needs an input.
  const std::vector<BYTE> before(pdev()->devmode, pdev()->devmode + render::kDevmodeLongSize);
  std::vector<BYTE> shortDevmode(render::kDevmodeLongSize - 1, 0xEE);
  EXPECT_EQ(Escape(0x5005, shortDevmode.data(), static_cast<ULONG>(shortDevmode.size())), 1u);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pdev()->devmode));
  EXPECT_EQ(Escape(0x500B, zpk, sizeof(zpk)), 1u);
  EXPECT_EQ(Escape(0x5024, nullptr, 0), 0u);
  const WORD end = 1;
  ASSERT_EQ(Escape(0x5021, &end, 2), 1u);
  EXPECT_EQ(Escape(0x5023, other.data(), static_cast<ULONG>(other.size() * 2)), 1u);
  EXPECT_EQ(std::u16string(pdev()->jobInfo.documentName), u"other");
  DrvEndDoc(surface(), 0);
}

TEST_F(JobRoadTest, QueriesAndCopyCount) {
  DWORD query = GETTECHNOLOGY;
  EXPECT_EQ(Escape(QUERYESCSUPPORT, &query, 4), 0x1071u);
  query = 0x5005;
  EXPECT_EQ(Escape(QUERYESCSUPPORT, &query, 4), 1u);
  query = 0x7777;
  EXPECT_EQ(Escape(QUERYESCSUPPORT, &query, 4), 0u);
  query = QUERYESCSUPPORT;
  EXPECT_EQ(Escape(QUERYESCSUPPORT, &query, 4), 1u);
  // A short output: the public-style queries are not done, the page count query is refused.
  DWORD small = 0;
  EXPECT_EQ(Escape(0x5009, nullptr, 0, &small, 2), 0u);
  EXPECT_EQ(EngGetLastError(), 87u);
  EXPECT_EQ(Escape(0x500A, nullptr, 0, &small, 2), kRefused);
  EXPECT_EQ(Escape(0x500A, nullptr, 0, nullptr, 0), kRefused);
  EXPECT_EQ(Escape(0x500A, nullptr, 0, &small, 4), 1u);
  EXPECT_EQ(Escape(QUERYESCSUPPORT, nullptr, 0), kRefused);
  char tech[4] = {};
  EXPECT_EQ(Escape(GETTECHNOLOGY, nullptr, 0, tech, 3), 0u);
  EXPECT_EQ(EngGetLastError(), 87u);
  EXPECT_EQ(Escape(GETTECHNOLOGY, nullptr, 0, tech, 4), 1u);
  EXPECT_STREQ(tech, "KVT");
  struct Case { DWORD asked, set; };
  for (const Case c : {Case{0, 1}, Case{500, 500}, Case{5000, render::kMaxCopies}}) {
    DWORD out = 0;
    EXPECT_EQ(Escape(SETCOPYCOUNT, &c.asked, 4, &out, 4), 1u);
    EXPECT_EQ(out, c.set);
  }
  // The hidden-mark size query and read-back check the output size.
  const BYTE data[3] = {7, 8, 9};
  ASSERT_EQ(Escape(0x5031, data, 3), 1u);
  WORD sub = 0;
  DWORD length = 0;
  EXPECT_EQ(Escape(0x502E, &sub, 2, &length, 4), 1u);
  EXPECT_EQ(length, 3u);
  sub = 1;
  BYTE back[4] = {};
  EXPECT_EQ(Escape(0x502E, &sub, 2, back, 4), kRefused);
  EXPECT_EQ(Escape(0x502E, &sub, 2, back, 3), 1u);
  EXPECT_EQ(back[2], 9);
}

TEST(DriverEnable, RefusesOldEnginesAndShortRecords) {
  DRVENABLEDATA data{};
  EngSetLastError(0);
  EXPECT_FALSE(DrvEnableDriver(0x1FFFF, sizeof(data), &data));
  EXPECT_EQ(EngGetLastError(), 119u);
  EngSetLastError(0);
  EXPECT_FALSE(DrvEnableDriver(0x20000, 11, &data));
  EXPECT_EQ(EngGetLastError(), 119u);
  EXPECT_EQ(data.pdrvfn, nullptr);
}

TEST(DriverEnable, HandsTheTableOfTwentyFourEntries) {
  DRVENABLEDATA data{};
  ASSERT_TRUE(DrvEnableDriver(0x20000, sizeof(data), &data));
  EXPECT_EQ(data.iDriverVersion, 0x20000u);
  ASSERT_EQ(data.c, 24u);
  const ULONG indexes[24] = {0, 7, 1, 2, 3, 4, 18, 20, 19, 23, 26, 27, 28, 53, 32, 14, 15, 16, 12, 33, 35, 24, 34, 37};
  const PFN entries[24] = {
      reinterpret_cast<PFN>(DrvEnablePDEV),    reinterpret_cast<PFN>(DrvResetPDEV),
      reinterpret_cast<PFN>(DrvCompletePDEV),  reinterpret_cast<PFN>(DrvDisablePDEV),
      reinterpret_cast<PFN>(DrvEnableSurface), reinterpret_cast<PFN>(DrvDisableSurface),
      reinterpret_cast<PFN>(DrvBitBlt),        reinterpret_cast<PFN>(DrvStretchBlt),
      reinterpret_cast<PFN>(DrvCopyBits),      reinterpret_cast<PFN>(DrvTextOut),
      reinterpret_cast<PFN>(DrvQueryFont),     reinterpret_cast<PFN>(DrvQueryFontTree),
      reinterpret_cast<PFN>(DrvQueryFontData), reinterpret_cast<PFN>(DrvQueryAdvanceWidths),
      reinterpret_cast<PFN>(DrvSendPage),      reinterpret_cast<PFN>(DrvStrokePath),
      reinterpret_cast<PFN>(DrvFillPath),      reinterpret_cast<PFN>(DrvStrokeAndFillPath),
      reinterpret_cast<PFN>(DrvRealizeBrush),  reinterpret_cast<PFN>(DrvStartPage),
      reinterpret_cast<PFN>(DrvStartDoc),      reinterpret_cast<PFN>(DrvEscape),
      reinterpret_cast<PFN>(DrvEndDoc),        reinterpret_cast<PFN>(DrvGetGlyphMode)};
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(data.pdrvfn[i].iFunc, indexes[i]) << "row " << i + 1;
    EXPECT_EQ(data.pdrvfn[i].pfn, entries[i]) << "row " << i + 1;
  }
  EXPECT_NE(render::DddSemaphore(), nullptr);
  EXPECT_NE(render::GlyphSetSemaphore(), nullptr);
  EXPECT_EQ(DrvGetGlyphMode(nullptr, nullptr), 1u);
}

}  // namespace
}  // namespace kvt::test

namespace kvt::test {
namespace {

// The devmode the printer interface sends at document start decides the job; what the other escapes
// put into the job records survives the rebuild at set-up.
TEST_F(JobRoadTest, SetUpRebuildsFromTheEscapedDevmodeAndKeepsEscapedValues) {
  std::u16string name = u"first";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  std::vector<BYTE> dm = Devmode();
  dm[379] = 4;  // pages per sheet side
  ASSERT_EQ(Escape(0x5005, dm.data(), static_cast<ULONG>(dm.size())), 1u);
  const std::u16string escapedName = u"from escape";
  ASSERT_EQ(Escape(0x5023, escapedName.data(), static_cast<ULONG>(escapedName.size() * 2)), 1u);
  const WORD margin[5] = {9, 50, 60, 70, 80};
  ASSERT_EQ(Escape(0x5010, margin, sizeof(margin)), 1u);
  const DWORD status[2] = {1, 3};
  ASSERT_EQ(Escape(0x5030, status, sizeof(status)), 1u);
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  EXPECT_EQ(pdev()->layoutInfo.nup, 4);
  EXPECT_EQ(pdev()->layoutInfo.nupColumns, 2);
  EXPECT_EQ(std::u16string(pdev()->jobInfo.documentName), escapedName);
  EXPECT_EQ(pdev()->layoutInfo.applicationMargins[3], 80);
  EXPECT_EQ(pdev()->layoutInfo.applicationMarginPaper, 9);
  EXPECT_EQ(pdev()->jobInfo.zpkStatus[1], 3u);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

}  // namespace
}  // namespace kvt::test

namespace kvt::test {
namespace {

TEST_F(JobRoadTest, StampModeBracketsDrawingInsideTheOpenPage) {
  std::u16string name = u"x";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  const DWORD on = 1, off = 0;
  // Before any page: refused, nothing to stamp on.
  EXPECT_EQ(Escape(0x5003, &on, 4), static_cast<ULONG>(-1));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  // The job uses no stamp kind: the mode is refused.
  EXPECT_EQ(Escape(0x5003, &on, 4), static_cast<ULONG>(-1));
  EXPECT_EQ(Escape(0x5003, &off, 4), 1u);
  pdev()->jobInfo.stampEveryPage = 1;
  ASSERT_EQ(Escape(0x5003, &on, 4), 1u);
  DWORD mode = 0;
  EXPECT_EQ(Escape(0x5003, nullptr, 0, &mode, 4), 1u);
  EXPECT_EQ(mode, 1u);
  EXPECT_TRUE(Draw());
  ASSERT_EQ(Escape(0x5003, &off, 4), 1u);
  EXPECT_EQ(Escape(0x5003, &on, 3), static_cast<ULONG>(-1));
  ASSERT_TRUE(DrvSendPage(surface()));
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  const auto codes = Written();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF F8"), 1);  // refused switches write nothing
  ExpectWholeJobChecks();
}

TEST_F(JobRoadTest, EmfSpoolQueryFollowsDocumentEvents) {
  DWORD answer = 7;
  EXPECT_EQ(Escape(0x502A, nullptr, 0, &answer, 4), static_cast<ULONG>(-1));
  EXPECT_EQ(answer, 0u);
  ASSERT_EQ(Escape(0x5020, nullptr, 0), 1u);
  EXPECT_EQ(Escape(0x502A, nullptr, 0, &answer, 4), 1u);
  EXPECT_EQ(answer, 1u);
  EXPECT_EQ(Escape(0x502A, nullptr, 0, &answer, 3), static_cast<ULONG>(-1));
}

}  // namespace
}  // namespace kvt::test

namespace kvt::test {
namespace {

TEST_F(JobRoadTest, HeaderFooterPiecesAreKeptReadAndFreedWithTheJob) {
  render::HeaderFooter hf{};
  EXPECT_EQ(Escape(0x5006, nullptr, 0, &hf, sizeof(hf)), static_cast<ULONG>(-1));  // nothing stored yet
  std::u16string name = u"doc";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  render::HeaderFooter sent{};
  std::memcpy(sent.userName, u"alice", 12);
  std::memcpy(sent.date, u"2026-12-17", 22);  // fills the field: the stored copy stays terminated
  for (auto& ch : sent.time) ch = u'9';        // unterminated on arrival
  ASSERT_EQ(Escape(0x5007, &sent, sizeof(sent)), 1u);
  ASSERT_EQ(Escape(0x5007, &sent, sizeof(sent) - 1), static_cast<ULONG>(-1));
  const SHORT positions[6] = {1, -1, 2, 3, 4, 5};
  std::memcpy(pdev()->jobInfo.headerFooterPositions, positions, sizeof(positions));
  ASSERT_EQ(Escape(0x5006, nullptr, 0, &hf, sizeof(hf)), 1u);
  EXPECT_EQ(std::u16string(hf.userName), u"alice");
  EXPECT_EQ(std::u16string(hf.documentName), u"doc");
  EXPECT_EQ(hf.time[5], 0);
  EXPECT_EQ(hf.pageNumber, 1);
  // Handed on at ResetDC and freed with the job: the fixture checks no block is left.
  DHPDEV next = Enable(Devmode());
  ASSERT_TRUE(DrvResetPDEV(pdev_, next));
  EXPECT_EQ(pdev()->headerFooter, nullptr);
  DrvDisablePDEV(pdev_);
  pdev_ = next;
  surface_.dhpdev = next;
  EXPECT_NE(pdev()->headerFooter, nullptr);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

}  // namespace
}  // namespace kvt::test

namespace kvt::test {
namespace {

TEST_F(JobRoadTest, EscapeStatusForcesThePageColourMode) {
  std::u16string name = u"x";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  BYTE status[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0xAA, 0xBB};
  ASSERT_EQ(Escape(0x5029, status, 11), static_cast<ULONG>(-1));
  ASSERT_EQ(Escape(0x5029, status, sizeof(status)), 1u);
  BYTE back[12];
  std::memset(back, 0x55, sizeof(back));
  ASSERT_EQ(Escape(0x5028, nullptr, 0, back, sizeof(back)), 1u);
  EXPECT_EQ(back[8], 1);
  EXPECT_EQ(back[10], 0x55);  // neither read nor written
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  EXPECT_EQ(pdev()->stream.pageCtrl.pageColorMode, 1u);  // black and white although the job is colour
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

}  // namespace
}  // namespace kvt::test
