// The run-time tables of pages: display states, shared select lists and constraint information,
// all-or-nothing builds, ranges and actions.
#include "framework/keep_data.h"
#include "page_fixture.h"
#include "platform/win/memory.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

// Builds the run-time tables for two pages that show the same paper and duplex items, then reads
// them back through the framework's queries. Select lists and constraint information are counted
// per item and shared by both pages, while each page has display states of its own. The pages open
// without the framework's initialisation, so a test calls Build before it queries the tables and
// Free with the same rows afterwards. The keep-data test stores pointers under two keys and needs
// no Build call.
constexpr UiDspInfo kTablePaper[] = {{0x0008, 3}};
constexpr UiDspInfo kTableDuplex[] = {{0x0010, 3}};
constexpr UiDspInfo kCollate[] = {{0x0012, 3}};
constexpr UiDspInfo kTableCopies[] = {{0x000C, 3}};
constexpr UiDspInfo kNoList[] = {{0x012D, 3}};  // a stamp colour the model does not describe: no choices
constexpr UiDspInfo kFontSize[] = {{306, 3}};

// Tests pick rows by index, so the order counts: 0 is paper, 2 collation, 3 the item without
// choices, 4 the copies range and 5 the typed font size. A new row belongs at the end, and the 6
// in kDetailInfo and in the Build and Free calls has to follow.
const UiControlTbl kDetailRows[] = {
    {3295, 1, kTablePaper, UI_CTL_COMBOBOX, 0, nullptr, nullptr, 3291, UI_ID_NONE, nullptr},
    {3297, 1, kTableDuplex, UI_CTL_COMBOBOX, 0, nullptr, nullptr, 3296, UI_ID_NONE, nullptr},
    {3292, 1, kCollate, UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1010, 1, kNoList, UI_CTL_EDIT, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {3290, 1, kTableCopies, UI_CTL_EDIT, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1390, 1, kFontSize, UI_CTL_COMBOBOX, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};
const UiControlInfo kDetailInfo = {kDetailRows, 6, 0, 9999, kNoHelp, nullptr, 0};
const UiWndInfo kDetail = {13, &kDetailInfo, nullptr};
// A second page showing the paper again.
const UiControlTbl kOtherRows[] = {
    {3295, 1, kTablePaper, UI_CTL_COMBOBOX, 0, nullptr, nullptr, 3291, UI_ID_NONE, nullptr},
    {3297, 1, kTableDuplex, UI_CTL_LISTBOX, 0, nullptr, nullptr, 3296, UI_ID_NONE, nullptr},
};
const UiControlInfo kOtherInfo = {kOtherRows, 2, 0, 9999, kNoHelp, nullptr, 0};
const UiWndInfo kOther = {1, &kOtherInfo, nullptr};

class PageTablesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    MakeSheet({&kDetail, &kOther});
    detail_ = OpenPage(13);
    other_ = OpenPage(1);
    ASSERT_NE(detail_, nullptr);
    ASSERT_NE(other_, nullptr);
  }
  BOOL Build(HWND page, LONG dialogNo, const UiControlTbl* rows, WORD count) {
    MsgInfo info = Context(page, dialogNo);
    return uiTabMakeAllDataTbl(page, &info, table_, rows, count);
  }
  void Free(HWND page, LONG dialogNo, const UiControlTbl* rows, WORD count) {
    MsgInfo info = Context(page, dialogNo);
    EXPECT_TRUE(uiTabFreeAllDataTbl(&info, rows, count));
  }
  // Looks the list up through the detail page even when the other page took the reference, which
  // works because the lists are shared. A missing list counts as 0, so a fully released item and
  // one that never had a list read the same.
  LONG SelectRefs(DDMID id) {
    const UiSelInfo* select = uiTabGetUiSelInfoTblPtr(detail_, id);
    return select == nullptr ? 0 : select->refCount;
  }
  LONG ConstRefs(DDMID id) {
    const UiConstInfo* record = uiTabGetConstInfoByAppointDdmId(detail_, id);
    return record == nullptr ? 0 : record->refCount;
  }
  HWND detail_ = nullptr;
  HWND other_ = nullptr;
};

TEST_F(PageTablesTest, PagesShareSelectListsAndConstraintInformationByItem) {
  // Taken before the first build, so the equality at the end shows that both pages gave back their
  // blocks.
  const size_t before = kvt::test::LiveGlobalBlocks();
  ASSERT_TRUE(Build(detail_, 13, kDetailRows, 6));
  ASSERT_TRUE(Build(other_, 1, kOtherRows, 2));
  EXPECT_EQ(SelectRefs(0x0008), 2);
  EXPECT_EQ(ConstRefs(0x0008), 2);
  EXPECT_EQ(SelectRefs(0x0012), 1);
  // An item without choices gets a display state, no list and no constraint information.
  EXPECT_NE(uiTabGetCtlDspDataState(detail_, &kDetailRows[3]), nullptr);
  EXPECT_EQ(uiTabGetUiSelInfoTblPtr(detail_, 0x012D), nullptr);
  EXPECT_EQ(uiTabGetConstInfoByAppointDdmId(detail_, 0x012D), nullptr);
  // Display states are the page's own.
  EXPECT_NE(uiTabGetCtlDspDataState(detail_, &kDetailRows[0]), uiTabGetCtlDspDataState(other_, &kOtherRows[0]));
  // One entry: shown position 0 before any value was read.
  EXPECT_EQ(uiTabGetDspPos(detail_, &kDetailRows[0]), 0);
  EXPECT_EQ(uiTab_GetNowFuncID(detail_, &kDetailRows[0]), 0x0008);

  // The second page goes first: paper drops from 2 to 1 and must survive for the detail page,
  // whose release then takes it to 0.
  Free(other_, 1, kOtherRows, 2);
  EXPECT_EQ(SelectRefs(0x0008), 1);
  EXPECT_EQ(ConstRefs(0x0008), 1);  // the detail page keeps its constraint information
  EXPECT_EQ(uiTabGetCtlDspDataState(other_, &kOtherRows[0]), nullptr);
  Free(detail_, 13, kDetailRows, 6);
  EXPECT_EQ(SelectRefs(0x0008), 0);
  EXPECT_EQ(kvt::test::LiveGlobalBlocks(), before);
}

TEST_F(PageTablesTest, AFailedBuildGivesBackOnlyWhatItTook) {
  ASSERT_TRUE(Build(detail_, 13, kDetailRows, 6));
  // Counted with the detail page already built, so its blocks belong to the baseline, and a failed
  // build of the other page must return exactly here.
  const size_t before = kvt::test::LiveGlobalBlocks();
  int failures = 0;
  // Each round lets allocation n fail, so a build breaks off one step later than in the round
  // before. Once n is beyond the allocations a build makes, it succeeds and is freed again; either
  // way the counts must be back at 1, the detail page's own share.
  for (uint64_t n = 1; n < 80; ++n) {
    kvt::test::FailAllocationAt(n);
    const BOOL built = Build(other_, 1, kOtherRows, 2);
    kvt::test::FailAllocationAt(0);
    if (built) {
      Free(other_, 1, kOtherRows, 2);
    } else {
      ++failures;
      EXPECT_EQ(uiTabGetCtlDspDataState(other_, &kOtherRows[0]), nullptr) << n;
    }
    ASSERT_EQ(SelectRefs(0x0008), 1) << n;
    ASSERT_EQ(ConstRefs(0x0008), 1) << n;
    ASSERT_EQ(SelectRefs(0x0010), 1) << n;
    ASSERT_NE(uiTabGetCtlDspDataState(detail_, &kDetailRows[0]), nullptr) << n;
    ASSERT_EQ(kvt::test::LiveGlobalBlocks(), before) << n;
  }
  EXPECT_GT(failures, 0);
  Free(detail_, 13, kDetailRows, 6);
}

TEST_F(PageTablesTest, RangesOfRows) {
  ASSERT_TRUE(Build(detail_, 13, kDetailRows, 6));
  MsgInfo info = Context(detail_, 13);
  // -99 is no bound of these rows, so finding it afterwards shows that a call left the outputs
  // untouched although it returned TRUE.
  LONG low = -99, high = -99;
  // A typed combo value by item; another combo item leaves the outputs alone.
  EXPECT_TRUE(uiGetMinMax(&info, &kDetailRows[5], &low, &high));
  EXPECT_EQ(low, 7);
  EXPECT_EQ(high, 600);
  low = high = -99;
  EXPECT_TRUE(uiGetMinMax(&info, &kDetailRows[0], &low, &high));
  EXPECT_EQ(low, -99);
  // A list: 1 .. number of choices; on/off: no range.
  ASSERT_TRUE(Build(other_, 1, kOtherRows, 2));
  MsgInfo other = Context(other_, 1);
  EXPECT_TRUE(uiGetMinMax(&other, &kOtherRows[1], &low, &high));
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3);
  Free(other_, 1, kOtherRows, 2);
  EXPECT_FALSE(uiGetMinMax(&info, &kDetailRows[2], &low, &high));
  // A range: its bounds; without both bounds no range.
  CdmSelectItemInfo* copies = uiTabGetUiSelInfoTblPtr(detail_, 0x000C)->info;
  ASSERT_EQ(cdmGetSelMethod(copies), kSelectRange);
  EXPECT_TRUE(uiGetMinMax(&info, &kDetailRows[4], &low, &high));
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 999);
  // With one entry left the range lacks a bound. The edit goes into the list the page is using, so
  // the count is restored before the list is released.
  const LONG count = copies->count;
  copies->count = 1;
  EXPECT_FALSE(uiGetMinMax(&info, &kDetailRows[4], &low, &high));
  copies->count = count;
  // No choices: no range.
  EXPECT_FALSE(uiGetMinMax(&info, &kDetailRows[3], &low, &high));
  Free(detail_, 13, kDetailRows, 6);
}

TEST_F(PageTablesTest, PreConfigurationFlagsOverrideTheEngine) {
  ASSERT_TRUE(Build(detail_, 13, kDetailRows, 6));
  // The engine's own answer is disabled, so kPrCfgShow must turn it into no action, while
  // kPrCfgDefault lets it through. With hide and dimout both set, hide wins.
  ASSERT_TRUE(uiTabSetFuncConstAction(detail_, 0x0008, kActionDisabled));
  PreConfigItemEntry entry{0x0008, 0, 0};
  PreConfigData preConfig{1, 0, &entry, nullptr};
  PreConfigData* kept = ui_.ddd->preConfig;
  // entry and preConfig live on the stack, so the model's own pointer has to be back before the
  // test returns.
  ui_.ddd->preConfig = &preConfig;
  const struct {
    WORD flags;
    SHORT action;
  } cases[] = {{kPrCfgHide | kPrCfgDimout, kActionHidden}, {kPrCfgDimout, kActionDisabled},
               {kPrCfgShow, kActionNone}, {kPrCfgDefault, kActionDisabled}};
  for (const auto& c : cases) {
    entry.flags = c.flags;
    SHORT action = -1;
    EXPECT_TRUE(uiTabGetFuncConstAction(detail_, 0x0008, &action, nullptr));
    EXPECT_EQ(action, c.action) << c.flags;
  }
  ui_.ddd->preConfig = kept;
  SHORT action = -1;
  EXPECT_FALSE(uiTabGetFuncConstAction(detail_, 0x012D, &action, nullptr));  // no record, no flags
  Free(detail_, 13, kDetailRows, 6);
}

TEST_F(PageTablesTest, KeepDataUnderTwoKeys) {
  int first = 1, second = 2;
  const LONG key2 = uiTabKeepKey(detail_);
  EXPECT_EQ(uiTabAddCtlKeepDataX(UI_KEEP_ICON, detail_, 7, key2, &first), 0);
  // The slot for this kind, window and key pair is taken, so the second pointer is refused with 2
  // and the lookup below still finds first.
  EXPECT_EQ(uiTabAddCtlKeepDataX(UI_KEEP_ICON, detail_, 7, key2, &second), 2);
  EXPECT_EQ(uiTabAddCtlKeepDataX(UI_KEEP_ICON, detail_, 7, key2, nullptr), -1);
  EXPECT_EQ(uiTabAddCtlKeepDataX(3, detail_, 7, key2, &first), -1);
  EXPECT_EQ(uiTabGetCtlKeepDataX(UI_KEEP_ICON, detail_, 7, key2), &first);
  EXPECT_EQ(uiTabGetCtlKeepDataX(UI_KEEP_BITMAP, detail_, 7, key2), nullptr);
  EXPECT_TRUE(uiTabDelCtlKeepDataX(UI_KEEP_ICON, detail_, 7, key2));
  EXPECT_FALSE(uiTabDelCtlKeepDataX(UI_KEEP_ICON, detail_, 7, key2));
}

}  // namespace
}  // namespace ui_test
