// The fax line dialogs over the colour model, which carries the fax line items: the recipient's
// communication settings (their short numbers, box password, relay and line checks at OK) and the
// line ports' defaults.
#include "fax/device_dialogs/comm_settings_dialogs.h"

#include "device_dialog_fixture.h"
#include "framework/page_proc.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr LONG kLineKind = 4422, kBoxPassword = 4405, kBox = 4403, kRelay = 4406, kShortNumbers = 4409, kFcode = 4411,
               kPortDefaults = 1090;
constexpr DDMID kLineKindItem = 0x0704, kComSetItem = 0x0713, kExtensionPortItem = 0x1418, kExtensionLineItem = 0x100F;

// Each dialog box shares its number with one of the UiWndInfo entries below (31, 49 and 45), and
// every fixture passes OpenSheet the two that match.
const UiDialogBox kComSetBox{4400, uiDlgCommunicateSet, 31, UI_ID_NONE, 0, 0};
const UiDialogBox kComSetSimpleBox{4423, uiDlgCommunicateSetSimple, 49, UI_ID_NONE, 0, 0};
const UiDialogBox kPortBox{4800, uiDlgPortFax, 45, UI_ID_NONE, 0, 0};
const UiWndInfo kComSet = {31, &uiCtlInfoCommunicateSet, nullptr};
const UiWndInfo kComSetSimple = {49, &uiCtlInfoCommunicateSetSimple, nullptr};
const UiWndInfo kPort = {45, &uiCtlInfoPortFax, nullptr};

const std::u16string kBadShortNumbers = u"Enter short numbers of one or two characters (digits, * and #), separated by commas.";

// SetUp only prepares the sheet. The dialog's steps are given to Run, so a setting the dialog
// should start from has to be written before Run is called.
class ComSetDialogTest : public DeviceDialogTest {
 protected:
  void SetUp() override {
    DeviceDialogTest::SetUp();
    OpenSheet(&kComSet, &kComSetBox);
  }
};

// Each row typed into its edit and the edit left: a refusal shows its message and the text accepted
// before comes back.
TEST_F(ComSetDialogTest, ShortNumbersAndBoxPasswordsAreCheckedAsTheirEditIsLeft) {
  // The loop adds ",1" twenty times to the first "1", which makes 21 numbers: one more than
  // allowed, and each valid by itself.
  std::u16string twentyOne = u"1";
  for (int i = 1; i < 21; ++i) twentyOne += u",1";
  struct Case {
    LONG edit;
    std::u16string typed;
    std::u16string message;  // empty: accepted
  };
  // Accepted short numbers have one or two characters, such as "1", "22", "#3", "0*" and "1*". A
  // lone "#" or "0", "#0", "*1", three digits and an empty place between commas are refused. A box
  // password is accepted with four digits or empty, and refused with three. The order of the rows
  // matters, because a refused row expects the text of the last accepted row for the same edit.
  const Case cases[] = {
      {kShortNumbers, u"1,22,#3", u""},
      {kShortNumbers, u"0*,1*", u""},
      {kShortNumbers, u"123", kBadShortNumbers},
      {kShortNumbers, u"#", kBadShortNumbers},
      {kShortNumbers, u"#0", kBadShortNumbers},
      {kShortNumbers, u"0", kBadShortNumbers},
      {kShortNumbers, u"1,,2", kBadShortNumbers},
      {kShortNumbers, u"*1", kBadShortNumbers},
      {kShortNumbers, twentyOne, u"At most 20 short numbers can be given."},
      {kBoxPassword, u"1234", u""},
      {kBoxPassword, u"123", u"Enter a box number, a relay station ID or a short number list."},
      {kBoxPassword, u"", u""},
  };
  Run([&](HWND dialog) {
    // Slot 0 follows the short numbers and slot 1 the box password. Both start empty, the text
    // expected back if a refusal came before any accepted row.
    std::u16string accepted[2] = {u"", u""};
    for (const Case& c : cases) {
      kvt::test::ResetMessageBoxes();
      // The edit belongs to its communication setting: relay for short numbers, the box for a password.
      kvt::test::Click(GetDlgItem(dialog, c.edit == kShortNumbers ? kRelay : kBox));
      TypeInto(dialog, c.edit, c.typed);
      // Moving the focus to another edit is what triggers the check of the typed text. After a
      // refusal the focus must be back in the edit that was left.
      kvt::test::Focus(GetDlgItem(dialog, kFcode));
      const auto boxes = kvt::test::ShownMessageBoxes();
      std::u16string& last = accepted[c.edit == kShortNumbers ? 0 : 1];
      // Narrowing unit by unit is enough for the failure message, since the rows hold only ASCII
      // characters.
      const std::string row(c.typed.begin(), c.typed.end());
      if (c.message.empty()) {
        EXPECT_TRUE(boxes.empty()) << row;
        last = c.typed;
      } else {
        ASSERT_EQ(boxes.size(), 1u) << row;
        EXPECT_EQ(boxes[0].text, c.message) << row;
        EXPECT_EQ(kvt::test::Focused(), GetDlgItem(dialog, c.edit)) << row;
      }
      EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, c.edit)), last) << row;
    }
    // Pasted texts over the edits' limits are undone at once: the accepted texts stay.
    SetDlgItemTextW(dialog, kShortNumbers, std::u16string(60, u'1').c_str());
    // Five digits, one more than the four accepted above.
    SetDlgItemTextW(dialog, kBoxPassword, u"12345");
    kvt::test::Focus(GetDlgItem(dialog, kFcode));
    // The last accepted rows decide what is left: "0*,1*" for the short numbers and an empty box
    // password, not the "1234" accepted earlier.
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kShortNumbers)), accepted[0]);
    EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kBoxPassword)), accepted[1]);
    kvt::test::Click(GetDlgItem(dialog, kDialogCancel));
  });
}

TEST_F(ComSetDialogTest, OkNeedsShortNumbersForARelayAndConfirmsALineForARecipientWithout) {
  // Kind 0 is a recipient without a line. It has to be stored before the dialog opens, because it
  // adds "No line" to the list and makes a later choice of a line ask for confirmation.
  SetValue(kLineKindItem, 0);
  Run([&](HWND dialog) {
    // The recipient had no line: that choice stays available.
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kLineKind)),
              (std::vector<std::u16string>{u"Outside line", u"No line", u"Extension"}));
    kvt::test::Click(GetDlgItem(dialog, kRelay));
    kvt::test::Click(GetDlgItem(dialog, kDialogOk));  // a relay without short numbers
    auto boxes = kvt::test::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // OK repeats the short number check: the empty edit, which is accepted when merely left, is
    // refused once relay is chosen, and the focus goes to it.
    EXPECT_EQ(boxes[0].text, kBadShortNumbers);
    EXPECT_EQ(kvt::test::Focused(), GetDlgItem(dialog, kShortNumbers));
    TypeInto(dialog, kShortNumbers, u"12");
    // With "12" typed the relay is complete, so the move from no line to an outside line is the
    // one thing left for OK to ask about.
    kvt::test::Select(GetDlgItem(dialog, kLineKind), u"Outside line");
    Snap(dialog, "dialog31-communication");
    // Drops the refusal above, so that the count of two further down covers the two confirmations
    // alone.
    kvt::test::ResetMessageBoxes();
    // The answers are used in order, one for each OK click: the first keeps the dialog open with
    // the focus on the line list, the second lets it store the settings.
    kvt::test::ScriptMessageBoxAnswers({IDCANCEL, IDOK});
    kvt::test::Click(GetDlgItem(dialog, kDialogOk));  // declined: the dialog stays
    EXPECT_EQ(kvt::test::Focused(), GetDlgItem(dialog, kLineKind));
    kvt::test::Click(GetDlgItem(dialog, kDialogOk));
    boxes = kvt::test::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, u"A line is now chosen for a recipient that had none. Send over this line?");
  });
  // The stored kind is not the list position: "Outside line" is the first entry but is stored as
  // 1.
  EXPECT_EQ(Value(kLineKindItem), 1);
  EXPECT_EQ(Value(kComSetItem), 2);
  EXPECT_TRUE(ui_.dspLineKindNone);
}

class PortDialogTest : public DeviceDialogTest {
 protected:
  void SetUp() override {
    DeviceDialogTest::SetUp();
    OpenSheet(&kPort, &kPortBox);
  }
};

// The defaults button sets the extension port to 1 while the extension line item is 1, and to 2
// while it is 0.
TEST_F(PortDialogTest, DefaultsKeepTheExtensionPortWhileAnExtensionLineIsSet) {
  for (LONG extensionLine : {1, 0}) {
    SetValue(kExtensionLineItem, extensionLine);
    // Starting each round at 0, which neither round expects, shows that the value comes from the
    // defaults button and not from the round before.
    SetValue(kExtensionPortItem, 0);
    Run([&](HWND dialog) {
      kvt::test::Click(GetDlgItem(dialog, kPortDefaults));
      // One picture of the dialog is enough, so only the first round takes it.
      if (extensionLine == 1) Snap(dialog, "dialog45-line-ports");
      kvt::test::Click(GetDlgItem(dialog, kDialogOk));
    });
    EXPECT_EQ(Value(kExtensionPortItem), extensionLine == 1 ? 1 : 2) << extensionLine;
  }
}

class ComSetSimpleDialogTest : public DeviceDialogTest {
 protected:
  void SetUp() override {
    DeviceDialogTest::SetUp();
    OpenSheet(&kComSetSimple, &kComSetSimpleBox);
  }
};

// A recipient with a line cannot newly choose none.
TEST_F(ComSetSimpleDialogTest, TheShortFormEditsLineModeAndFcode) {
  Run([&](HWND dialog) {
    // The line kind is left as the fixture provides it, so "No line" is missing here, unlike in
    // the test that stores kind 0 first.
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kLineKind)),
              (std::vector<std::u16string>{u"Outside line", u"Extension"}));
    kvt::test::Select(GetDlgItem(dialog, kLineKind), u"Extension");
    TypeInto(dialog, kFcode, u"12#*");
    Snap(dialog, "dialog49-communication-short");
    kvt::test::Click(GetDlgItem(dialog, kDialogOk));
  });
  // "Extension" is stored as 2 although it is the second of only two entries, so the value does
  // not shift when "No line" is absent.
  EXPECT_EQ(Value(kLineKindItem), 2);
}

}  // namespace
}  // namespace ui_test
