/*
 * Checks small helpers behind the user interface: the administrator test, the lookup of a custom
 * tray's size items, the conversion between stored and displayed values, and access to a set of
 * four numbers. Apart from the first, they are plain calls driven by tables of cases and need no
 * sandbox.
 */
#include "core/ui_services/ui_services.h"

#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

namespace {

class UiServicesTest : public kvt::test::SandboxTest {};

TEST_F(UiServicesTest, AdministratorTestFollowsTheTokenGroups) {
  EXPECT_EQ(uiGetUserPermission(), FALSE);
  kvt::test::SetUserIsAdministrator(true);
  EXPECT_EQ(uiGetUserPermission(), TRUE);
}

TEST(UiServices, TrayCustomSizeItems) {
  struct Case {
    DDMID paper;
    BOOL found;
    DDMID width;
    DDMID length;
  } cases[] = {{0x1801, TRUE, 0x182E, 0x183D}, {0x180F, TRUE, 0x183C, 0x184B}, {0x1800, FALSE, 0, 0},
               {0x1810, FALSE, 0, 0}};
  // Identifiers 0x1801 to 0x180F are found, with the width at +0x2D and the length at +0x3C:
  // 0x1801 gives 0x182E and 0x183D. The neighbours on both sides are refused and leave the outputs
  // at 0.
  for (const Case& c : cases) {
    DDMID width = 0, length = 0;
    EXPECT_EQ(ioBinLib_GetDimIdByConfigTray(c.paper, &width, &length), c.found) << std::hex << c.paper;
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(length, c.length);
  }
  DDMID width = 0;
  EXPECT_EQ(ioBinLib_GetDimIdByConfigTray(0x1801, &width, nullptr), FALSE);
}

TEST(UiServices, DisplayConversions) {
  // Direction 1 multiplies by ten or raises two to a power, and direction 0 goes back. Tens are
  // cut off, so 125 gives 12, while item 0x0188 rounds up: 8 is 2^3 and gives 0, 9 gives 1. An
  // item without a conversion answers FALSE but still passes its value through.
  struct Case {
    int direction;
    DDMID id;
    LONG in;
    BOOL converted;
    LONG out;
  } cases[] = {
      {1, 0x010C, 12, TRUE, 120},  {0, 0x0144, 125, TRUE, 12},   {1, 0x0007, 5, FALSE, 5},
      {1, 0x0188, 0, TRUE, 8},     {1, 0x0189, -3, TRUE, 256},   {1, 0x018A, -4, TRUE, 32768},
      {0, 0x0188, 8, TRUE, 0},     {0, 0x0188, 9, TRUE, 1},      {0, 0x0189, 100, TRUE, -4},
      {1, 0x0189, -5, TRUE, 128},  {1, 0x0189, -1, TRUE, 1024},  {0, 0x0189, 255, TRUE, -4},
      {0, 0x0189, 256, TRUE, -3},  {0, 0x0189, 300, TRUE, -2},   {0, 0x0189, 512, TRUE, -2},
      {0, 0x0189, 513, TRUE, -1},  {0, 0x0189, 768, TRUE, -1},
      // Every item measured by ten, and both ends of the exponent items with their neighbours.
      {1, 0x010D, 3, TRUE, 30},    {0, 0x0137, 39, TRUE, 3},     {1, 0x0191, 0, TRUE, 8},
      {1, 0x0193, 0, TRUE, 524288}, {1, 0x0187, 5, FALSE, 5},    {1, 0x0194, 5, FALSE, 5},
      // Powers beyond 32 bits are refused rather than wrapped.
      {1, 0x0188, 28, TRUE, static_cast<LONG>(0x80000000u)}, {1, 0x0188, 29, FALSE, 0},
      {1, 0x018A, 14, FALSE, 0},   {1, 0x0189, 0x7FFFFFFF, FALSE, 0},
  };
  for (const Case& c : cases) {
    LONG out = 0;
    EXPECT_EQ(uiCalcSetData(c.direction, c.id, nullptr, &c.in, &out), c.converted) << std::hex << c.id;
    // Items measured by ten are 16-bit values.
    const LONG got = c.id >= 0x0188 && c.id <= 0x0193 ? out : static_cast<SHORT>(out);
    EXPECT_EQ(got, c.out) << std::hex << c.id << std::dec << " " << c.in;
  }
  LONG set[4] = {1, 2, 3, 4};
  // Selector 2 changes only the third number and selector 4 reads all four. Had the zeros been
  // stored too, the sum would be 30 and not 37.
  ASSERT_EQ(uiCom_SetRectValue(set, 2, 0, 0, 30, 0), TRUE);
  LONG a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(uiCom_GetRectValue(set, 4, &a, &b, &c, &d), TRUE);
  EXPECT_EQ(a + b + c + d, 1 + 2 + 30 + 4);
}

}  // namespace
