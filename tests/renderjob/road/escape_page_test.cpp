/*
 * Drives printer escapes that depend on the state of the open document or page, and reads the
 * result from the returned record, the pdev or the codes written. Settings go in first through
 * SetItem or SetText, or straight into the pdev's job records, and the escape is then sent through
 * the fixture. Several tests need a started document, and the page ones also a drawn page, so the
 * order of the Drv calls is part of what is tested.
 */
#include <algorithm>
#include <cstring>

#include "job_fixture.h"
#include "winnt4.0/render/doc/job_control.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/escape/escape_entry.h"
#include "winnt4.0/render/escape/header_footer.h"
#include "winnt4.0/render/escape/page_info.h"

namespace kvt::test {
namespace {

// The size counts the terminating zero and is in bytes, and the value passed is the address of the
// string pointer, not the text itself. A failed ASSERT leaves only this helper, so the calling
// test runs on.
void SetText(render::Pdev* pdev, DWORD id, const std::u16string& text) {
  const char16_t* p = text.c_str();
  ASSERT_EQ(dma_SetValue(id, pdev->devmode, pdev->printerData, DdmTypeWStr,
                         static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)), &p), 0) << std::hex << id;
}

TEST_F(JobRoadTest, LockedCopyCountAndTheGatedApplicationEscapes) {
  DWORD query = SETCOPYCOUNT;
  EXPECT_EQ(Escape(QUERYESCSUPPORT, &query, 4), render::kMaxCopies);
  // With this item at 1 the copy count is locked: the support query drops from the maximum to 0,
  // and a request for 3 copies is refused and leaves the count at 1.
  SetItem(pdev(), 0x0535, 1);
  EXPECT_EQ(Escape(QUERYESCSUPPORT, &query, 4), 0u);
  const DWORD copies = 3;
  EXPECT_EQ(Escape(SETCOPYCOUNT, &copies, 4), kRefused);
  EXPECT_EQ(pdev()->copies, 1u);

  // The first status byte is the gate. Both states are sent for each code, so an open gate left by
  // one round is closed before the next query.
  for (DWORD gated : {0x1072u, 0x1073u, 0x1074u, 0x1078u}) {
    BYTE status[12] = {};
    ASSERT_EQ(Escape(0x5029, status, sizeof(status)), 1u);
    EXPECT_EQ(Escape(QUERYESCSUPPORT, &gated, 4), 0u) << std::hex << gated << " while the gate is closed";
    status[0] = 1;
    ASSERT_EQ(Escape(0x5029, status, sizeof(status)), 1u);
    EXPECT_EQ(Escape(QUERYESCSUPPORT, &gated, 4), 1u) << std::hex << gated;
  }
}

TEST_F(JobRoadTest, PageInfoTellsWhenToStampAndWhereThePageLies) {
  render::PageInfoRecord info{};
  // A value other than zero shows that the escape itself clears the field.
  info.sheetStamp = 7;
  EXPECT_EQ(Escape(0x5001, nullptr, 0, &info, sizeof(info)), 1u);
  EXPECT_EQ(info.sheetStamp, 0u) << "nothing before the first sheet";
  EXPECT_EQ(info.pageLeft, 0.0f);
  EXPECT_EQ(Escape(0x5001, nullptr, 0, &info, sizeof(info) - 1), kRefused);

  SetItem(pdev(), 0x0106, 267);  // the sheet is the A4 input paper
  std::u16string name = u"stamps";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  struct Case { DWORD everySheet; DWORD everyPage; DWORD atEnd; DWORD sheet; DWORD page; };
  // The input word tells whether the document is at its end. After one drawn page each flag
  // answers for its own stamp, but at the end both answers are 0 even with both flags set.
  const Case cases[] = {{1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 1, 0, 0}};  // one page a sheet
  for (const Case& c : cases) {
    pdev()->jobInfo.stampEverySheet = c.everySheet;
    pdev()->jobInfo.stampEveryPage = c.everyPage;
    EXPECT_EQ(Escape(0x5001, &c.atEnd, 4, &info, sizeof(info)), 1u);
    EXPECT_EQ(info.sheetStamp, c.sheet) << c.everySheet << c.everyPage << c.atEnd;
    EXPECT_EQ(info.pageStamp, c.page) << c.everySheet << c.everyPage << c.atEnd;
  }
  // The A4 sheet's imageable area starts 4.2 mm in: 99.2 pixels at 600 dpi.
  EXPECT_NEAR(info.sheetLeft, 99.2f, 0.1f);
  EXPECT_NEAR(info.pageTop, 99.2f, 0.1f);
  // The right edge is the sheet width less the same margin: 210 - 4.2 = 205.8 mm, and 205.8 / 25.4
  // x 600 = 4861.4 pixels.
  EXPECT_NEAR(info.sheetRight, 4861.4f, 0.1f);
  DrvSendPage(surface());
  DrvEndDoc(surface(), 0);
}

TEST_F(JobRoadTest, AccountSettingsPutTheStoredOwnerIntoTheHeader) {
  std::u16string name = u"owner";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  pdev()->jobInfo.headerFooterPositions[1] = 0;  // the owner field is printed
  render::HeaderFooter record{};
  record.printed = 1;
  // copy() writes no terminator; the zeroed record supplies it, and the limits 31 and 63 bound
  // what is written.
  std::u16string(u"sent owner").copy(record.owner, 31);
  std::u16string(u"user").copy(record.userName, 63);

  struct Case { DWORD accountMode; DWORD ownerKind; const char16_t* expected; };
  // The stored owner wins only with account mode 1 and owner kind 7. The last case follows the
  // replaced one, so it also shows that the sent owner returns once the kind changes to 3.
  const Case cases[] = {{0, 0, u"sent owner"}, {1, 7, u"Accounts dept"}, {1, 3, u"sent owner"}};
  for (const Case& c : cases) {
    SetItem(pdev(), 0x142B, c.accountMode);
    SetItem(pdev(), 0x143A, c.ownerKind);
    SetText(pdev(), 0x141E, u"Accounts dept");
    ASSERT_EQ(Escape(0x5007, &record, sizeof(record)), 1u);
    render::HeaderFooter back{};
    ASSERT_EQ(Escape(0x5006, nullptr, 0, &back, sizeof(back)), 1u);
    EXPECT_EQ(std::u16string(back.owner), c.expected) << c.accountMode << " " << c.ownerKind;
  }
  DrvEndDoc(surface(), 0);
}

TEST_F(JobRoadTest, PaperOffsetOpensThePageAndPlacesTheSheetMatrix) {
  const LONG offset[2] = {100, 50};
  EXPECT_EQ(Escape(0x5004, offset, sizeof(offset)), kRefused) << "no document to open a page in";
  std::u16string name = u"offset";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  EXPECT_EQ(Escape(0x5004, offset, 4), kRefused) << "another size is refused";
  // No DrvStartPage comes before this: the escape opens the logical page itself, which the flag
  // below confirms.
  ASSERT_EQ(Escape(0x5004, offset, sizeof(offset)), 1u);
  EXPECT_NE(JobFlags(pdev()) & render::kJobLogicalPageOpen, 0u);
  ASSERT_TRUE(DrvSendPage(surface()));
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  const std::vector<std::string> codes = Written();
  const auto placed = std::find(codes.begin(), codes.end(), "A a");
  ASSERT_NE(placed, codes.end());
  EXPECT_EQ(*(placed + 1), "A R");
  // If "FF EC" were absent, find would give end(), which is not before placed, so the check also
  // proves that the code was written.
  EXPECT_LT(std::find(codes.begin(), codes.end(), "FF EC"), placed) << "after the page's own transform";
  ExpectWholeJobChecks();
}

TEST_F(JobRoadTest, LetterFlagSettlesADefaultOutputPaperAgain) {
  std::vector<BYTE> dm = Devmode();
  auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
  pub->dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;  // a custom size: the output paper falls back to the default
  pub->dmPaperWidth = 1000;
  pub->dmPaperLength = 2000;
  pub->dmPaperSize = 0;
  const WORD asInput = 267;
  std::memcpy(dm.data() + 296, &asInput, sizeof(asInput));
  // The fixture's pdev is replaced, so the old one is released first and the surface is pointed at
  // the new one before any escape is sent.
  DrvDisablePDEV(pdev_);
  pdev_ = Enable(dm);
  ASSERT_NE(pdev_, nullptr);
  surface_.dhpdev = pdev_;
  ASSERT_EQ(pdev()->outputForm.defaultForm, 1u);
  ASSERT_NE(pdev()->outputForm.dddPaper, nullptr) << "the default paper's record gives its paper command";
  // Flag 1 comes twice, so the paper is settled again after a switch to 2 and back, and the record
  // must survive each change.
  for (BYTE flag : {BYTE{1}, BYTE{2}, BYTE{1}}) {
    const BYTE in[2] = {flag, 0};
    EXPECT_EQ(Escape(0x5100, in, sizeof(in)), 1u) << int{flag};
    EXPECT_EQ(pdev()->outputForm.defaultForm, 1u);
    EXPECT_GT(pdev()->outputForm.paperWidth, 0);
    ASSERT_NE(pdev()->outputForm.dddPaper, nullptr) << "the default paper's record is kept";
    EXPECT_EQ(std::u16string(pdev()->outputForm.name), std::u16string(pdev()->outputForm.dddPaper->name.text));
  }
  const BYTE bad[2] = {3, 0};
  EXPECT_EQ(Escape(0x5100, bad, sizeof(bad)), kRefused);
}

// A missing input answers 0, while an input that is present but not a valid block answers -1.
TEST_F(JobRoadTest, FaxAddressesNeedAnInputThatIsAWholeBlock) {
  std::u16string name = u"fax";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  const BYTE block[8] = {};
  EXPECT_EQ(Escape(0x5024, nullptr, 0), 0u);
  EXPECT_EQ(Escape(0x5024, block, sizeof(block)), static_cast<ULONG>(-1));
  DrvEndDoc(surface(), 0);
}

}  // namespace
}  // namespace kvt::test
