// Registering a job's destination with the document monitor from the sample model's settings.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/zolt/fax_records.h"
#include "hidden_mark_addon_install.h"
#include "monitor_fixture.h"
#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/addon/halcyra_ready.h"
#include "winnt4.0/spool/addon/hidden_mark_output.h"
#include "winnt4.0/addon/jqdm_ready.h"
#include "winnt4.0/spool/addon/spool_utils.h"
#include "winnt4.0/spool/job/spl_job_context.h"
#include "winnt4.0/addon/vantic_client.h"

namespace {

// The tests register a print or fax job built from a sandbox printer's devmode and printer data,
// then read back what the monitor module received through its test export. JobSetup supplies the
// settings, Halcyra_Ready returns a job handle, and the test ends the job with jqdm_Go or
// jqdm_Reset. The copies tests reach the same registration through jobOutput_ForVeltrace, using an
// output that can refuse one chosen copy, and compare the monitor's counters before and after. The
// setup points into the fixture's printer buffers, so a test edits those buffers before it makes
// the call.
constexpr size_t kOutputTrayAt = 304;  // item 0x010A in the devmode
constexpr size_t kMonitorJobAt = 293;  // item 0x0529 in the devmode: bit 8 of the word at 292
// In the little-endian word at 292, the byte at 293 carries bits 8 to 15, so bit 8 is 0x01 here.
constexpr BYTE kMonitorJobFlag = 0x01;

// Takes the marked copies; the copy of serial `failAt` cannot be sent.
class CopyOutput : public MarkedCopyOutput {
 public:
  // The default 0 matches no copy, because OpenPrinterJob counts up before it compares and the
  // first copy is 1.
  explicit CopyOutput(int failAt = 0) : failAt_(failAt) {}
  bool OpenJobOutput() override { return true; }
  // A refused copy is counted too: with failAt 2 the first call returns true, and the second
  // returns false with jobs at 2.
  bool OpenPrinterJob() override { return ++jobs != failAt_; }
  bool Write(const BYTE*, DWORD) override { return true; }
  bool ClosePrinterJob() override { return true; }
  void CloseJobOutput() override {}
  int jobs = 0;

 private:
  int failAt_;
};

class HalcyraReadyTest : public MonitorPrinterTest {
 protected:
  // Only addresses of the printer's buffers are stored, so a later edit to the devmode or printer
  // data is still seen through a setup made earlier.
  HalcyraSetup JobSetup() {
    HalcyraSetup s;
    s.printer = printer_.handle;
    s.devmode = printer_.devmode.data();
    s.printerData = printer_.printerData.data();
    s.documentName = u"Quarterly report";
    return s;
  }
  // The export is called twice, first without a buffer to learn the size and then to fill one. The
  // header lies first in the data and the destination follows at kPxaHeader4Size.
  PxaDestination4 LastDestination(PxaJobHeader4* header = nullptr) {
    DWORD version = 0;
    const auto get = kvt::ProcAs<PFN_pxa_test_JobData>(GetProcAddress(monitor_, "pxa_test_JobData"));
    std::vector<BYTE> data(get(nullptr, 0, &version));
    get(data.data(), static_cast<DWORD>(data.size()), &version);
    PxaDestination4 destination = {};
    // Data too short for both records gives a zeroed destination and leaves the caller's header
    // untouched, so the expectations fail instead of reading past the end.
    if (data.size() < kPxaHeader4Size + kPxaDestination4Size) return destination;
    if (header != nullptr) std::memcpy(header, data.data(), sizeof *header);
    std::memcpy(&destination, data.data() + kPxaHeader4Size, sizeof destination);
    return destination;
  }
};

TEST_F(HalcyraReadyTest, PrintJobIsRegisteredWithItsNamesAndOutputTray) {
  const WORD finisherTray = 2;
  std::memcpy(printer_.devmode.data() + kOutputTrayAt, &finisherTray, sizeof finisherTray);
  char jcid[kJcidBufferBytes] = {};
  PxaHandle job = Halcyra_Ready(JobSetup(), jcid);
  ASSERT_NE(job, nullptr);
  EXPECT_STREQ(jcid, "CLIENT-01.JOB-0001");
  PxaJobHeader4 header = {};
  const PxaDestination4 destination = LastDestination(&header);
  EXPECT_STREQ(header.printerName, "Ormix MF C4500");
  EXPECT_STREQ(header.userName, "akiko");
  EXPECT_STREQ(destination.documentName, "Quarterly report");
  EXPECT_EQ(destination.kind, kJqdmKindOutput);
  EXPECT_STREQ(destination.destinationText, "Finisher tray");
  EXPECT_STREQ(header.portName, "LPT1:");
  EXPECT_EQ(jqdm_Go(job), kJqdmDone);
  // The job identifier has to go somewhere: without a buffer for it no job is registered, even
  // with settings that worked above.
  EXPECT_EQ(Halcyra_Ready(JobSetup(), nullptr), nullptr);
}

TEST_F(HalcyraReadyTest, FaxJobNamesItsRecipientAndTheOthers) {
  // FaxAddressInfoSize(3) covers the header and three entries, while FaxAddressInfoSize(0) is the
  // header alone and so doubles as the offset of the first entry.
  std::vector<BYTE> block(FaxAddressInfoSize(3));
  FaxAddressHeaderInfo header = {};
  header.count = 3;
  std::memcpy(block.data(), &header, sizeof header);
  FaxAddressData first = {};
  first.numberKind = 1;
  // sizeof a wide literal counts bytes and includes the terminator: u"Sales" copies 12 bytes.
  std::memcpy(first.name, u"Sales", sizeof u"Sales");
  std::memcpy(first.number, u"0311112222", sizeof u"0311112222");
  std::memcpy(block.data() + FaxAddressInfoSize(0), &first, sizeof first);
  HalcyraSetup s = JobSetup();
  s.fax = TRUE;
  s.faxAddresses = block.data();
  s.faxAddressesSize = static_cast<DWORD>(block.size());
  // One recipient is named and the rest are counted, so 3 destinations give "and 2 more".
  s.destinationCount = 3;
  char jcid[kJcidBufferBytes] = {};
  PxaHandle job = Halcyra_Ready(s, jcid);
  ASSERT_NE(job, nullptr);
  const PxaDestination4 destination = LastDestination();
  EXPECT_EQ(destination.kind, kJqdmKindFax);
  EXPECT_STREQ(destination.recipientName, "Sales and 2 more");
  EXPECT_STREQ(destination.recipientNumber, "Speed dial 0311112222 etc.");
  EXPECT_EQ(jqdm_Reset(job), kJqdmDone);
  // A destination the block does not hold cannot be named: not registered.
  s.firstDestination = 3;
  EXPECT_EQ(Halcyra_Ready(s, jcid), nullptr);
  // Index 0 is valid again, so the shortened size below is the only reason left for a refusal.
  s.firstDestination = 0;
  // The header still claims three entries, but just 10 bytes follow it, less than the first
  // entry's name needs.
  s.faxAddressesSize = FaxAddressInfoSize(0) + 10;
  EXPECT_EQ(Halcyra_Ready(s, jcid), nullptr);
}

// Marked copies of a two-serial job whose JCID block holds a record for serial 1 only.
class MonitoredCopiesTest : public HalcyraReadyTest {
 protected:
  void SetUp() override {
    HalcyraReadyTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(kvt::test::InstallHiddenMarkAddon());
    addon_ = LoadLibraryA(kvt::test::kHiddenMarkAddonPath);
    ASSERT_NE(addon_, nullptr);
    HANDLE file = CreateFileW(u"C:\\spool.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "JOB", 3, &written, nullptr);
    CloseHandle(file);
    // The devmode flag and the printer-data switch are both set before Halcyra_IsWanted is asked;
    // a later test clears the switch alone to turn monitoring off.
    printer_.devmode[kMonitorJobAt] |= kMonitorJobFlag;
    printer_.printerData[kMonitorSwitchAt] = 1;
    ASSERT_TRUE(Halcyra_IsWanted(printer_.devmode.data(), printer_.printerData.data()));
    setup_ = JobSetup();
    // The block is a count followed by records, each a serial and then its identifier text. Serial
    // 2 has no record, which makes the client register a monitor job for it.
    const DWORD count = 1, serial = 1;
    std::memcpy(jcid_, &count, 4);
    std::memcpy(jcid_ + 4, &serial, 4);
    std::memcpy(jcid_ + 8, "DRIVER.7", 9);
  }
  void TearDown() override {
    if (addon_ != nullptr) FreeLibrary(addon_);
    HalcyraReadyTest::TearDown();
  }
  // The job borrows the fixture's members, so it must not outlive the test. The first settings
  // byte asks for 2 serials and has to agree with markedOutputs.
  HiddenMarkJob Job() {
    HiddenMarkJob job;
    job.printerName = u"Ormix MF C4500";
    job.modelName = u"MF-C4500";
    job.langId = 1033;
    job.settings = ZpkSettings{static_cast<DWORD>(sizeof settings_), settings_, 0, nullptr};
    job.markedOutputs = 2;
    job.clientData = clientData_;
    job.spoolFile = u"C:\\spool.tmp";
    job.jcid = jcid_;
    job.jcidSize = sizeof jcid_;
    job.monitor = &setup_;
    return job;
  }
  // The buffer starts zeroed, so a serial without monitor data reads as an empty string. For a
  // driver record, `at` 4 skips the serial stored before the text.
  std::string MonitorData(DWORD serial, size_t at = 0) {
    BYTE data[64] = {};
    kvt::ProcAs<PFN_qvzpk_test_MonitorData>(GetProcAddress(addon_, "qvzpk_test_MonitorData"))(serial, data);
    return std::string(reinterpret_cast<const char*>(data + at));
  }

  HMODULE addon_ = nullptr;
  HalcyraSetup setup_;
  BYTE settings_[5] = {2, 0, 0, 0, 'X'};
  BYTE clientData_[kZpkClientDataSize] = {};
  BYTE jcid_[4 + kJcidRecordBytes] = {};
};

TEST_F(MonitoredCopiesTest, SerialWithoutARecordGetsAMonitorJobStartedWithItsCopy) {
  LONG open0 = 0, started0 = 0;
  Counts(&open0, &started0);
  CopyOutput out;
  ASSERT_EQ(jobOutput_ForVeltrace(Job(), out), 0);
  EXPECT_EQ(out.jobs, 2);
  EXPECT_EQ(MonitorData(1, 4), "DRIVER.7");  // the record, as the driver sent it
  EXPECT_EQ(MonitorData(2), "CLIENT-01.JOB-0001");
  LONG open = 0, started = 0;
  Counts(&open, &started);
  // Two copies go out but the count rises by one, as serial 1 already had its record from the
  // driver.
  EXPECT_EQ(started, started0 + 1);
  EXPECT_EQ(open, open0);
}

TEST_F(MonitoredCopiesTest, ACopyThatFailsResetsItsMonitorJob) {
  LONG open0 = 0, started0 = 0;
  Counts(&open0, &started0);
  CopyOutput out(2);
  EXPECT_EQ(jobOutput_ForVeltrace(Job(), out), -1);
  // The identifier is present although copy 2 failed, so the monitor job was registered before its
  // print job was opened and had to be reset afterwards.
  EXPECT_EQ(MonitorData(2), "CLIENT-01.JOB-0001");
  LONG open = 0, started = 0;
  Counts(&open, &started);
  EXPECT_EQ(started, started0);
  EXPECT_EQ(open, open0);
}

TEST_F(MonitoredCopiesTest, SettingsWithoutTheMonitorLeaveTheSerialUnmonitored) {
  // setup_ was filled in SetUp but points at this buffer, so the change reaches the job.
  printer_.printerData[kMonitorSwitchAt] = 0;
  CopyOutput out;
  ASSERT_EQ(jobOutput_ForVeltrace(Job(), out), 0);
  EXPECT_EQ(MonitorData(2), "");
  PxaHandle slot = nullptr;
  // With no monitor job in the slot there is nothing to start, and that counts as success.
  EXPECT_EQ(outZPK_HalcyraGo(&slot, true), 0);
}

// The language-version gate reads the job's own settings (the fixture loads their access).
TEST_F(HalcyraReadyTest, LanguageVersionGateComparesTheJobsVersion) {
  constexpr size_t kLanguageVersionAt = 1124;  // item 0x200D in the printer data
  auto context = std::make_unique<SplJobContext>();
  std::memcpy(context->receivedDevmode, printer_.devmode.data(), sizeof context->receivedDevmode);
  std::memcpy(context->printerData, printer_.printerData.data(), sizeof context->printerData);
  const DWORD version = 0x01020005;
  std::memcpy(context->printerData + kLanguageVersionAt, &version, sizeof version);
  EXPECT_EQ(Qf_IsSupportFunction(context.get(), 0x01020005), TRUE);
  // The version is compared as a whole: 0x01010501 is below 0x01020005 even though its low word is
  // larger.
  EXPECT_EQ(Qf_IsSupportFunction(context.get(), 0x01010501), TRUE);
  EXPECT_EQ(Qf_IsSupportFunction(context.get(), 0x01020006), FALSE);
  EXPECT_EQ(Qf_IsSupportFunction(nullptr, 0), FALSE);
}

TEST_F(HalcyraReadyTest, SystemAccountGivesWayToUnknownUser) {
  kvt::test::SetUserName(u"SYSTEM");
  EXPECT_EQ(_Get_UserNameForJQ(printer_.devmode.data(), printer_.printerData.data()), "UnknownUser");
  // A name of 80 characters comes back cut to its first 63.
  kvt::test::SetUserName(std::u16string(80, u'u'));
  EXPECT_EQ(_Get_UserNameForJQ(printer_.devmode.data(), printer_.printerData.data()), std::string(63, 'u'));
}

}  // namespace
