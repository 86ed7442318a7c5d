// The document monitor's destination texts: cuts at byte limits that never split a character.
#include <gtest/gtest.h>

#include "platform/win/codepage.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/addon/monitor_texts.h"

namespace {

class MonitorTextsTest : public kvt::test::SandboxTest {
 protected:
  MonitorTextStrings strings_{u"...+%u", u"+%u", u"~", u" etc", u"#", u": "};
};

TEST_F(MonitorTextsTest, BoxDestination) {
  EXPECT_EQ(_Get_StowelBoxDestinationForJQ(u"Box", u"12", strings_), "Box: 12");
  EXPECT_EQ(_Get_StowelBoxDestinationForJQ(std::u16string(90, u'T'), u"1", strings_), std::string(79, 'T'));  // fits the monitor's 80-byte field
}

TEST_F(MonitorTextsTest, RecipientNamesAndNumbers) {
  const struct {
    std::u16string name;
    DWORD count;
    std::string expected;
  } names[] = {
      {u"Alice", 1, "Alice"},
      {std::u16string(35, u'a'), 1, std::string(30, 'a')},
      {u"Alice", 3, "Alice+2"},
      {std::u16string(26, u'b'), 2, std::string(20, 'b') + "...+1"},
  };
  for (const auto& c : names) EXPECT_EQ(_GetRecipNameForJQ(c.name, u"1", false, c.count, strings_).name, c.expected);

  EXPECT_EQ(_GetRecipNameForJQ(u"A", u"123", true, 1, strings_).number, "#123");
  EXPECT_EQ(_GetRecipNameForJQ(u"A", u"123", true, 2, strings_).number, "#123 etc");
  EXPECT_EQ(_GetRecipNameForJQ(u"A", std::u16string(40, u'9'), false, 1, strings_).number, std::string(31, '9'));
  EXPECT_EQ(_GetRecipNameForJQ(u"A", std::u16string(30, u'9'), false, 2, strings_).number, std::string(25, '9') + "~");
  // Texts that the added strings would carry past the monitor's 32-byte fields are cut to 31 bytes.
  const MonitorTextStrings wide{u"...+%u", u" and %u more", u"~", u" etc.", u"#", u": "};
  EXPECT_EQ(_GetRecipNameForJQ(std::u16string(24, u'c'), u"1", false, 12, wide).name,
            std::string(20, 'c') + " and 11 mor");
  EXPECT_EQ(_GetRecipNameForJQ(u"A", std::u16string(28, u'9'), false, 2, wide).number, std::string(28, '9') + " et");
}

TEST_F(MonitorTextsTest, DoubleByteCharactersAreNeverSplit) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  // 19 single bytes, then two double-byte characters: the first one starts at byte 19.
  const std::u16string name = u"ABCDEFGHIJKLMNOPQRS\u3042\u3044";
  EXPECT_EQ(_GetRecipNameForJQ(name, u"1", false, 3, strings_).name, "ABCDEFGHIJKLMNOPQRS+2");
  // 29 single bytes and a double-byte character do not fit 30 bytes: the character goes.
  EXPECT_EQ(AnsiCut(std::u16string(29, u'x') + u"\u3042", 30), std::string(29, 'x'));
}

}  // namespace
