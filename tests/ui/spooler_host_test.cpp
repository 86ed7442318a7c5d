// The spooler stand-in calling a printer's configuration module: installation, connection, the
// printer's default devmode, the check before a job prints, and applications' calls.
#include "core/devcaps/devcaps.h"
#include "core/devmode/kvtdevmode.h"
#include "platform/spool/printer_interface_client.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/win32.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kvt::test {
namespace {

// Plays the spooler's part against an installed printer. Setup installs it and keeps the handle in
// printer_; the tests then go through the spooler and printing calls, not through ui_, which stays
// unbound because Load is not called here. StoredDevmode reads the printer's default devmode
// afresh each time, so a test can compare it before and after a change. StartJob opens a job on
// the shared handle, and each job is ended with EndDocPrinter before the next one starts. Jobs are
// reset before and after each test, so that records do not carry over.
class SpoolerHostTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    printer_ = InstalledPrinter();
    ASSERT_NE(printer_, nullptr);
    kvt::spool::ResetJobs();
  }
  void TearDown() override {
    kvt::spool::ResetJobs();
    UiModuleTest::TearDown();
  }
  // The printer's default devmode as GetPrinterW level 2 answers it.
  std::vector<BYTE> StoredDevmode() {
    DWORD needed = 0;
    // The first call passes no buffer and only fetches the byte count; the second fills a buffer
    // of that size. A failed call or a printer without a devmode gives an empty vector.
    GetPrinterW(printer_, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (!GetPrinterW(printer_, 2, info.data(), needed, &needed)) return {};
    const DEVMODEW* devmode = reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pDevMode;
    if (devmode == nullptr) return {};
    // pDevMode points into info, so the public and driver parts are copied out before that buffer
    // is freed.
    const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
    return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
  }
  // Returns the new job's id, or 0 when the job could not be started.
  DWORD StartJob() {
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"job"), nullptr, nullptr};
    return StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
  }
};

TEST_F(SpoolerHostTest, InstallationRunsTheModuleAndStoresItsDefaults) {
  const std::vector<BYTE> devmode = StoredDevmode();
  ASSERT_EQ(devmode.size(), kDevmodeShortSize);
  EXPECT_EQ(DevmodeItem(devmode.data(), 0x0102), kDmDriverVersion);
  std::u16string value = u"SPLUserModePrinterDriver";
  DWORD type = 0, needed = 0;
  // With no buffer given, ERROR_MORE_DATA shows that the value exists and holds data.
  EXPECT_EQ(GetPrinterDataW(printer_, value.data(), &type, nullptr, 0, &needed), ERROR_MORE_DATA);
  EXPECT_TRUE(kvt::spool::AddPrinterConnection(kUiPrinter));
  EXPECT_TRUE(kvt::spool::UpgradePrinterDriver(kUiPrinter));
}

TEST_F(SpoolerHostTest, DefaultDevmodesAreConvertedOrRefused) {
  std::vector<BYTE> landscape = StoredDevmode();
  reinterpret_cast<DEVMODEW*>(landscape.data())->dmOrientation = 2;
  EXPECT_TRUE(kvt::spool::SetPrinterDevmode(kUiPrinter, landscape));
  // Reading back through GetPrinterW shows that the change reached the stored devmode and not just
  // the local copy.
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(StoredDevmode().data())->dmOrientation, 2);
  EXPECT_FALSE(kvt::spool::SetPrinterDevmode(u"No Such Printer", landscape));
}

TEST_F(SpoolerHostTest, ForeignDevmodeHoldsTheJobWithTheModulesText) {
  std::vector<BYTE> foreign = StoredDevmode();
  // The block stays a copy of the printer's own devmode except that it now declares no driver
  // part, which is enough for the check to refuse it.
  reinterpret_cast<DEVMODEW*>(foreign.data())->dmDriverExtra = 0;
  const DWORD held = StartJob();
  ASSERT_NE(held, 0u);
  EXPECT_FALSE(kvt::spool::CheckJobBeforePrinting(held, reinterpret_cast<DEVMODEW*>(foreign.data())));
  EndDocPrinter(printer_);
  const DWORD printable = StartJob();
  // A null devmode passes the check, so this job gives the loop below an unheld record to set
  // against the held one.
  EXPECT_TRUE(kvt::spool::CheckJobBeforePrinting(printable, nullptr));
  EndDocPrinter(printer_);
  for (const kvt::spool::JobRecord& job : kvt::spool::Jobs()) {
    EXPECT_EQ(job.held, job.id == held);
    EXPECT_EQ(job.heldText, job.id == held ? u"Invalid DEVMODE structure." : u"");
  }
}

TEST_F(SpoolerHostTest, ApplicationCallsReachTheExports) {
  std::u16string name = kUiPrinter;
  // Mode 0 only asks for the size to allocate: 1540 bytes, the 220 of DEVMODEW plus the 1320
  // driver bytes that dmDriverExtra reports below.
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, name.data(), nullptr, nullptr, 0), 1540);
  std::vector<BYTE> output(kDevmodeShortSize);
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, name.data(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                                DM_COPY),
            1);
  EXPECT_EQ(reinterpret_cast<DEVMODEW*>(output.data())->dmDriverExtra, 1320);
  EXPECT_FALSE(AdvancedDocumentPropertiesW(nullptr, printer_, name.data(), reinterpret_cast<DEVMODEW*>(output.data()),
                                           nullptr))
      << "the sheet needs the common property-sheet library";
  // Without an output buffer the answer is the number of papers; -1 reports failure.
  EXPECT_GT(DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERS, nullptr, nullptr), 0);
  EXPECT_EQ(DeviceCapabilitiesW(u"No Such Printer", nullptr, DC_PAPERS, nullptr, nullptr), -1);
}

// The device sheet's permission probe: "Permission" is written only where the user may change the
// printer's settings.
TEST_F(SpoolerHostTest, PrinterPropertiesProbesThePermission) {
  std::u16string value = u"Permission";
  DWORD type = 0, needed = 0;
  // The call returns FALSE for both printers, so only the presence of the value tells them apart.
  EXPECT_FALSE(PrinterProperties(nullptr, printer_));
  EXPECT_EQ(GetPrinterDataW(printer_, value.data(), &type, nullptr, 0, &needed), ERROR_MORE_DATA);

  kvt::spool::PrinterSetup setup;
  setup.name = u"Read Only";
  setup.dataFile = kColorModel;
  setup.grantedAccess = PRINTER_ACCESS_USE;
  ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
  std::u16string readOnly = u"Read Only";
  HANDLE printer = nullptr;
  // This handle is opened outside InstalledPrinter, so the fixture does not close it and the test
  // must.
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(readOnly.data(), &printer, &use));
  EXPECT_FALSE(PrinterProperties(nullptr, printer));
  EXPECT_EQ(GetPrinterDataW(printer, value.data(), &type, nullptr, 0, &needed), ERROR_FILE_NOT_FOUND);
  ClosePrinter(printer);
}

}  // namespace
}  // namespace kvt::test
