// Golden payloads of the control and job writers not shown in control_commands_test.cpp: the empty
// letter commands, timing and page values, the whole records and the blocks passed unchanged.
#include <functional>
#include <numeric>

#include "../stream_fixture.h"
#include "winnt4.0/render/commands/control_commands.h"

namespace kvt::test {
namespace {

using namespace kvt::stream;

// One case: write issues the calls, and expected is everything they may put into the stream. The
// name becomes part of the test's name, so it must be unique and made of letters and digits.
struct Golden {
  const char* name;
  std::function<void(KvtStream*)> write;
  std::vector<BYTE> expected;
};

class ControlGoldenMoreTest : public StreamTest, public ::testing::WithParamInterface<Golden> {};

TEST_P(ControlGoldenMoreTest, WritesTheExactBytes) {
  GetParam().write(s());
  // The whole flushed output is compared, so a stray extra command fails the test just as a wrong
  // byte does.
  EXPECT_EQ(Flushed(), GetParam().expected);
}

// 0, 1, 2 ... as bytes, for records passed whole.
std::vector<BYTE> Counting(size_t n) {
  std::vector<BYTE> bytes(n);
  // The values are bytes and wrap: after 255 the count starts again at 0.
  std::iota(bytes.begin(), bytes.end(), BYTE{0});
  return bytes;
}

std::vector<BYTE> Words(DWORD n) {
  Le le;
  // Counts from 1, so no word is zero and each differs from its neighbours; a skipped or swapped
  // word shows up.
  for (DWORD i = 0; i < n; ++i) le.u32(i + 1);
  return le;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ControlGoldenMoreTest,
    ::testing::Values(
        Golden{"EmptyLetterCommands",
               [](KvtStream* s) {
                 pdl_initclip(s);
                 kvt_endjob(s);
                 kvt_skipnewsection(s);
                 kvt_formregister_end(s);
               },
               Concat({Command('A', 'R', {}), Command('E', 'B', {}), Command('F', 'C', {}), Command('E', 'F', {})})},
        Golden{"PageValues",
               [](KvtStream* s) {
                 // The timeout's payload is six bytes with the value in the first, while the three
                 // calls after it carry a single byte each.
                 kvt_timeout(s, 3);
                 kvt_unchargedshowpage(s, 2);
                 kvt_informorientation(s, 1);
                 kvt_setstroke(s, FALSE);
               },
               Concat({Command('E', 'P', {3, 0, 0, 0, 0, 0}), Command('F', 'E', {2}), Command('F', 'I', {1}),
                       Command('A', 'I', {0})})},
        Golden{"PageTransform",
               [](KvtStream* s) {
                 const FLOATOBJ matrix[6] = {0.5f, 0, 0, -0.5f, 100, 200};
                 pdl_setcoordinate(s, matrix);
               },
               Command('A', 'a', Le().f32(0.5f).f32(0).f32(0).f32(-0.5f).f32(100).f32(200))},
        Golden{"FaxSmallValues",
               [](KvtStream* s) {
                 pdl_ctrl_closePrinter(s, TRUE);
                 pdl_ctrl_closePrinter(s, FALSE);
                 // The two bytes of the value differ, so writing them in the wrong order would be
                 // noticed.
                 pdl_ctrl_GetAddressInfo(s, 0x0102);
               },
               Concat({Command(0xFF, 0xE5, Le().u32(1)), Command(0xFF, 0xE5, Le().u32(0)),
                       Command(0xFF, 0xE4, Le().u16(0x0102))})},
        Golden{"FaxRecords",
               [](KvtStream* s) {
                 DWORD fax[kFaxInfoWords];
                 DWORD sheet[kSheetPaperWords];
                 // Must fill the arrays exactly as Words does, i + 1 at index i, because the
                 // expected payload is built with Words.
                 for (DWORD i = 0; i < kFaxInfoWords; ++i) fax[i] = i + 1;
                 for (DWORD i = 0; i < kSheetPaperWords; ++i) sheet[i] = i + 1;
                 pdl_ctrl_SetFaxInfo(s, fax);
                 pdl_ctrl_SetSheetPaper(s, sheet);
               },
               Concat({Command(0xFF, 0xDF, Words(kFaxInfoWords)), Command(0xFF, 0xE0, Words(kSheetPaperWords))})},
        Golden{"BlocksPassedUnchanged",
               [](KvtStream* s) {
                 const std::vector<BYTE> block = Counting(5);
                 // The length tells the writer how much to copy but isn't itself written: the
                 // expected payload is just the five bytes. The counted blocks in the next case
                 // put it in front.
                 pdl_ctrl_CreateAddressInfo(s, block.data(), 5);
                 pdl_setJCLHeaders(s, block.data(), 5);
               },
               Concat({Command(0xFF, 0xD9, Counting(5)), Command(0xFF, 0xD7, Counting(5))})},
        Golden{"CountedBlocks",
               [](KvtStream* s) {
                 const std::vector<BYTE> jcid = Counting(68);
                 // The block holds 68 bytes, but a count of 2 is passed, so only the count and the
                 // first two bytes may appear.
                 pdl_ctrl_Set_ExtTMData(s, jcid.data(), 2);
                 pdl_ctrl_Set_JCIDs(s, jcid.data(), 68);
               },
               Concat({Command(0xFF, 0xCE, Le().u32(2).bytes(Counting(2))),
                       Command(0xFF, 0xCF, Le().u32(68).bytes(Counting(68)))})},
        Golden{"WholeRecords",
               [](KvtStream* s) {
                 const std::vector<BYTE> printerData = Counting(kPrinterDataSize);
                 const std::vector<BYTE> clientData = Counting(kClientDataSize);
                 kvt_setprinterdata(s, printerData.data(), kPrinterDataSize);
                 pdl_setclientdata(s, clientData.data(), kClientDataSize);
                 // One byte short here and one too many in the next call: a size that isn't exact
                 // must write nothing at all, so the expected output has only the first two
                 // commands.
                 kvt_setprinterdata(s, printerData.data(), kPrinterDataSize - 1);  // refused
                 pdl_setclientdata(s, clientData.data(), kClientDataSize + 1);    // refused
               },
               Concat({Command(0xFF, 0xDB, Counting(kPrinterDataSize)), Command(0xFF, 0xD0, Counting(kClientDataSize))})},
        Golden{"PageControlAsHeld",
               [](KvtStream* s) {
                 // This writer takes no values of its own; it sends the record held in the stream,
                 // so the case sets the fields there first.
                 s->pageCtrl.jobFlags = 0x11223344;
                 s->pageCtrl.paperDirection = 2;
                 kvt_setpagectrl(s);
               },
               [] {
                 // Starts as all zeros, so the test also requires every field it didn't set to be
                 // zero in the stream's record. The flags are expected at the very start, and
                 // paperDirection is placed by offsetof.
                 std::vector<BYTE> record(sizeof(PageCtrl), 0);
                 const std::vector<BYTE> flags = Le().u32(0x11223344);
                 std::copy(flags.begin(), flags.end(), record.begin());
                 record[offsetof(PageCtrl, paperDirection)] = 2;
                 return Command(0xFF, 0xD4, record);
               }()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kvt::test
