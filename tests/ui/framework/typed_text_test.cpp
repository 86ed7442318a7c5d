/*
 * Runs the typed-text check uiIsStr over a table of texts, flags and character classes, then
 * checks that its sign, point and wide-space marks can be loaded from a module's strings. The byte
 * classes and the wide space are codes of code page 932, so both tests switch the ANSI code page
 * before they check a text.
 */
#include "framework/typed_text.h"

#include "platform/res/module_strings.h"
#include "platform/win/codepage.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using TypedText = kvt::test::SandboxTest;

constexpr UiTextMarks kMarks = {{'-', '+'}, '.', 0x8140};
// Classes are low and high bounds closed by zeros; kKanjiRow writes each bound as two bytes, lead
// byte first.
constexpr BYTE kDigits[] = {'0', '9', 0, 0, 0, 0};
constexpr BYTE kPrintable[] = {0x20, 0x7E, 0, 0, 0, 0};
constexpr BYTE kNoQuote[] = {'"', 0, 0, 0, 0};
constexpr BYTE kKanjiRow[] = {0x93, 0x40, 0x93, 0xFC, 0, 0, 0, 0};  // 0x9340-0x93FC

// By the table, 0x100 refuses blank text, 0x10 admits the minus sign and 0x40 the point. 0x200
// accepts empty text and also lets 12.55 pass with one decimal.
TEST_F(TypedText, NumberRulesAndClasses) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  struct Case {
    const char16_t* text;
    DWORD flags;
    int decimals;
    const BYTE* allowed1;
    const BYTE* allowed2;
    const BYTE* forbidden1;
    BOOL valid;
  } cases[] = {
      {u"", 0, 0, kPrintable, nullptr, nullptr, FALSE},
      {u"", 0x200, 0, kPrintable, nullptr, nullptr, TRUE},
      {u"   ", 0x100, 0, kPrintable, nullptr, nullptr, FALSE},
      {u"   ", 0, 0, kPrintable, nullptr, nullptr, TRUE},
      {u" \u3000", 0x100, 0, kPrintable, nullptr, nullptr, FALSE},  // the double-byte space is a space
      {u" a ", 0x100, 0, kPrintable, nullptr, nullptr, TRUE},
      {u"-12", 0x11, 0, kDigits, nullptr, nullptr, TRUE},
      {u"-12", 0x21, 0, kDigits, nullptr, nullptr, FALSE},
      {u"-12", 0x01, 0, kDigits, nullptr, nullptr, FALSE},  // the sign stays and is no digit
      {u"-", 0x11, 0, kDigits, nullptr, nullptr, FALSE},
      {u"12.5", 0x41, 1, kDigits, nullptr, nullptr, TRUE},
      {u"12.55", 0x41, 1, kDigits, nullptr, nullptr, FALSE},
      {u"12.55", 0x241, 1, kDigits, nullptr, nullptr, TRUE},
      {u"1.2.5", 0x41, 3, kDigits, nullptr, nullptr, FALSE},
      {u"12a", 0x01, 0, kDigits, nullptr, nullptr, FALSE},
      {u"say \"hi\"", 0, 0, kPrintable, nullptr, kNoQuote, FALSE},
      {u"say hi", 0, 0, kPrintable, nullptr, kNoQuote, TRUE},
      {u"\u65E5", 0, 0, nullptr, kKanjiRow, nullptr, TRUE},        // 0x93FA
      {u"\u672C", 0, 0, nullptr, kKanjiRow, nullptr, FALSE},       // 0x967B
      {u"\u672C", 0, 0, nullptr, nullptr, nullptr, TRUE},          // no class given
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uiIsStr(c.text, c.allowed1, c.allowed2, c.forbidden1, nullptr, c.flags, c.decimals, kMarks), c.valid)
        << std::hex << c.flags << " " << std::u16string(c.text).size();
  }
}

TEST_F(TypedText, MarksComeFromTheResourceModule) {
  auto* module = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x9239));
  // The comma shows that the point is read from the strings and not fixed to the full stop of
  // kMarks.
  const kvt::res::ModuleString strings[] = {{9239, u"-"}, {9240, u"+"}, {9241, u","}, {9236, u"\u3000"}};
  kvt::res::BindModuleStrings(module, strings);
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  UiTextMarks marks{};
  ASSERT_TRUE(uiLoadTextMarks(module, &marks));
  EXPECT_EQ(marks.point, ',');
  EXPECT_EQ(marks.wideSpace, 0x8140);
  // 0x51 is 0x01, 0x10 and 0x40 together, so the sign, the loaded comma and one decimal all pass.
  EXPECT_TRUE(uiIsStr(u"+1,5", kDigits, nullptr, nullptr, nullptr, 0x51, 1, marks));
  kvt::res::UnbindModuleStrings(module);
  EXPECT_FALSE(uiLoadTextMarks(module, &marks));
}

}  // namespace
