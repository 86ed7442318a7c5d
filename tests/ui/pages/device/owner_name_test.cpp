// The automatic owner name from injected user and computer names, the item an owner edit shows, and
// the owner-name length of owner kinds 4 and 6.
#include "device_page_fixture.h"
#include "pages/device/device_edit_info.h"
#include "pages/device/owner_name.h"
#include "platform/win/codepage.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

#include <optional>

namespace ui_test {
namespace {

class OwnerNameTest : public DevicePageTest {};

// A name that cannot be read, or one with a tab in it, is replaced by a fixed word instead of
// failing the call. User and host are joined by a backslash before the cut, so "alice\desk7" (11
// bytes) at limit 8 keeps "alice\de".
TEST_F(OwnerNameTest, AutomaticNameFallsBackAndIsCutAtACharacterBoundary) {
  struct Case {
    const char* what;
    std::optional<std::u16string> user, host;
    int limit;
    BOOL userOnly;
    std::u16string expected;
  };
  const Case cases[] = {
      {"user and host", u"alice", u"desk7", 31, FALSE, u"alice\\desk7"},
      {"user only", u"alice", u"desk7", 31, TRUE, u"alice"},
      {"user unreadable", std::nullopt, u"desk7", 31, FALSE, u"UnknownUser\\desk7"},
      {"host unreadable", u"alice", std::nullopt, 31, FALSE, u"alice\\UnknownHost"},
      {"user fails the classes", u"al\tice", u"desk7", 31, FALSE, u"UnknownUser\\desk7"},
      {"cut in bytes", u"alice", u"desk7", 8, FALSE, u"alice\\de"},
      // Two-byte characters are never split: 5 bytes leave "a" and one of them.
      {"two-byte cut", u"a\u5C71\u5C71", u"h", 4, TRUE, u"a\u5C71"},
      {"no room", u"alice", u"desk7", 0, FALSE, u""},
  };
  // Limits count bytes of the ANSI code page, so it must be set before the rows run. In code page
  // 932 U+5C71 takes two bytes: at limit 4 "a" and one such character use 3, and a second would
  // need 5.
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  for (const Case& c : cases) {
    // Both names are injected for every row, so none depends on the row before; nullopt stands for
    // a name that cannot be read.
    kvt::test::SetUserName(c.user);
    kvt::test::SetComputerName(c.host);
    // The old text proves that the call writes its result: limit 0 succeeds and empties it,
    // whereas the limit -1 below fails and leaves it alone.
    std::u16string text = u"old";
    EXPECT_TRUE(local_DspMakeJOAUOwnerName(c.limit, EditInfoOwnerName.str, EditInfoOwnerName.flags, c.userOnly, &text))
        << c.what;
    EXPECT_EQ(text, c.expected) << c.what;
  }
  std::u16string untouched = u"old";
  EXPECT_FALSE(local_DspMakeJOAUOwnerName(-1, EditInfoOwnerName.str, EditInfoOwnerName.flags, TRUE, &untouched));
  EXPECT_EQ(untouched, u"old");
}

// In the name table kind 7 picks an item by mode, kinds 4 and 6 give 0x9029, and kind 0 gives
// 0x9017 only with kCapAutoOwner. kCapScrambled swaps the password items (0x1420 to 0x1428, 0x141C
// to 0x1429) and sets encoded, but leaves the name table as it was, as the last row shows.
TEST_F(OwnerNameTest, ShownItemFollowsModeKindAndCapabilities) {
  struct Case {
    DWORD capabilities;
    LONG kind;
    SHORT mode;
    bool password;
    DDMID item;
    BOOL encoded;
  };
  const Case cases[] = {
      {kColourCapabilities, 0, 0, false, 0x9029, FALSE},  // no automatic name on this model
      {kColourCapabilities | kCapAutoOwner, 0, 0, false, 0x9017, FALSE},
      {kColourCapabilities | kCapAutoOwner, 0, 1, false, 0x9017, FALSE},
      {kColourCapabilities, 7, 0, false, 0x1401, FALSE},
      {kColourCapabilities, 7, 1, false, 0x141E, FALSE},
      {kColourCapabilities, 4, 0, false, 0x9029, FALSE},
      {kColourCapabilities, 6, 1, false, 0x9029, FALSE},
      {kColourCapabilities, 7, 0, true, 0x1420, FALSE},
      {kColourCapabilities, 7, 1, true, 0x141C, FALSE},
      {kColourCapabilities | kCapScrambled, 7, 0, true, 0x1428, TRUE},
      {kColourCapabilities | kCapScrambled, 7, 1, true, 0x1429, TRUE},
      {kColourCapabilities | kCapScrambled, 7, 1, false, 0x141E, FALSE},
  };
  for (const Case& c : cases) {
    UiData data{};
    data.capabilities[0] = c.capabilities;
    UiShowRule rule{};
    DDMID item = 0;
    // The value 2 is neither TRUE nor FALSE, so a call that never writes the flag fails in every
    // row.
    BOOL encoded = 2;
    const UiSelectInfoOwner* table = c.password ? SelectInfoUserIDPassword : SelectInfoUserID;
    ASSERT_TRUE(local_GetShowWindow(&data, c.kind, c.mode, table, 4, 1299, &rule, &item, &encoded));
    EXPECT_EQ(item, c.item) << c.kind << "/" << c.mode;
    EXPECT_EQ(encoded, c.encoded) << c.kind << "/" << c.mode;
    // The rule's item depends on the mode alone, and its reference stays the same for both tables
    // and all kinds.
    EXPECT_EQ(rule.ddmId, c.mode == 0 ? 0x1407 : 0x143A);
    EXPECT_EQ(rule.referenceId, 1061);
  }
}

// For kinds 4 and 6 the limit 31 becomes 31 - 9 = 22, while kind 7 keeps 31. Limits below 9 give
// 0: an unsigned 5 - 9 would wrap round to a huge length.
TEST(OwnerNameLimit, KindsFourAndSixKeepNineBackAndNeverGoBelowZero) {
  EXPECT_EQ(local_OwnerNameLimit(31, 7), 31u);
  EXPECT_EQ(local_OwnerNameLimit(31, 4), 22u);
  EXPECT_EQ(local_OwnerNameLimit(31, 6), 22u);
  EXPECT_EQ(local_OwnerNameLimit(5, 4), 0u);
  EXPECT_EQ(local_OwnerNameLimit(0, 6), 0u);
}

}  // namespace
}  // namespace ui_test
