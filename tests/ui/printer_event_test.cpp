// DrvPrinterEvent and DrvUpgradePrinter as the spooler calls them.
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/handle/cddd_handle.h"
#include "core/store/chunked_printer_data.h"
#include "core/store/chunked_printer_read.h"
#include "legacy_printer_data.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

namespace kvt::test {
namespace {

// Calls the module's entry points by printer name, as the spooler does, and then judges them by
// what the printer holds afterwards: its stored values, its forms and its data record.
class PrinterEventTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    Load();
    Printer();
  }
  BOOL Event(INT event) {
    // The entry point takes a writable string, so it gets a local copy of the constant name.
    std::u16string name = kUiPrinter;
    return ui_.printerEvent(name.data(), event, 0, 0);
  }
  // Asks for the size first and then for the data. A needed size of zero after the first call
  // means that there is no such form, and the answer is false with *out untouched.
  bool Form(const std::u16string& name, FORM_INFO_1W* out) {
    std::u16string form = name;
    DWORD needed = 0;
    GetFormW(Printer(), form.data(), 1, nullptr, 0, &needed);
    if (needed == 0) return false;
    buffer_.assign(needed, 0);
    if (!GetFormW(Printer(), form.data(), 1, buffer_.data(), needed, &needed)) return false;
    *out = *reinterpret_cast<FORM_INFO_1W*>(buffer_.data());
    return true;
  }
  // Backs the last form read: the name pointer inside the copied FORM_INFO_1W points into this
  // buffer, so it holds only until the next call of Form.
  std::vector<BYTE> buffer_;
};

TEST_F(PrinterEventTest, InitializeWritesTheDriversValuesAndForms) {
  FORM_INFO_1W form{};
  // The form must be missing beforehand, or finding it later would not show that the event added
  // it.
  ASSERT_FALSE(Form(u"User Paper 2", &form));
  EXPECT_TRUE(Event(PRINTER_EVENT_INITIALIZE));
  EXPECT_FALSE(PrinterValue(u"SPLUserModePrinterDriver").empty());
  EXPECT_EQ(PrinterValue(u"PRNID").size(), 16u);
  EXPECT_EQ(PrinterValue(u"SupportJobOwnerTool").size(), 4u);
  EXPECT_FALSE(PrinterValue(u"PrinterDataSize").empty());
  ASSERT_TRUE(Form(u"User Paper 2", &form)) << "the model's user-defined paper is added as a form";
  // Form sizes are in thousandths of a millimetre, so this is 210 by 297 mm, the size of A4.
  EXPECT_EQ(form.Size.cx, 210000);
  EXPECT_EQ(form.Size.cy, 297000);

  const std::vector<BYTE> id = PrinterValue(u"PRNID");
  EXPECT_TRUE(Event(PRINTER_EVENT_INITIALIZE));
  EXPECT_EQ(PrinterValue(u"PRNID"), id) << "an identifier is made once";
}

TEST_F(PrinterEventTest, ConnectionWritesOnlyTheSpoolerSideModule) {
  // The missing PRNID tells this event from the initialize event, which writes both values.
  EXPECT_TRUE(Event(PRINTER_EVENT_ADD_CONNECTION));
  EXPECT_FALSE(PrinterValue(u"SPLUserModePrinterDriver").empty());
  EXPECT_TRUE(PrinterValue(u"PRNID").empty());
}

TEST_F(PrinterEventTest, OtherEventsDoNothing) {
  for (INT event : {PRINTER_EVENT_DELETE_CONNECTION, PRINTER_EVENT_DELETE, 99}) EXPECT_TRUE(Event(event));
  // Deletion succeeds even for a name that no printer has, so the event does not depend on opening
  // the printer.
  std::u16string missing = u"No Such Printer";
  EXPECT_TRUE(ui_.printerEvent(missing.data(), PRINTER_EVENT_DELETE, 0, 0));
  EXPECT_TRUE(PrinterValue(u"SPLUserModePrinterDriver").empty());
}

TEST_F(PrinterEventTest, UpgradeRefusesBadArguments) {
  std::u16string name = kUiPrinter, missing = u"No Such Printer";
  DRIVER_UPGRADE_INFO_1 info{name.data(), nullptr}, unknown{missing.data(), nullptr};
  struct Case {
    DWORD level;
    // Each case breaks one thing: the level, the pointer, or the printer name inside an otherwise
    // valid record.
    DRIVER_UPGRADE_INFO_1* info;
  } cases[] = {{2, &info}, {1, nullptr}, {1, &unknown}};
  for (const Case& c : cases) {
    // Cleared for each case, so that the error left by the previous one cannot satisfy the check
    // below.
    SetLastError(0);
    EXPECT_FALSE(ui_.upgradePrinter(c.level, reinterpret_cast<LPBYTE>(c.info))) << c.level;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.level;
  }
}

// An older driver's stored printer data are upgraded and stored back with this driver's versions.
TEST_F(PrinterEventTest, UpgradeConvertsOlderPrinterData) {
  CdddHandle* ddd = cddd_Open(Printer());
  ASSERT_NE(ddd, nullptr);
  // The driver's own defaults are the starting point, so the older record built from them belongs
  // to this printer's model.
  std::vector<BYTE> devmode(kDevmodeLongSize), defaults(kPrinterDataSize);
  ASSERT_TRUE(cdm_SetDefaultDevmode(ddd, devmode.data(), defaults.data(), kUiPrinter));
  cddd_Close(ddd);
  LegacyPrinterData older(defaults, 0x4002, 2000);
  std::u16string name = kUiPrinter;
  // Storing printer data needs a handle with administrative access, so a separate one is opened
  // for the write and closed before the upgrade, which is given only the printer's name.
  PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE writer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &writer, &allAccess));
  ASSERT_TRUE(qvSavePrinterDataToRegistry(writer, older.data(), kPrinterDataSize, kRegPrinterData, 0));
  ClosePrinter(writer);

  DRIVER_UPGRADE_INFO_1 info{name.data(), nullptr};
  EXPECT_TRUE(ui_.upgradePrinter(1, reinterpret_cast<LPBYTE>(&info)));
  // The record is read back from the printer and not taken from the local copy, so the versions
  // match only if the upgrade stored its result.
  std::vector<BYTE> stored;
  ASSERT_TRUE(store_ReadPrinterDataRecord(Printer(), &stored));
  const auto* record = reinterpret_cast<const PrinterData*>(stored.data());
  EXPECT_EQ(record->wDriverVersion, kDmDriverVersion);
  EXPECT_EQ(record->wStructVersion, kDmStructVersion);
  EXPECT_EQ(record->wSize, kPrinterDataSize);
}

}  // namespace
}  // namespace kvt::test
