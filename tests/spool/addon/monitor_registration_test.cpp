// Registering documents with the document monitor: one job per fax destination or hidden-mark
// output, the counts capped, the re-sent form's JCID, the monitor's ids, and sessions of two threads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/handle/cddd_handle.h"
#include "core/zolt/fax_records.h"
#include "hidden_mark_addon_install.h"
#include "monitor_fixture.h"
#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/jqdm_ready.h"
#include "winnt4.0/addon/monitor_registration.h"
#include "winnt4.0/addon/vantic_client.h"
#include "winnt4.0/addon/zpk_ctrl.h"

namespace {

constexpr size_t kFlagsAt = 292;  // devmode flag word: 0x0529 bit 8, 0x0535 bit 20, 0x053B bit 26
// SetFlags stores the whole word, so a mask left out of its argument is switched off, not kept.
constexpr DWORD kMonitorJobBit = 1u << 8;
constexpr DWORD kJobDataBit = 1u << 20;
constexpr DWORD kHiddenMarkBit = 1u << 26;
// Nine UTF-16 characters take 18 bytes, the length the form test clears to empty the name.
constexpr size_t kFormNameAt = 752;       // 0x0152, 9 characters
constexpr size_t kFaxAllInOneAt = 1448;   // 0x017B
constexpr size_t kFaxDestinationsAt = 1450;  // 0x017C

// A job registered with the tray as its destination.
JqdmReadyInput TrayJob() {
  // The texts are literals, so the pointers in the returned copy stay valid wherever it is used,
  // including in the two worker threads.
  JqdmReadyInput in;
  in.portName = "LPT1:";
  in.printerName = "P";
  in.documentName = "D";
  in.userName = "U";
  in.destinationText = "Tray";
  return in;
}

class MonitorRegistrationTest : public MonitorPrinterTest {
 protected:
  // The base comes first because the handle is opened on the printer it installs. Both job flags
  // and the printer data switch are then on, so a test has to change just the setting it is about.
  void SetUp() override {
    MonitorPrinterTest::SetUp();
    ddd_ = cddd_Open(printer_.handle);
    ASSERT_NE(ddd_, nullptr);
    SetFlags(kMonitorJobBit | kJobDataBit);
    printer_.printerData[kMonitorSwitchAt] = 1;
  }
  void TearDown() override {
    SetIds(nullptr, nullptr);
    cddd_Close(ddd_);
    MonitorPrinterTest::TearDown();
  }
  void SetFlags(DWORD flags) { std::memcpy(printer_.devmode.data() + kFlagsAt, &flags, sizeof flags); }
  // The devmode's destination count and the number of entries in the block are separate arguments,
  // so that a test can ask for more destinations than the block can name.
  void SetFax(BYTE allInOne, WORD destinations, WORD inBlock) {
    printer_.devmode[kFaxAllInOneAt] = allInOne;
    std::memcpy(printer_.devmode.data() + kFaxDestinationsAt, &destinations, sizeof destinations);
    // The size of a block with i entries is also the offset of entry i, which is how the loop
    // below places the entries behind the header.
    fax_.assign(FaxAddressInfoSize(inBlock), 0);
    FaxAddressHeaderInfo header = {};
    header.count = inBlock;
    std::memcpy(fax_.data(), &header, sizeof header);
    for (WORD i = 0; i < inBlock; ++i) {
      FaxAddressData d = {};
      // Names run A, B, C and so on, while the number is the same for all entries.
      d.name[0] = static_cast<WCHAR>(u'A' + i);
      std::memcpy(d.number, u"0311", sizeof u"0311");
      std::memcpy(fax_.data() + FaxAddressInfoSize(i), &d, sizeof d);
    }
  }
  // The result borrows the devmode, the printer data and the fax block. Use it before the next
  // SetFax, whose assign may move the block.
  MonitorRegistration Registration(bool fax) {
    MonitorRegistration r;
    r.setup.printer = printer_.handle;
    r.setup.ddd = ddd_;
    r.setup.devmode = printer_.devmode.data();
    r.setup.printerData = printer_.printerData.data();
    r.setup.documentName = u"Report";
    r.setup.firstMonitorString = kUiMonitorStrings;
    r.setup.fax = fax ? TRUE : FALSE;
    if (fax) {
      r.setup.faxAddresses = fax_.data();
      r.setup.faxAddressesSize = static_cast<DWORD>(fax_.size());
    }
    return r;
  }
  LONG Registrations() { return kvt::ProcAs<PFN_pxa_test_Registrations>(GetProcAddress(monitor_, "pxa_test_Registrations"))(); }
  void SetIds(const char* client, const char* job) {
    if (monitor_ != nullptr) kvt::ProcAs<PFN_pxa_test_SetIds>(GetProcAddress(monitor_, "pxa_test_SetIds"))(client, job);
  }
  // The list is a WORD count followed by slots of 64 bytes, so entry 0 starts at byte 2 and entry
  // 1 at byte 66.
  static std::string Jcid(const MonitorJobIds& ids, size_t i) {
    return std::string(reinterpret_cast<const char*>(ids.list + 2 + i * kJcidBufferBytes));
  }
  static WORD Count(const MonitorJobIds& ids) {
    WORD n = 0;
    std::memcpy(&n, ids.list, sizeof n);
    return n;
  }

  CdddHandle* ddd_ = nullptr;
  std::vector<BYTE> fax_;
};

TEST_F(MonitorRegistrationTest, EachDestinationOrOutputIsRegisteredAndStarted) {
  struct Case {
    const char* what;
    bool fax;
    BYTE allInOne;
    WORD destinations;
    DWORD outputs;
    WORD registrations;
  };
  // The devmode asks for three destinations in both fax cases; the all-in-one byte alone turns
  // three registrations into one.
  const Case cases[] = {
      {"print job", false, 0, 0, 0, 1},
      {"fax, one job per destination", true, 0, 3, 0, 3},
      {"fax, all destinations in one job", true, 1, 3, 0, 1},
      {"hidden-mark outputs", false, 0, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFlags(kMonitorJobBit | kJobDataBit | (c.outputs > 0 ? kHiddenMarkBit : 0));
    SetFax(c.allInOne, c.destinations, c.destinations);
    MonitorRegistration r = Registration(c.fax);
    r.hiddenMarkAvailable = c.outputs > 0;
    r.hiddenMarkOutputs = c.outputs;
    LONG open0 = 0, started0 = 0;
    Counts(&open0, &started0);
    const LONG registered0 = Registrations();
    MonitorJobIds ids;
    ASSERT_EQ(_Halcyra_StartDocPost(r, &ids), 1);
    ASSERT_NE(ids.list, nullptr);
    EXPECT_EQ(Count(ids), c.registrations);
    // Three registrations give 2 + 3 * 64 = 194 bytes.
    EXPECT_EQ(ids.listSize, 2u + c.registrations * 64u);
    EXPECT_EQ(Registrations() - registered0, c.registrations);
    LONG open = 0, started = 0;
    Counts(&open, &started);
    // Registered jobs are also started, which ends their sessions: the started count grows while
    // the open count returns to its baseline.
    EXPECT_EQ(open, open0);
    EXPECT_EQ(started - started0, c.registrations);
    for (WORD i = 0; i < c.registrations; ++i) EXPECT_EQ(Jcid(ids, i), "CLIENT-01.JOB-0001");
    if (c.outputs > 0) {
      // Two outputs make 2 * 68 = 136 bytes of records, numbered from 1 and not from 0.
      ASSERT_EQ(ids.hiddenMarkSize, c.outputs * 68u);
      for (DWORD k = 0; k < c.outputs; ++k) {
        const auto& record = reinterpret_cast<const ZpkJcidRecord*>(ids.hiddenMark)[k];
        EXPECT_EQ(record.output, k + 1);
        EXPECT_STREQ(record.jcid, "CLIENT-01.JOB-0001");
      }
    } else {
      EXPECT_EQ(ids.hiddenMark, nullptr);
    }
    // The ids own their blocks and are declared anew in each pass, so they are released before the
    // pass ends.
    Halcyra_FreeJobIds(&ids);
  }
}

// The add-on is installed, so a missing library cannot be the cause of the empty status. Both
// calls return 1: a model without the capability, or no model handle at all, is a normal outcome
// and not an error.
TEST_F(MonitorRegistrationTest, HiddenMarkStatusStaysEmptyWhenTheModelCannotBeMarked) {
  ASSERT_NO_FATAL_FAILURE(kvt::test::InstallHiddenMarkAddon());
  const BYTE bytes[] = {2, 0, 0, 0};
  const ZpkSettings settings{sizeof bytes, bytes, 0, nullptr};
  ZpkStatus status{0, 0};
  // The colour model lacks the hidden-mark capability: nothing is asked of the add-on.
  EXPECT_EQ(local_FillZPKSTATUS(ddd_->main, u"Office MFP", u"MF-C4500", 1041, &settings, &status), 1);
  EXPECT_EQ(status.available, 0u);
  EXPECT_EQ(status.outputs, 0u);
  EXPECT_EQ(local_FillZPKSTATUS(nullptr, u"Office MFP", u"MF-C4500", 1041, &settings, &status), 1);
  EXPECT_EQ(status.available, 0u);
}

TEST_F(MonitorRegistrationTest, CountsFromTheSettingsAreCapped) {
  WORD perEntry = 0;
  bool hiddenMark = false;
  // The block holds three entries and the count still reaches 86, so the count comes from the
  // settings and the model's limit, not from the block.
  SetFax(0, 60000, 3);  // the model takes at most 86 destinations
  EXPECT_EQ(Halcyra_RegistrationCount(Registration(true), &perEntry, &hiddenMark), 86u);
  SetFax(1, 60000, 3);
  // With all destinations in one job the limit moves to perEntry: one registration carrying 86
  // destinations.
  EXPECT_EQ(Halcyra_RegistrationCount(Registration(true), &perEntry, &hiddenMark), 1u);
  EXPECT_EQ(perEntry, 86);
  SetFlags(kMonitorJobBit | kJobDataBit | kHiddenMarkBit);
  MonitorRegistration r = Registration(false);
  r.hiddenMarkAvailable = TRUE;
  // The largest DWORD shows that the cap is applied before the number can size anything.
  r.hiddenMarkOutputs = 0xFFFFFFFFu;
  EXPECT_EQ(Halcyra_RegistrationCount(r, &perEntry, &hiddenMark), kMostHiddenMarkOutputs);
  EXPECT_TRUE(hiddenMark);
}

TEST_F(MonitorRegistrationTest, NothingIsKeptWhenARegistrationFailsOrIsNotWanted) {
  // Five destinations asked for, three in the block: the fourth cannot be named.
  SetFax(0, 5, 3);
  MonitorJobIds ids;
  // One destination that cannot be named fails the whole call: the result is -1, no partial list
  // is handed out and no session stays open.
  EXPECT_EQ(_Halcyra_StartDocPost(Registration(true), &ids), -1);
  EXPECT_EQ(ids.list, nullptr);
  LONG open = 0, started = 0;
  Counts(&open, &started);
  EXPECT_EQ(open, 0);
  // Without the job-data flag nothing is asked of the monitor.
  SetFlags(kMonitorJobBit);
  const LONG registered0 = Registrations();
  // A registration that is not wanted returns 1, unlike the failure above, so callers must check
  // the list as well as the result.
  EXPECT_EQ(_Halcyra_StartDocPost(Registration(false), &ids), 1);
  EXPECT_EQ(ids.list, nullptr);
  EXPECT_EQ(Registrations(), registered0);
}

TEST_F(MonitorRegistrationTest, ReSentFormRegistersKindEightIntoItsFiftyByteBlock) {
  std::memcpy(printer_.devmode.data() + kFormNameAt, u"Invoice", sizeof u"Invoice");
  // The JCID joins both ids with a dot: 17 + 1 + 24 = 42 characters, which leaves room for the
  // terminator in the 50-byte block.
  SetIds("CLIENT-0123456789", "JOB-01234567890123456789");  // a JCID of 42 characters
  BYTE jcid[kFormJcidBytes];
  // The filler makes the later check of the last byte meaningful: it lies beyond the 42 characters
  // and their terminator, so a zero there must have been written by the call.
  std::memset(jcid, 0xEE, sizeof jcid);
  PxaHandle job = local_FormRent_GetJCID(printer_.handle, printer_.devmode.data(), printer_.printerData.data(), jcid);
  ASSERT_NE(job, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(jcid), "CLIENT-0123456789.JOB-01234567890123456789");
  EXPECT_EQ(jcid[kFormJcidBytes - 1], 0);
  DWORD version = 0;
  const auto get = kvt::ProcAs<PFN_pxa_test_JobData>(GetProcAddress(monitor_, "pxa_test_JobData"));
  // The first call, without a buffer, returns the size; the second fills the vector.
  std::vector<BYTE> data(get(nullptr, 0, &version));
  get(data.data(), static_cast<DWORD>(data.size()), &version);
  ASSERT_GE(data.size(), kPxaHeader4Size + kPxaDestination4Size);
  PxaDestination4 d = {};
  std::memcpy(&d, data.data() + kPxaHeader4Size, sizeof d);
  EXPECT_EQ(d.kind, kJqdmKindForm);
  EXPECT_STREQ(d.documentName, "Invoice");
  EXPECT_STREQ(d.destinationText, "Invoice");
  // Starting the job also ends its session, so the handle must not be used afterwards.
  EXPECT_EQ(jqdm_Go(job), kJqdmDone);
  // With an empty form name there is nothing to register, and the result is null instead of a job.
  std::memset(printer_.devmode.data() + kFormNameAt, 0, 18);
  EXPECT_EQ(local_FormRent_GetJCID(printer_.handle, printer_.devmode.data(), printer_.printerData.data(), jcid), nullptr);
}

TEST_F(MonitorRegistrationTest, MonitorIdsMustEndWithinTheirFieldAndMakeAShortJcid) {
  // The cases keep pointers into this string, so it has to outlive them. At 70 characters it
  // cannot end within the monitor's id field, which counts as a monitor failure and not as a JCID
  // that is too long.
  const std::string longId(70, 'C');
  struct Case {
    const char* client;
    const char* job;
    int result;
    const char* jcid;
  };
  const Case cases[] = {
      {"ABC", "DEF", kJqdmReadyOk, "ABC.DEF"},
      {"CLIENT-67890123456789012345", "JOB-5678901234567890", kJqdmReadyTooLong, ""},  // 48 characters
      {longId.c_str(), "DEF", kJqdmReadyMonitorFailed, ""},
      {"ABC", longId.c_str(), kJqdmReadyMonitorFailed, ""},
  };
  const JqdmReadyInput in = TrayJob();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    SetIds(c.client, c.job);
    // Zeroed so that a refused case, which must leave no JCID, compares equal to the empty text.
    char jcid[kJcidBufferBytes] = {};
    PxaHandle job = nullptr;
    EXPECT_EQ(jqdm_ReadyEx(in, &job, jcid), c.result);
    EXPECT_STREQ(jcid, c.jcid);
    // An accepted job still holds a session; it is reset here so that the use count below can
    // reach zero in every case.
    if (job != nullptr) jqdm_Reset(job);
    EXPECT_EQ(Vantic_Users(), 0);
  }
}

TEST_F(MonitorRegistrationTest, TwoThreadsRegisteringAtOnceLeaveTheUseCountRight) {
  constexpr int kRounds = 40;
  LONG open0 = 0, started0 = 0;
  Counts(&open0, &started0);
  // Workers return a tally and leave the checks to the main thread, which reads the tallies after
  // both joins.
  auto work = [] {
    const JqdmReadyInput in = TrayJob();
    int done = 0;
    for (int i = 0; i < kRounds; ++i) {
      char jcid[kJcidBufferBytes] = {};
      PxaHandle job = nullptr;
      // The chain stops at the first failure, so a job that was not registered is never started.
      // The validity check adds another use of the client while the other thread may be starting
      // or ending its own.
      if (jqdm_ReadyEx(in, &job, jcid) == kJqdmReadyOk && jqdm_Go(job) == kJqdmDone && jqdm_IsValid() == 1) ++done;
    }
    return done;
  };
  int doneA = 0, doneB = 0;
  std::thread a([&] { doneA = work(); });
  std::thread b([&] { doneB = work(); });
  a.join();
  b.join();
  EXPECT_EQ(doneA, kRounds);
  EXPECT_EQ(doneB, kRounds);
  EXPECT_EQ(Vantic_Users(), 0);
  LONG open = 0, started = 0;
  Counts(&open, &started);
  EXPECT_EQ(open, open0);
  // Two threads of 40 rounds make 80 started jobs; a lost update would leave this total or the use
  // count wrong.
  EXPECT_EQ(started - started0, 2 * kRounds);
}

}  // namespace

namespace {

// The monitor's registry values as a user without write rights sees them, and paths that must not load.
class MonitorRegistryTest : public MonitorSandboxTest {};

TEST_F(MonitorRegistryTest, AReadOnlyKeyStillFindsTheMonitorAndOddPathsLoadNothing) {
  ASSERT_NO_FATAL_FAILURE(InstallMonitor({u"pxaapi.dll"}));
  // With read rights alone the client still has to find its values, so it must not ask for write
  // access when opening the key.
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brennic\\Halcyra\\Client\\Vantic", KEY_READ));
  EXPECT_EQ(jqdm_IsValid(), 1);
  // Full rights return here because the loop below writes to the same key.
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brennic\\Halcyra\\Client\\Vantic",
                                              KEY_ALL_ACCESS));
  // As many characters as kVanticApiBytes and no terminator among them, so the stored text has no
  // end of its own.
  const std::string unended(kVanticApiBytes, 'C');
  // The paths are one outside the monitor's folder, one that climbs out through "..", one with a
  // stream suffix, and the unended text.
  for (const std::string& path : {std::string("C:\\Temp\\pxaapi.dll"),
                                  std::string("C:\\Program Files\\..\\Temp\\pxaapi.dll"),
                                  std::string("C:\\Program Files\\Halcyra\\pxaapi.dll:x"), unended}) {
    SCOPED_TRACE(path);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kVanticKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // Written without its terminator: the client must end the text itself.
    RegSetValueExA(key, kVanticApiValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.data()),
                   static_cast<DWORD>(path.size()));
    RegCloseKey(key);
    EXPECT_EQ(jqdm_IsValid(), 0);
    // A refused path must also leave the use count at zero, or later users would find the client
    // still in use.
    EXPECT_EQ(Vantic_Users(), 0);
  }
}

}  // namespace
