// The option page (dialog 6) over a sheet of the colour model: what the device reports is checked
// entry by entry before it reaches the settings, the fax-sending check and the line-kit warning, and
// the network address that a change by hand forgets.
#include "device_page_fixture.h"
#include "framework/msg_info.h"
#include "framework/msg_info_access.h"
#include "platform/res/resource.h"
#include "framework/page_tables.h"
#include "pages/device/option_handlers.h"
#include "pages/device/tray_list.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ui_test {
namespace {

constexpr LONG kValueCombo = 3742, kOptionList = 1046;
constexpr UINT kNoFaxSending = 4638, kLineKitChanged = 5023;

// Number keeps the value itself in the last field while TextItem keeps a pointer there, so a text
// must outlive its item. Text sizes are in bytes with the terminator: u"Glossy" is 7 units, 14
// bytes.
AdcItem Number(DDMID id, WORD type, DWORD size, ULONG_PTR value) { return {id, type, size, value}; }
AdcItem TextItem(DDMID id, const char16_t* text, DWORD bytes) { return {id, 6, bytes, reinterpret_cast<ULONG_PTR>(text)}; }

// These tests need no agent: SetUp opens the page once, and Apply hands hand-made entry lists
// straight to local_ApplyAdcInfo. The tests then read the settings, the controls and the message
// boxes.
class OptionPage : public DevicePageTest {
 protected:
  void SetUp() override {
    DevicePageTest::SetUp();
    UseModel(kColourCapabilities, TRUE);
    page_ = OpenActive(kOptionNo, kOptionTemplate);
    ASSERT_NE(page_, nullptr);
    // Boxes raised while the page opened must not count as results of a test's own steps.
    kvt::test::ResetMessageBoxes();
  }
  // What the device reported, applied as the button applies it.
  BOOL Apply(std::vector<AdcItem> options, std::vector<AdcItem> trays = {}, const char16_t* address = u"192.0.2.7") {
    AdcItem network = TextItem(0x2011, address, static_cast<DWORD>((std::u16string(address).size() + 1) * 2));
    // The structure only points at the local network item and at the by-value vectors, which all
    // live until Apply returns. An empty vector gives a count of 0, which is what tells that its
    // pointer may not be read.
    AdcInfo device{&network, static_cast<DWORD>(options.size()), options.data(), static_cast<DWORD>(trays.size()),
                   trays.data(), 0, nullptr};
    MsgInfo info{};
    uiInitMsgInfo(&info, page_, nullptr, kOptionNo, WM_COMMAND, UI_WND_ROOT);
    // The result is kept in a variable because the message info has to be freed before returning.
    const BOOL applied = local_ApplyAdcInfo(&info, uiSameIdTbl(page_, kOptionNo, kGetInfoButton), device);
    uiFreeMsgInfo(&info);
    return applied;
  }
  // Boxes are translated back to their string ids, and only the two ids below are known. A box
  // with another text is left out, so an empty result means that neither of these two was shown,
  // not that there was no box at all.
  std::vector<UINT> Messages() {
    std::vector<UINT> texts;
    for (const auto& box : kvt::test::ShownMessageBoxes()) {
      WCHAR expected[256] = {};
      for (UINT id : {kNoFaxSending, kLineKitChanged}) {
        LoadStringW(uiGetDlgHInst(nullptr), id, expected, 256);
        if (box.text == expected) texts.push_back(id);
      }
    }
    return texts;
  }
  HWND page_ = nullptr;
};

// The rows fix the rule: 0x1001 must be present and 1, and 0x1003 must be 1 as well when it is
// reported. A list without 0x1003 passes on 0x1001 alone, and the zero of 0x1002 in the last row
// does not matter.
TEST(OptionChecks, FaxSendingCheckReadsOnlyTheEntriesThatExist) {
  const AdcItem on = Number(0x1001, 1, 4, 1), off = Number(0x1001, 1, 4, 0);
  const AdcItem feederOn = Number(0x1003, 1, 4, 1), feederOff = Number(0x1003, 1, 4, 0);
  struct Case {
    std::vector<AdcItem> entries;
    BOOL passes;
  };
  const Case cases[] = {{{}, FALSE},         {{off}, FALSE},           {{on}, TRUE},
                        {{on, feederOff}, FALSE}, {{on, feederOn}, TRUE}, {{on, Number(0x1002, 8, 1, 0)}, TRUE}};
  for (const Case& c : cases) {
    // The data pointer of an empty vector may or may not be null, so the empty row passes nullptr
    // explicitly along with the count 0.
    EXPECT_EQ(local_SupportTLvxADC(c.entries.empty() ? nullptr : c.entries.data(), static_cast<DWORD>(c.entries.size())),
              c.passes)
        << c.entries.size();
  }
}

TEST_F(OptionPage, EntriesOfTheWrongTypeOrSizeAreRefused) {
  // Four units fill the 8 bytes given as the item's size, so no terminator lies within it.
  static const char16_t kUnterminated[4] = {u'a', u'b', u'c', u'd'};
  static const char16_t kLong[] = u"a name longer than any paper-type name may be";
  struct Case {
    const char* what;
    AdcItem entry;
    BOOL fits;
  };
  // The refused numbers lie just past a limit: 2 for a flag, 0x10000 after the largest 16-bit
  // value 0xFFFF, and 256 after the largest byte 255. Types 1 and 5 are both taken for 0x1001 as
  // long as the size is 4; with size 2 the same value is refused.
  const Case cases[] = {
      {"flag", Number(0x1001, 1, 4, 1), TRUE},
      {"flag out of range", Number(0x1001, 1, 4, 2), FALSE},
      {"another number type", Number(0x1001, 5, 4, 1), TRUE},
      {"text for a number", TextItem(0x1001, u"1", 4), FALSE},
      {"beyond 16 bits", Number(0x1801, 5, 4, 0x10000), FALSE},
      {"wrong size", Number(0x1001, 1, 2, 1), FALSE},
      {"byte overflow", Number(0x1002, 8, 1, 256), FALSE},
      {"no item", Number(0, 1, 4, 1), FALSE},
      {"text", TextItem(0x1901, u"Glossy", 14), TRUE},
      {"unterminated text", TextItem(0x1901, kUnterminated, 8), FALSE},
      {"text beyond the item", TextItem(0x1901, kLong, sizeof kLong), FALSE},
      {"text as number", Number(0x1901, 5, 4, 7), FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(local_AdcItemFits(c.entry, table_->current.devmode, table_->current.printerData), c.fits) << c.what;
  }
}

TEST_F(OptionPage, DeviceOptionsTraysAndAddressReachTheSettings) {
  // The tray list mixes two good entries with one of id 0 and one of the wrong size. Apply must
  // still return TRUE and store the good ones, so a bad entry costs only itself and not the list.
  ASSERT_TRUE(Apply({Number(0x1001, 1, 4, 1), Number(0x1002, 8, 1, 1), Number(0x1005, 1, 4, 1)},
                    {Number(0x1801, 3, 2, 9), Number(0x1810, 3, 2, 2), Number(0, 0, 0, 0), Number(0x1802, 3, 4, 9)}));
  EXPECT_EQ(Value(0x1002), 1);
  EXPECT_EQ(Value(0x1005), 1);
  EXPECT_EQ(Value(0x1801), 9);
  EXPECT_EQ(Value(0x1810), 2);
  EXPECT_NE(Value(0x1802), 9);  // refused: a 16-bit number of 4 bytes
  EXPECT_EQ(Text(0x2011), u"192.0.2.7");
  EXPECT_EQ(kvt::test::Text(GetDlgItem(page_, kAddress)), u"192.0.2.7");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(OptionPage, FailedFaxCheckOrEmptyListKeepsEverythingButTheAddress) {
  // Two ways to fail the check: 0x1001 reported as 0, and no options at all. The finisher and tray
  // entries sent along must then stay unused.
  for (const std::vector<AdcItem>& options :
       {std::vector<AdcItem>{Number(0x1001, 1, 4, 0), Number(0x1002, 8, 1, 1)}, std::vector<AdcItem>{}}) {
    kvt::test::ResetMessageBoxes();
    const LONG finisher = Value(0x1002), tray = Value(0x1801);
    // Clearing the address in each round makes the last check meaningful; otherwise the second
    // round would find the address left by the first.
    SetText(0x2011, u"");
    EXPECT_FALSE(Apply(options, {Number(0x1801, 3, 2, 9)}));
    EXPECT_EQ(Messages(), std::vector<UINT>{kNoFaxSending});
    EXPECT_EQ(Value(0x1002), finisher);
    EXPECT_EQ(Value(0x1801), tray);
    EXPECT_EQ(Text(0x2011), u"192.0.2.7");
  }
}

TEST_F(OptionPage, LineKitSwitchedOnWarnsOnce) {
  // The entry 0x1001 = 1 is there to pass the fax-sending check; without it Apply would stop
  // before 0x100F is stored.
  ASSERT_TRUE(Apply({Number(0x1001, 1, 4, 1), Number(0x100F, 1, 4, 1)}));
  EXPECT_EQ(Value(0x100F), 1);
  EXPECT_EQ(Messages(), std::vector<UINT>{kLineKitChanged});
}

TEST_F(OptionPage, LineKitSwitchedOnInTheValueComboWarnsOnce) {
  // The line is looked up by how it starts, so neither its position in the list nor the text after
  // the option's name matters here.
  const std::vector<std::u16string> lines = kvt::test::Lines(GetDlgItem(page_, kOptionList));
  const auto lineKit = std::find_if(lines.begin(), lines.end(),
                                    [](const std::u16string& line) { return line.starts_with(u"Fax line kit"); });
  ASSERT_NE(lineKit, lines.end());
  kvt::test::Select(GetDlgItem(page_, kOptionList), static_cast<int>(lineKit - lines.begin()));
  // Checked after the line is chosen: selecting it must not change the value, and the kit has to
  // be off so that "Installed" is a real change.
  ASSERT_EQ(Value(0x100F), 0);
  kvt::test::ResetMessageBoxes();
  kvt::test::Select(GetDlgItem(page_, kValueCombo), u"Installed");
  EXPECT_EQ(Value(0x100F), 1);
  EXPECT_EQ(Messages(), std::vector<UINT>{kLineKitChanged});
  kvt::test::ResetMessageBoxes();
  kvt::test::Select(GetDlgItem(page_, kValueCombo), u"Not installed");  // switched off: no warning
  EXPECT_TRUE(Messages().empty());
}

TEST_F(OptionPage, ChangingAnOptionByHandForgetsTheAddress) {
  // Apply supplies the address that the change by hand has to clear; 0x1001 alone is enough to
  // pass the check.
  ASSERT_TRUE(Apply({Number(0x1001, 1, 4, 1)}));
  ASSERT_EQ(Text(0x2011), u"192.0.2.7");
  // The finisher option chosen in the list, its value in the combo.
  const std::vector<std::u16string> lines = kvt::test::Lines(GetDlgItem(page_, kOptionList));
  const auto finisher = std::find_if(lines.begin(), lines.end(),
                                     [](const std::u16string& line) { return line.starts_with(u"Finisher"); });
  ASSERT_NE(finisher, lines.end());
  kvt::test::Select(GetDlgItem(page_, kOptionList), static_cast<int>(finisher - lines.begin()));
  const LONG before = Value(0x1002);
  const auto choices = kvt::test::Lines(GetDlgItem(page_, kValueCombo));
  // The selection below may use index 1, so two choices are required.
  ASSERT_GE(choices.size(), 2u);
  // Picks a choice other than the current one: from value 0 the second, from any other value the
  // first. The check after it confirms that the value really moved.
  kvt::test::Select(GetDlgItem(page_, kValueCombo), before == 0 ? 1 : 0);
  EXPECT_NE(Value(0x1002), before);
  // The stored item and the control on the page must both be emptied.
  EXPECT_EQ(Text(0x2011), u"");
  EXPECT_EQ(kvt::test::Text(GetDlgItem(page_, kAddress)), u"");
}

// For size 9 the brackets go and the orientation is appended; for 275 only the text inside the
// brackets is kept, again with the orientation; 273 comes back unchanged without one. A type name
// from the device wins over the standard text, and without it (null) the standard text loses its
// bracketed number.
TEST(TrayTexts, SizeAndTypeTexts) {
  EXPECT_EQ(local_TraySizeText(9, u"A4 (210 x 297 mm)", u"Portrait"), u"A4 210 x 297 mm Portrait");
  EXPECT_EQ(local_TraySizeText(275, u"Other (fits the tray)", u"Portrait"), u"fits the tray Portrait");
  EXPECT_EQ(local_TraySizeText(273, u"Unknown", u"Portrait"), u"Unknown");
  EXPECT_EQ(local_TrayTypeText(u"Glossy", u"User type 1 (13)"), u"Glossy");
  EXPECT_EQ(local_TrayTypeText(nullptr, u"Plain paper (1)"), u"Plain paper");
}

}  // namespace
}  // namespace ui_test
