// What OK of the document and device sheets stores, driven through the sheet functions' set-result
// reason with a sheet table as the sheet keeps it.
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "core/nondev/nondev_store.h"
#include "core/store/chunked_printer_data.h"
#include "core/store/chunked_printer_read.h"
#include "core/store/printer_data_access.h"
#include "core/tempreg/driver_temp_path.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "support/temp_files.h"
#include "platform/win/win32.h"
#include "ui_module_fixture.h"
#include "winnt4.0/ui/framework/lparam_table.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

namespace kvt::test {
namespace {

// Item numbers for the ddm_ accessors and DevmodeItem. The first two are used on a devmode, the
// last two on printer data.
constexpr WORD kDocPropPath = 0x0176;
constexpr WORD kDocPropInFile = 0x01B7;
constexpr WORD kDriverVersion = 0x200B;
constexpr WORD kUserPaperWidth = 0x1701;

// Builds by hand what an open sheet keeps, so that OK and Cancel can be driven without a window.
// The sheet functions find table_ through info.UserData, and from there ui_data_ and the current
// devmode and printer data. The table only points at these; the fixture owns both blocks and the
// cddd handle and releases them in TearDown.
class SheetResultTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    Load();
    // Kept as a member because ui_data_ and the headers store a bare pointer to its text; changing
    // the string during a test could leave them dangling.
    name_ = kUiPrinter;
    const std::vector<BYTE> defaults = DefaultDevmode();
    devmode_ = static_cast<KVTDEVMODE_LONG*>(GlobalAlloc(GPTR, sizeof(KVTDEVMODE_LONG)));
    printerData_ = static_cast<BYTE*>(GlobalAlloc(GPTR, kPrinterDataSize));
    ASSERT_TRUE(devmode_ != nullptr && printerData_ != nullptr);
    // Only the short form is copied. The rest of the long devmode is zero from GPTR until
    // nonDev_SetDefaultData fills its nonDev part below.
    std::memcpy(devmode_, defaults.data(), kDevmodeShortSize);
    ui_data_.printerName = name_.data();
    ui_data_.printer = Printer();
    // Opened before the printer data are read, since pd_GetPrinterData takes this handle.
    ui_data_.ddd = cddd_Open(Printer());
    ASSERT_NE(ui_data_.ddd, nullptr);
    ASSERT_TRUE(nonDev_SetDefaultData(Printer(), &devmode_->nonDev));
    ASSERT_TRUE(pd_GetPrinterData(Printer(), printerData_, ui_data_.ddd));
    table_.uiData = &ui_data_;
    table_.current = {reinterpret_cast<KVTDEVMODE*>(devmode_), reinterpret_cast<PrinterData*>(printerData_), nullptr, 0,
                      nullptr};
  }
  void TearDown() override {
    cddd_Close(ui_data_.ddd);
    GlobalFree(devmode_);
    GlobalFree(printerData_);
    UiModuleTest::TearDown();
  }
  // OK (1) or Cancel (0) of the sheet, opened with the mode.
  LONG SetResult(LRESULT result, DWORD mode, DEVMODEW* output) {
    DOCUMENTPROPERTYHEADER header{};
    // The 32-bit record size, one of the two that the sheet functions accept.
    header.cbSize = 28;
    header.hPrinter = Printer();
    header.pszPrinterName = name_.data();
    header.pdmOut = output;
    header.fMode = mode;
    PROPSHEETUI_INFO info{};
    info.Reason = PROPSHEETUI_REASON_SET_RESULT;
    info.lParamInit = reinterpret_cast<LPARAM>(&header);
    info.UserData = reinterpret_cast<ULONG_PTR>(&table_);
    SETRESULT_INFO set{};
    set.Result = result;
    const LONG answer = ui_.documentPropertySheets(&info, reinterpret_cast<LPARAM>(&set));
    sheetResult_ = info.Result;
    return answer;
  }
  // Plants a path in the sheet's devmode, as an application's devmode could bring it.
  void SetPath(const std::u16string& path) {
    LPCWSTR text = path.c_str();
    // The size is in bytes and includes the terminator: the 12 characters of C:\notes.txt give 26.
    // The value is passed as the address of the text pointer, not as the text itself.
    EXPECT_EQ(ddm_SetValue(kDocPropPath, devmode_, printerData_, DdmTypeWStr,
                           static_cast<DWORD>((path.size() + 1) * 2), &text),
              DdmOk);
  }
  // OK of the device sheet; the sheet's permission as the header gave it.
  LONG DeviceSetResult(BOOL permission) {
    // The permission is handed over in ui_data_, as the sheet would have kept it from opening. The
    // header's own flags stay zero here.
    ui_data_.permission = permission;
    DEVICEPROPERTYHEADER header{};
    header.cbSize = 12;
    header.hPrinter = Printer();
    PROPSHEETUI_INFO info{};
    info.Reason = PROPSHEETUI_REASON_SET_RESULT;
    info.lParamInit = reinterpret_cast<LPARAM>(&header);
    info.UserData = reinterpret_cast<ULONG_PTR>(&table_);
    SETRESULT_INFO set{};
    set.Result = 1;
    return ui_.devicePropertySheets(&info, reinterpret_cast<LPARAM>(&set));
  }
  // Reads the record afresh from the printer, not from printerData_, so it shows what was really
  // stored. The devmode argument is null because these items live in the printer data.
  WORD StoredItem(WORD id) {
    std::vector<BYTE> stored;
    EXPECT_TRUE(store_ReadPrinterDataRecord(Printer(), &stored));
    DWORD type = DdmTypeU16, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(id, nullptr, stored.data(), &type, &size, &value), DdmOk);
    return static_cast<WORD>(value);
  }
  void SetPrinterDataItem(BYTE* printerData, WORD id, WORD value) {
    DWORD number = value;
    EXPECT_EQ(ddm_SetValue(id, nullptr, printerData, DdmTypeU16, 2, &number), DdmOk);
  }
  std::u16string PathIn(const std::vector<BYTE>& output) {
    return reinterpret_cast<LPCWSTR>(DevmodeItem(output.data(), kDocPropPath));
  }

  std::u16string name_;
  UiData ui_data_{};
  UiLParamTbl table_{};
  KVTDEVMODE_LONG* devmode_ = nullptr;
  BYTE* printerData_ = nullptr;
  ULONG_PTR sheetResult_ = 0;
};

// The path comes from the application's devmode: only the driver's own existing temp files are
// written; any other path gets a fresh temp file instead.
TEST_F(SheetResultTest, OkSavesIntoTheDriversOwnTempFilesOnly) {
  WCHAR own[MAX_PATH] = {};
  // The file has to exist already, since a path of the right form is kept only for an existing
  // file.
  ASSERT_TRUE(drvtmp_CreateFile(own));
  // The foreign file exists too, so it is turned down for its name and not because it is missing.
  // Its text is checked again at the end to show that nothing wrote to it.
  WriteHostFile(kvt::HostPath(u"C:\\notes.txt"), "keep");
  struct Case {
    const char* what;
    std::u16string path;
    bool kept;
  } cases[] = {
      {"empty", u"", false},
      {"outside the temp form", u"C:\\notes.txt", false},
      {"the driver's own temp file", own, true},
  };
  for (const Case& c : cases) {
    SetPath(c.path);
    std::vector<BYTE> output(kDevmodeShortSize);
    EXPECT_EQ(SetResult(1, DM_COPY, reinterpret_cast<DEVMODEW*>(output.data())), 1) << c.what;
    EXPECT_EQ(sheetResult_, 1u) << c.what;
    const std::u16string path = PathIn(output);
    // Works both ways: the driver's own file must come back unchanged, and an empty or foreign
    // path must be replaced by another one.
    EXPECT_EQ(path == c.path, c.kept) << c.what;
    EXPECT_TRUE(drvtmp_IsDriverTempPath(path.c_str())) << c.what;
    EXPECT_FALSE(ReadHostFile(kvt::HostPath(path)).empty()) << c.what;
    // The output devmode must say that its settings are in the file it names, and the check above
    // makes sure that this file is not empty.
    EXPECT_EQ(DevmodeItem(output.data(), kDocPropInFile), 1u) << c.what;
    if (!c.kept) {  // a fresh file holds the fax recipients' box passwords: the user's alone
      struct stat st {};
      // Mode 0600 lets only the owner read and write. It is checked for files that OK made itself;
      // the kept one was made by the test beforehand.
      ASSERT_EQ(stat(kvt::HostPath(path).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
    }
  }
  EXPECT_EQ(ReadHostFile(kvt::HostPath(u"C:\\notes.txt")), "keep");
}

TEST_F(SheetResultTest, UserDefaultGoesToThePrinterData) {
  PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE admin = nullptr;
  ASSERT_TRUE(OpenPrinterW(name_.data(), &admin, &allAccess));
  std::vector<BYTE> output(kDevmodeShortSize);
  EXPECT_EQ(SetResult(1, DM_COPY | DM_USER_DEFAULT, reinterpret_cast<DEVMODEW*>(output.data())), 1);
  // With DM_USER_DEFAULT the settings go into the printer's values, so the output must not claim
  // that they are in a file. A plain DM_COPY gives 1 here.
  EXPECT_EQ(DevmodeItem(output.data(), kDocPropInFile), 0u);
  EXPECT_FALSE(PrinterValue(u"N_DevSize").empty());
  ClosePrinter(admin);
}

// A save that cannot be made is a failure, never an OK naming an empty file; Cancel stores nothing.
TEST_F(SheetResultTest, FailedSaveFailsAndCancelStoresNothing) {
  // Filled with a pattern so that even a single byte written on Cancel would show.
  std::vector<BYTE> untouched(kDevmodeShortSize, 0xA5);
  EXPECT_EQ(SetResult(0, DM_COPY, reinterpret_cast<DEVMODEW*>(untouched.data())), 1);
  EXPECT_EQ(sheetResult_, 0u);
  EXPECT_EQ(untouched, std::vector<BYTE>(kDevmodeShortSize, 0xA5));

  // Blocks temp files only after the Cancel check, so the failure below comes from the save. The
  // answer is then -1 and not 1, and the caller cannot take the output for a finished one.
  NoTempFileCanBeMade(kDrvTmpDocPropFallback);
  std::vector<BYTE> output(kDevmodeShortSize);
  EXPECT_EQ(SetResult(1, DM_COPY, reinterpret_cast<DEVMODEW*>(output.data())), -1);
}

// The title goes into the sheet's own UiData: string 5098 and the header's printer name.
TEST_F(SheetResultTest, InfoHeaderKeepsTheTitleWithTheSheet) {
  DOCUMENTPROPERTYHEADER document{};
  document.cbSize = 28;
  document.hPrinter = Printer();
  document.pszPrinterName = name_.data();
  PROPSHEETUI_INFO info{};
  info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  info.lParamInit = reinterpret_cast<LPARAM>(&document);
  info.UserData = reinterpret_cast<ULONG_PTR>(&table_);
  PROPSHEETUI_INFO_HEADER header{};
  EXPECT_EQ(ui_.documentPropertySheets(&info, reinterpret_cast<LPARAM>(&header)), 1);
  // Compares pointers, not text: the header must point into the sheet's own UiData, which lives as
  // long as the sheet, and not at a shared or temporary buffer.
  EXPECT_EQ(header.pTitle, ui_data_.title);
  // Only the end is compared, because the prefix comes from a string resource.
  EXPECT_TRUE(std::u16string(ui_data_.title).ends_with(name_));
  EXPECT_EQ(header.Flags, 6);
  EXPECT_EQ(header.IconID, 64082u);

  info.UserData = 0;
  EXPECT_EQ(ui_.documentPropertySheets(&info, reinterpret_cast<LPARAM>(&header)), -1) << "no sheet table";
  info.Reason = PROPSHEETUI_REASON_INIT;
  // The table is put back first, so that the missing library callback is the only thing wrong in
  // the next call.
  info.UserData = reinterpret_cast<ULONG_PTR>(&table_);
  EXPECT_EQ(ui_.documentPropertySheets(&info, 0), -1) << "no callback of the library";
  document.cbSize = 5;
  EXPECT_EQ(ui_.documentPropertySheets(&info, reinterpret_cast<LPARAM>(&header)), -1) << "unknown header size";
}

// Without sheet information the sheet function merges the header's devmodes.
TEST_F(SheetResultTest, SheetFunctionWithoutInfoMerges) {
  std::vector<BYTE> output(kDevmodeShortSize);
  DOCUMENTPROPERTYHEADER document{};
  document.cbSize = 28;
  document.hPrinter = Printer();
  document.pdmOut = reinterpret_cast<DEVMODEW*>(output.data());
  document.fMode = DM_COPY;
  EXPECT_EQ(ui_.documentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&document)), 1);
  // The size is the 220 bytes of the public DEVMODEW plus the 1320 of driver data checked below.
  EXPECT_EQ(document.cbOut, 1540u);
  EXPECT_EQ(reinterpret_cast<DEVMODEW*>(output.data())->dmDriverExtra, 1320);
  // A null header next to null sheet information leaves nothing to work with, and both sheet
  // functions answer -1.
  EXPECT_EQ(ui_.documentPropertySheets(nullptr, 0), -1);
  EXPECT_EQ(ui_.devicePropertySheets(nullptr, 0), -1);
}

// The device sheet never stores over printer data of a newer driver (versions compare as unsigned
// 16-bit numbers) and still answers 1; without permission only the spooler-side module is written.
TEST_F(SheetResultTest, DeviceSheetStoresUnlessTheStoredDataAreNewer) {
  struct Case {
    WORD stored;
    WORD sheet;
    BOOL permission;
    bool written;
  } cases[] = {
      {0x2174, 0x2174, TRUE, true},   {0x2100, 0x2174, TRUE, true},  {0x2175, 0x2174, TRUE, false},
      {0x8000, 0x2174, TRUE, false},  {0x2174, 0x8000, TRUE, true},  {0x2174, 0x2174, FALSE, false},
  };
  PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE admin = nullptr;
  ASSERT_TRUE(OpenPrinterW(name_.data(), &admin, &allAccess));
  for (const Case& c : cases) {
    // Works on a copy, so that the record on the printer and the one in the sheet can carry
    // different versions and widths.
    std::vector<BYTE> stored(printerData_, printerData_ + kPrinterDataSize);
    SetPrinterDataItem(stored.data(), kDriverVersion, c.stored);
    // The width marks whose record won: 1000 is on the printer beforehand, 1234 is in the sheet.
    // Both are set again on each pass, because an earlier one may have stored the sheet's value.
    SetPrinterDataItem(stored.data(), kUserPaperWidth, 1000);
    ASSERT_TRUE(qvSavePrinterDataToRegistry(admin, stored.data(), kPrinterDataSize, kRegPrinterData, 0));
    SetPrinterDataItem(printerData_, kDriverVersion, c.sheet);
    SetPrinterDataItem(printerData_, kUserPaperWidth, 1234);
    // The answer is 1 even when nothing is stored, so only the width read back tells the cases
    // apart.
    EXPECT_EQ(DeviceSetResult(c.permission), 1) << c.stored << " " << c.sheet;
    EXPECT_EQ(StoredItem(kUserPaperWidth), c.written ? 1234 : 1000) << c.stored << " " << c.sheet;
  }
  EXPECT_FALSE(PrinterValue(u"SPLUserModePrinterDriver").empty());
  ClosePrinter(admin);
}

}  // namespace
}  // namespace kvt::test
