// The pages of each sheet kind of the fax variant, counted and filled by one walk, with the swaps
// by device and the page descriptions.
#include "framework/tab_list.h"
#include "framework/ui_queries.h"
#include "framework/window_records.h"
#include "page_fixture.h"
#include "platform/win/memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui_test {
namespace {

class TabListTest : public PageTest {
 protected:
  std::vector<LONG> Windows(int kind, BOOL extraPage) {
    int count = -1;
    const UiWndInfo** list = uiTabDef_AllocWndInfoTbl(kind, &ui_, &count, extraPage);
    EXPECT_NE(list, nullptr);
    if (list == nullptr) return {};
    EXPECT_TRUE(uiTabDef_MakeWndInfoTbl(kind, &ui_, list, extraPage));
    std::vector<LONG> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(list[i]->dialogNo);
    GlobalFree(list);
    return numbers;
  }
};

TEST_F(TabListTest, WindowsOfEachSheetKind) {
  // The sample colour model's printer-information item 5 is 2: a colour device, with the colour tabs.
  EXPECT_EQ(Windows(UI_SHEET_DOCUMENT, TRUE),
            (std::vector<LONG>{0, 30, 31, 32, 33, 49, 34, 1, 14, 15, 22, 28, 29, 39, 42, 43, 44, 3, 11, 26, 27, 17, 18, 19,
                               25, 13, 4, 8}));
  EXPECT_EQ(Windows(UI_SHEET_DOCUMENT, FALSE).front(), 1);
  EXPECT_EQ(Windows(UI_SHEET_DEVICE, TRUE), (std::vector<LONG>{5, 23, 24, 45, 6}));
  EXPECT_EQ(Windows(UI_SHEET_FAXSEND, TRUE), (std::vector<LONG>{0, 30, 31, 32, 33, 49, 34}));
  EXPECT_TRUE(Windows(7, TRUE).empty());
  // The accounting capability swaps the device settings page.
  ui_.capabilities[0] |= 0x2000000;
  EXPECT_EQ(Windows(UI_SHEET_DEVICE, FALSE), (std::vector<LONG>{46, 23, 24, 45, 47, 6}));
}

TEST_F(TabListTest, TheGraphicsPageFollowsPrinterInformationItem5) {
  // Item 5 of the sample colour model is 2: colour.
  EXPECT_EQ(uiCom_CheckPrinterSupportColor(ui_.ddd), 1);
  // Item 5 of the monochrome sample is 1: monochrome, no colour tabs.
  HANDLE mono = AddPrinter(u"Mono", kvt::test::kMonoModel);
  CdddHandle* colour = ui_.ddd;
  ui_.ddd = cddd_Open(mono);
  ASSERT_NE(ui_.ddd, nullptr);
  EXPECT_EQ(uiCom_CheckPrinterSupportColor(ui_.ddd), 2);
  const std::vector<LONG> windows = Windows(UI_SHEET_DOCUMENT, FALSE);
  cddd_Close(ui_.ddd);
  ui_.ddd = colour;
  EXPECT_EQ(windows, (std::vector<LONG>{1, 14, 15, 22, 28, 29, 39, 42, 43, 44, 3, 17, 18, 19, 25, 13, 4, 8}));
}

TEST_F(TabListTest, PageDescriptions) {
  int count = 0;
  const UiWndInfo** list = uiTabDef_AllocWndInfoTbl(UI_SHEET_DEVICE, &ui_, &count, FALSE);
  ASSERT_TRUE(uiTabDef_MakeWndInfoTbl(UI_SHEET_DEVICE, &ui_, list, FALSE));
  int pages = 0;
  PROPSHEETPAGEW* descriptions = ui_PropSheetInit(list, &ui_, count, &pages);
  ASSERT_NE(descriptions, nullptr);
  ASSERT_EQ(pages, 2);
  EXPECT_EQ(descriptions[0].dwSize, static_cast<DWORD>(PROPSHEETPAGEW_V1_SIZE));
  EXPECT_EQ(descriptions[0].dwFlags, static_cast<DWORD>(PSP_HASHELP));
  EXPECT_EQ(descriptions[0].pszTemplate, MAKEINTRESOURCEW(4702));
  EXPECT_EQ(descriptions[1].dwFlags, static_cast<DWORD>(PSP_HASHELP | PSP_USETITLE));
  EXPECT_EQ(descriptions[1].pszTitle, MAKEINTRESOURCEW(4623));
  GlobalFree(descriptions);
  GlobalFree(list);
  uiData_FreeRootTabTitle(&ui_);
}

}  // namespace
}  // namespace ui_test
