/*
 * Builds a sheet document from a list of window descriptions, looks its control records up by
 * dialog number, and makes each allocation of the build fail in turn. The document owns writable
 * copies of the records, while the row tables stay shared with the constants. The fixture compares
 * the live global blocks at the end, so a created document has to be destroyed within its test.
 */
#include "framework/drv_ui_doc.h"

#include "platform/win/test_hooks.h"

#include "ui/framework/leak_checked_test.h"

#include <gtest/gtest.h>

namespace {

// A small sheet: two pages, a second window with the paper page's number, and a child.
constexpr UiDspInfo kCopies[] = {{0x000E, UI_PASS_ACTIVATION | UI_PASS_CHANGE}};
constexpr UiHelpPair kDocHelp[] = {{1010, 100}, {0, 0}};
const UiControlTbl kPaperRows[] = {
    {1010, 1, kCopies, UI_CTL_EDIT, 0, nullptr, nullptr, 1011, UI_ID_NONE, nullptr},
    {UI_ID_NONE, 0, nullptr, UI_CTL_CUSTOM, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};
const UiControlInfo kPaperInfo = {kPaperRows, 2, 0, 9999, kDocHelp, nullptr, 0};
// Has the same dialog number as kPaper but one row instead of two, so the row count tells which of
// them was taken.
const UiControlInfo kOtherPaperInfo = {kPaperRows, 1, 0, 9999, kDocHelp, nullptr, 0};
const UiControlInfo kMarginInfo = {kPaperRows, 1, 0, 200, kDocHelp, nullptr, 0};
const UiWndInfo kPaper = {1, &kPaperInfo, nullptr};
const UiWndInfo kOtherPaper = {1, &kOtherPaperInfo, nullptr};
const UiWndInfo kMargin = {14, &kMarginInfo, nullptr};
const UiWndInfo kNoNumber = {UI_DLGNO_NONE, &kMarginInfo, nullptr};

using DrvUiDocTest = LeakCheckedTest;

TEST_F(DrvUiDocTest, TheFirstWindowOfANumberGivesTheSheetsCopy) {
  const UiWndInfo* windows[] = {&kPaper, &kOtherPaper, &kMargin, &kNoNumber};
  DrvUiDoc* doc = uiData_CreateDrvUiDoc(windows, 4);
  ASSERT_NE(doc, nullptr);
  UiControlInfo* paper = uiDrvUiDoc_GetControlInfo(doc, 1);
  ASSERT_NE(paper, nullptr);
  EXPECT_NE(paper, &kPaperInfo);
  EXPECT_EQ(paper->rowCount, 2);
  paper->rebuild = 1;  // only the sheet's copy changes
  EXPECT_EQ(kPaperInfo.rebuild, 0u);
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  ASSERT_TRUE(uiDrvUiDoc_GetControlTblPtrAndNum(doc, 14, &rows, &count));
  EXPECT_EQ(rows, kPaperRows);
  EXPECT_EQ(count, 1);
  // Negative numbers, unused ones between the pages and one far past them must all be refused by
  // the three lookups.
  for (LONG number : {-4, -1, 0, 2, 50}) {
    EXPECT_EQ(uiDrvUiDoc_GetControlInfo(doc, number), nullptr) << number;
    EXPECT_EQ(uiDrvUiDoc_GetControlInfoNum(doc, number), -1) << number;
    EXPECT_FALSE(uiDrvUiDoc_GetControlTblPtrAndNum(doc, number, &rows, &count)) << number;
  }
  EXPECT_TRUE(uiData_DestroyDrvUiDoc(doc));
  EXPECT_FALSE(uiData_DestroyDrvUiDoc(nullptr));
}

TEST_F(DrvUiDocTest, AFailedCopyLeavesNothing) {
  const UiWndInfo* windows[] = {&kPaper, &kMargin};
  for (uint64_t step = 1; step <= 4; ++step) {
    kvt::test::FailAllocationAt(step);
    DrvUiDoc* doc = uiData_CreateDrvUiDoc(windows, 2);
    // Disarmed at once, so that the injected failure cannot hit later allocations.
    kvt::test::FailAllocationAt(0);
    EXPECT_EQ(doc, nullptr) << step;
  }
  // The same windows now succeed, so the null results above came from the injected failures.
  DrvUiDoc* doc = uiData_CreateDrvUiDoc(windows, 2);
  EXPECT_NE(doc, nullptr);
  uiData_DestroyDrvUiDoc(doc);
}

}  // namespace
