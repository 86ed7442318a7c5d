// Golden payloads of the control, job and page commands, and the page-storing state they keep.
#include <functional>

#include "../stream_fixture.h"
#include "platform/win/codepage.h"
#include "winnt4.0/render/commands/control_commands.h"

namespace kvt::test {
namespace {

using namespace kvt::stream;

// Pins the byte stream of the control writers: each row pairs a lambda that calls them with the
// complete output expected, and the parameterized test runs the lambda on the fixture's stream,
// flushes and compares. A command is two opcode bytes, a 32-bit little-endian payload length and
// the payload. The tests after the table cover what a single payload can't show: refused calls,
// the order of the page-storing calls, and the cutting of form names.
struct ControlGolden {
  const char* name;
  // Returning void drops the writer's result code, so a row proves the bytes and nothing about
  // success.
  std::function<void(KvtStream*)> write;
  std::vector<BYTE> expected;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, so StreamTest can
// also serve the plain TEST_F cases below.
class ControlGoldenTest : public StreamTest, public ::testing::WithParamInterface<ControlGolden> {};

TEST_P(ControlGoldenTest, WritesTheExactBytes) {
  GetParam().write(s());
  EXPECT_EQ(Flushed(), GetParam().expected);
}

// The two middle values differ in sign and the last two in size, so a transposed matrix or swapped
// offsets would change the payload.
const FLOATL kMatrix[6] = {1, 0.5f, -0.5f, 1, 10, 20};

INSTANTIATE_TEST_SUITE_P(
    Commands, ControlGoldenTest,
    ::testing::Values(
        ControlGolden{"Enable", [](KvtStream* s) { pdl_ctrl_enable(s); }, Command(0xFF, 0xF6, {})},
        ControlGolden{"StoringDispose", [](KvtStream* s) { pdl_ctrl_empty(s, KvtPageStoringDispose); },
               Command(0x00, 0xEF, {})},
        ControlGolden{"EmptyDocumentNames",
               [](KvtStream* s) {
                 // An empty string still goes out as its two-byte UTF-16 terminator, so both
                 // payloads are {0, 0}. A null name is a different case: CloseFlushesTheDocument
                 // expects -1 for it.
                 pdl_ctrl_open(s, u"");
                 kvt_setdocname(s, u"");
               },
               Concat({Command(0xFF, 0xF4, {0, 0}), Command(0xFF, 0xFB, {0, 0})})},
        ControlGolden{"DocumentName", [](KvtStream* s) { kvt_setdocname(s, u"ab"); },
               Command(0xFF, 0xFB, {'a', 0, 'b', 0, 0, 0})},
        ControlGolden{"StartJobWithTimingPoints", [](KvtStream* s) { kvt_startjob(s, 1); },
               Concat({Command('E', 'A', {0x91}), Command('E', 'P', {1, 0, 0, 0, 0, 0}),
                       Command('E', 'P', {6, 0, 0, 0, 0, 0})})},
        ControlGolden{"CureDrawModeThenStroke", [](KvtStream* s) { kvt_SetCureDrawMode(s, TRUE, TRUE); },
               Concat({Command('F', 'F', {0x05}), Command('A', 'I', {1})})},
        ControlGolden{"PatternResolution", [](KvtStream* s) { kvt_patternres(s, 600); },
               Command('F', 'A', Le().u8(1).u16(600))},
        ControlGolden{"ColorMode", [](KvtStream* s) { pdl_ctrl_setcolormode(s, 2, 1); },
               Command(0xFF, 0xE7, Le().u16(2).u32(1))},
        ControlGolden{"StartPage",
               [](KvtStream* s) {
                 // The start-page call has no argument for the direction. It is read from the page
                 // state and ends the payload as a u32, so it must be set before the call.
                 s->pageCtrl.paperDirection = 3;
                 pdl_ctrl_startpage(s, 2, 7, 9, 21.0f, 29.7f);
               },
               Command(0xFF, 0xED, Le().u8(2).u8(7).u8(9).f32(21.0f).f32(29.7f).u32(3))},
        ControlGolden{"DeviceTransform", [](KvtStream* s) { pdl_ctrl_setcoordinate(s, kMatrix); },
               Command(0xFF, 0xEC, Le().f32(1).f32(0.5f).f32(-0.5f).f32(1).f32(10).f32(20))},
        ControlGolden{"CountedHiddenMarkData",
               [](KvtStream* s) {
                 const BYTE data[3] = {7, 8, 9};
                 // The count goes out as a u32 ahead of the bytes: 4 + 3 gives a payload of 7.
                 pdl_ctrl_Set_TMData(s, data, 3);
               },
               Command(0xFF, 0xD1, Le().u32(3).u8(7).u8(8).u8(9))},
        ControlGolden{"FormDeclaration", [](KvtStream* s) { kvt_formdeclaration(s, u"Logo"); },
               Command('E', 'H', Le().u16(1).u16(4).u8('L').u8('o').u8('g').u8('o'))},
        ControlGolden{"FormOverlay", [](KvtStream* s) { kvt_formoverlayF(s, u"F"); },
               Command('E', 'g',
                       Le().u16(1).f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u8(0).u8(0).f32(0).f32(0).u16('F'))},
        ControlGolden{"StoredPageIdentity",
               [](KvtStream* s) {
                 s->pageCtrl.jobFlags = kJobStarted;
                 // The null argument goes out as the identity matrix 1, 0, 0, 1, 0, 0, so the
                 // payload keeps its full length of 2 + 4 + 24 + 2 + 4 + 2 = 38 bytes.
                 pdl_ctrl_output_aStoredPage_withOtherPageColor(s, 3, 9, nullptr, 0xFFFF, 2, 0xFFFF);
               },
               Command(0x00, 0xEE,
                       Le().u16(3).u32(9).f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u16(0xFFFF).u32(2).u16(0xFFFF))}),
    [](const auto& info) { return info.param.name; });

// One accepted record is followed by two refused ones, and all three share one flush, so the total
// size shows that the refusals left nothing in the stream.
TEST_F(StreamTest, RecordsGoOutWholeAndWrongSizesWriteNothing) {
  JobInfo job{};
  job.languageVersion = 0x1020007;
  EXPECT_EQ(kvt_setjobinfo(s(), &job), 0);
  EXPECT_EQ(kvt_setlayoutinfo(s(), nullptr), -1);
  // One byte short of the required size, the nearest length that must be refused.
  std::vector<BYTE> devmode(kKvtDevmodeLongSize - 1);
  EXPECT_EQ(kvt_setdevmode(s(), devmode.data(), static_cast<DWORD>(devmode.size())), -1);
  const std::vector<BYTE> out = Flushed();
  // 6 header bytes plus one job record. ASSERT stops here on a mismatch because the next check
  // reads the first 10 bytes through iterators.
  ASSERT_EQ(out.size(), 6u + 1340u);
  // 1340 is 0x053C, hence the length bytes 3C 05 00 00. The payload then opens with
  // languageVersion 0x01020007, low byte first.
  EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + 10), (std::vector<BYTE>{0xFF, 0xD6, 0x3C, 0x05, 0, 0, 0x07, 0x00, 0x02, 0x01}));
}

TEST_F(StreamTest, CloseFlushesTheDocument) {
  pdl_ctrl_enable(s());
  EXPECT_EQ(pdl_ctrl_close(s()), 0);
  // Reads what was already sent instead of calling Flushed(), so the bytes can only be there if
  // close pushed them out itself.
  EXPECT_EQ(sent().bytes, Concat({Command(0xFF, 0xF6, {}), Command(0xFF, 0xF3, {})}));
  EXPECT_EQ(pdl_ctrl_open(s(), nullptr), -1) << "an open without name goes out empty and fails";
}

// Walks init, start, stop and dispose in their required order and tries wrong calls in between.
// The comparison at the end lists four commands, one for each accepted step, so a refused call
// that wrote something would show up there.
TEST_F(StreamTest, PageStoringFollowsItsStates) {
  EXPECT_EQ(pdl_ctrl_pageStoring_init(s(), 1, 80), -1) << "job not started";
  s()->pageCtrl.jobFlags = kJobStarted;
  // Goes out in the start command as the u32 after the page number, although no argument carries
  // it.
  s()->pageCtrl.pageColorMode = 2;
  ASSERT_EQ(pdl_ctrl_pageStoring_init(s(), 1, 80), 0);
  EXPECT_EQ(pdl_ctrl_pageStoring_init(s(), 1, 80), -1) << "second init";
  EXPECT_EQ(pdl_ctrl_pageStoring_stop(s(), 1), -1) << "no page being stored";
  // These flag values are refused without spoiling the state: the start with 0x26 right after them
  // still succeeds.
  for (DWORD bad : {0x40u, 0x01u, 0u}) EXPECT_EQ(pdl_ctrl_pageStoring_start(s(), 1, bad, 0, 0, 0), -1) << bad;
  ASSERT_EQ(pdl_ctrl_pageStoring_start(s(), 1, 0x26, 1, 5, 1), 0);
  // The caller's 0x26 is kept and the bits 0x8001 are added: 0x8000 + 0x26 + 0x01 = 0x8027.
  EXPECT_EQ(s()->pageCtrl.storingState, 0x8027u);
  // Dispose has to wait for the stop of the open page. The same call succeeds three lines further
  // on.
  EXPECT_EQ(pdl_ctrl_pageStoring_dispose(s()), -1) << "a page is being stored";
  ASSERT_EQ(pdl_ctrl_pageStoring_stop(s(), 1), 0);
  EXPECT_EQ(s()->pageCtrl.storedPages, 1);
  ASSERT_EQ(pdl_ctrl_pageStoring_dispose(s()), 0);
  EXPECT_EQ(s()->pageCtrl.storingState, 0u);
  EXPECT_EQ(Flushed(), Concat({Command(0xFF, 0xF2, Le().u16(1).u16(80)),
                               Command(0xFF, 0xF1, Le().u16(1).u32(2).u32(0x26).u32(1).u16(5).u32(1)),
                               Command(0xFF, 0xF0, Le().u16(1)), Command(0x00, 0xEF, {})}));
}

TEST_F(StreamTest, StoredPageRefusesItselfAsOtherPage) {
  s()->pageCtrl.jobFlags = kJobStarted;
  // Page 4 with 4 as its other page is refused, yet 0x8004 given twice is accepted. Equality alone
  // is therefore not the rule; the two numbers differ only in bit 15.
  EXPECT_EQ(pdl_ctrl_output_aStoredPage_withOtherPageColor(s(), 4, 1, nullptr, 4, 0, 0xFFFF), -1);
  EXPECT_EQ(pdl_ctrl_output_aStoredPage_withOtherPageColor(s(), 0x8004, 1, nullptr, 0x8004, 0, 0xFFFF), 0);
}

TEST_F(StreamTest, FormNamesAreCutAtACharacterBoundary) {
  // Form names are written in the ANSI code page, so the byte count below depends on this setting.
  ASSERT_TRUE(test::SetAnsiCodePage(932));
  // 128 two-byte characters are 256 bytes: the last one does not fit in 255 and is left out whole.
  const std::u16string name(128, u'\u3042');
  ASSERT_TRUE(kvt_formregister_begin(s(), name.c_str()));
  const std::vector<BYTE> out = Flushed();
  // 6 header bytes, a 2-byte count and 127 whole characters of 2 bytes. Filling up to 255 would
  // leave a lone lead byte at the end.
  ASSERT_EQ(out.size(), 6u + 2u + 254u);
  EXPECT_EQ(out[6], 254);
  // 82 A0 is U+3042 in code page 932, so the name starts right after the 16-bit count.
  EXPECT_EQ(out[8], 0x82);
  EXPECT_EQ(out[9], 0xA0);
  EXPECT_FALSE(kvt_formdeclaration(s(), u"")) << "nothing is written without a name";
  // The form writers report failure in two ways: a FALSE from the declaration, a -1 from the
  // overlay.
  EXPECT_EQ(kvt_formoverlayF(s(), nullptr), -1);
  test::SetAnsiCodePage(1252);
}

}  // namespace
}  // namespace kvt::test
