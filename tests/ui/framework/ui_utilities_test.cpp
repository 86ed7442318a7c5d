/*
 * Checks the UI helpers that turn text into numbers and back, cut and join bounded strings, and
 * build the byte tables for character classes. Several tests run rows of inputs and expected
 * results through one helper, with the output seeded first where an untouched result must differ
 * from a written one. The code page set through the test hook decides how many bytes a character
 * counts, so it is set before text is measured. Class tables are built from strings bound to a
 * module handle, and the buffers the helpers allocate are released here with GlobalFree.
 */
#include "framework/char_class.h"
#include "framework/ui_numbers.h"
#include "framework/ui_text.h"

#include "platform/res/module_strings.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using UiUtilities = kvt::test::SandboxTest;

// Ten digits are the limit and a sign is not counted, so "+4294967295" passes with eleven
// characters while "00000000001" fails despite its small value. A minus sign lowers the largest
// magnitude to 2147483648, which is stored as 0x80000000.
TEST_F(UiUtilities, TypedNumbersCompareTheirDigitsNotTheirSign) {
  struct Case {
    const char* text;
    BOOL accepted;
    DWORD value;
  } cases[] = {
      {"4294967295", TRUE, 0xFFFFFFFFu}, {"-2147483648", TRUE, 0x80000000u}, {"+4294967295", TRUE, 0xFFFFFFFFu},
      {"-12", TRUE, static_cast<DWORD>(-12)}, {"0", TRUE, 0},
      {"4294967296", FALSE, 0}, {"+4294967296", FALSE, 0}, {"-2147483649", FALSE, 0}, {"9999999999", FALSE, 0},
      {"00000000001", FALSE, 0}, {"12a", FALSE, 0}, {"", FALSE, 0}, {"-", FALSE, 0}, {"+-1", FALSE, 0},
      {" 1", FALSE, 0},
  };
  for (const Case& c : cases) {
    // The seed 77 shows that a refused text writes 0 instead of leaving the caller's value alone.
    DWORD value = 77;
    EXPECT_EQ(uiComAtoDW(c.text, &value), c.accepted) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// The value is an integer scaled by a power of ten: 1205 with two decimals gives "12.05". With
// 0x140 in place of 0x40 a fraction of zeros is dropped, so 1200 gives "12". The signed flag
// decides how the top bit reads, and a missing 0x40 or ten decimals is refused.
TEST_F(UiUtilities, NumbersWithDecimals) {
  struct Case {
    int decimals;
    BOOL signedFlag;
    DWORD flags;
    DWORD value;
    const char16_t* text;  // null: refused
  } cases[] = {
      {2, FALSE, 0x40, 1205, u"12.05"},
      {2, FALSE, 0x40, 1200, u"12.00"},
      {2, FALSE, 0x140, 1200, u"12"},
      {1, TRUE, 0x40, static_cast<DWORD>(-5), u"-0.5"},
      {1, FALSE, 0x40, 0xFFFFFFFFu, u"429496729.5"},
      {1, TRUE, 0x40, 0x80000000u, u"-214748364.8"},
      {0, FALSE, 0x40, 42, u"42"},
      {2, FALSE, 0x00, 1205, nullptr},
      {10, FALSE, 0x40, 1, nullptr},
  };
  for (const Case& c : cases) {
    LPWSTR text = nullptr;
    EXPECT_EQ(uiCom_FloatNumtoStr(&text, c.decimals, c.signedFlag, c.flags, c.value), c.text != nullptr) << c.value;
    // A refusal must leave the pointer null, so there is nothing to free in this branch.
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr);
      continue;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), c.text);
    GlobalFree(text);
  }
}

// The decimals depend on both item and unit: 460 has one in unit 0 and two in unit 1, while 268
// has none in unit 0.
TEST_F(UiUtilities, DecimalsOfLengthItems) {
  struct Case {
    DDMID id;
    SHORT unit;
    BOOL length;
    LONG decimals;
  } cases[] = {
      {460, 0, TRUE, 1}, {460, 1, TRUE, 2}, {1828, 1, TRUE, 2}, {5889, 0, TRUE, 1}, {5928, 1, TRUE, 2},
      {268, 0, TRUE, 0}, {324, 1, TRUE, 1}, {5929, 1, FALSE, -7}, {8, 1, FALSE, -7},
  };
  for (const Case& c : cases) {
    // No row expects -7 from a length item, so finding it afterwards proves that the call left the
    // output alone for an item that is no length.
    LONG decimals = -7;
    EXPECT_EQ(uiGetMmInchDotPos(c.id, c.unit, &decimals), c.length) << c.id;
    EXPECT_EQ(decimals, c.decimals) << c.id;
  }
}

// The part runs up to the last closing mark, so "a(b)c)d" gives "b)c". Marks with nothing between
// them still count as found and give an empty part of length 0.
TEST_F(UiUtilities, CutOutStringFindsThePartBetweenTheMarks) {
  struct Case {
    const char16_t* text;
    BOOL found;
    const char16_t* part;
  } cases[] = {
      {u"A4 (210 x 297)", TRUE, u"210 x 297"},
      {u"x()", TRUE, u""},
      {u"a(b)c)d", TRUE, u"b)c"},
      {u"a)b(c", FALSE, nullptr},  // the closing mark stands before the opening one
      {u"(", FALSE, nullptr},
      {u"no marks", FALSE, nullptr},
  };
  for (const Case& c : cases) {
    WCHAR out[16] = u"unchanged";
    int length = -1;
    EXPECT_EQ(uiCom_CutOutString(out, 16, &length, c.text, u'(', u')'), c.found) << std::u16string(c.text).size();
    if (c.found) {
      EXPECT_EQ(std::u16string(out), c.part);
      EXPECT_EQ(length, static_cast<int>(std::u16string(c.part).size()));
    }
  }
  // The seven characters of "toolong" do not fit into four, and the call fails instead of cutting
  // them short.
  WCHAR small[4];
  int length = 0;
  EXPECT_FALSE(uiCom_CutOutString(small, 4, &length, u"(toolong)", u'(', u')'));
}

TEST_F(UiUtilities, BoundedAppendsAndFileNames) {
  // The limit of 10 includes the terminator: six characters are there, so three of the five digits
  // fit. A shortened append still returns TRUE.
  WCHAR text[10] = u"abcdef";
  EXPECT_TRUE(uiCom_StrCat_toMax(text, u"12345", 10));
  EXPECT_EQ(std::u16string(text), u"abcdef123");
  // With "ab" in place one unit is left before the terminator, and half a surrogate pair would be
  // no valid character.
  WCHAR pair[4] = u"a";
  EXPECT_TRUE(uiCom_StrCat_toMax(pair, u"b\U0001F600", 4));  // the pair would not fit whole
  EXPECT_EQ(std::u16string(pair), u"ab");
  EXPECT_FALSE(uiCom_StrCat_toMax(nullptr, u"x", 4));
  EXPECT_EQ(std::u16string(uiCom_GetFileNamePointer(u"C:\\a\\b.dll")), u"b.dll");
  EXPECT_EQ(std::u16string(uiCom_GetFileNamePointer(u"b.dll")), u"b.dll");
}

// Cutting measures ANSI bytes: in code page 932 a kanji counts two, a half-width katakana one.
TEST_F(UiUtilities, CuttingCountsAnsiBytesWithoutSplittingACharacter) {
  struct Case {
    UINT codePage;
    const char16_t* text;
    int limit;
    const char16_t* cut;
  } cases[] = {
      {1252, u"A\u00E9BC", 3, u"A\u00E9B"},
      {932, u"A\u65E5B", 3, u"A\u65E5"},
      {932, u"A\u65E5B", 2, u"A"},
      {932, u"\uFF71\uFF72\u65E5", 3, u"\uFF71\uFF72"},
      {932, u"\u65E5", 0, u""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(kvt::test::SetAnsiCodePage(c.codePage));
    // The text is cut in place, so each row works on its own writable copy and the literal stays
    // as it is.
    std::u16string text = c.text;
    EXPECT_TRUE(uiCom_CutString(c.limit, text.data()));
    EXPECT_EQ(std::u16string(text.c_str()), c.cut) << c.codePage << " " << c.limit;
  }
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  // One byte for the letter, two for the kanji and one for the half-width katakana make 4.
  EXPECT_EQ(uiCom_GetStringLength(u"A\u65E5\uFF71"), 4);
  EXPECT_FALSE(uiCom_CutString(-1, std::u16string(u"x").data()));

  // Five bytes stand before the parenthesis: two for "A4", two for the kanji and one for the
  // space. One less leaves a limit of 4, which ends exactly after the kanji.
  WCHAR paper[] = u"A4\u65E5 (210x297)";
  local_CutParenthesis(paper);  // cut at "(", then one byte less: the space goes
  EXPECT_EQ(std::u16string(paper), u"A4\u65E5");
  // The other variant stops right at the parenthesis, so the space before it stays.
  WCHAR plain[] = u"Letter (8.5x11)";
  uiCom_CutParenthesis(plain);
  EXPECT_EQ(std::u16string(plain), u"Letter ");
}

// An allowed class reads its values as pairs of lower and upper bound, while a forbidden class
// also takes a list of single values. That is why an odd count fails for the first and works for
// the second.
TEST_F(UiUtilities, ClassTablesTakeWholeEntriesAndEndWithFourZeros) {
  // The handle is made from a plain integer and serves only to bind the strings and look them up;
  // they are unbound at the end.
  auto* module = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x5107));
  // 81 values in 242 characters: two of them joined pass any fixed work text of a few hundred.
  std::u16string longList = u"20";
  for (int i = 0; i < 80; ++i) longList += u",21";
  const kvt::res::ModuleString strings[] = {
      {9001, u"30,39"},                 // digits
      {9002, u"41, 5A ,61,7a"},         // letters
      {9003, u"181,40,81,7E"},          // 0x181 is stored by its low byte
      {9004, u"20,21,22"},              // an odd count
      {9005, u"30,zz"},                 // no hexadecimal number
      {9006, longList.c_str()},
  };
  kvt::res::BindModuleStrings(module, strings);
  // A list of string IDs ends with 0, and the strings are joined in the order of the list.
  const UINT allowed[] = {9001, 9002, 0};
  BYTE* table = local_GetCodeTable(module, allowed, UiCharClassKind::kAllowed1Byte);
  ASSERT_NE(table, nullptr);
  const BYTE expected[] = {0x30, 0x39, 0x41, 0x5A, 0x61, 0x7A, 0, 0, 0, 0};
  EXPECT_EQ(std::basic_string<BYTE>(table, sizeof expected), std::basic_string<BYTE>(expected, sizeof expected));
  EXPECT_TRUE(local_Is1ByteStr('5', table));
  EXPECT_TRUE(local_Is1ByteStr('z', table));
  EXPECT_FALSE(local_Is1ByteStr('_', table));
  GlobalFree(table);

  // The four values span 0x8140 to 0x817E, so trail byte 0x41 lies inside and 0x7F just past the
  // end.
  const UINT lowBytes[] = {9003, 0};
  table = local_GetCodeTable(module, lowBytes, UiCharClassKind::kAllowed2Byte);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(local_Is2ByteStr(0x81, 0x41, table));
  EXPECT_FALSE(local_Is2ByteStr(0x81, 0x7F, table));
  GlobalFree(table);

  const UINT odd[] = {9004, 0}, bad[] = {9005, 0}, missing[] = {9999, 0};
  EXPECT_EQ(local_GetCodeTable(module, odd, UiCharClassKind::kAllowed1Byte), nullptr);
  EXPECT_EQ(local_GetCodeTable(module, odd, UiCharClassKind::kAllowed2Byte), nullptr);
  // The same three values now stand for themselves: '!' is 0x21 and forbidden, '#' is 0x23 and not
  // listed.
  table = local_GetCodeTable(module, odd, UiCharClassKind::kForbidden1Byte);
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(local_Is1ByteNotInhibitStr('!', table));
  EXPECT_TRUE(local_Is1ByteNotInhibitStr('#', table));
  GlobalFree(table);
  // Naming the long string twice gives 2 x 81 = 162 values, so index 161 holds the last one and
  // index 162 the first closing zero.
  const UINT twoLong[] = {9006, 9006, 0};
  table = local_GetCodeTable(module, twoLong, UiCharClassKind::kForbidden1Byte);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[161], 0x21);
  EXPECT_EQ(table[162], 0);
  GlobalFree(table);
  // A malformed number, an unknown string ID and a null list each give no table at all, even for a
  // forbidden class.
  EXPECT_EQ(local_GetCodeTable(module, bad, UiCharClassKind::kForbidden1Byte), nullptr);
  EXPECT_EQ(local_GetCodeTable(module, missing, UiCharClassKind::kForbidden1Byte), nullptr);
  EXPECT_EQ(local_GetCodeTable(module, nullptr, UiCharClassKind::kForbidden1Byte), nullptr);

  // An empty class allows nothing and forbids nothing.
  EXPECT_FALSE(local_Is1ByteStr('a', nullptr));
  EXPECT_TRUE(local_Is2ByteNotInhibitStr(0x81, 0x40, nullptr));
  kvt::res::UnbindModuleStrings(module);
}

}  // namespace
