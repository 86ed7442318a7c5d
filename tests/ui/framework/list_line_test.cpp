// Owner-drawn list lines: heights, item pictures picked from the settings, where the mark, picture
// and text go, the columns at the list's tab stops, the colours of each state, and lines read at
// their full length.
#include "framework/list_line.h"

#include "core/devmode/ddm_access.h"
#include "driver_fixture.h"
#include "platform/res/data_module.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/images.h"
#include "platform/user/sys_colors.h"
#include "platform/user/window.h"
#include "platformgdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kvt::testgdi::DibCanvas;

TEST(ListLineHeight, PictureControlsAre26AndOthers15) {
  for (LONG id : {0x3F4, 0x547, 0x3EF, 0x64F, 0x5C4, 0x3FA, 0x3FB, 0x3FC, 0x437, 0x4C9}) {
    EXPECT_EQ(uiLcbx_SetHeight(id), 26u) << id;
  }
  for (LONG id : {0, 0x3F5, 1000, -3}) EXPECT_EQ(uiLcbx_SetHeight(id), 15u) << id;
}

TEST(ItemPictures, DuplexPicturesFollowTheOutputOrientation) {
  struct Row {
    SHORT orientation, item321, item295, out;
  };
  // Item 321 of 2, or item 295 of 1, 4 or 16 keep the orientation; anything else turns it over.
  const Row rows[] = {{1, 2, 8, 1}, {2, 0, 1, 2}, {2, 0, 4, 2}, {1, 0, 16, 1},
                      {1, 0, 8, 2}, {2, 0, 8, 1}, {0, 0, 8, 1}, {2, 1, 2, 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(uiItemIcon_OutOrientation(row.orientation, row.item321, row.item295), row.out)
        << row.orientation << " " << row.item321 << " " << row.item295;
  }
}

// Settings read through kvtdma, as the pages read them.
class ItemPictureTest : public kvt::test::DriverTest {
 protected:
  void Set(DDMID id, DWORD type, SHORT value) {
    ASSERT_EQ(ddm_SetValue(id, dm(), pd(), type, 2, &value), DdmOk) << std::hex << id;
  }
  WORD Pick(UiItemIconSelector selector, SHORT value) { return selector(0x3F4, &value, dm(), pd()); }
};

TEST_F(ItemPictureTest, SelectorsReadOrientationAndLayoutFromTheSettings) {
  Set(0x0007, DdmTypeI16, 2);
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_Nup, 2), 2359);
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_NupOrient, 1), 2371);
  Set(0x0007, DdmTypeI16, 1);
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_Nup, 2), 2358);
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_Nup, 3), 0) << "a value not in the table";
  Set(0x0007, DdmTypeI16, 0);
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_Nup, 2), 0) << "orientation 0";
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_ColorMode, 2), 2378) << "colour pictures need no orientation";
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_Ovr, 6), 2404);
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_Ovr, 1), 0);

  // Portrait with 8-up and an ordinary layout: the paper leaves the device turned over.
  Set(0x0007, DdmTypeI16, 1);
  Set(0x0141, DdmTypeU16, 0);
  Set(0x0127, DdmTypeU16, 8);
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_Duplex, 2), 2406);
  Set(0x0127, DdmTypeU16, 4);
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_Duplex, 2), 2355);
  Set(0x0141, DdmTypeU16, 2);
  Set(0x0127, DdmTypeU16, 8);
  EXPECT_EQ(Pick(ItemIcon_SelectIconResID_Duplex, 3), 2356);
  EXPECT_EQ(ItemIcon_SelectIconResID_Duplex(0x3F4, nullptr, dm(), pd()), 0);
}

// One line drawn on a 120 x 26 canvas.
class LineDrawingTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    module_ = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    kvt::res::FreeDataModule(module_);
    SandboxTest::TearDown();
  }
  DRAWITEMSTRUCT Draw(HDC dc, UINT state, LONG height = 26) {
    DRAWITEMSTRUCT draw{};
    draw.CtlID = 0x3F4;
    draw.itemID = 0;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hDC = dc;
    draw.rcItem = {0, 0, 120, height};
    return draw;
  }
  HMODULE module_ = nullptr;
};

struct Heard {
  int x = -1, y = -1;
};
Heard g_heard;
void HearText(MsgInfo*, const UiControlTbl*, const DRAWITEMSTRUCT*, int, int x, int y) { g_heard = {x, y}; }

TEST_F(LineDrawingTest, TextStartsAfterMarkAndPicture) {
  struct Row {
    WORD flags;
    int x;
  };
  const Row rows[] = {{0, 4},
                      {UI_LBCB_ONOFF_ICON, 20},
                      {UI_LBCB_CONST_ICON, 20},
                      {UI_LBCB_SWATCH, 20},
                      {UI_LBCB_ITEM_PICTURE, 31},
                      {UI_LBCB_CONST_ICON | UI_LBCB_ITEM_PICTURE, 47}};
  DibCanvas canvas(120, 26, 32);
  for (const Row& row : rows) {
    g_heard = {};
    LcbxLine line{row.flags, UI_LBCB_COMBOBOX, u"A4", 0, module_, nullptr, nullptr, nullptr, nullptr};
    DRAWITEMSTRUCT draw = Draw(canvas.dc(), 0);
    draw.rcItem.left = 10;
    ASSERT_TRUE(Lcbx_OwnerDrawItem(draw, line, nullptr, nullptr, HearText));
    EXPECT_EQ(g_heard.x, 10 + row.x) << std::hex << row.flags;
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas.dc(), &metrics);
    EXPECT_EQ(g_heard.y, (26 - metrics.tmHeight) / 2);
  }
  // Line -1 and focus-only actions draw nothing.
  LcbxLine line{0, UI_LBCB_LISTBOX, u"A4", 0, module_, nullptr, nullptr, nullptr, nullptr};
  DRAWITEMSTRUCT draw = Draw(canvas.dc(), 0);
  draw.itemID = static_cast<UINT>(-1);
  EXPECT_FALSE(Lcbx_OwnerDrawItem(draw, line));
  draw = Draw(canvas.dc(), 0);
  draw.itemAction = ODA_FOCUS;
  EXPECT_FALSE(Lcbx_OwnerDrawItem(draw, line));
}

TEST_F(LineDrawingTest, BackgroundsByStateAndKind) {
  struct Row {
    UINT state;
    int index;
    int background;
  };
  const Row rows[] = {{ODS_DISABLED, UI_LBCB_COMBOBOX, COLOR_BTNFACE},
                      {ODS_DISABLED, UI_LBCB_LISTBOX, COLOR_WINDOW},
                      {ODS_SELECTED, UI_LBCB_LISTBOX, COLOR_HIGHLIGHT},
                      {0, UI_LBCB_COMBOBOX, COLOR_WINDOW}};
  for (const Row& row : rows) {
    DibCanvas canvas(120, 26, 32);
    const COLORREF text = SetTextColor(canvas.dc(), RGB(1, 2, 3));
    LcbxLine line{0, row.index, u"Letter", 0, module_, nullptr, nullptr, nullptr, nullptr};
    ASSERT_TRUE(Lcbx_OwnerDrawItem(Draw(canvas.dc(), row.state), line));
    EXPECT_EQ(GetPixel(canvas.dc(), 119, 25), GetSysColor(row.background)) << row.state << " " << row.index;
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), GetSysColor(row.background));
    EXPECT_EQ(SetTextColor(canvas.dc(), text), RGB(1, 2, 3)) << "the DC's colours are put back";
  }
}

TEST_F(LineDrawingTest, SwatchAndPictureLandWhereTheyBelong) {
  DibCanvas canvas(120, 26, 32);
  LcbxLine swatch{UI_LBCB_SWATCH, UI_LBCB_LISTBOX, u"Red", RGB(255, 0, 0), module_, nullptr, nullptr, nullptr,
                  nullptr};
  ASSERT_TRUE(Lcbx_OwnerDrawItem(Draw(canvas.dc(), 0), swatch));
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 13), RGB(0, 0, 0)) << "black outline at the left edge";
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 13), RGB(255, 0, 0));

  // An item picture: the choice found by the line's name, its value handed to the selector.
  CdmSelectItemData choices[] = {{1, const_cast<LPWSTR>(u"Off"), nullptr, nullptr},
                                 {2, const_cast<LPWSTR>(u"Long edge"), nullptr, nullptr}};
  CdmSelectItemInfo list{0x0010, kSelectList, 2, 2, choices, nullptr};
  static SHORT seenValue;
  static LONG seenControl;
  seenValue = 0;
  UiItemIconSelector selector = [](LONG control, const SHORT* value, void*, void*) -> WORD {
    seenControl = control;
    seenValue = *value;
    return 2355;
  };
  DibCanvas pictured(120, 26, 32);
  LcbxLine line{UI_LBCB_ITEM_PICTURE | UI_LBCB_CONST_ICON, UI_LBCB_LISTBOX, u"Long edge", 0, module_, selector,
                &list, nullptr, nullptr};
  ASSERT_TRUE(Lcbx_OwnerDrawItem(Draw(pictured.dc(), 0), line));
  EXPECT_EQ(seenValue, 2);
  EXPECT_EQ(seenControl, 0x3F4);
  // The picture starts 16 pixels in (beside the constraint mark) and one pixel down.
  bool inkBefore = false, inkAt = false;
  for (int x = 0; x < 16; ++x) inkBefore |= GetPixel(pictured.dc(), x, 10) != GetSysColor(COLOR_WINDOW);
  for (int x = 16; x < 47; ++x) inkAt |= GetPixel(pictured.dc(), x, 10) != GetSysColor(COLOR_WINDOW);
  EXPECT_FALSE(inkBefore);
  EXPECT_TRUE(inkAt);
  // The shared icon stays usable after drawing: nothing destroyed it.
  HICON shared = LoadIconW(module_, MAKEINTRESOURCEW(2355));
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(DrawIcon(pictured.dc(), 0, 0, shared));

  // A line named like no choice draws its text without a picture.
  seenValue = 0;
  line.text = u"Long";
  ASSERT_TRUE(Lcbx_OwnerDrawItem(Draw(pictured.dc(), 0), line));
  EXPECT_EQ(seenValue, 0);
}

INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Whether any pixel of the columns [from, to) on a white line is inked.
bool Inked(HDC dc, int from, int to, int height) {
  for (int x = from; x < to; ++x) {
    for (int y = 0; y < height; ++y) {
      if (GetPixel(dc, x, y) != RGB(255, 255, 255)) return true;
    }
  }
  return false;
}

// The columns of an owner-drawn list start at the tab stops the list was given (the header print
// list's 70 and 100), not at the record's one; a title too long for its column is cut before the next.
TEST_F(LineDrawingTest, ColumnsStartAtTheListsTabStops) {
  HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(510), nullptr, QuietProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND list = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 400, 100,
                              dialog, nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  const int stops[] = {70, 100};
  ASSERT_TRUE(uiLbCbSetTabStops(list, 2, stops));
  RECT first{0, 0, 70, 0}, second{0, 0, 100, 0};
  ASSERT_TRUE(MapDialogRect(dialog, &first));
  ASSERT_TRUE(MapDialogRect(dialog, &second));
  const int x = 4, width = 400, height = 26, a = x + first.right, b = x + second.right;
  ASSERT_LT(x + 12, a);
  const std::u16string longTitle(80, u'W');
  struct Row {
    std::u16string text;
    std::vector<std::pair<int, int>> inked, blank;  // pixel ranges
  };
  const Row rows[] = {
      {u"A\tB\tC", {{x, x + 2}, {a, a + 2}, {b, b + 2}}, {{x + 14, a - 1}, {a + 14, b - 1}}},
      {longTitle + u"\t\tC", {{a - 8, a}, {b, b + 2}}, {{a, b - 1}}},
      {u"A\tB\tC\tD", {{b, b + 2}, {b + 14, width}}, {{a + 14, b - 1}}},  // the last column keeps the rest
  };
  for (const Row& row : rows) {
    DibCanvas canvas(width, height, 32);
    DRAWITEMSTRUCT draw = Draw(canvas.dc(), 0);
    draw.rcItem.right = width;
    draw.hwndItem = list;
    // The record's own stop (20) is overruled by the list's.
    LcbxLine line{0, UI_LBCB_LISTBOX, row.text.c_str(), 0, module_, nullptr, nullptr, nullptr, nullptr, 20};
    ASSERT_TRUE(Lcbx_OwnerDrawItem(draw, line));
    for (const auto& [from, to] : row.inked) EXPECT_TRUE(Inked(canvas.dc(), from, to, height)) << from;
    for (const auto& [from, to] : row.blank) EXPECT_FALSE(Inked(canvas.dc(), from, to, height)) << from;
  }
  uiLbCbForgetTabStops(list);
  DestroyWindow(dialog);
}

// A line longer than any fixed buffer (a long device-description name) is read and drawn whole.
TEST_F(LineDrawingTest, LongLinesAreReadWhole) {
  HWND list = CreateWindowExW(0, u"LISTBOX", u"", LBS_HASSTRINGS, 0, 0, 120, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  const std::u16string longName(300, u'n');
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longName.c_str()));
  SendMessageW(list, LB_SETITEMDATA, 0, 0x00FF00);
  DibCanvas canvas(120, 26, 32);
  DRAWITEMSTRUCT draw = Draw(canvas.dc(), 0);
  draw.hwndItem = list;
  LcbxLine line{UI_LBCB_SWATCH, UI_LBCB_LISTBOX, nullptr, 0, module_, nullptr, nullptr, nullptr, nullptr};
  EXPECT_TRUE(uiLbCbReadAndDrawLine(draw, line));
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 13), RGB(0, 255, 0)) << "the swatch colour comes from the item data";
  draw.itemID = 5;
  EXPECT_FALSE(uiLbCbReadAndDrawLine(draw, line)) << "a line the list does not have";
  DestroyWindow(list);
}

}  // namespace
