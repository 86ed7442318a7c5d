// The sheet services the constraint boxes and checks take their units and number texts from.
#include "core/ui_services/ui_data.h"
#include "core/ui_services/ui_number_text.h"

#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Walks tables of cases through the plain conversions of the sheet services: capability bits and a
// default unit into a paper size unit, a raw DWORD into decimal text, and tenths of a millimetre
// into hundredths of an inch and back. The number text comes back as a global block that the
// caller frees.
TEST(UiData, PaperSizeUnitFollowsCapabilitiesAndTheDefaultUnit) {
  struct Case {
    DWORD word1;
    SHORT defaultUnit;
    DWORD inch, oneDecimal;
  } cases[] = {{0x4, 1, 1, 0}, {0x4, 0, 0, 0}, {0xC, 1, 1, 1}, {0x8, 1, 0, 1}, {0, 1, 0, 0}};
  // Inches need both bit 0x4 and a default unit of 1, so {0x4, 0} stays metric; bit 0x8 alone
  // gives one decimal, as {0x8, 1} shows.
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

TEST(UiData, NumberTextsAndInchValues) {
  struct Case {
    int decimals;
    BOOL signedFlag;
    WORD type;
    LONG value;
    const char16_t* text;
  } cases[] = {{1, TRUE, DdmTypeI32, -15, u"-1.5"},       {1, TRUE, DdmTypeI32, 100, u"10.0"},
               {2, TRUE, DdmTypeI32, 1205, u"12.05"},     {2, FALSE, DdmTypeU32, -1, u"42949672.95"},
               {0, TRUE, DdmTypeI32, 42, u"42"},          {0, TRUE, DdmTypeI32, -7, u"-7"},
               {0, FALSE, DdmTypeU32, -1, u"4294967295"}, {0, FALSE, DdmTypeI16, 0x1FFFF, u"-1"}};
  // The type decides how the bits are read: 0x1FFFF as DdmTypeI16 keeps the low 0xFFFF and prints
  // -1, although signedFlag is FALSE.
  for (const Case& c : cases) {
    LPWSTR text = nullptr;
    ASSERT_TRUE(uiNumtoStr(&text, c.decimals, c.signedFlag, c.type, static_cast<DWORD>(c.value)));
    EXPECT_EQ(std::u16string(text), c.text);
    if (c.decimals == 0) {
      EXPECT_EQ(GlobalSize(text), 48u);  // 24 characters
    }
    GlobalFree(text);
  }
  LPWSTR text = reinterpret_cast<LPWSTR>(1);
  EXPECT_FALSE(uiNumtoStr(&text, 0, FALSE, DdmTypeLogFont, 123));  // no number type
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(uiMMToInchByDdmId(254, 0x0107), 100);
  // Unlimited, 1000 would give 394; this item stops at 19, and 0x0144 stops a negative value at
  // -19.
  EXPECT_EQ(uiMMToInchByDdmId(1000, 0x010C), 19);
  EXPECT_EQ(uiMMToInchByDdmId(-1000, 0x0144), -19);
  // The three limited items on both sides of 19; 5 mm is 0.20 inch.
  for (const DDMID id : {0x010C, 0x010D, 0x0144}) {
    EXPECT_EQ(uiMMToInchByDdmId(48, id), 19) << std::hex << id;
    EXPECT_EQ(uiMMToInchByDdmId(50, id), 19) << std::hex << id;
    EXPECT_EQ(uiMMToInchByDdmId(-50, id), -19) << std::hex << id;
  }
  EXPECT_EQ(uiMMToInchByDdmId(50, 0x0107), 20);
  struct Back {
    LONG inch, mm;
  } back[] = {{100, 254}, {-100, -254}, {1, 3}, {2, 5}, {-2, -5}, {850, 2159}, {0, 0}};
  // Rounding goes to the nearest: 1 is 2.54 and gives 3, 2 is 5.08 and gives 5.
  for (const Back& b : back) EXPECT_EQ(uiInchToMMByDdmId(b.inch, 0), b.mm) << b.inch;
}

}  // namespace
