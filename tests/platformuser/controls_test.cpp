// The controls as a user drives them: the notification orders the dialog code relies on, limits and
// states, and the driver's refusal of what a user could not reach.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/treeview_scroll.h"
#include "platform/win/system.h"
#include "platformuser/user_fixture.h"

#include <string>
#include <vector>

namespace kvt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Opens a fresh controls dialog for each test, so text, selection and focus do not carry over from
// one test to another. The base fixture is set up before the dialog exists and torn down after it
// is gone. The tests drive the controls and then compare Log(), which holds the messages that
// reached the dialog as text, with the exact sequence expected.
class ControlsTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    dialog_ = OpenControls();
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    // A test may have destroyed the dialog itself.
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    UserTest::TearDown();
  }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  // The message decides the kind of control: LB_ADDSTRING for a list box, CB_ADDSTRING for a combo
  // box. A sorted control puts the lines in its own order, so their indexes need not follow the
  // order given here.
  void AddLines(int id, UINT message, std::initializer_list<const char16_t*> lines) {
    for (const char16_t* line : lines) SendMessageW(Item(id), message, 0, reinterpret_cast<LPARAM>(line));
  }

  HWND dialog_ = nullptr;
};

TEST_F(ControlsTest, FocusLeavingAnEditOrComboNotifiesItBeforeTheNewControl) {
  Focus(Item(kNameEdit));
  // Cleared after the first move, so that the edit's own EN_SETFOCUS is not part of the sequence
  // checked below.
  Log().clear();
  Focus(Item(kPaperCombo));
  Focus(Item(kNameEdit));
  EXPECT_THAT(Log(), ElementsAre("WM_COMMAND 201 EN_KILLFOCUS", "WM_COMMAND 202 CBN_SETFOCUS", "WM_COMMAND 202 CBN_KILLFOCUS",
                                 "WM_COMMAND 201 EN_SETFOCUS"));
}

// An ending dialog's focused edit still reports that it loses the focus, while the dialog stands.
TEST_F(ControlsTest, DestroyingADialogTakesTheFocusFromItsEditFirst) {
  Focus(Item(kNameEdit));
  Log().clear();
  DestroyWindow(dialog_);
  EXPECT_THAT(Log(), ElementsAre("WM_COMMAND 201 EN_KILLFOCUS", "WM_DESTROY"));
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(ControlsTest, AMessageBoxTakesTheFocusAndHandsItBack) {
  Focus(Item(kNameEdit));
  Log().clear();
  // The call returns only once the box is closed, so both the loss and the return of the focus are
  // in the log when it is checked.
  MessageBoxW(dialog_, u"text", u"caption", MB_OK);
  EXPECT_THAT(Log(), ElementsAre("WM_COMMAND 201 EN_KILLFOCUS", "WM_COMMAND 201 EN_SETFOCUS"));
  EXPECT_EQ(GetFocus(), Item(kNameEdit));
}

// Setting 13 characters past a limit of 4 succeeds and reports one change. Typing "abcdef" is
// bound by it: four characters go in with an EN_CHANGE each, and the last two are refused with an
// EN_MAXTEXT each.
TEST_F(ControlsTest, SetWindowTextOnAnEditNotifiesAChangeAndTheLimitBindsTypingOnly) {
  SendMessageW(Item(kNameEdit), EM_LIMITTEXT, 4, 0);
  SetWindowTextW(Item(kNameEdit), u"a longer text");
  EXPECT_THAT(LogOf("WM_COMMAND 201 EN_CHANGE"), ElementsAre("WM_COMMAND 201 EN_CHANGE"));
  EXPECT_EQ(Text(Item(kNameEdit)), u"a longer text");
  // Emptied before the log is cleared, so the change this reports is not counted with those of the
  // typing.
  SetWindowTextW(Item(kNameEdit), u"");
  Log().clear();
  Type(Item(kNameEdit), u"abcdef");
  EXPECT_EQ(Text(Item(kNameEdit)), u"abcd");
  EXPECT_EQ(LogOf("WM_COMMAND 201 EN_CHANGE").size(), 4u);
  EXPECT_EQ(LogOf("WM_COMMAND 201 EN_MAXTEXT").size(), 2u);
}

TEST_F(ControlsTest, EditStylesShapeWhatTypingDoes) {
  Type(Item(kCopiesEdit), u"1a2");  // ES_NUMBER takes digits only
  EXPECT_EQ(Text(Item(kCopiesEdit)), u"12");
  // Read-only stops the user's typing, not the program's SetWindowTextW.
  SetWindowTextW(Item(kReadOnlyEdit), u"fixed");
  Type(Item(kReadOnlyEdit), u"x");
  EXPECT_EQ(Text(Item(kReadOnlyEdit)), u"fixed");
  SendMessageW(Item(kReadOnlyEdit), EM_SETREADONLY, FALSE, 0);
  // Moves the caret behind the existing text, so that the typed mark lands at the end.
  Key(Item(kReadOnlyEdit), VK_END);
  Type(Item(kReadOnlyEdit), u"!");
  EXPECT_EQ(Text(Item(kReadOnlyEdit)), u"fixed!");
  Type(Item(kPasswordEdit), u"secret");
  EXPECT_EQ(Text(Item(kPasswordEdit)), u"secret");
  // Text gives the real content, ShownText what the user sees in its place.
  EXPECT_EQ(ShownText(Item(kPasswordEdit)), u"******");
}

// Tells the edit that no character is a delimiter and, for any other question, that the current
// position is a good place to break. Lines are then cut exactly where they are full, even within a
// word.
int CALLBACK BreakAnywhere(LPWSTR, int current, int, int action) { return action == WB_ISDELIMITER ? FALSE : current; }

TEST_F(ControlsTest, AMultiLineEditWrapsByItsWordBreakProcedure) {
  // 40 units wide: 60 pixels, ten characters of the dialog font.
  SetWindowTextW(Item(kCommentEdit), u"alpha beta gamma\r\ndelta");
  EXPECT_THAT(Lines(Item(kCommentEdit)), ElementsAre(u"alpha ", u"beta gamma", u"delta"));
  // Installing the procedure is enough to change the lines; the text is not set again. Ten
  // characters fit, so the first line becomes "alpha beta" and the space that follows it opens the
  // next one.
  SendMessageW(Item(kCommentEdit), EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(BreakAnywhere));
  EXPECT_EQ(SendMessageW(Item(kCommentEdit), EM_GETWORDBREAKPROC, 0, 0), reinterpret_cast<LRESULT>(BreakAnywhere));
  EXPECT_THAT(Lines(Item(kCommentEdit)), ElementsAre(u"alpha beta", u" gamma", u"delta"));
  Type(Item(kCommentEdit), u"\nx");
  EXPECT_EQ(Lines(Item(kCommentEdit)).back(), u"x");
}

TEST_F(ControlsTest, DialogKeysMoveFocusPressTheDefaultButtonAndCancel) {
  Focus(Item(kNameEdit));
  Key(Item(kNameEdit), VK_TAB);
  EXPECT_EQ(Focused(), Item(kPaperCombo));
  Log().clear();
  // Enter presses the default button, which has id 1 (IDOK), and Escape reports id 2 (IDCANCEL),
  // although neither button has the focus. The dialog stays open, since the test goes on using its
  // controls.
  Key(Item(kPaperCombo), VK_RETURN);
  Key(Item(kPaperCombo), VK_ESCAPE);
  EXPECT_THAT(LogOf("WM_COMMAND"), ElementsAre("WM_COMMAND 1 BN_CLICKED", "WM_COMMAND 2 BN_CLICKED"));
  // A multi-line edit takes Enter itself.
  Log().clear();
  Key(Item(kCommentEdit), VK_RETURN);
  EXPECT_TRUE(LogOf("WM_COMMAND 1 ").empty());
  EXPECT_EQ(Text(Item(kCommentEdit)), u"\r\n");
  // In a list Enter presses the default button and does nothing else: the lines and the selection stay.
  AddLines(kKeyList, LB_ADDSTRING, {u"one", u"two"});
  SendMessageW(Item(kKeyList), LB_SETCURSEL, 1, 0);
  Focus(Item(kKeyList));
  Log().clear();
  Key(Item(kKeyList), VK_RETURN);
  EXPECT_THAT(LogOf("WM_COMMAND"), ElementsAre("WM_COMMAND 1 BN_CLICKED"));
  EXPECT_THAT(Lines(Item(kKeyList)), ElementsAre(u"one", u"two"));
  EXPECT_EQ(Selection(Item(kKeyList)), 1);
}

// A field that takes the focus back as it loses it (a refused entry) keeps the button that was
// pressed from reporting the click, as the press loses its capture.
TEST_F(ControlsTest, AButtonWhosePressLostTheFocusDoesNotClick) {
  // Pressing the button takes the focus from the edit, whose EN_KILLFOCUS arrives here in the
  // middle of that press. Setting the focus back at that moment is what makes the button lose its
  // capture.
  SetHook([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && LOWORD(wParam) == kNameEdit && HIWORD(wParam) == EN_KILLFOCUS) {
      SetFocus(GetDlgItem(dialog, kNameEdit));
    }
    return std::nullopt;
  });
  Focus(Item(kNameEdit));
  Log().clear();
  Click(GetDlgItem(dialog_, IDOK));
  EXPECT_TRUE(LogOf("WM_COMMAND 1 ").empty());
  EXPECT_EQ(Focused(), Item(kNameEdit));
  // Without the hook the same click is reported, which shows that the button works and that the
  // hook had suppressed the click.
  SetHook(nullptr);
  Click(GetDlgItem(dialog_, IDOK));
  EXPECT_THAT(LogOf("WM_COMMAND 1 "), ElementsAre("WM_COMMAND 1 BN_CLICKED"));
}

TEST_F(ControlsTest, AutoCheckAndRadioChangeStateBeforeTheClickIsReported) {
  std::vector<UINT> seen;
  // Reads the state from inside the click's own notification. Reading it after Click returned
  // could not tell whether the state changed before or after the parent was told.
  SetHook([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) seen.push_back(IsDlgButtonChecked(dialog, LOWORD(wParam)));
    return std::nullopt;
  });
  Click(Item(kStapleCheck));
  Click(Item(kStapleCheck));
  Click(Item(kPortraitRadio));
  Click(Item(kLandscapeRadio));
  EXPECT_THAT(seen, ElementsAre(BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_CHECKED));
  EXPECT_EQ(Checked(Item(kPortraitRadio)), static_cast<UINT>(BST_UNCHECKED));  // the group has one checked radio
  // Checks the last argument and clears the other buttons in the id range from the first to the
  // second.
  CheckRadioButton(dialog_, kPortraitRadio, kLandscapeRadio, kPortraitRadio);
  EXPECT_EQ(Checked(Item(kLandscapeRadio)), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(ControlsTest, PickingAComboLineAndEscapingTheDroppedList) {
  AddLines(kPaperCombo, CB_ADDSTRING, {u"Letter", u"A4", u"Executive"});
  EXPECT_THAT(Lines(Item(kPaperCombo)), ElementsAre(u"A4", u"Executive", u"Letter"));  // CBS_SORT
  Focus(Item(kPaperCombo));
  Log().clear();
  Select(Item(kPaperCombo), u"Letter");
  // The new selection is reported while the list is still dropped; the list closes last.
  EXPECT_THAT(Log(), ElementsAre("WM_COMMAND 202 CBN_DROPDOWN", "WM_COMMAND 202 CBN_SELCHANGE", "WM_COMMAND 202 CBN_SELENDOK",
                                 "WM_COMMAND 202 CBN_CLOSEUP"));
  EXPECT_EQ(Text(Item(kPaperCombo)), u"Letter");
  Log().clear();
  DropAndEscape(Item(kPaperCombo));
  EXPECT_THAT(Log(), ElementsAre("WM_COMMAND 202 CBN_DROPDOWN", "WM_COMMAND 202 CBN_SELENDCANCEL", "WM_COMMAND 202 CBN_CLOSEUP"));
  // Index 2 is "Letter" in the sorted order, so escaping left the earlier pick in place.
  EXPECT_EQ(Selection(Item(kPaperCombo)), 2);
}

// Three of the four typed characters fit, each reported by a CBN_EDITCHANGE. The limit holds for
// typing only: picking "First" puts five characters in the field.
TEST_F(ControlsTest, AnEditableComboTakesTypedTextWithinItsLimit) {
  AddLines(kEditableCombo, CB_ADDSTRING, {u"First"});
  SendMessageW(Item(kEditableCombo), CB_LIMITTEXT, 3, 0);
  Type(Item(kEditableCombo), u"abcd");
  EXPECT_EQ(Text(Item(kEditableCombo)), u"abc");
  EXPECT_EQ(LogOf("WM_COMMAND 203 CBN_EDITCHANGE").size(), 3u);
  Select(Item(kEditableCombo), 0);
  EXPECT_EQ(Text(Item(kEditableCombo)), u"First");
}

TEST_F(ControlsTest, AKeyboardListAsksItsParentFirstAndMinusTwoEndsTheKey) {
  AddLines(kKeyList, LB_ADDSTRING, {u"one", u"two", u"three"});
  SendMessageW(Item(kKeyList), LB_SETCURSEL, 0, 0);
  SetHook([](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    // An answer of -2 tells the list that the parent has dealt with the key, and -1 asks for the
    // list's default action. WM_VKEYTOITEM is one of the few messages whose answer a dialog
    // procedure returns directly instead of through DWLP_MSGRESULT.
    if (message == WM_VKEYTOITEM) return LOWORD(wParam) == VK_DOWN ? -2 : -1;
    return std::nullopt;
  });
  Focus(Item(kKeyList));
  Log().clear();
  Key(Item(kKeyList), VK_DOWN);
  EXPECT_THAT(Log(), ElementsAre("WM_VKEYTOITEM"));
  EXPECT_EQ(Selection(Item(kKeyList)), 0);
  Log().clear();
  // The hook answers -1 for this key, so the list goes to its last line, index 2, and reports the
  // change after having asked.
  Key(Item(kKeyList), VK_END);
  EXPECT_THAT(Log(), ElementsAre("WM_VKEYTOITEM", "WM_COMMAND 207 LBN_SELCHANGE"));
  EXPECT_EQ(Selection(Item(kKeyList)), 2);
}

TEST_F(ControlsTest, ListLinesKeepTheirDataAndOwnerDrawnListsWereMeasured) {
  AddLines(kOwnerDrawList, LB_ADDSTRING, {u"red", u"green"});
  SendMessageW(Item(kOwnerDrawList), LB_SETITEMDATA, 1, 0x4242);
  EXPECT_EQ(ItemData(Item(kOwnerDrawList), 1), 0x4242);
  Select(Item(kOwnerDrawList), u"green");
  EXPECT_EQ(Selection(Item(kOwnerDrawList)), 1);
  EXPECT_THAT(LogOf("WM_COMMAND 208"), ElementsAre("WM_COMMAND 208 LBN_SETFOCUS", "WM_COMMAND 208 LBN_SELCHANGE"));
  EXPECT_THROW(Select(Item(kOwnerDrawList), 5), DriverError);
  DoubleClick(Item(kOwnerDrawList));
  EXPECT_EQ(LogOf("WM_COMMAND 208 LBN_DBLCLK").size(), 1u);
}

// In an extended-selection list a plain click picks the line alone, Ctrl+click adds or removes one,
// Shift+click selects from the last line clicked without Shift; each change is reported.
TEST_F(ControlsTest, AnExtendedSelectionListPicksAsWindowsDoes) {
  AddLines(kMultiList, LB_ADDSTRING, {u"a", u"b", u"c", u"d"});
  // LB_GETSELITEMS fills the array with the selected indexes and returns their number, or a
  // negative value on an error, which is turned into an empty list here.
  auto picked = [&] {
    int lines[4] = {};
    const auto n = static_cast<int>(SendMessageW(Item(kMultiList), LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(lines)));
    return std::vector<int>(lines, lines + std::max(n, 0));
  };
  struct Case {
    int line;
    WORD keys;
    std::vector<int> selected;
  } cases[] = {{0, 0, {0}}, {2, 0, {2}}, {0, MK_CONTROL, {0, 2}}, {2, MK_CONTROL, {0}}, {3, MK_SHIFT, {2, 3}},
               {1, MK_SHIFT, {1, 2}}, {3, 0, {3}}};
  for (const Case& c : cases) {
    Log().clear();
    Select(Item(kMultiList), c.line, c.keys);
    EXPECT_EQ(picked(), c.selected) << c.line << " keys " << c.keys;
    EXPECT_THAT(LogOf("WM_COMMAND 221 LBN_SELCHANGE"), ElementsAre("WM_COMMAND 221 LBN_SELCHANGE"));
  }
  // Modifier keys mean nothing when picking a combo box line, so the driver rejects them.
  EXPECT_THROW(Select(Item(kPaperCombo), 0, MK_CONTROL), DriverError);
}

TEST_F(ControlsTest, AnUpDownArrowAsksThenWritesTheBuddyThenReportsThePosition) {
  SendMessageW(Item(kCopiesSpin), UDM_SETRANGE32, 1, 99);
  SendMessageW(Item(kCopiesSpin), UDM_SETPOS32, 0, 5);
  EXPECT_EQ(Text(Item(kCopiesEdit)), u"5");
  std::u16string buddyAtScroll;
  SetHook([&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
    // Keeps the buddy's text as it was at the first WM_VSCROLL only. Finding the new value there
    // proves that the buddy was written before the parent heard of the new position.
    if (message == WM_VSCROLL && buddyAtScroll.empty()) buddyAtScroll = Text(GetDlgItem(dialog, kCopiesEdit));
    if (message == WM_NOTIFY) {
      const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
      Log().push_back("pos " + std::to_string(change->iPos) + " delta " + std::to_string(change->iDelta));
    }
    return std::nullopt;
  });
  Log().clear();
  Spin(Item(kCopiesSpin), 1);
  // UDN_DELTAPOS comes before the change, so it carries the old position 5 and the step 1. The
  // scroll messages carry the new position 6, first with code 4 (SB_THUMBPOSITION), then with 8
  // (SB_ENDSCROLL).
  EXPECT_THAT(Log(), ElementsAre("WM_NOTIFY UDN_DELTAPOS", "pos 5 delta 1", "WM_COMMAND 210 EN_UPDATE", "WM_COMMAND 210 EN_CHANGE",
                                 "WM_VSCROLL 4 6", "WM_VSCROLL 8 6"));
  EXPECT_EQ(buddyAtScroll, u"6");
  // The user's own text in the buddy is where the next click starts.
  SetWindowTextW(Item(kCopiesEdit), u"98");
  // Starts from the typed 98, not from the 6 the control had set; three steps would reach 101, but
  // the range ends at 99.
  Spin(Item(kCopiesSpin), 3);
  EXPECT_EQ(Text(Item(kCopiesEdit)), u"99");
}

TEST_F(ControlsTest, UpDownRangesOfSixteenAndThirtyTwoBits) {
  HWND spin = Item(kCopiesSpin);
  // The classic default runs from 100 down to 0: the up arrow counts down.
  EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
  SendMessageW(spin, UDM_SETPOS, 0, MAKELONG(50, 0));
  Spin(spin, 1);
  EXPECT_EQ(LOWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 49);
  // A limit of 200000 does not fit the signed 16-bit words of UDM_SETRANGE, so the 32-bit messages
  // are needed.
  SendMessageW(spin, UDM_SETRANGE32, 0, 200000);
  SendMessageW(spin, UDM_SETPOS32, 0, 199999);
  Spin(spin, 2);  // stops at the top without UDS_WRAP
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 200000);
  // The control groups the digits in its buddy by thousands unless its style says otherwise.
  EXPECT_EQ(Text(Item(kCopiesEdit)), u"200,000");
  SetHook([](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message != WM_NOTIFY) return std::nullopt;
    // Unlike the key question of a list box, a notification is answered through DWLP_MSGRESULT.
    // Returning TRUE merely says that the message was handled and that the stored result counts.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);  // a non-zero answer to UDN_DELTAPOS keeps the position
    return TRUE;
  });
  Log().clear();
  Spin(spin, -1);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 200000);
  EXPECT_TRUE(LogOf("WM_VSCROLL").empty());
}

TEST_F(ControlsTest, TrackbarsAndScrollBarsReportToTheParent) {
  // The limits travel as signed 16-bit words, which is how -3 fits into MAKELONG.
  SendMessageW(Item(kDensityTrackbar), TBM_SETRANGE, TRUE, MAKELONG(-3, 3));
  // The target lies beyond the range, so the trackbar stops at 3. It reports code 5 while moving,
  // 4 at the final position and 8 at the end, with the position in all three. The scroll bar
  // further down sends 0 along with its end code.
  Scroll(Item(kDensityTrackbar), 9);
  EXPECT_EQ(Selection(Item(kDensityTrackbar)), 3);
  EXPECT_THAT(LogOf("WM_HSCROLL"), ElementsAre("WM_HSCROLL 5 3", "WM_HSCROLL 4 3", "WM_HSCROLL 8 3"));
  Log().clear();
  Scroll(Item(kScrollBar), 40);
  EXPECT_THAT(LogOf("WM_HSCROLL"), ElementsAre("WM_HSCROLL 4 40", "WM_HSCROLL 8 0"));
}

// A tree line of that text appended under parent.
HTREEITEM AddTreeLine(HWND tree, HTREEITEM parent, const char16_t* text) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  // The structure also serves for reading text back, so its pointer is not const; inserting only
  // reads from it.
  insert.item.pszText = const_cast<LPWSTR>(text);
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

TEST_F(ControlsTest, TreeViewSelectionCanBeRefused) {
  HWND tree = Item(kTree);
  const HTREEITEM trays = AddTreeLine(tree, TVI_ROOT, u"Trays");
  AddTreeLine(tree, trays, u"Tray 1");
  EXPECT_THAT(Lines(tree), ElementsAre(u"Trays", u"Tray 1"));
  Select(tree, u"Tray 1");
  EXPECT_THAT(LogOf("WM_NOTIFY"), ElementsAre("WM_NOTIFY TVN_SELCHANGING", "WM_NOTIFY TVN_SELCHANGED"));
  SetHook([](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message != WM_NOTIFY) return std::nullopt;
    // The hook gives this answer to every notification. For TVN_SELCHANGING it means that the
    // selection must stay, so the caret is still on "Tray 1" afterwards.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);  // TVN_SELCHANGING refused
    return TRUE;
  });
  Select(tree, u"Trays");
  EXPECT_NE(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0), reinterpret_cast<LRESULT>(trays));
}

// Bringing an item into view expands its ancestors and scrolls only as far as needed; the answer
// is non-zero only for a scroll without expanding.
TEST_F(ControlsTest, TreeViewBringsAnItemIntoView) {
  HWND tree = Item(kTree);
  const HTREEITEM first = AddTreeLine(tree, TVI_ROOT, u"Line");
  HTREEITEM last = first;
  // Makes 41 root lines in all, more than the tree can show at once, so the child under the last
  // of them can only be reached by opening its parent and scrolling.
  for (int i = 0; i < 40; ++i) last = AddTreeLine(tree, TVI_ROOT, u"Line");
  const HTREEITEM child = AddTreeLine(tree, last, u"Child");
  auto firstShown = [&] {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
  };
  ASSERT_EQ(firstShown(), first);
  EXPECT_EQ(SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(first)), 0) << "already shown";
  // The tree has scrolled here too, but because it also had to open the parent, the answer is 0.
  EXPECT_EQ(SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(child)), 0) << "its parent expanded";
  TVITEMW item{};
  item.mask = TVIF_STATE;
  item.stateMask = TVIS_EXPANDED;
  item.hItem = last;
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_NE(item.state & TVIS_EXPANDED, 0u);
  const HTREEITEM scrolled = firstShown();
  EXPECT_NE(scrolled, first);
  EXPECT_NE(scrolled, child) << "scrolled only until the child is the last line shown";
  // Now only scrolling is needed, so the answer is non-zero.
  EXPECT_NE(SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(first)), 0);
  EXPECT_EQ(firstShown(), first);
  EXPECT_EQ(SendMessageW(tree, TVM_ENSUREVISIBLE, 0, 0x7777), 0) << "no such item";
  // Deleting TVI_ROOT removes all the items, which leaves no first visible one.
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  EXPECT_EQ(firstShown(), nullptr);
}

// A user opens and closes a tree's branches with the keys and by a double click, and moves along the
// lines it shows; the parent hears each opening before and after.
TEST_F(ControlsTest, TheKeysAndADoubleClickOpenATreesBranches) {
  HWND tree = Item(kTree);
  const HTREEITEM trays = AddTreeLine(tree, TVI_ROOT, u"Trays");
  AddTreeLine(tree, trays, u"Tray 1");
  AddTreeLine(tree, TVI_ROOT, u"Bins");
  // Asks for the state of "Trays" itself, whichever line has the caret. The stateMask limits the
  // answer to the expanded bit.
  auto expanded = [&] {
    TVITEMW item{};
    item.mask = TVIF_STATE;
    item.stateMask = TVIS_EXPANDED;
    item.hItem = trays;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return (item.state & TVIS_EXPANDED) != 0;
  };
  auto caret = [&] { return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)); };
  Select(tree, u"Trays");
  Log().clear();
  // On a closed branch the right arrow opens it and leaves the caret where it is; a second press
  // moves to the first child. The left arrow works the other way round: from a child to its
  // parent, then closing the open branch.
  Key(tree, VK_RIGHT);
  EXPECT_TRUE(expanded());
  EXPECT_THAT(LogOf("WM_NOTIFY"), ElementsAre("WM_NOTIFY TVN_ITEMEXPANDING", "WM_NOTIFY TVN_ITEMEXPANDED"));
  Key(tree, VK_RIGHT);  // into the open branch
  Key(tree, VK_DOWN);   // past its last line to the next root line
  EXPECT_NE(caret(), trays);
  // Goes back from "Bins" to "Tray 1", so that the left arrow below starts on a child.
  Key(tree, VK_UP);
  Key(tree, VK_LEFT);   // from a child to its parent
  EXPECT_EQ(caret(), trays);
  Key(tree, VK_LEFT);
  EXPECT_FALSE(expanded());
  DoubleClick(tree);  // the first line, "Trays"
  EXPECT_TRUE(expanded());
  SetHook([](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
    // Closing a branch sends TVN_ITEMEXPANDING as well, so refusing it keeps the open branch open
    // on a second double click. Other notifications are left unanswered.
    if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != TVN_ITEMEXPANDINGW) return std::nullopt;
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);  // refused
    return TRUE;
  });
  DoubleClick(tree);
  EXPECT_TRUE(expanded());
}

TEST_F(ControlsTest, TheDriverRefusesWhatAUserCannotReach) {
  const struct {
    HWND control;
    const char* why;
  } cases[] = {{Item(kDisabledButton), "disabled"}, {Item(kHiddenButton), "hidden"}};
  for (const auto& row : cases) {
    // The error is caught by hand because its text is checked too: it must give the reason and
    // name the dialog. A click that goes through reaches ADD_FAILURE.
    try {
      Click(row.control);
      ADD_FAILURE() << row.why;
    } catch (const DriverError& error) {
      EXPECT_THAT(error.what(), HasSubstr(row.why));
      EXPECT_THAT(error.what(), HasSubstr("of dialog 200"));
    }
  }
  // The edit's own state is untouched; the refusal comes from its disabled parent.
  EnableWindow(dialog_, FALSE);  // a disabled dialog disables its controls for the user
  EXPECT_THROW(Type(Item(kNameEdit), u"x"), DriverError);
  EnableWindow(dialog_, TRUE);
  EXPECT_THROW(Control(kControlsDialog, 4711), DriverError);
  // An edit has no arrows to click.
  EXPECT_THROW(Spin(Item(kNameEdit), 1), DriverError);
}

TEST_F(ControlsTest, PaintingAsksColoursAndHandsOwnerDrawnLinesToTheParent) {
  AddLines(kOwnerDrawList, LB_ADDSTRING, {u"red", u"green"});
  SendMessageW(Item(kOwnerDrawList), LB_SETCURSEL, 1, 0);
  AddLines(kOwnerDrawCombo, CB_ADDSTRING, {u"solid"});
  kvt::user::PaintWindowTree(dialog_);
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().front(), "WM_CTLCOLORDLG");  // the dialog's background first
  const auto list = std::find(Log().begin(), Log().end(), "WM_CTLCOLORLISTBOX 208");
  // The two entries checked below are read from just behind the one found, so a failed search has
  // to end the test here.
  ASSERT_NE(list, Log().end());
  // ODA_DRAWENTIRE (1) for each line; the current one ODS_SELECTED (1).
  EXPECT_THAT(std::vector<std::string>(list + 1, list + 3), ElementsAre("WM_DRAWITEM 208 0 1 0", "WM_DRAWITEM 208 1 1 1"));
  // The combo's selection field (no line chosen: -1) carries ODS_COMBOBOXEDIT.
  EXPECT_THAT(LogOf("WM_DRAWITEM 209"), ElementsAre("WM_DRAWITEM 209 -1 1 4096"));
  EXPECT_THAT(LogOf("WM_CTLCOLORSTATIC 215"), ElementsAre("WM_CTLCOLORSTATIC 215"));  // a read-only edit
  // A pick redraws the two lines at once (ODA_SELECT 2): the old one plain, the new one selected with focus.
  Log().clear();
  Select(Item(kOwnerDrawList), 0);
  // The last number is the item state: 17 is ODS_SELECTED (1) plus ODS_FOCUS (16). The line losing
  // the selection is drawn before the one gaining it.
  EXPECT_THAT(LogOf("WM_DRAWITEM"), ElementsAre("WM_DRAWITEM 208 1 2 0", "WM_DRAWITEM 208 0 2 17"));
  Log().clear();
  EnableWindow(Item(kOwnerDrawList), FALSE);
  kvt::user::PaintWindowTree(Item(kOwnerDrawList));
  EXPECT_THAT(LogOf("WM_DRAWITEM"), ElementsAre("WM_DRAWITEM 208 0 1 5", "WM_DRAWITEM 208 1 1 4"));  // ODS_DISABLED
  // An editable owner-drawn combo box shows its typed text in its own field: only lines are handed over.
  HWND combo = Item(kOwnerDrawCombo);
  // CBS_DROPDOWNLIST is 3 and shares a bit with CBS_DROPDOWN, which is 2. Both bits are cleared
  // before the new type is set; setting alone would leave the value at 3.
  SetWindowLongPtrW(combo, GWL_STYLE, (GetWindowLongPtrW(combo, GWL_STYLE) & ~LONG_PTR{CBS_DROPDOWNLIST}) | CBS_DROPDOWN);
  Log().clear();
  kvt::user::PaintWindowTree(combo);
  EXPECT_TRUE(LogOf("WM_DRAWITEM 209").empty());
}

TEST_F(ControlsTest, StaticsShowTheirTemplatesPicturesAndTakeOthers) {
  HWND icon = Item(kIconStatic);
  const auto loaded = reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0));
  ASSERT_NE(loaded, nullptr);
  // Loading the icon again yields the very same handle, so it must not be destroyed by whoever
  // gets it.
  EXPECT_EQ(loaded, LoadIconW(module(), MAKEINTRESOURCEW(1)));  // shared
  const std::optional<IconPicture> picture = InspectIcon(loaded);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 16);
  EXPECT_EQ(picture->height, 16);
  EXPECT_NE(SendMessageW(Item(kBitmapStatic), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  // Just a number in place of a real icon. Setting it returns the handle held before, and the new
  // one is handed back unchanged.
  const auto image = reinterpret_cast<HICON>(static_cast<ULONG_PTR>(0x77));
  EXPECT_EQ(SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(image), 0), reinterpret_cast<LRESULT>(loaded));
  EXPECT_EQ(SendMessageW(icon, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(image));
  // The static's style fixes the kind of picture it takes, so a bitmap is refused here with 0.
  EXPECT_EQ(SendMessageW(icon, STM_SETIMAGE, IMAGE_BITMAP, 0x78), 0);  // not a bitmap static
}

TEST_F(ControlsTest, MissingOrDamagedPicturesAreRefused) {
  const struct {
    UINT type;
    int id;
    DWORD error;
  } cases[] = {{IMAGE_ICON, 99, ERROR_RESOURCE_NAME_NOT_FOUND},
               {IMAGE_ICON, 502, ERROR_INVALID_DATA},
               {IMAGE_BITMAP, 503, ERROR_INVALID_DATA},
               {IMAGE_BITMAP, 99, ERROR_RESOURCE_NAME_NOT_FOUND}};
  for (const auto& row : cases) {
    // Cleared in each round, so that the error checked below cannot be left over from the previous
    // one.
    SetLastError(0);
    EXPECT_EQ(LoadImageW(module(), MAKEINTRESOURCEW(row.id), row.type, 0, 0, LR_DEFAULTCOLOR), nullptr) << row.id;
    EXPECT_EQ(GetLastError(), row.error) << row.id;
  }
  HBITMAP bitmap = LoadBitmapW(module(), MAKEINTRESOURCEW(1));
  ASSERT_NE(bitmap, nullptr);
  // LoadBitmapW makes a bitmap that belongs to the caller, unlike the shared icons from LoadIconW,
  // which are not released here.
  DeleteObject(bitmap);
  // With a null module the name refers to one of the system's own icons.
  EXPECT_NE(LoadIconW(nullptr, IDI_WARNING), nullptr);
}

}  // namespace
}  // namespace kvt::test
