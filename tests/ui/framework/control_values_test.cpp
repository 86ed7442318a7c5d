// What the simple controls show and take: scroll codes by direction, trackbar codes, up-down
// ranges beyond 16 bits, check-box states and help texts.
#include "framework/control_values.h"

#include "platform/user/controls.h"
#include "platform/user/user_messages.h"
#include "platform/user/window.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(ControlValues, ScrollCodesByDirection) {
  struct Row {
    int code;
    // With 1 a move down raises the value, with 0 it lowers it, and the two ends of the bar change
    // places in the same way. Thumb positions are not mirrored: 100 with direction 0 still gives
    // -50 + 100 = 50.
    DWORD direction;
    LONG value;
    int thumb;
    BOOL handled;
    // This is compared only for handled codes.
    LONG result;
  };
  // Range -50..50, page step 20.
  const Row rows[] = {
      {SB_THUMBPOSITION, 1, 0, 30, TRUE, -20},  // the bar runs 0..100
      {SB_THUMBTRACK, 0, 0, 100, TRUE, 50},
      {SB_LINEDOWN, 1, 10, 0, TRUE, 11},
      {SB_LINEDOWN, 0, 10, 0, TRUE, 9},
      {SB_PAGEDOWN, 1, 40, 0, TRUE, 50},  // clamped
      {SB_PAGEUP, 1, -40, 0, TRUE, -50},
      {SB_BOTTOM, 1, 0, 0, TRUE, 50},
      {SB_BOTTOM, 0, 0, 0, TRUE, -50},
      {SB_TOP, 0, 0, 0, TRUE, 50},
      {SB_ENDSCROLL, 1, 7, 0, FALSE, 0},
  };
  for (const Row& row : rows) {
    LONG result = 0;
    EXPECT_EQ(uiScrollNewValue(row.code, row.direction, row.value, -50, 50, 20, row.thumb, &result), row.handled)
        << row.code << "/" << row.direction;
    if (row.handled) {
      EXPECT_EQ(result, row.result) << row.code << "/" << row.direction;
    }
  }
  // A bar cannot start below zero here, so a negative minimum is subtracted: -20 - (-50) = 30. A
  // minimum of 5 leaves 20 as it is.
  EXPECT_EQ(uiScrollPosition(-20, -50), 30);
  EXPECT_EQ(uiScrollPosition(20, 5), 20);
  LONG result = 0;
  // Adding one to INT_MAX would overflow, so the limit must be applied without computing that sum.
  EXPECT_TRUE(uiScrollNewValue(SB_LINEDOWN, 1, INT_MAX, 0, INT_MAX, 20, 0, &result));
  EXPECT_EQ(result, INT_MAX) << "no overflow at the top of 32 bits";
}

TEST(ControlValues, TrackbarStoresOnlyLineTrackAndEndCodes) {
  // The loop covers the trackbar codes 0 to 8. Line steps, thumb tracking and the end of tracking
  // store a value; the page, thumb position, top and bottom codes do not.
  for (int code = 0; code <= 8; ++code) {
    EXPECT_EQ(uiSliderTakesCode(code), code == 0 || code == 1 || code == 5 || code == 8) << code;
  }
}

TEST(ControlValues, CheckStatesAndHelpTexts) {
  EXPECT_EQ(uiCheckBoxState(0), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(uiCheckBoxState(1), static_cast<UINT>(BST_UNCHECKED));
  // Only choice 0 ticks the box, so -1 and numbers past the second choice show it cleared.
  EXPECT_EQ(uiCheckBoxState(-1), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(uiCheckBoxState(2), static_cast<UINT>(BST_UNCHECKED));
  // The help text is what follows the last carriage return, not the first. A null name gives an
  // empty string, so callers can use the result unchecked.
  EXPECT_EQ(std::u16string(uiHelpTextOf(u"Duplex\rPrints both sides\rof the paper")), u"of the paper");
  EXPECT_EQ(std::u16string(uiHelpTextOf(u"Duplex")), u"");
  EXPECT_EQ(std::u16string(uiHelpTextOf(u"Duplex\r")), u"");
  EXPECT_EQ(std::u16string(uiHelpTextOf(nullptr)), u"");
}

using SpinRanges = kvt::test::SandboxTest;

TEST_F(SpinRanges, WideRangesUseThe32BitMessages) {
  HWND updown = CreateWindowExW(0, UPDOWN_CLASSW, u"", 0, 0, 0, 16, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(updown, nullptr);
  struct Row {
    LONG minimum, maximum, position;
  };
  // The middle row shows the loss in a scroll message: 70000 cut to 16 bits is 4464, so the
  // position has to be read from the control.
  for (const Row& row : {Row{-100, 100, -30}, Row{0, 99999, 70000}, Row{-5000000, 5000000, -4000000}}) {
    uiSpinSetRange(updown, row.minimum, row.maximum);
    uiSpinSetPos(updown, row.position);
    int lower = 0, upper = 0;
    SendMessageW(updown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, row.minimum);
    EXPECT_EQ(upper, row.maximum);
    // A scroll message's high word holds 16 bits; the control's own position the whole value.
    const WPARAM wParam = MAKELONG(SB_THUMBPOSITION, static_cast<WORD>(row.position));
    EXPECT_EQ(uiSpinScrollPos(updown, wParam), row.position);
  }
  DestroyWindow(updown);
  // The step is the new position less the old, 6 - 5 = 1, added to the start value and held within
  // the range. At INT_MIN a step down must stay there and not wrap.
  EXPECT_EQ(uiSpinStepFrom(12, 6, 5, 0, 99), 13) << "typed 12, one step up";
  EXPECT_EQ(uiSpinStepFrom(99, 6, 5, 0, 99), 99);
  EXPECT_EQ(uiSpinStepFrom(INT_MIN, -1, 0, INT_MIN, INT_MAX), INT_MIN);
}

}  // namespace
