// Fax jobs on a fax model: the address block is checked before it reaches the stream, the send sheet
// is a page of its own, and a job for several destinations is repeated per destination around one
// stored body.
#include <algorithm>
#include <cstring>

#include "job_fixture.h"
#include "support/fax_blocks.h"
#include "winnt4.0/render/doc/fax_control.h"
#include "winnt4.0/render/doc/job_control.h"

namespace kvt::test {
namespace {

constexpr ULONG kFaxEscape = 0x5024;
constexpr DWORD kItemSendSheet = 0x0178;
constexpr DWORD kItemUserForm = 0x0179;
constexpr DWORD kItemOneJobForAll = 0x017B;
constexpr DWORD kItemDestinations = 0x017C;
constexpr DWORD kItemSendSheetOnly = 0x017D;

// Adds the fax settings and the address block to the job fixture. Tests that need the items set
// but the escape sent by hand use StartDocument alone; the others go through StartFaxJob.
class FaxJobTest : public JobRoadTest {
 protected:
  void StartDocument() {
    std::u16string name = u"fax";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  }
  // Sets the fax items, starts the document and hands the block over.
  void StartFaxJob(size_t destinations, bool sendSheet, bool oneJobForAll = false, bool sheetOnly = false) {
    // The items go in before the escape because the block is checked against them: a block whose
    // destination count differs from item 0x017C is refused.
    SetItem(pdev(), kItemDestinations, static_cast<DWORD>(destinations));
    SetItem(pdev(), kItemSendSheet, sendSheet ? 1 : 0);
    SetItem(pdev(), kItemOneJobForAll, oneJobForAll ? 1 : 0);
    SetItem(pdev(), kItemSendSheetOnly, sheetOnly ? 1 : 0);
    StartDocument();
    block_ = FaxBlockOf(destinations);
    ASSERT_EQ(Escape(kFaxEscape, block_.data(), static_cast<ULONG>(block_.size())), 1u);
  }
  // The codes written after the escape's commands.
  static size_t Count(const std::vector<std::string>& codes, const std::string& code) {
    return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
  }
  // Holds the block last handed over by StartFaxJob, so its bytes outlive that call.
  std::vector<BYTE> block_;
};

// Three destinations with a send sheet give one devmode, one fax record and one address block, in
// that order and next to each other.
TEST_F(FaxJobTest, TheEscapeWritesDevmodeFaxRecordAndTheBlockUnchanged) {
  SetItem(pdev(), kItemDestinations, 3);
  SetItem(pdev(), kItemSendSheet, 1);
  StartDocument();
  const std::vector<BYTE> block = FaxBlockOf(3);
  ASSERT_EQ(Escape(kFaxEscape, block.data(), static_cast<ULONG>(block.size())), 1u);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  std::vector<dump::KvtIssue> issues;
  const auto commands = dump::SplitStream(Output().data(), Output().size(), issues);
  size_t at = 0;
  while (at < commands.size() && dump::CodeText(commands[at].code) != "FF DF") ++at;
  // Both neighbours of the fax record are read below, so it must be neither the first nor the last
  // command.
  ASSERT_TRUE(at > 0 && at + 1 < commands.size());
  EXPECT_EQ(dump::CodeText(commands[at - 1].code), "FF FC");
  dump::PayloadView fax(commands[at].payload, commands[at].length);
  EXPECT_EQ(fax.u32(0), 0u);
  EXPECT_EQ(fax.u32(4), 1u) << "fax device";
  EXPECT_EQ(fax.u32(12), 1u) << "send sheet";
  EXPECT_EQ(fax.u32(16), 1u) << "the default form";
  EXPECT_EQ(fax.u16(20), 3u);
  EXPECT_EQ(fax.u32(24), 1u) << "one job per destination";
  const auto& addresses = commands[at + 1];
  ASSERT_EQ(dump::CodeText(addresses.code), "FF D9");
  // The payload is compared as a whole, so a changed, missing or added byte fails the test.
  EXPECT_EQ(std::vector<BYTE>(addresses.payload, addresses.payload + addresses.length), block);
}

// Each block breaks one rule and is sent in the same open document, so the single count at the end
// covers all of them.
TEST_F(FaxJobTest, BlocksThatAreNotWholeAreRefusedWithNothingWritten) {
  SetItem(pdev(), kItemDestinations, 2);
  StartDocument();
  std::vector<BYTE> wrongTag = FaxBlockOf(2);
  wrongTag[0] = 'X';
  std::vector<BYTE> countAbove = FaxBlockOf(2);
  // Byte 16 is the low byte of the destination count; it now claims 3 while two records follow.
  countAbove[16] = 3;
  std::vector<BYTE> trailing = FaxBlockOf(2);
  trailing.push_back(0);
  std::vector<BYTE> zero = FaxBlockOf(0);
  std::vector<BYTE> tooMany = FaxBlockOf(87);
  std::vector<BYTE> shortHeader = FaxBlockOf(2);
  shortHeader.resize(100);
  // This block is sound in itself and is refused only because the item set above says 2.
  const std::vector<BYTE> threeForTwo = FaxBlockOf(3);
  struct Case {
    const char* what;
    const std::vector<BYTE>* block;
  };
  const Case cases[] = {{"wrong tag", &wrongTag},          {"count above the records", &countAbove},
                        {"trailing bytes", &trailing},     {"no destination", &zero},
                        {"87 destinations", &tooMany},     {"short header", &shortHeader},
                        {"item 0x17C says 2, block 3", &threeForTwo}};
  for (const Case& c : cases) {
    EXPECT_EQ(Escape(kFaxEscape, c.block->data(), static_cast<ULONG>(c.block->size())), kRefused) << c.what;
  }
  // No input at all is answered with 0, unlike a bad block, which is refused.
  EXPECT_EQ(Escape(kFaxEscape, nullptr, 0), 0u) << "no input";
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  const std::vector<std::string> codes = Written();
  // The counts are unsigned, so a sum of 0 means that each of the three codes is absent.
  EXPECT_EQ(Count(codes, "FF DF") + Count(codes, "FF D9") + Count(codes, "FF FC"), 0u) << "nothing written";
}

TEST_F(FaxJobTest, ADeviceWithoutFaxTakesTheBlockWithoutWriting) {
  // The block is still accepted with 1, so the caller sees success although no address command
  // reaches the stream.
  pdev()->isFax = 0;
  SetItem(pdev(), kItemDestinations, 1);
  StartDocument();
  const std::vector<BYTE> block = FaxBlockOf(1);
  EXPECT_EQ(Escape(kFaxEscape, block.data(), static_cast<ULONG>(block.size())), 1u);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  EXPECT_EQ(Count(Written(), "FF D9"), 0u);
}

// What belongs to one destination appears three times: its opening and closing codes, job header
// and send sheet. What belongs to the stored body, here two pages and the footer, is written once
// for the whole job.
TEST_F(FaxJobTest, ThreeDestinationsRepeatHeaderAndSheetAroundOneStoredBody) {
  StartFaxJob(3, true);
  PrintPagesAndEnd(2);
  const std::vector<std::string> codes = Written();
  EXPECT_EQ(Count(codes, "FF E0"), 1u) << "the sheet's paper";
  std::vector<dump::KvtIssue> split;
  for (const auto& c : dump::SplitStream(Output().data(), Output().size(), split)) {
    if (dump::CodeText(c.code) == "FF E0") {
      EXPECT_EQ(dump::PayloadView(c.payload, c.length).u16(0), 9u) << "paper 9";
    }
  }
  EXPECT_EQ(Count(codes, "FF E4"), 3u);
  EXPECT_EQ(Count(codes, "FF E6"), 3u);
  EXPECT_EQ(Count(codes, "FF E5"), 3u);
  EXPECT_EQ(Count(codes, "E A"), 3u) << "one job header per destination";
  EXPECT_EQ(Count(codes, "FF E2"), 3u) << "one send sheet on the default form each";
  EXPECT_EQ(Count(codes, "FF E1"), 3u);
  EXPECT_EQ(Count(codes, "FF DA"), 1u);
  EXPECT_EQ(Count(codes, "E B"), 1u);
  EXPECT_EQ(Count(codes, "00 EE"), 2u) << "the stored pages, once";
  // Destination 0 holds FF DA, the stored pages and the footer before its FF E5; the others follow.
  const auto firstClose = std::find(codes.begin(), codes.end(), "FF E5");
  const auto headerEnd = std::find(codes.begin(), codes.end(), "FF DA");
  const auto footer = std::find(codes.begin(), codes.end(), "E B");
  // The body lies inside the first destination: FF DA comes before the footer, and the footer
  // before the first FF E5. The repeats for destinations 1 and 2 therefore come after it.
  EXPECT_LT(headerEnd, footer);
  EXPECT_LT(footer, firstClose);
  std::vector<dump::KvtIssue> issues;
  WORD expected = 0;
  for (const auto& c : dump::SplitStream(Output().data(), Output().size(), issues)) {
    if (dump::CodeText(c.code) == "FF E4") {
      // The index is raised after each comparison, so the three openings must carry 0, 1 and 2 in
      // stream order.
      EXPECT_EQ(dump::PayloadView(c.payload, c.length).u16(0), expected++);
    }
    if (dump::CodeText(c.code) == "FF E5") {
      EXPECT_EQ(dump::PayloadView(c.payload, c.length).u32(0), 1u);
    }
  }
}

// With one job for all, two destinations still give a single FF E4 and no FF E6. The user form
// item swaps the sheet's FF E2 for FF E3.
TEST_F(FaxJobTest, OneJobForAllDestinationsHasOneSendSheetBeforeThePages) {
  SetItem(pdev(), kItemUserForm, 1);
  StartFaxJob(2, true, true);
  PrintPagesAndEnd(1);
  const std::vector<std::string> codes = Written();
  EXPECT_EQ(Count(codes, "FF E4"), 1u);
  EXPECT_EQ(Count(codes, "FF E6"), 0u);
  EXPECT_EQ(Count(codes, "FF E3"), 1u) << "the user's form";
  EXPECT_EQ(Count(codes, "FF E2"), 0u);
  // One send sheet plus one application page makes 2; a sheet repeated per destination would make
  // 3.
  EXPECT_EQ(Count(codes, "FF ED"), 2u) << "the sheet and the page";
  // FF E1 belongs to the send sheet, so finding it before the first FF EB puts the sheet ahead of
  // the page content. A missing FF E1 fails too, because find then gives end().
  EXPECT_LT(std::find(codes.begin(), codes.end(), "FF E1"), std::find(codes.begin(), codes.end(), "FF EB"));
}

TEST_F(FaxJobTest, SendSheetOnlyPrintsTheSheetAndTheFooterAndNoApplicationPage) {
  StartFaxJob(1, true, false, true);
  for (int page = 0; page < 2; ++page) {
    ASSERT_TRUE(DrvStartPage(surface()));
    // The result of Draw is not checked, since the application's pages are dropped in this mode;
    // only the page calls around it must succeed.
    Draw();
    ASSERT_TRUE(DrvSendPage(surface()));
  }
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  ExpectWholeJobChecks();
  const std::vector<std::string> codes = Written();
  // Two application pages were sent, yet one page code is written, so neither of them reached the
  // stream.
  EXPECT_EQ(Count(codes, "FF ED"), 1u) << "the send sheet alone";
  EXPECT_EQ(Count(codes, "FF E1"), 1u);
  EXPECT_EQ(Count(codes, "FF DC"), 1u) << "the job is set up once";
  EXPECT_EQ(Count(codes, "E B"), 1u);
}

// With neither a sheet nor application pages to print, no page code is written at all. Two pages
// are sent so that a second set-up on the later page would show as a second FF DC.
TEST_F(FaxJobTest, SendSheetOnlyWithoutASheetSetsTheJobUpOnce) {
  StartFaxJob(1, false, false, true);
  for (int page = 0; page < 2; ++page) {
    ASSERT_TRUE(DrvStartPage(surface()));
    ASSERT_TRUE(DrvSendPage(surface()));
  }
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  const std::vector<std::string> codes = Written();
  EXPECT_EQ(Count(codes, "FF DC"), 1u);
  EXPECT_EQ(Count(codes, "FF ED"), 0u);
}

// The send sheet works on a layout of its own in the pdev's layoutInfo, so the job's layout has to
// return on the failure path as well. Otherwise the pages after it would be laid out like the
// sheet.
TEST_F(FaxJobTest, TheRealLayoutIsBackAfterASendSheetThatFailed) {
  StartFaxJob(1, true);
  // This is a copy by value, taken after the escape and before the sheet, so later changes in the
  // pdev do not touch it.
  const stream::LayoutInfo before = pdev()->layoutInfo;
  PdevFlags(pdev()) |= render::kPdevOutputFailed;  // every write fails from here on
  EXPECT_EQ(render::_faxctrl_SendSheetPage(pdev()), -1);
  EXPECT_EQ(std::memcmp(&pdev()->layoutInfo, &before, sizeof(before)), 0);
  // The failed sheet must not leave a page marked open, either physical or logical.
  EXPECT_EQ(JobFlags(pdev()) & (render::kJobPhysicalPageOpen | render::kJobLogicalPageOpen), 0u);
  // The flag is cleared so that the forced failure does not last into the fixture's teardown; the
  // document is still open here.
  PdevFlags(pdev()) &= ~render::kPdevOutputFailed;
}

}  // namespace
}  // namespace kvt::test
