/*
 * Tests the small helpers behind the item handlers: comparing, measuring and printing a value by
 * its type, the stamp colours, and the skip array that records changed items. They work on plain
 * values and need no printer or model.
 */
#include "core/fields/cdm_helpers.h"

#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CdmHelpers, CompareByType) {
  const SHORT minusOne = -1, two = 2;
  const DWORD big = 0x80000000u, small = 1;
  // Results are 1, 0 or -1 by order, and 2 where no comparison is possible, as with a null value
  // or a font. 0x80000000 is larger than 1 as U32 but negative as I32, so the same two values swap
  // their order.
  struct Case {
    WORD type;
    const void* a;
    const void* b;
    int expected;
  } cases[] = {
      {DdmTypeI16, &two, &minusOne, 1},  {DdmTypeI16, &minusOne, &two, -1}, {DdmTypeU32, &small, &big, -1},
      {DdmTypeI32, &small, &big, 1},     {DdmTypeWStr, u"A4", u"A4", 0},    {DdmTypeWStr, u"A4", u"A3", 1},
      {DdmTypeI16, nullptr, &two, 2},    {DdmTypeLogFont, &two, &two, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(cdmCompare(c.type, c.a, c.b), c.expected) << c.type;
}

TEST(CdmHelpers, ValueSizesByType) {
  // Sizes are in bytes, and a string counts its NUL: "A4" gives 3 * 2 = 6. Only strings look at
  // the value, so the fixed-size types accept null here while a null string gives -1.
  struct Case {
    WORD type;
    const void* value;
    LONG bytes;
  } cases[] = {
      {DdmTypeFlag, nullptr, 4},      {DdmTypeI16, nullptr, 2},     {DdmTypeU32, nullptr, 4},
      {DdmTypeByte, nullptr, 1},      {DdmTypeLogFont, nullptr, 92}, {DdmTypeLogFontI32, nullptr, 4},
      {DdmTypeWStr, u"A4", 6},        {DdmTypeWStr, u"", 2},        {DdmTypeWStr, nullptr, -1},
      {DdmTypeNone, nullptr, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(cdmSetParamSize(c.type, c.value), c.bytes) << c.type;
}

TEST(CdmHelpers, ValuesAsText) {
  const SHORT negative = -12;
  LPWSTR text = cdmDmConvertStr(DdmTypeI16, &negative);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"-12");
  // The text is a global block that belongs to the caller.
  GlobalFree(text);
  EXPECT_EQ(cdmDmConvertStr(DdmTypeLogFont, &negative), nullptr);
}

TEST(CdmHelpers, StampColoursForTheFirstSevenChoices) {
  const COLORREF colours[] = {0x000033FF, 0x003399FF, 0x0000CCFF, 0x00658963, 0x00CC6633, 0x0093518D, 0x00000000};
  for (LONG choice = 1; choice <= 7; ++choice) {
    COLORREF colour = 0xFFFFFFFF;
    LONG index = -1;
    ASSERT_EQ(cdmStampColorGet(choice, &colour, &index), TRUE) << choice;
    EXPECT_EQ(colour, colours[choice - 1]) << choice;
    // Choices count from 1 and the index from 0, so choice 7 gives index 6; 0 and 8 lie outside
    // and are refused.
    EXPECT_EQ(index, choice - 1);
  }
  COLORREF colour = 0;
  EXPECT_EQ(cdmStampColorGet(8, &colour, nullptr), FALSE);
  EXPECT_EQ(cdmStampColorGet(0, &colour, nullptr), FALSE);
}

TEST(CdmHelpers, SkipArrayRemembersChangedItemsUntilFull) {
  CdmSkipEntry* skip = cdmNewSkipArray();
  ASSERT_NE(skip, nullptr);
  DDMID first = 0;
  EXPECT_EQ(cdmIsSkipFlagOffAll(skip, &first), TRUE);
  EXPECT_EQ(cdmSkipAddID(skip, 0x0010, FALSE), TRUE);
  EXPECT_EQ(cdmSkipAddID(skip, 0x0140, TRUE), TRUE);
  EXPECT_EQ(cdmIsSkipFlagOffAll(skip, &first), FALSE);
  EXPECT_EQ(first, 0x0140);
  cdmInitSkipFlag(skip);
  EXPECT_EQ(cdmIsSkipFlagOffAll(skip, &first), TRUE);
  EXPECT_EQ(cdmFindSkipDataByDdmID(skip, 0x0010, TRUE), TRUE);
  EXPECT_EQ(cdmFindSkipDataByDdmID(skip, 0x0155, FALSE), FALSE);
  // Two entries are already taken, so kCdmSkipEntries - 2 new ids fill the array exactly.
  // Afterwards a new id is refused, while one already held still succeeds because it needs no
  // entry.
  for (DDMID id = 0x1000; id < 0x1000 + kCdmSkipEntries - 2; ++id) ASSERT_EQ(cdmSkipAddID(skip, id, FALSE), TRUE);
  EXPECT_EQ(cdmSkipAddID(skip, 0x2000, FALSE), FALSE) << "full";
  EXPECT_EQ(cdmSkipAddID(skip, 0x0010, FALSE), TRUE) << "already there";
  GlobalFree(skip);
}

}  // namespace
