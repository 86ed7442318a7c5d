// The fax send page over a sheet of the colour model, driven as a user drives it: typing a
// recipient and taking it into the list, the short-number and leaving checks, the address-book
// history and the outside fax tool.
#include <gtest/gtest.h>

#include "core/devmode/ddm_access.h"
#include "fax/fax_page_items.h"
#include "fax/helpers/fax_reg_list.h"
#include "fax/qvt_search_dialog.h"
#include "fax/send_page/recipient_list_box.h"
#include "fax/send_page/send_page.h"
#include "framework/ui_fax_address.h"
#include "framework/page_fixture.h"
#include "framework/ui_accessors.h"
#include "framework/window_records.h"
#include "platform/user/activation.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/spool/printer_store.h"
#include "core/nondev/nondev_store.h"
#include "core/util/spooler_query.h"
#include "framework/nondev_ui.h"
#include "platform/user/shell_help.h"
#include "platform/user/test_driver.h"
#include "platform/win/registry.h"
#include "platform/win/win32.h"

#include <cstring>
#include <string>

namespace ui_test {
namespace {

constexpr int kSendTemplate = 4000;
constexpr LONG kList = 4002, kAdd = 4003, kNumber = 4018, kName = 4019, kCompany = 4021, kKind = 4016, kTool = 4041,
               kBook = 4008;

class SendPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    OpenSendPage(UI_SHEETMODE_FAXSEND);
  }
  void OpenSendPage(SHORT sheetMode) {
    ui_.sheetMode = sheetMode;
    MakeSheet({&uiWndInfoBase, &uiWndInfoAddressFile});  // the send page with its phone-book search
    page_ = OpenPage(0, UI_WND_ROOT, kSendTemplate, true);
    ASSERT_NE(page_, nullptr);
    ShowWindow(frame_, SW_SHOW);
    ShowWindow(page_, SW_SHOW);
    Notify(PSN_SETACTIVE);
  }
  void TearDown() override {
    delete static_cast<FaxAddressData*>(ui_.faxSendDefault);
    ui_.faxSendDefault = nullptr;
    uiData_FreeFaxAdrListInfo(&ui_);
    PageTest::TearDown();
  }
  // As the sheet sends them: PSN_APPLY reads the whole PSHNOTIFY.
  LRESULT Notify(int code) {
    PSHNOTIFY notify{};
    notify.hdr = {frame_, 0, static_cast<UINT>(code)};
    SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    return GetWindowLongPtrW(page_, DWLP_MSGRESULT);
  }
  HWND Item(LONG id) const { return GetDlgItem(page_, id); }
  UiFaxAdrInfo& List() { return *static_cast<UiFaxAdrInfo*>(table_->current.faxAddress); }
  std::u16string Text(DDMID id) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    if (ddm_GetValue(id, table_->current.devmode, table_->current.printerData, &type, &size, &value) != DdmOk) return {};
    return reinterpret_cast<const WCHAR*>(value);
  }
  void TypeRecipient(const std::u16string& number, const std::u16string& name, const std::u16string& company) {
    SetWindowTextW(Item(kNumber), u"");
    kvt::test::Type(Item(kNumber), number);
    SetWindowTextW(Item(kName), u"");
    kvt::test::Type(Item(kName), name);
    SetWindowTextW(Item(kCompany), u"");
    kvt::test::Type(Item(kCompany), company);
  }
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> texts;
    for (const auto& box : kvt::test::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  HWND page_ = nullptr;
};

TEST_F(SendPageTest, TypedRecipientsJoinTheListInOrderAndTheEntryResets) {
  struct Row {
    const char16_t* number;
    const char16_t* name;
    const char16_t* company;
  };
  const Row rows[] = {{u"0311112222", u"Ann Lee", u"Lee Trading"}, {u"0622223333", u"Bo Mori", u"Mori Works"}};
  for (const Row& row : rows) {
    TypeRecipient(row.number, row.name, row.company);
    EXPECT_EQ(Text(0x703), row.number);
    kvt::test::Click(Item(kAdd));
  }
  ASSERT_EQ(List().recipients.size(), 2u);
  EXPECT_EQ(std::u16string(List().recipients[1].number), u"0622223333");
  EXPECT_EQ(std::u16string(List().recipients[1].company), u"Mori Works");
  EXPECT_EQ(SendMessageW(Item(kList), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(Text(0x703), u"") << "the entry takes the default record back";
  EXPECT_EQ(kvt::test::Text(Item(kNumber)), u"");
  // The same recipient again asks 5000; Cancel keeps it out.
  TypeRecipient(u"0311112222", u"Ann Lee", u"Lee Trading");
  kvt::test::ScriptMessageBoxAnswers({IDCANCEL});
  kvt::test::Click(Item(kAdd));
  EXPECT_EQ(List().recipients.size(), 2u);
  ASSERT_EQ(Boxes().size(), 1u);
  // Leaving with a typed recipient asks 5005: Cancel keeps the page and the typed number.
  kvt::test::ScriptMessageBoxAnswers({IDCANCEL});
  EXPECT_EQ(Notify(PSN_KILLACTIVE), 1);
  EXPECT_EQ(Text(0x703), u"0311112222");
  // The saved block holds the recipients in the order they were added.
  DWORD bytes = 0;
  BYTE* block = uiFaxAdr_MakeAddressBlock(&List(), &bytes);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(bytes, FaxAddressInfoSize(2));
  UiFaxAdrInfo decoded{};
  EXPECT_TRUE(uiFaxAdr_ReadAddressBlock(block, bytes, &decoded));
  EXPECT_EQ(std::u16string(decoded.recipients[0].name), u"Ann Lee");
  GlobalFree(block);
}

// The arrows beside the entry fields paint their bitmaps through the picture rows: the edit arrow
// points left; the add and fax-tool arrows point right.
TEST_F(SendPageTest, TheArrowPicturesPaintTheirBitmaps) {
  const struct {
    LONG control;
    int bitmap;
  } arrows[] = {{4026, 5062}, {4027, 5063}, {4028, 5063}};
  for (const auto& arrow : arrows) EXPECT_EQ(PixelsNotShowingBitmap(Item(arrow.control), arrow.bitmap), 0) << arrow.control;
}

// The send time's up-down controls wrap: up at the last hour gives the first, down at the first
// minute the last; the edits show two digits.
TEST_F(SendPageTest, TheSendTimeWrapsAtEitherEnd) {
  kvt::test::Click(Item(4010));  // Send later: the time is for it
  SetWindowTextW(Item(4011), u"");
  kvt::test::Type(Item(4011), u"23");
  kvt::test::Focus(Item(kName));
  ASSERT_EQ(Value(0x709), 23);
  kvt::test::Spin(Item(4012), 1);
  EXPECT_EQ(Value(0x709), 0);
  EXPECT_EQ(kvt::test::Text(Item(4011)), u"00");
  kvt::test::Spin(Item(4012), 1);
  EXPECT_EQ(Value(0x709), 1) << "away from the end the up-down steps as usual";
  ASSERT_EQ(Value(0x70A), 0);
  kvt::test::Spin(Item(4014), -1);
  EXPECT_EQ(Value(0x70A), 59);
  EXPECT_EQ(kvt::test::Text(Item(4015)), u"59");
}

// The settings line of the one selected recipient: its parts each on a line, the line kind last;
// a short-number recipient shows none.
TEST_F(SendPageTest, TheSettingsLineNamesTheSelectedRecipientsSettings) {
  struct Row {
    WORD kind, mode, setting, box, line;
    const char16_t* fCode;
    const char16_t* password;
    const char16_t* shown;
  };
  const Row rows[] = {
      {0, 0, 0, 0, 0, u"", u"", u"Normal\r\nLine 1"},
      {0, 1, 1, 12, 1, u"7", u"", u"Fine\r\nBox 12\r\nF code\r\nLine 2"},
      {0, 0, 2, 0, 2, u"", u"9", u"Normal\r\nRelay\r\nPassword\r\nAny line"},
      {1, 0, 0, 0, 0, u"", u"", u" "},
  };
  List().recipients.clear();
  for (const Row& row : rows) {
    FaxAddressData record{};
    record.numberKind = row.kind;
    std::u16string(row.kind == 1 ? u"***" : u"0311112222").copy(record.number, 127);
    std::u16string(1, static_cast<char16_t>(u'A' + List().recipients.size())).copy(record.name, 39);
    record.commMode = row.mode;
    record.commSetting = row.setting;
    record.boxNumber = row.box;
    record.lineKind = row.line;
    std::u16string(row.fCode).copy(record.fCode, 19);
    std::u16string(row.password).copy(record.pCode, 19);
    List().recipients.push_back(record);
  }
  Notify(PSN_SETACTIVE);
  HWND list = Item(kList);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    SendMessageW(list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    SendMessageW(page_, WM_COMMAND, MAKELONG(kList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(kvt::test::Text(Item(4007)), rows[i].shown) << i;
  }
}

// The fax options and the line kit as the page's rules read them from the printer data; a window
// without settings reads nothing.
TEST_F(SendPageTest, TheFaxOptionsAndTheLineKitComeFromThePrinterData) {
  for (const LONG installed : {1, 0}) {
    SetValue(0x1010, installed);
    SetValue(0x1011, 1 - installed);
    EXPECT_EQ(uiIsG4Kit(page_), installed);
    EXPECT_EQ(uiIsExtMemory(page_), 1 - installed);
  }
  LPCWSTR outside = u"9";
  ASSERT_EQ(ddm_SetValue(0x1415, table_->current.devmode, table_->current.printerData, DdmTypeWStr, 4, &outside), DdmOk);
  SetValue(0x1416, 2);
  LineKitInfo kit{};
  EXPECT_TRUE(uiMakeLineKitInfo(page_, &kit));
  EXPECT_EQ(std::u16string(kit.textA), u"9");
  EXPECT_EQ(kit.switchA, 2);
  EXPECT_EQ(uiIsG4Kit(nullptr), -1);
  EXPECT_EQ(uiIsExtMemory(nullptr), -1);
  EXPECT_FALSE(uiMakeLineKitInfo(nullptr, &kit));
  EXPECT_EQ(kit.switchA, 0) << "nothing read stays empty";
}

// Delete takes every selected recipient; Edit needs exactly one.
TEST_F(SendPageTest, DeleteTakesEverySelectedRecipient) {
  for (const char16_t* number : {u"0311112222", u"0622223333", u"0433334444"}) {
    TypeRecipient(number, u"Office", u"");
    kvt::test::Click(Item(kAdd));
  }
  HWND list = Item(kList);
  SendMessageW(list, LB_SETSEL, TRUE, 0);
  SendMessageW(list, LB_SETSEL, TRUE, 2);
  SendMessageW(page_, WM_COMMAND, MAKELONG(kList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  EXPECT_FALSE(kvt::test::Enabled(Item(4004))) << "Edit needs exactly one line";
  kvt::test::Click(Item(4006));
  ASSERT_EQ(List().recipients.size(), 1u);
  EXPECT_EQ(std::u16string(List().recipients[0].number), u"0622223333");
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
}

// An application's document: the entry fields come back from the printer's own settings; a printer
// without a default devmode gives no such record, and a taken recipient still leaves the entry
// empty rather than in place to be taken twice.
class ApplicationSendPageTest : public SendPageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    LPCWSTR name = u"From the document";
    ASSERT_EQ(ddm_SetValue(0x705, source_.devmode, source_.printerData, DdmTypeWStr, 36, &name), DdmOk);
    OpenSendPage(UI_SHEETMODE_FAXSEND | UI_SHEETMODE_APPLICATION);
  }
};

// The test printer keeps no default devmode: the entry goes back to the driver's defaults.
TEST_F(ApplicationSendPageTest, WithoutThePrintersDefaultsTheEntryTakesTheDriversDefaults) {
  EXPECT_NE(ui_.faxSendDefault, nullptr);
  EXPECT_EQ(Text(0x705), u"From the document");
  TypeRecipient(u"0311112222", u"Ann Lee", u"");
  kvt::test::Click(Item(kAdd));
  EXPECT_EQ(Text(0x705), u"");
}

// The send sheet's frame is activated when its page opens; the document sheet's fax page leaves
// the activation alone.
int g_frameActivations = 0;
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK CountingFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE && wParam == WA_ACTIVE) ++g_frameActivations;
  return CallWindowProcW(g_frameProc, window, message, wParam, lParam);
}

class FrameActivationTest : public SendPageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    frame_ = CreateWindowExW(0, WC_DIALOGW, u"Sheet", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(frame_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingFrameProc)));
    g_frameActivations = 0;
  }
};

TEST_F(FrameActivationTest, TheSendSheetIsActivated) {
  OpenSendPage(UI_SHEETMODE_FAXSEND);
  EXPECT_EQ(g_frameActivations, 1);
  EXPECT_EQ(GetActiveWindow(), frame_);
}

TEST_F(FrameActivationTest, TheDocumentSheetLeavesTheActivation) {
  OpenSendPage(0);
  EXPECT_EQ(g_frameActivations, 0);
}

// With the printer's own default devmode the entry comes back from the printer's settings: from
// the document-property file that devmode names, else from the printer data whether or not the
// devmode says its data were last kept in a file.
class ApplicationDefaultTest : public SendPageTest {
 protected:
  // Non-device data of entry name "Printer office" in the printer data, "File office" in file_.
  void SetUp() override {
    PageTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(SaveNonDev(nullptr, u"Printer office"));
    ASSERT_TRUE(MakeTempFileName(file_, kTempDocProp));
    ASSERT_NO_FATAL_FAILURE(SaveNonDev(file_, u"File office"));
  }
  // Non-device data whose entry name is name, saved into the file at path or the printer data.
  // The sheet's devmode, bytes long, with the text item id set.
  std::vector<BYTE> DevmodeWithText(size_t bytes, DDMID id, const std::u16string& value) {
    std::vector<BYTE> devmode(reinterpret_cast<const BYTE*>(source_.devmode),
                              reinterpret_cast<const BYTE*>(source_.devmode) + bytes);
    LPCWSTR text = value.c_str();
    EXPECT_EQ(ddm_SetValue(id, devmode.data(), source_.printerData, DdmTypeWStr,
                           static_cast<DWORD>((value.size() + 1) * 2), &text),
              DdmOk);
    return devmode;
  }
  void SaveNonDev(LPCWSTR path, const std::u16string& name) {
    std::vector<BYTE> devmode = DevmodeWithText(kDevmodeLongSize, 0x705, name);
    const BYTE settings[4] = {1, 2, 3, 4};
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE admin = nullptr;
    std::u16string printer = PrinterName();
    ASSERT_TRUE(OpenPrinterW(printer.data(), &admin, &allAccess));
    EXPECT_TRUE(nonDev_SaveNonDevDat(admin, nullptr, path, nullptr, 0,
                                     &reinterpret_cast<KVTDEVMODE_LONG*>(devmode.data())->nonDev, settings, 4));
    ClosePrinter(admin);
  }
  std::u16string PrinterName() {
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(MyGetPrinter(printer_, 2));
    const std::u16string name = info == nullptr ? u"" : info->pPrinterName;
    GlobalFree(info);
    return name;
  }
  // The printer's default devmode: the sheet's own, naming file (item 0x176) with flag 0x1B7.
  void StorePrinterDefault(const std::u16string& file, LONG keptInFile) {
    std::vector<BYTE> devmode = DevmodeWithText(kDevmodeShortSize, 0x176, file);
    ASSERT_EQ(ctl_SetDDMValue(devmode.data(), source_.printerData, 0x1B7, DdmTypeByte, keptInFile), 0);
    ASSERT_TRUE(kvt::spool::StorePrinterDevmode(PrinterName(), std::vector<uint8_t>(devmode.begin(), devmode.end())));
  }
  std::u16string DefaultName() {
    const auto* initial = static_cast<const FaxAddressData*>(ui_.faxSendDefault);
    return initial == nullptr ? u"(no default record)" : std::u16string(initial->name);
  }
  WCHAR file_[MAX_PATH] = {};
};

TEST_F(ApplicationDefaultTest, TheEntryComesBackFromTheFileElseThePrinterData) {
  const LPCWSTR file = file_;
  struct Row {
    std::u16string file;
    LONG keptInFile;
    const char16_t* name;
  };
  const Row rows[] = {{file, 1, u"File office"}, {u"", 1, u"Printer office"}, {u"", 0, u"Printer office"},
                      {u"C:\\missing\\doc.tmp", 1, u"Printer office"}};
  for (const Row& row : rows) {
    ASSERT_NO_FATAL_FAILURE(StorePrinterDefault(row.file, row.keptInFile));
    OpenSendPage(UI_SHEETMODE_FAXSEND | UI_SHEETMODE_APPLICATION);
    EXPECT_EQ(DefaultName(), row.name) << kvt::codepage::ToMultiByte(row.file.c_str()) << " " << row.keptInFile;
    TypeRecipient(u"0311112222", u"Ann Lee", u"");
    kvt::test::Click(Item(kAdd));
    EXPECT_EQ(Text(0x705), row.name) << "the taken recipient gives way to the printer's entry";
    List().recipients.clear();
    DestroyWindow(page_);
    delete static_cast<FaxAddressData*>(ui_.faxSendDefault);
    ui_.faxSendDefault = nullptr;
  }
}

// The loader takes a path in the file mode only and none in the printer-data modes; the printer
// data's recipients come into the fax record.
TEST_F(ApplicationDefaultTest, TheLoaderChecksItsModeAndBringsTheRecipients) {
  const LPCWSTR file = file_;
  struct Row {
    LPCWSTR path;
    int mode;
    BOOL loaded;
  };
  const Row rows[] = {{file, kNonDevLoadFile, TRUE},          {nullptr, kNonDevLoadFile, FALSE},
                      {file, kNonDevLoadPrinter, FALSE},      {nullptr, kNonDevLoadPrinter, TRUE},
                      {nullptr, kNonDevLoadPrinterFlagged, TRUE}, {nullptr, kNonDevLoadPrinterFromFile, TRUE},
                      {nullptr, 4, FALSE},                     {nullptr, -1, FALSE}};
  for (const Row& row : rows) {
    KVTDEVMODE_LONG devmode{};
    BYTE* hiddenMark = nullptr;
    DWORD hiddenMarkBytes = 0;
    EXPECT_EQ(uiNonDev_LoadNonDevDat(printer_, nullptr, row.path, row.mode, nullptr, &devmode.nonDev, &hiddenMark,
                                     &hiddenMarkBytes),
              row.loaded)
        << row.mode;
    EXPECT_EQ(hiddenMarkBytes, row.loaded ? 4u : 0u);
    if (hiddenMark != nullptr) GlobalFree(hiddenMark);
  }
  // A recipient kept with the printer's data comes back into the fax record.
  UiFaxAdrInfo kept{};
  kept.recipients.resize(1);
  std::u16string(u"0311112222").copy(kept.recipients[0].number, 128);
  KVTDEVMODE_LONG devmode{};
  std::memcpy(&devmode, source_.devmode, sizeof devmode);
  PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE admin = nullptr;
  std::u16string printer = PrinterName();
  ASSERT_TRUE(OpenPrinterW(printer.data(), &admin, &allAccess));
  EXPECT_TRUE(uiNonDev_SaveNonDevDat(admin, nullptr, nullptr, &kept, &devmode.nonDev, nullptr, 0));
  ClosePrinter(admin);
  UiFaxAdrInfo loaded{};
  EXPECT_TRUE(uiNonDev_LoadNonDevDat(printer_, nullptr, nullptr, kNonDevLoadPrinter, &loaded, &devmode.nonDev, nullptr,
                                     nullptr));
  ASSERT_EQ(loaded.recipients.size(), 1u);
  EXPECT_EQ(std::u16string(loaded.recipients[0].number), u"0311112222");
}

// The phone-book search opens over the address-book file from its button; a book that cannot be
// read is reported and the search closes, leaving the list as it was.
TEST_F(SendPageTest, ThePhoneBookSearchOpensFromItsButton) {
  TypeRecipient(u"0311112222", u"Ann Lee", u"");
  kvt::test::Click(Item(kAdd));
  LPCWSTR book = u"C:\\books\\missing.tel";
  ASSERT_EQ(ddm_SetValue(0x707, table_->current.devmode, table_->current.printerData, DdmTypeWStr, 44, &book), DdmOk);
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  kvt::test::Click(Item(4042));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], u"The recipient list cannot be opened.");
  EXPECT_EQ(SendMessageW(Item(kList), LB_GETCOUNT, 0, 0), 1);
}

TEST_F(SendPageTest, AnEmptyListKeepsTheSendSheetOpen) {
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  EXPECT_EQ(Notify(PSN_KILLACTIVE), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(u"at least one"), std::u16string::npos);
}

TEST_F(SendPageTest, ASwitchedNumberKindEmptiesTheNumberAndShortNumbersAreChecked) {
  kvt::test::Type(Item(kNumber), u"0311112222");
  kvt::test::Select(Item(kKind), 1);
  EXPECT_EQ(Value(0x702), 1);
  EXPECT_EQ(Text(0x703), u"");
  // One digit is refused when the field is left, and the previous (empty) text comes back.
  kvt::test::Type(Item(kNumber), u"7");
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  kvt::test::Focus(Item(kName));
  EXPECT_EQ(Text(0x703), u"");
  EXPECT_EQ(kvt::test::Text(Item(kNumber)), u"");
  ASSERT_EQ(Boxes().size(), 1u);
}

TEST_F(SendPageTest, TheAddressBookHistoryIsWrittenAtApplyAndAFailedWriteIsReported) {
  HWND book = Item(kBook);
  SetWindowTextW(book, u"C:\\books\\one.tel");
  SendMessageW(page_, WM_COMMAND, MAKELONG(kBook, CBN_KILLFOCUS), reinterpret_cast<LPARAM>(book));
  EXPECT_EQ(Text(0x707), u"C:\\books\\one.tel");
  Notify(PSN_APPLY);
  const std::string dump = kvt::test::DumpRegistry(HKEY_CURRENT_USER);
  EXPECT_NE(dump.find("ADDRESSBOOK_FILENAME1"), std::string::npos);
  EXPECT_NE(dump.find("one.tel"), std::string::npos);
  EXPECT_TRUE(Boxes().empty());
  // A key the user may not write: the list is not saved, and the user hears of it.
  const size_t keyEnd = dump.find("AddressBookFiles");
  ASSERT_NE(keyEnd, std::string::npos);
  const size_t keyStart = dump.rfind("HKEY_CURRENT_USER\\", keyEnd) + std::string("HKEY_CURRENT_USER\\").size();
  const std::string key = dump.substr(keyStart, keyEnd + std::string("AddressBookFiles").size() - keyStart);
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_CURRENT_USER, kvt::codepage::ToWide(key), KEY_READ));
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  Notify(PSN_SETACTIVE);
  Notify(PSN_APPLY);
  EXPECT_EQ(Boxes().size(), 1u);
}

// Messages about one recipient show its texts cut to the list's columns, without padding.
TEST_F(SendPageTest, RecipientMessagesCutTheTextsToTheirColumns) {
  FaxAddressData record{};
  std::char_traits<char16_t>::copy(record.number, u"0311112222", 11);
  std::char_traits<char16_t>::copy(record.name, u"Ann", 4);
  std::char_traits<char16_t>::copy(record.company, u"Lee Trading Company", 20);
  WCHAR text[256] = {};
  ASSERT_TRUE(uiQvtErrString(page_, 5017, record, text, 256));
  EXPECT_EQ(std::u16string(text), u"0311112222 Ann Lee Tradi... cannot be used as a recipient.");
}

// The tool's path comes from the machine's registry: only an existing file named by an absolute
// path is opened, with "open" and no parameters; anything else is refused with the warning.
TEST_F(SendPageTest, TheFaxToolOpensOnlyAnExistingAbsoluteFile) {
  CreateDirectoryW(u"C:\\tools", nullptr);
  HANDLE file = CreateFileW(u"C:\\tools\\faxtool.exe", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  struct Row {
    const char16_t* folder;
    bool opened;
  };
  const Row rows[] = {
      {u"C:\\tools", true},
      {u"tools", false},                           // relative
      {u"C:\\missing", false},                     // no such file
      {u"C:\\tools\\faxtool.exe\" /x & del", false},  // a command line, not a file
  };
  for (const Row& row : rows) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ormix\\FaxTool", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              0);
    const std::u16string folder = row.folder;
    RegSetValueExW(key, u"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * 2));
    RegCloseKey(key);
    kvt::test::ResetMessageBoxes();
    const size_t before = kvt::test::ShellCalls().size();
    kvt::test::ScriptMessageBoxAnswers({IDOK});
    kvt::test::Click(Item(kTool));
    const auto calls = kvt::test::ShellCalls();
    EXPECT_EQ(calls.size() - before, row.opened ? 1u : 0u) << std::string(folder.begin(), folder.end());
    if (row.opened) {
      EXPECT_EQ(calls.back().verb, u"open");
      EXPECT_EQ(calls.back().file, u"C:\\tools\\faxtool.exe");
      EXPECT_TRUE(calls.back().parameters.empty());
    }
    EXPECT_EQ(Boxes().size(), row.opened ? 0u : 1u);
  }
}

}  // namespace
}  // namespace ui_test
