// The control-type test page (uitest.vrm, page 100) over a sheet of the colour model: one row of
// every type and flag, activated and then driven as a user drives it; what the controls show and
// what reaches the settings.
#include "fax/button_file_fax.h"
#include "framework/button_control.h"
#include "framework/change_cycle.h"
#include "framework/control_common.h"
#include "framework/edit_control.h"
#include "framework/edit_info.h"
#include "framework/icon_control.h"
#include "framework/list_control.h"
#include "framework/redisplay.h"
#include "framework/simple_controls.h"
#include "framework/unit_text.h"
#include "dialog_picture.h"
#include "page_fixture.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/res/data_module.h"
#include "core/devmode/ddm_access.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/shell_help.h"
#include "platform/win/memory.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "platform/user/user_messages.h"
#include "platform/addons/qvzadc/qvzadc.h"
#include "platform/win/registry.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ui_test {
namespace {

using kvt::test::Checked;
using kvt::test::Lines;
using kvt::test::Selection;

constexpr LONG kDialogNo = 20;
constexpr int kTestPage = 100;
// The ids must match the controls of page 100 in the test module, because Item() finds each
// control through them. kCopiesEdit_ keeps its trailing underscore to stay apart from kCopiesEdit,
// the parameter table of the same control.
constexpr LONG kDuplexList = 0x3F4, kNupCombo = 0x547, kColourCombo = 2003, kManyList = 2002, kCollate = 2004,
               kPortrait = 2005, kLandscape = 2006, kScroll = 2010, kTrackbar = 2011, kPaperName = 2014,
               kHelp = 2015, kFinishing = 2017, kCopiesEdit_ = 2012, kSpin = 2013, kMillimetres = 2030,
               kInches = 2031, kUnitWord = 2032, kCoverSheet = 2040,
               kDefaults = 1090, kOrientationIcon = 2050, kTypedCopies = 2020,
               kWebPage = 2060;

// These arrays name the settings items behind the rows, and the tests read the same ids back
// through Value(). Rows that share an array share the item: eight rows use kCopies, so a change
// made through one of them has to show in the others.
constexpr UiDspInfo kDuplex[] = {{0x0010, 3}};
constexpr UiDspInfo kNup[] = {{0x0127, 3}};
constexpr UiDspInfo kColour[] = {{0x010E, 3}};
constexpr UiDspInfo kCollateItem[] = {{0x0012, 3}};
constexpr UiDspInfo kOrientation[] = {{0x0007, 3}};
constexpr UiDspInfo kCopies[] = {{0x000C, 3}};
constexpr UiDspInfo kPaper[] = {{0x0008, 3}};
constexpr UiDspInfo kStaple[] = {{0x0140, 3}};
constexpr UiDspInfo kMany[] = {{0x0010, 3}, {0x010E, 3}, {0x0012, 3}};

// The icon callback in this table and in kNupParam makes the lines picture lines. They come out 26
// pixels high, while the lists without a callback have lines of 15.
const UiLbCbParam kDuplexParam = {UI_LBCB_NORMAL, 0, 0, 0x0204, nullptr, nullptr, ItemIcon_SelectIconResID_Duplex, 0};
const UiLbCbParam kNupParam = {UI_LBCB_NORMAL, 0, 0, 0x0204, nullptr, nullptr, ItemIcon_SelectIconResID_Nup, 0};
const UiLbCbParam kPlainParam = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
// Typed text in this combo box is judged by the same EditInfoBoxNumber as the plain copies edit,
// so both take whole numbers and both refuse at the moment the focus leaves.
const UiLbCbParam kTypedParam = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_EDITABLE, &EditInfoBoxNumber, nullptr, nullptr, 0};
const UiLbCbParam kManyParam = {UI_LBCB_MANYITEMS, 3, 100, 0x0001, nullptr, nullptr, nullptr, 0};
// A button's place in the array is the choice it stands for. Portrait comes first and stores 1,
// landscape second and stores 2; swapping them would swap the stored values.
constexpr LONG kOrientationButtons[] = {kPortrait, kLandscape};
const UiRadioTbl kOrientationRadio = {2, kOrientationButtons};
const UiSldTbl kCopiesSlider = {10, 0, 0};
const UiEditTbl kCopiesEdit = {&EditInfoBoxNumber};
const UiTextParam kChoiceName = {UI_TEXT_CHOICE_NAME, 0};
// The place in this array is the display unit itself: millimetres is unit 0 and inches is unit 1,
// which is what the test finds in ui_.displayUnit.
constexpr LONG kUnitButtons[] = {kMillimetres, kInches};
const UiRadioTbl kUnitPair = {2, kUnitButtons};
const UiButtonParam kDefaultsButton = {UI_BTN_DEFAULT, nullptr, 0};
const UiButtonParam kCoverSheetButton = {UI_BTN_SAVEFILE, &BtnOpenFileTblSelectForm, 0};
constexpr UiDspInfo kFormPath[] = {{0x0726, 3}};
const UiHelpTextParam kOwnHelp = {UI_ID_NONE};

// The order matters at the end of the table: the icon tests fetch their row as the last but one,
// so a row added after kOrientationIcon must come with a change there. The second column has to
// equal the length of the item array beside it, and it is 0 with a null array for buttons that
// stand for no single item.
const UiControlTbl kRows[] = {
    {kDuplexList, 1, kDuplex, UI_CTL_LISTBOX, 0, nullptr, &kDuplexParam, 2101, UI_ID_NONE, nullptr},
    {kNupCombo, 1, kNup, UI_CTL_COMBOBOX, 0, nullptr, &kNupParam, 2102, UI_ID_NONE, nullptr},
    {kColourCombo, 1, kColour, UI_CTL_COMBOBOX, 0, nullptr, &kPlainParam, 2103, UI_ID_NONE, nullptr},
    {kManyList, 3, kMany, UI_CTL_LISTBOX, 0, nullptr, &kManyParam, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kCollate, 1, kCollateItem, UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kPortrait, 1, kOrientation, UI_CTL_RADIO, 0, nullptr, &kOrientationRadio, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kLandscape, 1, kOrientation, UI_CTL_RADIO, 0, nullptr, &kOrientationRadio, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kScroll, 1, kCopies, UI_CTL_SCROLL, 0, nullptr, &ScrollTbl, 2107, UI_ID_NONE, nullptr},
    {kCopiesEdit_, 1, kCopies, UI_CTL_EDIT, 0, nullptr, &kCopiesEdit, 2107, UI_ID_NONE, nullptr},
    {kSpin, 1, kCopies, UI_CTL_SPIN, 0, nullptr, &SpinTbl_Common, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kTrackbar, 1, kCopies, UI_CTL_SLIDER, 0, nullptr, &kCopiesSlider, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kPaperName, 1, kPaper, UI_CTL_STATICTEXT, 0, nullptr, &kChoiceName, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kHelp, 1, kDuplex, UI_CTL_HELPTEXT, 0, nullptr, &kOwnHelp, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kMillimetres, 1, kCopies, UI_CTL_DUMMY, 0, uiMmInchUnitRadioCtr, &kUnitPair, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kInches, 1, kCopies, UI_CTL_DUMMY, 0, uiMmInchUnitRadioCtr, &kUnitPair, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kUnitWord, 1, kCopies, UI_CTL_STATICTEXT, 0, uiMmInchUnitTxtCtr, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kDefaults, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kDefaultsButton, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kCoverSheet, 0, nullptr, UI_CTL_BUTTON, 0, nullptr, &kCoverSheetButton, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kTypedCopies, 1, kCopies, UI_CTL_COMBOBOX, 0, nullptr, &kTypedParam, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kWebPage, 0, nullptr, UI_CTL_BUTTON, 0, uiEWSBtn, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kOrientationIcon, 1, kOrientation, UI_CTL_ICON, 0, nullptr, &IconPrintArea, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kFinishing, 1, kStaple, UI_CTL_DUMMY, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};
constexpr WORD kRowCount = static_cast<WORD>(std::size(kRows));
const UiControlInfo kInfo = {kRows, kRowCount, 0, 9999, kNoHelp, nullptr, 0};
const UiWndInfo kWindow = {kDialogNo, &kInfo, nullptr};

// Two steps answer each message: the first looks up the function for it, the second runs that
// function for this dialog. A message without a function returns FALSE, which leaves it to the
// dialog manager's default handling.
INT_PTR CALLBACK TestPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UiMsgFunc function = nullptr;
  int slot = -1;
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, UI_WND_ROOT, &function, &slot)) return FALSE;
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, kDialogNo, UI_WND_ROOT, function);
}

// Each test starts on a live, activated page. SetUp builds the sheet and the window, Activate
// gives the rows their tables and values, and TearDown takes it down again. info_ is the context
// that activation fills and that the direct calls to uiAllControl and uiButton reuse, so it must
// not be rebuilt in the middle of a test.
class ControlSheetTest : public PageTest {
 protected:
  // The order is fixed by what each step hands on: the module must be loaded before the dialog
  // template can be found in it, the sheet must exist before table_ goes into the page
  // description, and the page must exist before Activate can make a context for it.
  void SetUp() override {
    PageTest::SetUp();
    module_ = kvt::res::LoadDataModule(KVT_UITEST_MODULE);
    ASSERT_NE(module_, nullptr);
    MakeSheet({&kWindow});
    ui_.shownDialogNo = kDialogNo;
    frame_ = CreateWindowExW(0, WC_DIALOGW, u"Sheet", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    // A root page is made from its page description, which carries the sheet's table.
    PROPSHEETPAGEW description{};
    description.dwSize = sizeof(PROPSHEETPAGEW);
    // The description is a local whose address travels as the dialog's creation parameter. It is
    // valid only while SetUp runs, so a handler may read the table pointer from it but must not
    // keep the description's address.
    description.lParam = reinterpret_cast<LPARAM>(table_);
    page_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(kTestPage), frame_, TestPageProc,
                               reinterpret_cast<LPARAM>(&description));
    ASSERT_NE(page_, nullptr);
    pages_.push_back(page_);
    ShowWindow(frame_, SW_SHOW);
    ShowWindow(page_, SW_SHOW);
    Activate();
  }
  // Apply is sent first, while the rows still have their tables, so that controls can undo what
  // activation did to them. The tables go next, then the message context. The data module is
  // released last, after the base class's teardown, because the page was created from its
  // resources.
  void TearDown() override {
    Notify(PSN_APPLY);
    // The test framework runs TearDown even when SetUp stopped at a failed assertion, so the
    // tables are freed only if activation got as far as making them.
    if (tables_) uiTabFreeAllDataTbl(&info_, kRows, kRowCount);
    uiFreeMsgInfo(&info_);
    PageTest::TearDown();
    kvt::res::FreeDataModule(module_);
  }
  // Page activation as the sheet runs it: tables, values, shown entries, constraints, then
  // PSN_SETACTIVE to every row.
  void Activate() {
    info_ = Context(page_, kDialogNo);
    ASSERT_TRUE(uiTabMakeAllDataTbl(page_, &info_, table_, kRows, kRowCount));
    // This is set straight after the tables are made, not at the end, so that a failure in one of
    // the later steps still gets them freed in TearDown.
    tables_ = true;
    ASSERT_TRUE(uiGetAllDmIdData(&info_, kRows, kRowCount));
    ASSERT_TRUE(uiTabDspTblPosChange(&info_, kRows, kRowCount));
    ASSERT_TRUE(uiGetAllConstraintsUpdate(&info_, kRows, kRowCount, UI_CNST_PASS_ACTIVATE, nullptr));
    Notify(PSN_SETACTIVE);
  }
  // The notification goes straight to the rows with the test's own context, not through the page
  // window, so the caller gets the combined answer of the rows. The property sheet codes are
  // negative numbers, hence the cast to the unsigned code field.
  int Notify(int code) {
    NMHDR header{frame_, 0, static_cast<UINT>(code)};
    return uiAllControl(&info_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), kRows, kRowCount, 0);
  }
  HWND Item(LONG id) { return GetDlgItem(page_, id); }

  HMODULE module_ = nullptr;
  HWND page_ = nullptr;
  MsgInfo info_{};
  bool tables_ = false;
};

std::vector<std::u16string> Texts(std::initializer_list<const char16_t*> texts) {
  return std::vector<std::u16string>(texts.begin(), texts.end());
}

TEST_F(ControlSheetTest, ActivationShowsEveryRow) {
  EXPECT_EQ(Lines(Item(kDuplexList)), Texts({u"Off", u"Long edge", u"Short edge"}));
  EXPECT_EQ(Selection(Item(kDuplexList)), 0);
  EXPECT_EQ(Lines(Item(kNupCombo)), Texts({u"1 page", u"2 pages", u"4 pages", u"8 pages", u"16 pages", u"32 pages"}));
  EXPECT_EQ(Lines(Item(kColourCombo)), Texts({u"Auto colour", u"Grayscale", u"Colour", u"Auto colour by page"}));
  // A line of the many-item list is the item's name, a tab and the name of its current choice, so
  // this checks both the item order and the three default values.
  EXPECT_EQ(Lines(Item(kManyList)),
            Texts({u"2-sided printing\tOff", u"Colour mode\tAuto colour", u"Collate\tOn"}));
  EXPECT_EQ(Checked(Item(kPortrait)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Checked(Item(kLandscape)), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(kvt::test::Text(Item(kPaperName)), u"A4");
  EXPECT_EQ(kvt::test::Text(Item(kHelp)), u"") << "a name without a carriage return explains nothing";
  // Position and value are equal here because the range does not start below zero. With a negative
  // minimum the bar is shifted, as the control value tests show for -20 over a minimum of -50,
  // which sits at 30.
  EXPECT_EQ(GetScrollPos(Item(kScroll), SB_CTL), Value(0x000C));
  EXPECT_EQ(SendMessageW(Item(kTrackbar), TBM_GETPOS, 0, 0), Value(0x000C));
}

TEST_F(ControlSheetTest, UserInputReachesTheSettings) {
  using namespace kvt::test;
  Select(Item(kDuplexList), 1);
  EXPECT_EQ(Value(0x0010), 2);
  Select(Item(kNupCombo), u"4 pages");
  EXPECT_EQ(Value(0x0127), 4);
  ASSERT_EQ(Checked(Item(kCollate)), static_cast<UINT>(BST_CHECKED)) << "collate on is choice 0";
  // Choice number and stored value run opposite ways for this item. The ticked box is choice 0,
  // and clearing it moves to choice 1, whose stored value is 0.
  Click(Item(kCollate));
  EXPECT_EQ(Value(0x0012), 0) << "a cleared box stands for choice 1";
  Click(Item(kLandscape));
  EXPECT_EQ(Value(0x0007), 2);
  EXPECT_EQ(Checked(Item(kPortrait)), static_cast<UINT>(BST_UNCHECKED));
  // The scroll bar and the trackbar stand for the same item, so each is moved once and the other
  // is read, which proves the refresh in both directions.
  Scroll(Item(kScroll), 30);
  EXPECT_EQ(Value(0x000C), 30);
  EXPECT_EQ(SendMessageW(Item(kTrackbar), TBM_GETPOS, 0, 0), 30) << "the other controls of the item follow";
  Scroll(Item(kTrackbar), 12);
  EXPECT_EQ(Value(0x000C), 12);
  EXPECT_EQ(GetScrollPos(Item(kScroll), SB_CTL), 12);
  // The list holds value 2 from the first step of this test, so Home really has to move it back to
  // 1.
  Key(Item(kDuplexList), VK_HOME);
  EXPECT_EQ(Value(0x0010), 1) << "Home picks the first allowed choice";
  EXPECT_EQ(Selection(Item(kDuplexList)), 0);
  // A double click moves the line's item to its next choice; the line shows it.
  Select(Item(kManyList), 1);
  DoubleClick(Item(kManyList));
  EXPECT_EQ(Value(0x010E), 1);
  EXPECT_EQ(Lines(Item(kManyList))[1], u"Colour mode\tGrayscale");
  EXPECT_EQ(Lines(Item(kManyList))[2], u"Collate\tOff") << "the check box's change shows here too";
}

TEST_F(ControlSheetTest, NumberEditsStoreWhenLeftAndRefuseWhatDoesNotFit) {
  using namespace kvt::test;
  EXPECT_EQ(Text(Item(kCopiesEdit_)), std::u16string(u"1"));
  Type(Item(kCopiesEdit_), u"15");
  EXPECT_EQ(Value(0x000C), 1) << "numbers wait for the focus to leave";
  Focus(Item(kCollate));
  EXPECT_EQ(Value(0x000C), 15);
  EXPECT_EQ(GetScrollPos(Item(kScroll), SB_CTL), 15) << "the other controls of the item follow";

  // A number beyond 32 bits is refused with the item's range message, never wrapped into the range;
  // a text longer than the edit's limit (put there past the limit) is refused, not cut to a number
  // nobody typed.
  for (const char16_t* text : {u"4294967297", u"1234"}) {
    // Clearing the recorded boxes in each round lets the count at the end mean this text alone.
    // The answer must be scripted before the focus moves, because the message box opens and closes
    // inside that call.
    ResetMessageBoxes();
    ScriptMessageBoxAnswers({IDOK});
    Focus(Item(kCopiesEdit_));
    // Setting the text directly gets round the edit's length limit, which holds for typing only.
    // For the first text a wrap to 32 bits would matter: 4294967297 is 2 to the power of 32 plus 1
    // and would turn into 1, an allowed number, so the stored 15 shows that no wrap took place.
    SetWindowTextW(Item(kCopiesEdit_), text);
    Focus(Item(kCollate));
    EXPECT_EQ(Value(0x000C), 15);
    // A refusal also puts the stored number back into the edit, so the next round starts from a
    // valid text.
    EXPECT_EQ(Text(Item(kCopiesEdit_)), std::u16string(u"15"));
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
  }
}

TEST_F(ControlSheetTest, SpinStepsFromTheStoredOrAValidTypedValue) {
  using namespace kvt::test;
  // The steps build on each other: the stored 1 becomes 2, a typed 12 becomes 13, the refused 0
  // leaves 13 as the start and gives 14, and two steps down end at 12.
  Spin(Item(kSpin), 1);
  EXPECT_EQ(Value(0x000C), 2);
  EXPECT_EQ(Text(Item(kCopiesEdit_)), std::u16string(u"2"));
  // The old text is removed first, so the typed characters make up the whole number.
  SetWindowTextW(Item(kCopiesEdit_), u"");
  Type(Item(kCopiesEdit_), u"12");  // typed, not yet confirmed
  Spin(Item(kSpin), 1);
  EXPECT_EQ(Value(0x000C), 13);
  SetWindowTextW(Item(kCopiesEdit_), u"");
  Type(Item(kCopiesEdit_), u"0");  // outside the range: the step starts from the stored value
  Spin(Item(kSpin), 1);
  EXPECT_EQ(Value(0x000C), 14);
  Spin(Item(kSpin), -2);
  EXPECT_EQ(Value(0x000C), 12);
  EXPECT_TRUE(ShownMessageBoxes().empty()) << "the edit's focus loss during a step is not checked";
}

TEST_F(ControlSheetTest, UnitRadioSwitchesTheSheetsDisplayUnit) {
  using namespace kvt::test;
  EXPECT_EQ(Checked(Item(kMillimetres)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Text(Item(kUnitWord)), std::u16string(u"mm"));
  // The unit buttons use a handler of their own that changes the sheet's display unit. The page
  // must then be redrawn as a whole, because the unit word belongs to a different row from the
  // button that was clicked.
  Click(Item(kInches));
  EXPECT_EQ(ui_.displayUnit, 1);
  EXPECT_EQ(Text(Item(kUnitWord)), std::u16string(u"in")) << "the whole page is shown again in the new unit";
  EXPECT_EQ(Checked(Item(kMillimetres)), static_cast<UINT>(BST_UNCHECKED));
  Click(Item(kMillimetres));
  EXPECT_EQ(ui_.displayUnit, 0);
  EXPECT_EQ(Text(Item(kUnitWord)), std::u16string(u"mm"));
}

TEST_F(ControlSheetTest, DefaultsButtonRestoresTheDialogsItems) {
  using namespace kvt::test;
  // Three items are moved off their defaults through three kinds of control: a list, a radio
  // button and a combo box. The button's own row names no item, so what it restores has to come
  // from the other rows of the dialog.
  Select(Item(kDuplexList), 2);
  Click(Item(kLandscape));
  Select(Item(kColourCombo), 2);
  ASSERT_EQ(Value(0x0010), 3);
  Click(Item(kDefaults));
  EXPECT_EQ(Value(0x0010), 1);
  EXPECT_EQ(Value(0x0007), 1);
  EXPECT_EQ(Value(0x010E), 0);
  EXPECT_EQ(Selection(Item(kDuplexList)), 0) << "the page is shown again";
  EXPECT_EQ(Checked(Item(kPortrait)), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(ShownMessageBoxes().empty()) << "nothing cascaded: nothing to confirm";
  EXPECT_EQ(info_.controlReturn, 0);
}

// A string item comes back as a pointer inside the integer value, and the text is copied before
// returning, so the result stays valid when the item changes later. A failed read gives a question
// mark, which a test can tell from an empty item.
std::u16string ItemText(UiLParamTbl* table, DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, table->current.devmode, table->current.printerData, &type, &size, &value) != DdmOk) return u"?";
  return reinterpret_cast<LPCWSTR>(value);
}

TEST_F(ControlSheetTest, FileButtonReopensOnARefusedNameAndStoresTheAcceptedPath) {
  using namespace kvt::test;
  ScriptMessageBoxAnswers({IDOK});
  // Both answers are queued before the click, because the click runs the dialog, the message and
  // the second dialog to their end. Only the name after the last backslash counts towards the
  // length: the accepted path has 18 characters in all, but its file name has 9.
  QueueFileDialogAnswer({true, u"C:\\forms\\coversheet.fr", 0});  // 13 bytes: message 5032, the dialog again
  QueueFileDialogAnswer({true, u"C:\\forms\\cover.frm", 0});
  Click(Item(kCoverSheet));
  ASSERT_EQ(ShownFileDialogs().size(), 2u);
  EXPECT_TRUE(ShownFileDialogs()[0].save);
  EXPECT_EQ(ShownFileDialogs()[0].title, u"Select a Cover Sheet Form");
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, u"The file name is too long.");
  EXPECT_EQ(ItemText(table_, 0x0726), u"C:\\forms\\cover.frm");

  // Cancel stores nothing; nor does a dialog error (a path longer than the dialog's buffer).
  QueueFileDialogAnswer({false, u"", 0});
  Click(Item(kCoverSheet));
  EXPECT_EQ(ItemText(table_, 0x0726), u"C:\\forms\\cover.frm");
  QueueFileDialogAnswer({true, u"C:\\" + std::u16string(300, u'f') + u"\\a.frm", 0});
  Click(Item(kCoverSheet));
  EXPECT_EQ(ShownFileDialogs().size(), 4u) << "an error does not reopen the dialog";
  EXPECT_EQ(ItemText(table_, 0x0726), u"C:\\forms\\cover.frm");
  EXPECT_EQ(ShownMessageBoxes().size(), 1u);
}

// A file button's return code tells the row's own handler what came of the dialog: 1 a file was
// chosen and stored, 2 the user cancelled, -1 the dialog failed; only a chosen file is stored.
TEST_F(ControlSheetTest, FileButtonsReturnCodeSaysWhetherAFileWasChosen) {
  using namespace kvt::test;
  // The handler is called directly with its row, so the return code can be read from info_ as the
  // handler left it.
  const UiControlTbl* row =
      std::find_if(std::begin(kRows), std::end(kRows), [](const UiControlTbl& r) { return r.controlId == kCoverSheet; });
  // The cases run in order on one sheet and are not independent. The cancelled and the failed case
  // expect the path that the first case stored, and the last case shows that a new choice still
  // replaces it.
  struct Case {
    FileDialogAnswer answer;
    LONG code;
    const char16_t* stored;
  } cases[] = {
      {{true, u"C:\\forms\\cover.frm", 0}, 1, u"C:\\forms\\cover.frm"},
      {{false, u"", 0}, 2, u"C:\\forms\\cover.frm"},
      {{true, u"C:\\" + std::u16string(300, u'f') + u"\\a.frm", 0}, -1, u"C:\\forms\\cover.frm"},  // beyond the dialog's buffer
      {{true, u"C:\\forms\\other.frm", 0}, 1, u"C:\\forms\\other.frm"},
  };
  for (const Case& c : cases) {
    QueueFileDialogAnswer(c.answer);
    // Without this reset, a code left over from the case before could pass for an answer of this
    // one.
    info_.controlReturn = 0;
    // The high word of the WPARAM is zero, which is the notification code for a plain button
    // click, so the bare control id is enough.
    uiButton(&info_, WM_COMMAND, static_cast<WPARAM>(kCoverSheet), reinterpret_cast<LPARAM>(Item(kCoverSheet)), row,
             row->param);
    EXPECT_EQ(info_.controlReturn, c.code) << c.code;
    EXPECT_EQ(ItemText(table_, 0x0726), c.stored) << c.code;
  }
}

// Where a control's client area lies in the page's picture.
POINT ClientOrigin(HWND page, HWND control) {
  RECT pageRect{};
  // The picture starts at the page window's upper left corner, not at its client area, so the
  // offset is measured from the window rectangle.
  GetWindowRect(page, &pageRect);
  POINT origin{0, 0};
  ClientToScreen(control, &origin);
  return {origin.x - pageRect.left, origin.y - pageRect.top};
}

// The first column of a row band, from `from` on, whose pixels are not all the background.
LONG FirstInk(const kvt::test::Picture& picture, LONG from, LONG to, LONG top, LONG bottom, DWORD background) {
  // Columns are the outer loop, so the result is the leftmost column with ink, whichever row it is
  // in. The right and bottom limits are not included. A band of plain background gives -1, which
  // fails the lower bounds the callers check.
  for (LONG x = from; x < to; ++x) {
    for (LONG y = top; y < bottom; ++y) {
      if (picture.At(x, y) != background) return x;
    }
  }
  return -1;
}

TEST_F(ControlSheetTest, OwnerDrawnLinesHaveTheirHeightsPositionsAndColours) {
  // Heights were asked before the page had its tables.
  EXPECT_EQ(SendMessageW(Item(kDuplexList), LB_GETITEMHEIGHT, 0, 0), 26);
  EXPECT_EQ(SendMessageW(Item(kManyList), LB_GETITEMHEIGHT, 0, 0), 15);
  EXPECT_EQ(SendMessageW(Item(kNupCombo), CB_GETITEMHEIGHT, 0, 0), 26);
  EXPECT_EQ(SendMessageW(Item(kColourCombo), CB_GETITEMHEIGHT, 0, 0), 15);

  // This has to come before the painting, since the check of the combo box further down expects
  // the face colour of a disabled field.
  EnableWindow(Item(kColourCombo), FALSE);
  const std::optional<kvt::test::Picture> picture = kvt::ui::PaintDialogPicture(page_);
  ASSERT_TRUE(picture.has_value());
  const std::filesystem::path out = std::filesystem::path(KVT_BIN_DIR).parent_path() / "out" / "ui";
  std::filesystem::create_directories(out);
  // The picture is also kept as a file for looking at. The test asks only that writing it succeeds
  // and does not compare it with a stored one.
  EXPECT_TRUE(kvt::test::WritePngOfPicture(*picture, (out / "control-page.png").string()));

  constexpr DWORD kWhite = 0x00FFFFFF, kFace = 0x00C0C0C0;
  // The many-item list's second line (not selected): its text starts 4 pixels into the line, which
  // starts inside the list's 2-pixel edge.
  const POINT many = ClientOrigin(page_, Item(kManyList));
  RECT second{};
  // The rectangle comes back in the list's client coordinates, so it is added to the list's origin
  // in the picture before any pixel is read.
  ASSERT_NE(SendMessageW(Item(kManyList), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)), LB_ERR);
  const LONG line = many.x + second.left;
  const LONG ink = FirstInk(*picture, line, line + 40, many.y + second.top, many.y + second.bottom, kWhite);
  // The text begins at 4, and the bound of 6 leaves two pixels for the blank space a glyph may
  // have on its left.
  EXPECT_GE(ink - line, 4);
  EXPECT_LE(ink - line, 6);
  // The disabled combo box's field is drawn on the button face.
  const POINT combo = ClientOrigin(page_, Item(kColourCombo));
  RECT field{};
  GetClientRect(Item(kColourCombo), &field);
  EXPECT_EQ(picture->At(combo.x + field.right - 24, combo.y + 8), kFace);
  // The picture list's first line: the duplex picture beside the constraint-mark column.
  const POINT duplex = ClientOrigin(page_, Item(kDuplexList));
  // This line is the selected one, so the colour to look past is 0x00000080 and not white. The
  // search starts 16 pixels in, to the right of the mark column, so a mark could not pass for the
  // picture.
  EXPECT_GE(FirstInk(*picture, duplex.x + 16, duplex.x + 47, duplex.y + 2, duplex.y + 24, 0x00000080), 0);
}

TEST_F(ControlSheetTest, IconShowsTheCurrentChoiceUntilApply) {
  using namespace kvt::test;
  HWND icon = Item(kOrientationIcon);
  // The window procedure in force during activation is kept for comparison at the end, where apply
  // must have replaced it.
  const LONG_PTR active = GetWindowLongPtrW(icon, GWLP_WNDPROC);
  const CdmSelectItemInfo* choices = uiGetNowSelInfo(page_, &kRows[std::size(kRows) - 2]);
  // This check and the one that the two choices have different icons give the later comparisons
  // their meaning: two null handles, or one icon used twice, would compare equal whatever the
  // control did.
  ASSERT_NE(cdmGetIconHandle(choices, 0), nullptr);
  RECT client{};
  GetClientRect(icon, &client);
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON)) << "activation fits the system icon size";
  EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYICON));
  ASSERT_NE(cdmGetIconHandle(choices, 1), cdmGetIconHandle(choices, 0));
  // Each reading of the icon follows a paint of the page, here and after the click, so it sees the
  // control as last drawn.
  kvt::ui::PaintDialogPicture(page_);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)), cdmGetIconHandle(choices, 0));
  Click(Item(kLandscape));
  kvt::ui::PaintDialogPicture(page_);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)), cdmGetIconHandle(choices, 1));
  const void* param = nullptr;
  // The page answers through the pointer in the last argument, and the result must be the very
  // table named in the row, not a copy.
  SendMessageW(page_, UIMSG_GETCTLPARAM, kOrientationIcon, reinterpret_cast<LPARAM>(&param));
  EXPECT_EQ(param, &IconPrintArea);
  // TearDown sends apply once more, so the rows have to bear a second one after this.
  Notify(PSN_APPLY);
  EXPECT_NE(GetWindowLongPtrW(icon, GWLP_WNDPROC), active) << "apply puts the control's own procedure back";
}

// The icon realises the palette of the shown choice when the page gets the system palette back and
// when another window changed it, never for a change it made itself.
TEST_F(ControlSheetTest, IconRealisesItsChoicesPaletteWhenThePaletteMoves) {
  HWND icon = Item(kOrientationIcon);
  const CdmSelectItemInfo* choices = uiGetNowSelInfo(page_, &kRows[std::size(kRows) - 2]);
  // The choice list is handed out as read-only. The test casts that away to give choice 0, the
  // current one, a palette with a known handle.
  auto* choice = const_cast<CdmSelectItemData*>(cdmGetSelectItemData(choices, 0));
  ASSERT_NE(choice, nullptr);
  // LOGPALETTE ends in an array of one entry, so the second colour is placed right behind it, and
  // the entry count of 2 makes CreatePalette read both as one run.
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[1];
  } colours{{0x300, 2, {{0x20, 0x40, 0x60, 0}}}, {{0x80, 0xA0, 0xC0, 0}}};
  HPALETTE palette = CreatePalette(&colours.head);
  ASSERT_NE(palette, nullptr);
  // The old palette is deleted before its handle is overwritten, as nothing else would hold it
  // afterwards.
  if (choice->palette != nullptr) DeleteObject(choice->palette);
  choice->palette = palette;  // the sheet's list frees it with the choice

  SendMessageW(page_, WM_QUERYNEWPALETTE, 0, 0);
  EXPECT_EQ(kvt::test::LastRealizedPalette(), palette);
  HDC screen = GetDC(nullptr);
  HPALETTE other = CreatePalette(&colours.head);
  // Realising a different palette in between makes the next two checks possible. Otherwise the
  // last realised palette would be the expected one already, and an unwanted or absent answer
  // would go unnoticed.
  SelectPalette(screen, other, FALSE);
  RealizePalette(screen);
  // The WPARAM of this message names the window that caused the change. With the icon itself there
  // must be no answer, since answering its own change could go on without end; with the page there
  // must be one.
  SendMessageW(page_, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(icon), 0);
  EXPECT_EQ(kvt::test::LastRealizedPalette(), other) << "its own change is not answered";
  SendMessageW(page_, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(page_), 0);
  EXPECT_EQ(kvt::test::LastRealizedPalette(), palette);
  // A palette still selected into a device context must not be deleted, so the stock palette is
  // put in its place first. The choice's palette is left alone, because it belongs to the list
  // now.
  SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  ReleaseDC(nullptr, screen);
  DeleteObject(other);
}

TEST_F(ControlSheetTest, EditableComboTakesTypedValuesWithoutChangingTheSharedList) {
  using namespace kvt::test;
  const UiControlTbl* row = uiSameIdTbl(page_, kDialogNo, kTypedCopies);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Text(Item(kTypedCopies)), std::u16string(u"1"));
  SetWindowTextW(Item(kTypedCopies), u"");
  Type(Item(kTypedCopies), u"25");
  Focus(Item(kCollate));
  EXPECT_EQ(Value(0x000C), 25);
  EXPECT_EQ(cdmGetSelMethod(uiGetNowSelInfo(page_, row)), kSelectRange) << "the sheet's list keeps its method";
  SetWindowTextW(Item(kTypedCopies), u"");
  // The text starts with a valid digit, so this shows that it is refused as a whole and not read
  // as 2.
  Type(Item(kTypedCopies), u"2x");
  Focus(Item(kCollate));
  EXPECT_EQ(Value(0x000C), 25);
  EXPECT_EQ(Text(Item(kTypedCopies)), std::u16string(u"25")) << "refused: the stored value comes back";
  // The focus is already elsewhere and the text is set from outside, so no focus loss checks it.
  // The OK check has to look at the text itself, and one refusing row makes the whole result 1.
  SetWindowTextW(Item(kTypedCopies), u"x");
  EXPECT_EQ(uiAllControl(&info_, UIMSG_OKCHECK, 0, 0, kRows, kRowCount, 0), 1) << "a child's OK is refused";
}

TEST_F(ControlSheetTest, WebPageButtonOpensTheDevicesAddressOnly) {
  using namespace kvt::test;
  // The device auto-configuration stand-in, scripted to answer with the device's address.
  ASSERT_TRUE(InstallModule("qvzadc"));
  HKEY script = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kQvzadcTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &script,
                            nullptr),
            ERROR_SUCCESS);
  // The explicit length keeps the embedded zero: nine characters and the terminator make the ten
  // bytes that are stored as the scripted answer.
  const std::string answer("192.0.2.7\0", 10);
  RegSetValueExA(script, "_QVZADC_NetworkAddress#0", 0, REG_BINARY, reinterpret_cast<const BYTE*>(answer.data()),
                 static_cast<DWORD>(answer.size()));
  RegCloseKey(script);
  // The array is static so that the pointer in ui_ stays valid even if an assertion leaves the
  // test before the last line clears it.
  static WCHAR port[] = u"LPT1:";
  ui_.portName = port;
  const WCHAR* address = u"192.0.2.1";
  // The settings get an address different from the one the device reports, so the opened page
  // shows which of the two was used. The size is in bytes and includes the terminator, and the
  // value is passed as the address of the string pointer.
  ASSERT_EQ(ddm_SetValue(0x2011, table_->current.devmode, table_->current.printerData, DdmTypeWStr,
                         static_cast<DWORD>((std::char_traits<WCHAR>::length(address) + 1) * sizeof(WCHAR)), &address),
            DdmOk);
  Click(Item(kWebPage));
  ASSERT_EQ(ShellCalls().size(), 1u);
  EXPECT_EQ(ShellCalls()[0].verb, u"open");
  EXPECT_EQ(ShellCalls()[0].file, u"http://192.0.2.7/");
  ui_.portName = nullptr;
}

TEST_F(ControlSheetTest, CancelDropsPendingInputAndLeavesNoMessage) {
  using namespace kvt::test;
  Type(Item(kCopiesEdit_), u"x");
  // Cancel must put the stored number back without judging the typed text, so a letter that would
  // be refused on focus loss raises no message here.
  uiAllControl(&info_, UIMSG_CANCEL, 0, 0, kRows, kRowCount, 0);
  EXPECT_EQ(Text(Item(kCopiesEdit_)), std::u16string(u"1"));
  EXPECT_TRUE(ShownMessageBoxes().empty());
  // Reset validates nothing and gives back what activation kept.
  ASSERT_NE(uiEditGetKeepData(page_, kCopiesEdit_), nullptr);
  Type(Item(kCopiesEdit_), u"x");
  EXPECT_EQ(Notify(PSN_RESET), 0);
  EXPECT_EQ(uiEditGetKeepData(page_, kCopiesEdit_), nullptr);
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

}  // namespace
}  // namespace ui_test
