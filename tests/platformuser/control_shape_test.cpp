// The shapes of the controls as Windows gives them: combo boxes as high as their field with the
// current line cut at the arrow, list boxes of whole lines with a scroll bar when they overflow,
// picture statics as large as their picture, dialog units that grow with the screen's pixels per inch.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platformuser/user_fixture.h"

#include <string>
#include <vector>

namespace kvt::test {
namespace {

// The control being painted and the surface it paints on.
struct Painted {
  HWND control = nullptr;
  HBITMAP surface = nullptr;
  RECT area{};
};
Painted g_painted;

bool OwnSurface(HWND window, bool, kvt::gdi::WindowSurface* out) {
  if (window != g_painted.control) return false;
  *out = {g_painted.surface, {0, 0}, g_painted.area};
  return true;
}

class ControlShapeTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    dialog_ = OpenControls();
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    SetHook(nullptr);
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    kvt::test::SetScreen(32, 96);
    UserTest::TearDown();
  }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  SIZE WindowSize(int id) const {
    RECT r{};
    GetWindowRect(Item(id), &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  // The control as it paints itself, alone, on a surface of its own.
  Picture Paint(int id) {
    RECT client{};
    GetClientRect(Item(id), &client);
    HDC screen = GetDC(nullptr);
    g_painted = {Item(id), CreateCompatibleBitmap(screen, client.right, client.bottom), client};
    ReleaseDC(nullptr, screen);
    const kvt::gdi::WindowSurfaceProvider previous = kvt::gdi::SetWindowSurfaceProvider(&OwnSurface);
    InvalidateRect(Item(id), nullptr, TRUE);
    UpdateWindow(Item(id));
    kvt::gdi::SetWindowSurfaceProvider(previous);
    const std::optional<Picture> picture = InspectBitmap(g_painted.surface);
    DeleteObject(g_painted.surface);
    g_painted = {};
    return picture.value_or(Picture{});
  }
  HWND dialog_ = nullptr;
};

constexpr DWORD kFace = 0xC0C0C0, kBlack = 0x000000;

TEST_F(ControlShapeTest, AComboBoxIsItsFieldWithItsLineLeftOfAScrollBarWideArrow) {
  // Closed, the drop-down list combo box is as high as its field; dropped, as its template says.
  const int line = static_cast<int>(SendMessageW(Item(kPaperCombo), CB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(WindowSize(kPaperCombo).cy, line + 6);
  SendMessageW(Item(kPaperCombo), CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_EQ(WindowSize(kPaperCombo).cy, 98);  // 60 units of the template
  SendMessageW(Item(kPaperCombo), CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(WindowSize(kPaperCombo).cy, line + 6);

  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(Item(kOwnerDrawCombo), &info));
  EXPECT_EQ(info.rcButton.right - info.rcButton.left, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_LT(info.rcItem.right, info.rcButton.left);
  EXPECT_FALSE(GetComboBoxInfo(Item(kNameEdit), &info));

  // The parent draws the current line in the line's rectangle; what it draws past it does not reach
  // the arrow.
  RECT handed{};
  SetHook([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message != WM_DRAWITEM) return std::nullopt;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlID != static_cast<UINT>(kOwnerDrawCombo) || (item->itemState & ODS_COMBOBOXEDIT) == 0) return std::nullopt;
    handed = item->rcItem;
    RECT wide{item->rcItem.left, item->rcItem.top, item->rcItem.right + 40, item->rcItem.bottom};
    FillRect(item->hDC, &wide, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
  });
  const Picture picture = Paint(kOwnerDrawCombo);
  EXPECT_EQ(handed.right, info.rcItem.right);
  EXPECT_EQ(picture.At(info.rcItem.right - 1, info.rcItem.top + 2), kBlack);
  for (LONG x = info.rcButton.left + 2; x < info.rcButton.right - 2; ++x) EXPECT_NE(picture.At(x, info.rcButton.top + 3), kBlack) << x;
}

TEST_F(ControlShapeTest, ADisabledComboBoxFieldIsGrey) {
  EnableWindow(Item(kPaperCombo), FALSE);
  const Picture picture = Paint(kPaperCombo);
  EXPECT_EQ(picture.At(6, 8), kFace);
  EnableWindow(Item(kPaperCombo), TRUE);
  EXPECT_EQ(Paint(kPaperCombo).At(6, 8), 0xFFFFFFu);
}

// A disabled up-down control draws its arrows grey, as its disabled edit draws its text.
TEST_F(ControlShapeTest, ADisabledUpDownControlDrawsItsArrowsGrey) {
  const auto blacks = [](const Picture& picture) {
    int count = 0;
    for (LONG y = 0; y < picture.height; ++y)
      for (LONG x = 0; x < picture.width; ++x) count += picture.At(x, y) == kBlack ? 1 : 0;
    return count;
  };
  EXPECT_GT(blacks(Paint(kCopiesSpin)), 4);
  EnableWindow(Item(kCopiesSpin), FALSE);
  EXPECT_EQ(blacks(Paint(kCopiesSpin)), 0);
}

TEST_F(ControlShapeTest, AListBoxShowsWholeLinesAndAScrollBarWhenTheyOverflow) {
  HWND list = Item(kKeyList);
  const LONG line = static_cast<LONG>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  RECT client{};
  GetClientRect(list, &client);
  EXPECT_EQ((client.bottom - 4) % line, 0) << "a list of " << client.bottom << " pixels and lines of " << line;
  const LONG shown = (client.bottom - 4) / line;

  for (int i = 0; i < shown; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"line"));
  RECT first{};
  SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  EXPECT_EQ(first.right, client.right - 2);  // the lines fit: no scroll bar
  EXPECT_EQ(Paint(kKeyList).At(client.right - 4, client.bottom / 2), 0xFFFFFFu);

  for (int i = 0; i < 10; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"more"));
  SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  EXPECT_EQ(first.right, client.right - 2 - GetSystemMetrics(SM_CXVSCROLL));
  const Picture picture = Paint(kKeyList);
  EXPECT_EQ(picture.At(client.right - 10, 4), kFace);  // the up arrow's button
  // A user picks a line below the ones shown: it scrolls into view and is the one chosen.
  Select(list, shown + 5);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), shown + 5);
}

TEST_F(ControlShapeTest, AnIconStaticIsAsLargeAsItsIcon) {
  EXPECT_EQ(WindowSize(kIconStatic).cx, 16);
  EXPECT_EQ(WindowSize(kIconStatic).cy, 16);
}

TEST_F(ControlShapeTest, DialogUnitsGrowWithThePixelsPerInch) {
  const struct {
    int pixelsPerInch;
    RECT four;  // 4 x 8 dialog units
  } cases[] = {{96, {0, 0, 6, 13}}, {120, {0, 0, 8, 16}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(kvt::test::SetScreen(32, c.pixelsPerInch));
    HWND dialog = OpenControls();
    RECT units{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    EXPECT_EQ(units.right, c.four.right) << c.pixelsPerInch;
    EXPECT_EQ(units.bottom, c.four.bottom) << c.pixelsPerInch;
    DestroyWindow(dialog);
  }
}

}  // namespace
}  // namespace kvt::test
