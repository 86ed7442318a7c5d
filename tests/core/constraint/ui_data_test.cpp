// The sheet services the constraint boxes and checks take their units and number texts from.
#include "core/ui_services/ui_data.h"

#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UiData, PaperSizeUnitFollowsCapabilitiesAndTheDefaultUnit) {
  struct Case {
    DWORD word1;
    SHORT defaultUnit;
    DWORD inch, oneDecimal;
  } cases[] = {{0x4, 1, 1, 0}, {0x4, 0, 0, 0}, {0xC, 1, 1, 1}, {0x8, 1, 0, 1}, {0, 1, 0, 0}};
  for (const Case& c : cases) {
    UiData ui{};
    ui.capabilities[1] = c.word1;
    ui.defaultUnit = c.defaultUnit;
    PaperSizeUnit unit{9, 9};
    ASSERT_TRUE(uiCom_GetPaperSizeUnit(&ui, &unit));
    EXPECT_EQ(unit.inch, c.inch) << c.word1 << " " << c.defaultUnit;
    EXPECT_EQ(unit.oneDecimal, c.oneDecimal) << c.word1;
  }
  PaperSizeUnit unit{9, 9};
  EXPECT_FALSE(uiCom_GetPaperSizeUnit(nullptr, &unit));
  EXPECT_EQ(unit.inch, 9u);
}

TEST(UiData, WindowsKeepTheirSheetsData) {
  UiData ui{};
  const HWND page = reinterpret_cast<HWND>(0x77);
  EXPECT_EQ(uiGetUiData(page), nullptr);
  uiSetUiData(page, &ui);
  EXPECT_EQ(uiGetUiData(page), &ui);
  uiSetUiData(page, nullptr);
  EXPECT_EQ(uiGetUiData(page), nullptr);
}

TEST(UiData, NumberTextsAndInchValues) {
  struct Case {
    BOOL decimals;
    LONG value;
    const char16_t* text;
    SIZE_T bytes;
  } cases[] = {{TRUE, -15, u"-1.5", 128}, {TRUE, 100, u"10.0", 128}, {FALSE, 42, u"42", 48}, {FALSE, -7, u"-7", 48}};
  for (const Case& c : cases) {
    LPWSTR text = nullptr;
    ASSERT_TRUE(uiNumtoStr(&text, c.decimals, nullptr, 64, c.value));
    EXPECT_EQ(std::u16string(text), c.text);
    EXPECT_EQ(GlobalSize(text), c.bytes);
    GlobalFree(text);
  }
  LPWSTR text = reinterpret_cast<LPWSTR>(1);
  EXPECT_FALSE(uiNumtoStr(&text, FALSE, nullptr, 2, 123));
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(uiMMToInchByDdmId(254, 0x0107), 100);
  EXPECT_EQ(uiMMToInchByDdmId(1000, 0x010C), 19);
  EXPECT_EQ(uiMMToInchByDdmId(-1000, 0x0144), -19);
}

}  // namespace
