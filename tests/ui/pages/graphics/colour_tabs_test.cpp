// The colour balance tab over a sheet of the colour model: the level a balance value stands for, the
// swatches the picture lights at the marker controls' places, and what it shows without the balance,
// without permission or when the settings cannot be read.
#include "pages/graphics/colour_tabs.h"

#include "page_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/images.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

constexpr LONG kBalanceTab = 26;
constexpr int kBalanceTemplate = 512;
constexpr LONG kPicture = 2607, kBalanceCheck = 1227;
constexpr DDMID kBalanceOn = 0x523, kBalanceColour = 0x187;
constexpr COLORREF kWhite = 0xFFFFFF;
const UiWndInfo kBalanceWindow = {kBalanceTab, &uiCtlInfoBalance, nullptr};

TEST(BalanceLevelTest, TheFirstSetBitOfTheRangeIsTheLevel) {
  struct Case {
    DWORD value;
    int range;
    int level;
  };
  const Case cases[] = {
      {0, 0, 0},           {0x1, 0, 1},        {0x40, 0, 7},      {0x80, 0, 0},  // bit 7 belongs to no level
      {0x6, 0, 2},         {0x4000, 1, 7},     {0x100, 1, 1},     {0x1, 1, 0},   // another range's bit
      {0x10000, 2, 1},     {0x400000, 2, 7},   {0x140000, 2, 3},  {0xFFFFFFFF, 2, 1},
      {0x1, 3, 0},         {0x1, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uiDspClb_LevelOfRange(c.value, c.range), c.level) << std::hex << c.value << " range " << c.range;
  }
}

class BalanceTabTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    MakeSheet({&kBalanceWindow});
  }
  void Open() {
    page_ = OpenPage(kBalanceTab, UI_WND_CHILDTAB, kBalanceTemplate, true);
    ASSERT_NE(page_, nullptr);
    Notify(PSN_SETACTIVE);
  }
  LRESULT Notify(int code) {
    PSHNOTIFY notify{{frame_, 0, static_cast<UINT>(code)}, 0};
    return SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }
  // Balance on for cyan (position 1) with levels 3, none and 1 in the three ranges.
  void SetCyanLevels() {
    SetValue(kBalanceOn, 1);
    SetValue(kBalanceColour, 1);
    SetValue(0x188, 0x4);
    SetValue(0x189, 0);
    SetValue(0x18A, 0x50000);
  }
  BalanceSwatches Swatches(bool* read = nullptr) {
    MsgInfo info = Context(page_, kBalanceTab);
    BalanceSwatches colours{};
    const bool ok = uiDspClb_SwatchColours(&info, &colours);
    if (read != nullptr) *read = ok;
    uiFreeMsgInfo(&info);
    return colours;
  }
  // The colour the picture shows at the middle of a swatch control.
  COLORREF Shown(LONG swatchId) {
    HWND picture = GetDlgItem(page_, kPicture);
    RECT area{};
    GetWindowRect(GetDlgItem(page_, swatchId), &area);
    POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    MapWindowPoints(nullptr, picture, &middle, 1);
    auto* bitmap = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (bitmap == nullptr) return CLR_INVALID;
    HDC memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const COLORREF colour = GetPixel(memory, middle.x, middle.y);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return colour;
  }
  HWND page_ = nullptr;
};

TEST_F(BalanceTabTest, LevelsLightTheFirstSwatchesOfEachRangeInTheColoursTone) {
  SetCyanLevels();
  Open();
  const BalanceSwatches colours = Swatches();
  const COLORREF light = 0xF9F9A4, deep = 0xCDCD30;
  for (int level = 0; level < kBalanceLevels; ++level) {
    EXPECT_EQ(colours[0][level], level < 3 ? light : kWhite) << "range 0 level " << level;
    EXPECT_EQ(colours[1][level], kWhite) << "no bit of range 1 is set";
    EXPECT_EQ(colours[2][level], level < 1 ? deep : kWhite) << "the lowest of two bits counts";
  }
  // The picture shows them at the marker controls' places.
  EXPECT_EQ(Shown(iRangeToBitmapID[0][0]), light);
  EXPECT_EQ(Shown(iRangeToBitmapID[0][2]), light);
  EXPECT_EQ(Shown(iRangeToBitmapID[0][3]), kWhite);
  EXPECT_EQ(Shown(iRangeToBitmapID[2][0]), deep);
  // A level with no bit of its range lies below the model's range; the user has not typed it, so
  // leaving the tab keeps it and says nothing.
  kvt::test::ResetMessageBoxes();
  Notify(PSN_KILLACTIVE);
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
  EXPECT_EQ(Value(0x189), 0);
}

// Levels as the model gives them (one bit of each range): the tab is left without a message and the
// picture gives its bitmap back.
TEST_F(BalanceTabTest, LeavingTheTabGivesThePicturesBitmapBack) {
  SetValue(kBalanceOn, 1);
  SetValue(kBalanceColour, 1);
  SetValue(0x188, 0x4);
  SetValue(0x189, 0x4000);
  SetValue(0x18A, 0x10000);
  Open();
  ASSERT_NE(SendMessageW(GetDlgItem(page_, kPicture), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  kvt::test::ResetMessageBoxes();
  Notify(PSN_KILLACTIVE);
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
  EXPECT_EQ(SendMessageW(GetDlgItem(page_, kPicture), STM_GETIMAGE, IMAGE_BITMAP, 0), 0)
      << "the picture gives its bitmap back when the tab is left";
  EXPECT_EQ(Value(0x188), 0x4);
  EXPECT_EQ(Value(0x18A), 0x10000);
}

TEST_F(BalanceTabTest, WithoutBalanceOrPermissionEverySwatchIsWhite) {
  SetCyanLevels();
  Open();
  const auto allWhite = [](const BalanceSwatches& colours) {
    for (const auto& range : colours) {
      for (COLORREF c : range) {
        if (c != kWhite) return false;
      }
    }
    return true;
  };
  EnableWindow(GetDlgItem(page_, kBalanceCheck), FALSE);
  EXPECT_TRUE(allWhite(Swatches())) << "a disabled balance check box counts as off";
  EnableWindow(GetDlgItem(page_, kBalanceCheck), TRUE);
  SetValue(kBalanceOn, 0);
  EXPECT_TRUE(allWhite(Swatches()));
  SetValue(kBalanceOn, 1);
  ASSERT_FALSE(allWhite(Swatches()));
  ui_.permission = FALSE;
  EXPECT_TRUE(allWhite(Swatches())) << "without permission the levels are not shown";
}

TEST_F(BalanceTabTest, AFailedReadAtPaintStillEndsThePaint) {
  SetCyanLevels();
  Open();
  SetValue(kBalanceColour, 9);  // no colour of the list
  bool read = true;
  Swatches(&read);
  EXPECT_FALSE(read);
  HWND picture = GetDlgItem(page_, kPicture);
  InvalidateRect(picture, nullptr, FALSE);
  SendMessageW(page_, WM_PAINT, 0, 0);
  EXPECT_FALSE(GetUpdateRect(picture, nullptr, FALSE)) << "the picture's paint was ended";
}

}  // namespace
}  // namespace ui_test
