// The stamp page, its editor and the header print dialog as a user drives them, over a sheet of the
// colour model: the stamp each action leaves in the settings and in the user's "Stamps", and the
// messages shown; the editor on a model without a stamp angle.
#include "core/devmode/ddm_access.h"
#include "core/stamps/stamp_store.h"
#include "core/util/resource_service.h"
#include "framework/page_tables.h"
#include "framework/window_records.h"
#include "framework/page_fixture.h"
#include "pages/detail_dialogs/version_dialog.h"
#include "pages/stamp/header_print.h"
#include "pages/stamp/stamp_editor.h"
#include "pages/stamp/stamp_page.h"
#include "pages/stamp/stamp_record.h"
#include "platform/res/resource.h"
#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/shell_help.h"
#include "platform/user/test_driver.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <algorithm>
#include <vector>

namespace ui_test {
namespace {

constexpr LONG kStampList = 1361, kNewButton = 1358, kEditButton = 1359, kDeleteButton = 1360, kHeaderButton = 1091;
constexpr LONG kNameEdit = 1369, kTextEdit = 1388, kFaceCombo = 1371, kOk = 1408, kCancel = 1091, kFreeColor = 1424;
constexpr LONG kSizeCombo = 1390, kFaceLabel = 1393, kHeaderFaceLabel = 1580;
constexpr DDMID kName = 0x0129, kText = 0x012B, kColor = 0x012D, kFrame = 0x012E, kSize = 0x0132,
                kFreeColorItem = 0x073F;

// The page's child windows, as the sheet lists them after the page.
const UiWndInfo kNewStamp = {18, &uiCtlInfoStampEdit, nullptr};
const UiWndInfo kEditStamp = {19, &uiCtlInfoStampEdit, nullptr};
const UiWndInfo kHeaderPrint = {25, &uiCtlInfoHeaderPrint, nullptr};
const UiWndInfo kVersion = {8, &uiCtlInfoVersion, nullptr};

class StampPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The user's stamp key is named by the printer's ID, which a first use writes to the printer.
    std::u16string name = u"Page test";
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &admin_, &all));
    ui_.printer = admin_;
    printer_ = admin_;
    ui_.sheetMode = UI_SHEETMODE_DOCUMENT;
    MakeSheet({&uiWndInfoStamp, &kNewStamp, &kEditStamp, &kHeaderPrint, &kVersion});
  }
  void TearDown() override {
    EXPECT_EQ(kvt::test::PendingDialogScripts(), 0u);
    PageTest::TearDown();
    ClosePrinter(admin_);
  }

  // The stamp page as the sheet opens it, activated.
  HWND OpenStampPage() {
    if (frame_ == nullptr) {
      frame_ = CreateWindowExW(0, WC_DIALOGW, u"Sheet", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    description_.dwSize = sizeof(PROPSHEETPAGEW);
    description_.lParam = reinterpret_cast<LPARAM>(table_);
    HWND page = CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(524), frame_, uiDlgStamp,
                                   reinterpret_cast<LPARAM>(&description_));
    if (page == nullptr) return nullptr;
    pages_.push_back(page);
    ShowWindow(frame_, SW_SHOW);
    ShowWindow(page, SW_SHOW);
    NMHDR activate{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
    SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate));
    return page;
  }

  std::u16string Text(DDMID id) {
    return uiStampReadText(id, table_->current.devmode, table_->current.printerData, 64);
  }
  void SetStamp(const std::u16string& name, const std::u16string& text) {
    ASSERT_TRUE(uiStampWriteText(kName, table_->current.devmode, table_->current.printerData, name));
    ASSERT_TRUE(uiStampWriteText(kText, table_->current.devmode, table_->current.printerData, text));
  }
  // A user stamp in the store: the default stamp under another name and text.
  void Store(const std::u16string& name, const std::u16string& text, WORD frame = 0) {
    StampInfo record{};
    ASSERT_EQ(qvStamp_GetStampInfo(printer_, nullptr, &record, FALSE, ui_.ddd), kStampOk);
    std::fill(std::begin(record.szName), std::end(record.szName), u'\0');
    std::fill(std::begin(record.szText), std::end(record.szText), u'\0');
    name.copy(record.szName, kStampNameChars);
    text.copy(record.szText, kStampTextChars);
    record.wFrame = frame;
    ASSERT_EQ(qvStamp_Registration(printer_, &record, ui_.ddd), kStampOk);
  }
  // Stores stamps until the store is full.
  void FillStore() {
    for (int i = 1; qvStamp_RegistrationCheck(printer_, (u"Filler " + Number(i)).c_str(), ui_.ddd) == kStampOk; ++i) {
      Store(u"Filler " + Number(i), u"FILLER");
    }
  }
  StampInfo Stored(const std::u16string& name) {
    StampInfo record{};
    EXPECT_EQ(qvStamp_GetStampInfo(printer_, name.c_str(), &record, FALSE, ui_.ddd), kStampOk) << "no stamp";
    return record;
  }
  bool IsStored(const std::u16string& name) {
    StampInfo record{};
    return qvStamp_GetStampInfo(printer_, name.c_str(), &record, FALSE, ui_.ddd) == kStampOk;
  }
  static std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  }
  static std::u16string MessageText(size_t n) {
    const auto shown = kvt::test::ShownMessageBoxes();
    return n < shown.size() ? shown[n].text : u"(none)";
  }
  // Replaces an edit's text as a user does: everything selected, then typed over.
  static void Retype(HWND edit, std::u16string_view text) {
    kvt::test::Focus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    kvt::test::Type(edit, text);
  }

  PROPSHEETPAGEW description_{};
  HANDLE admin_ = nullptr;
};

TEST_F(StampPageTest, ChoosingAStoredStampCopiesItsRecordIntoTheSettings) {
  Store(u"Memo", u"INTERNAL MEMO", 2);
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  const auto lines = kvt::test::Lines(GetDlgItem(page, kStampList));
  ASSERT_NE(std::find(lines.begin(), lines.end(), u"Memo"), lines.end());
  kvt::test::Select(GetDlgItem(page, kStampList), std::u16string_view(u"Memo"));
  EXPECT_EQ(Text(kName), u"Memo");
  EXPECT_EQ(Text(kText), u"INTERNAL MEMO");
  EXPECT_EQ(Value(kFrame), 2);
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
}

// The opening check of a document whose stamp the user's store does not hold, or holds otherwise.
TEST_F(StampPageTest, TheOpeningCheckRegistersRemovesOrReplacesTheDocumentsStamp) {
  struct Case {
    const char* what;
    bool full;
    bool storedOtherwise;
    int answer;
    LONG message;
    std::u16string nameAfter, textAfter, storedText;
  };
  const Case cases[] = {
      {"unknown, 32 stored", true, false, IDOK, 431, u"", u"", u""},
      {"unknown, room left", false, false, IDOK, 430, u"Visitor", u"VISITOR COPY", u"VISITOR COPY"},
      {"differs, kept stored", false, true, IDCANCEL, 429, u"Visitor", u"STORED TEXT", u"STORED TEXT"},
      {"differs, replaced", false, true, IDOK, 429, u"Visitor", u"VISITOR COPY", u"VISITOR COPY"},
  };
  HMODULE module = resource_get_hInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HKEY user = nullptr;
    // Each case starts from the model's stamps alone.
    ASSERT_EQ(_qvStamp_OpenSubKey(&user, printer_, ui_.ddd), kStampOk);
    RegCloseKey(user);
    for (int i = 1; i <= 40; ++i) qvStamp_Elimination(printer_, (u"Filler " + Number(i)).c_str(), ui_.ddd);
    qvStamp_Elimination(printer_, u"Visitor", ui_.ddd);
    if (c.full) FillStore();
    if (c.storedOtherwise) Store(u"Visitor", u"STORED TEXT");
    SetStamp(u"Visitor", u"VISITOR COPY");
    kvt::test::ResetMessageBoxes();
    kvt::test::ScriptMessageBoxAnswers({c.answer});
    HWND page = OpenStampPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);
    WCHAR expected[512] = {};
    LoadStringW(module, static_cast<UINT>(c.message), expected, 512);
    EXPECT_EQ(MessageText(0), expected);
    EXPECT_EQ(Text(kName), c.nameAfter);
    EXPECT_EQ(Text(kText), c.textAfter);
    if (!c.storedText.empty()) {
      EXPECT_EQ(std::u16string(Stored(u"Visitor").szText), c.storedText);
    }
    if (c.full) {
      EXPECT_FALSE(IsStored(u"Visitor"));
    }
    DestroyWindow(page);
    pages_.pop_back();
  }
}

// An application's devmode whose stamp name and text fill their items without an end: the page reads
// each within its item, so the stamp is taken as 32 and 64 characters and nothing past them is read.
TEST_F(StampPageTest, UnterminatedStampTextsAreReadWithinTheirItems) {
  for (DDMID id : {kName, kText}) {
    DWORD type = 0, size = 0;
    ULONG_PTR field = 0;
    ASSERT_EQ(ddm_GetValue(id, table_->current.devmode, table_->current.printerData, &type, &size, &field), DdmOk);
    const size_t room = id == kName ? kStampNameChars + 1 : kStampTextChars + 1;
    std::fill_n(reinterpret_cast<WCHAR*>(field), room, id == kName ? u'N' : u'T');
  }
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);  // 430: registered as a new stamp
  const std::u16string name(kStampNameChars, u'N');
  EXPECT_EQ(std::u16string(Stored(name).szText), std::u16string(kStampTextChars, u'T'));
}

TEST_F(StampPageTest, ANewStampIsNamedByItsTextUntilTheUserNamesIt) {
  struct Case {
    UINT codePage;
    std::u16string typedName;  // empty: the name is left alone
    std::u16string text;
    std::u16string name;
  };
  const Case cases[] = {
      {1252, u"", u"Quarterly figures for the board only", u"Quarterly figures for the board "},
      {932, u"", std::u16string(20, u'\u30E1'), std::u16string(16, u'\u30E1')},
      {1252, u"Mine", u"Some other text", u"Mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    ASSERT_TRUE(kvt::test::SetAnsiCodePage(c.codePage));
    HWND page = OpenStampPage();
    ASSERT_NE(page, nullptr);
    std::u16string shownName;
    kvt::test::QueueDialogScript([&](HWND editor) {
      if (!c.typedName.empty()) Retype(GetDlgItem(editor, kNameEdit), c.typedName);
      Retype(GetDlgItem(editor, kTextEdit), c.text);
      kvt::test::Focus(GetDlgItem(editor, kFaceCombo));  // the text loses the focus
      shownName = kvt::test::Text(GetDlgItem(editor, kNameEdit));
      kvt::test::Click(GetDlgItem(editor, kOk));
    });
    kvt::test::Click(GetDlgItem(page, kNewButton));
    EXPECT_EQ(shownName, c.name);
    EXPECT_EQ(Text(kName), c.name);
    EXPECT_EQ(Text(kText), c.text);
    EXPECT_TRUE(IsStored(c.name));
    const auto lines = kvt::test::Lines(GetDlgItem(page, kStampList));
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.name), lines.end());
    EXPECT_EQ(uiGetUiData(page)->stampKeptName, nullptr);  // freed when the dialog closed
    DestroyWindow(page);
    pages_.pop_back();
  }
}

// With 32 stamps stored the new-stamp button's check stops the dialog from opening; a stamp edited
// under a new name then cannot be stored either: message 427, and the dialog stays open.
TEST_F(StampPageTest, WithThirtyTwoStampsStoredNoFurtherStampIsMade) {
  FillStore();
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  DWORD before = 0;
  ASSERT_EQ(qvStamp_GetEntryNum(printer_, &before, ui_.ddd), kStampOk);
  kvt::test::Click(GetDlgItem(page, kNewButton));
  DWORD after = 0;
  ASSERT_EQ(qvStamp_GetEntryNum(printer_, &after, ui_.ddd), kStampOk);
  EXPECT_EQ(after, before);
  kvt::test::Select(GetDlgItem(page, kStampList), std::u16string_view(u"Filler 1"));
  kvt::test::ResetMessageBoxes();
  kvt::test::QueueDialogScript([&](HWND editor) {
    Retype(GetDlgItem(editor, kNameEdit), u"Brand new");
    kvt::test::Click(GetDlgItem(editor, kOk));
    EXPECT_TRUE(IsWindow(editor));
    EXPECT_EQ(GetFocus(), GetDlgItem(editor, kNameEdit));
    kvt::test::Click(GetDlgItem(editor, kCancel));
  });
  kvt::test::Click(GetDlgItem(page, kEditButton));
  WCHAR expected[512] = {};
  LoadStringW(resource_get_hInstance(), 427, expected, 512);
  ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(MessageText(0), expected);
  EXPECT_FALSE(IsStored(u"Brand new"));
}

TEST_F(StampPageTest, EditingUnderAnotherStoredNameAsksAndAFreeColourIsKept) {
  Store(u"Memo", u"MEMO");
  Store(u"Other", u"OTHER");
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  kvt::test::Select(GetDlgItem(page, kStampList), std::u16string_view(u"Memo"));
  kvt::test::ResetMessageBoxes();
  kvt::test::QueueColorDialogAnswer(true, 0x00336699);
  kvt::test::ScriptMessageBoxAnswers({IDCANCEL, IDOK});
  kvt::test::QueueDialogScript([&](HWND editor) {
    kvt::test::Click(GetDlgItem(editor, kFreeColor));
    Retype(GetDlgItem(editor, kNameEdit), u"Other");
    kvt::test::Click(GetDlgItem(editor, kOk));  // 428, cancelled: still open
    EXPECT_TRUE(IsWindow(editor));
    kvt::test::Click(GetDlgItem(editor, kOk));  // 428, replaced
  });
  kvt::test::Click(GetDlgItem(page, kEditButton));
  const auto shown = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].text.find(u"Other"), std::u16string::npos);
  const auto colours = kvt::test::ShownColorDialogs();
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(static_cast<DWORD>(Value(kColor)), 0x00336699u);
  EXPECT_EQ(static_cast<DWORD>(Value(kFreeColorItem)), 0x00336699u);
  EXPECT_EQ(std::u16string(Stored(u"Other").szText), u"MEMO");
  EXPECT_EQ(Stored(u"Other").dwFreeColor, 0x00336699u);
}

// The size is typed or picked from the usual sizes within its range (5 to 300 points), the one shown
// marked: the bounds of the range are no sizes to choose from. The face keeps its label.
TEST_F(StampPageTest, TheSizeComboListsTheUsualSizesAndShowsTheStampsSize) {
  Store(u"Memo", u"MEMO");
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  kvt::test::Select(GetDlgItem(page, kStampList), std::u16string_view(u"Memo"));
  const std::string points = std::to_string(Value(kSize));
  kvt::test::QueueDialogScript([&](HWND editor) {
    HWND size = GetDlgItem(editor, kSizeCombo);
    const std::vector<std::u16string> sizes{u"8",  u"9",  u"10", u"11", u"12", u"14", u"16", u"18",
                                            u"20", u"22", u"24", u"26", u"28", u"36", u"48", u"72"};
    EXPECT_EQ(kvt::test::Lines(size), sizes);
    EXPECT_EQ(kvt::test::Text(size), std::u16string(points.begin(), points.end()));
    const auto marked = std::find(sizes.begin(), sizes.end(), kvt::test::Text(size));
    EXPECT_EQ(kvt::test::Selection(size), marked == sizes.end() ? -1 : static_cast<int>(marked - sizes.begin()));
    kvt::test::Select(size, std::u16string_view(u"36"));
    EXPECT_EQ(kvt::test::Text(size), u"36");
    EXPECT_EQ(kvt::test::Text(GetDlgItem(editor, kFaceLabel)), u"&Font:");
    kvt::test::Click(GetDlgItem(editor, kCancel));
  });
  kvt::test::Click(GetDlgItem(page, kEditButton));
}

// A model without a stamp angle: the editor dims the angle's slider, its arrows and its edit alike.
class StampPageWithoutAngleTest : public StampPageTest {
 protected:
  StampPageWithoutAngleTest() {
    installModel_ = [this] { return InstallModelWithoutItems(u"NOANGLE", {0x0137}); };
  }
};

TEST_F(StampPageWithoutAngleTest, TheEditorDimsTheAngleWhole) {
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  kvt::test::QueueDialogScript([&](HWND editor) {
    for (LONG id : {1383, 1399, 1397}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, id))) << id;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(editor, kTextEdit)));
    kvt::test::Click(GetDlgItem(editor, kCancel));
  });
  kvt::test::Click(GetDlgItem(page, kNewButton));
}

// A double click on a stamp opens the edit dialog; its defaults button brings back the default
// stamp's attributes under the user's name.
TEST_F(StampPageTest, ADoubleClickEditsAndDefaultsKeepTheUsersName) {
  Store(u"Memo", u"MEMO", 2);
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  kvt::test::Select(GetDlgItem(page, kStampList), std::u16string_view(u"Memo"));
  std::u16string title;
  kvt::test::QueueDialogScript([&](HWND editor) {
    title = kvt::test::Text(editor);
    kvt::test::Click(GetDlgItem(editor, 1406));
    kvt::test::ScriptMessageBoxAnswers({IDOK});  // the name exists: replace it
    kvt::test::Click(GetDlgItem(editor, kOk));
  });
  kvt::test::DoubleClick(GetDlgItem(page, kStampList));
  EXPECT_EQ(title, u"Edit Stamp");
  StampInfo defaults{};
  ASSERT_EQ(qvStamp_GetStampInfo(printer_, nullptr, &defaults, TRUE, ui_.ddd), kStampOk);
  EXPECT_EQ(Text(kName), u"Memo");
  EXPECT_EQ(Text(kText), std::u16string(defaults.szText));
  EXPECT_EQ(Value(kFrame), defaults.wFrame);
  EXPECT_EQ(std::u16string(Stored(u"Memo").szText), std::u16string(defaults.szText));
}

TEST_F(StampPageTest, DeletingAsksForAUserStampAndIgnoresABuiltInOne) {
  Store(u"Memo", u"MEMO");
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  StampInfo builtIn{};
  ASSERT_EQ(qvStamp_GetStampInfo(printer_, nullptr, &builtIn, TRUE, ui_.ddd), kStampOk);
  const std::u16string builtInName = Text(kName);
  kvt::test::ResetMessageBoxes();
  if (!builtInName.empty()) {
    kvt::test::Click(GetDlgItem(page, kDeleteButton));
    EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
    EXPECT_EQ(Text(kName), builtInName);
  }
  kvt::test::Select(GetDlgItem(page, kStampList), std::u16string_view(u"Memo"));
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  kvt::test::Click(GetDlgItem(page, kDeleteButton));
  ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);
  EXPECT_NE(MessageText(0).find(u"Memo"), std::u16string::npos);
  EXPECT_FALSE(IsStored(u"Memo"));
  EXPECT_EQ(Text(kName), u"");
  EXPECT_EQ(Text(kText), u"");
  const auto lines = kvt::test::Lines(GetDlgItem(page, kStampList));
  EXPECT_EQ(std::find(lines.begin(), lines.end(), u"Memo"), lines.end());
}

TEST_F(StampPageTest, AModelWithoutFormsHidesTheFormControls) {
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(ui_.capabilities[0] & 0x200);
  for (LONG id : {1537, 1538, 1539, 1540, 1542, 1543, 1544, 1546}) {
    EXPECT_FALSE(kvt::test::Visible(GetDlgItem(page, id))) << id;
  }
}

TEST_F(StampPageTest, RegisteringAFormRefusesAnEmptyNameAndAnOverlongFolder) {
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  const UiControlTbl* row = uiSameIdTbl(page, 17, 1543);
  ASSERT_NE(row, nullptr);
  DWORD type = 0, size = 0;
  ULONG_PTR folder = 0;
  ASSERT_EQ(ddm_GetValue(0x0725, table_->current.devmode, table_->current.printerData, &type, &size, &folder), DdmOk);
  struct Case {
    std::u16string name;
    bool unterminatedFolder;
    std::u16string says;
  };
  // An application's settings may hold a folder that fills its item without an end: it is refused
  // with the folder's length message, never cut into another path.
  const Case cases[] = {{u"", false, u"Form name must be 1 to 8 characters"}, {u"INVOICE", true, u"1 to 127 single-byte"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(uiStampWriteText(0x0152, table_->current.devmode, table_->current.printerData, c.name));
    auto* field = reinterpret_cast<WCHAR*>(folder);
    constexpr size_t room = 128;  // the folder item's 256 bytes
    if (c.unterminatedFolder) {
      std::fill(field, field + room, u'f');
    } else {
      field[std::u16string(u"C:\\Forms").copy(field, room - 1)] = u'\0';
    }
    kvt::test::ResetMessageBoxes();
    MsgInfo info = Context(page, 17, WM_COMMAND);
    uiDspBtnFormReEnt(&info, WM_COMMAND, static_cast<WPARAM>(MAKELONG(1543, BN_CLICKED)), 0, row, row->param);
    uiFreeMsgInfo(&info);
    ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u) << c.name.size();
    EXPECT_NE(MessageText(0).find(c.says), std::u16string::npos);
    EXPECT_TRUE(kvt::spool::Jobs().empty());
  }
}

// The header settings locked or not, by sheet kind, write access and printer-data item 0x1412.
TEST_F(StampPageTest, TheHeaderLockFollowsTheSheetKindThePermissionAnd0x1412) {
  HKEY software = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &software, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(software);
  struct Case {
    const char* what;
    SHORT mode;
    bool admin;
    LONG lock;
    int state;
  };
  const Case cases[] = {
      {"application, administrator", UI_SHEETMODE_DOCUMENT | UI_SHEETMODE_APPLICATION, true, 1, UI_HEADER_LOCKED},
      {"application, unlocked", UI_SHEETMODE_DOCUMENT | UI_SHEETMODE_APPLICATION, true, 0, UI_HEADER_UNLOCKED},
      {"defaults, administrator", UI_SHEETMODE_DOCUMENT | UI_SHEETMODE_STORED_DEFAULTS, true, 1, UI_HEADER_UNDECIDED},
      {"defaults, user", UI_SHEETMODE_DOCUMENT | UI_SHEETMODE_STORED_DEFAULTS, false, 1, UI_HEADER_LOCKED},
      {"device sheet", UI_SHEETMODE_DEVICE, false, 1, UI_HEADER_UNLOCKED},
  };
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_.sheetMode = c.mode;
    ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_LOCAL_MACHINE, u"SOFTWARE", c.admin ? KEY_ALL_ACCESS : KEY_READ));
    SetValue(0x1412, c.lock);
    MsgInfo info = Context(page, 17);
    EXPECT_EQ(local_IsHeaderPrintSettingON(&info), c.state);
    uiFreeMsgInfo(&info);
    // The defaults button shows no item, so only the lock dims it.
    bool defaultsEnabled = false;
    std::u16string faceLabel;
    kvt::test::QueueDialogScript([&](HWND dialog) {
      defaultsEnabled = kvt::test::Enabled(GetDlgItem(dialog, 1614));
      faceLabel = kvt::test::Text(GetDlgItem(dialog, kHeaderFaceLabel));
      kvt::test::Click(GetDlgItem(dialog, 1091));
    });
    kvt::test::Click(GetDlgItem(page, kHeaderButton));
    EXPECT_EQ(defaultsEnabled, c.state != UI_HEADER_LOCKED);
    EXPECT_EQ(faceLabel, u"&Font:") << "the face keeps its label";
  }
}

// The version dialog as the Detail page's button opens it: the texts of the model's description and
// the resource module, the comment label alone without a pre-configuration file, and the web button
// that hands the shell nothing that is not a web address (the sample model's item 29 is a help file).
TEST_F(StampPageTest, TheVersionDialogShowsTheModelsTextsAndOpensNoOtherDocument) {
  HWND page = OpenStampPage();
  ASSERT_NE(page, nullptr);
  UiLParamTbl* child = uiLParamMakeLParamTbl(page, &ui_, &table_->current, nullptr);
  ASSERT_NE(child, nullptr);
  std::u16string product, version, comment;
  kvt::test::QueueDialogScript([&](HWND dialog) {
    UpdateWindow(dialog);
    product = kvt::test::Text(GetDlgItem(dialog, 1215));
    version = kvt::test::Text(GetDlgItem(dialog, 1213));
    comment = kvt::test::Text(GetDlgItem(dialog, 1761));
    kvt::test::Click(GetDlgItem(dialog, 1353));
    kvt::test::Click(GetDlgItem(dialog, 1092));
  });
  DialogBoxParamW(resource_get_hInstance(), MAKEINTRESOURCEW(510), page, uiDlgVersion,
                  reinterpret_cast<LPARAM>(child));
  uiLParamDeleteLParamTbl(&child);
  EXPECT_EQ(product, u"Ormix MF-C4500 PCL-free colour MFP");
  EXPECT_EQ(version, u"Ormix MF-C4500 driver Version 2.5.52.1 (data 1052)\nPrint and fax driver package for Windows NT\n\nDevice description 2.5");
  EXPECT_EQ(comment, u"Comment:");
  EXPECT_TRUE(kvt::test::ShellCalls().empty());
}

}  // namespace
}  // namespace ui_test
