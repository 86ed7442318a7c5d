// The document monitor client against the stand-in monitor library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "monitor_fixture.h"
#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/jqdm_ready.h"
#include "winnt4.0/addon/vantic_client.h"

namespace {

class VanticClientTest : public MonitorSandboxTest {
 protected:
  // Installs `library` (a built stand-in) as the monitor's API library and names `apiPath` for it.
  void Install(const std::string& library, const std::string& apiPath) {
    // The files go into the monitor's folder whatever apiPath says; apiPath changes just what the
    // registry names.
    InstallMonitorAs(library, {u"libpxaapi.so", u"pxaapi.dll"}, apiPath);
  }
  // The stand-in's counts, read without keeping its library loaded.
  static void Counts(LONG* open, LONG* started) {
    // This hides the base fixture's Counts, which reads through monitor_, a handle that Install
    // leaves null.
    HMODULE library = LoadLibraryA(kMonitorApiPath);
    ASSERT_NE(library, nullptr);
    kvt::ProcAs<PFN_pxa_test_Counts>(GetProcAddress(library, "pxa_test_Counts"))(open, started);
    FreeLibrary(library);
  }
};

TEST_F(VanticClientTest, JobsStartOrResetAndEndTheirSessions) {
  Install("pxaapi", kMonitorApiPath);
  EXPECT_EQ(jqdm_IsValid(), 1);
  LONG open0 = 0, started0 = 0;
  Counts(&open0, &started0);

  // The session to reset keeps the library loaded, so that its counts survive the started job.
  PxaHandle reset = InitializeVantic(0);
  ASSERT_NE(reset, nullptr);
  PxaHandle job = InitializeVantic(0);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(jqdm_Go(job), kJqdmDone);
  LONG open = 0, started = 0;
  Counts(&open, &started);
  // The started job's session has ended, and the one waiting to be reset is still open.
  EXPECT_EQ(open, open0 + 1);
  EXPECT_EQ(started, started0 + 1);
  EXPECT_EQ(jqdm_Reset(reset), kJqdmDone);

  // A null job is answered with its own code, without touching the monitor.
  EXPECT_EQ(jqdm_Go(nullptr), kJqdmNoJob);
  EXPECT_EQ(jqdm_Reset(nullptr), kJqdmNoJob);
  EXPECT_EQ(UnInitializeVantic(nullptr), 0);  // the last session ended: the library is no longer bound
}

TEST_F(VanticClientTest, MonitorIsUnusableWhenNotProperlyInstalled) {
  Install("pxaapi", "C:\\Temp\\pxaapi.dll");
  EXPECT_EQ(jqdm_IsValid(), 0);  // library outside the protected folder
  // The right path is restored first, so that the missing program is the single fault.
  Install("pxaapi", kMonitorApiPath);
  ASSERT_TRUE(DeleteFileA(kMonitorProgramPath));
  EXPECT_EQ(jqdm_IsValid(), 0);  // the monitor program is missing
  // Installing again also puts the program back; this time the library is at fault, present under
  // the expected name but lacking the functions.
  Install("qvzpk", kMonitorApiPath);
  EXPECT_EQ(jqdm_IsValid(), 0);  // a library without the monitor's functions
}

// The job data the monitor was given last; the library stays loaded while `library` holds it.
std::vector<BYTE> LastJobData(HMODULE library, DWORD* version) {
  // The export is asked twice: without a buffer it returns the size, then it fills a vector of
  // that size.
  const auto get = kvt::ProcAs<PFN_pxa_test_JobData>(GetProcAddress(library, "pxa_test_JobData"));
  std::vector<BYTE> data(get(nullptr, 0, version));
  get(data.data(), static_cast<DWORD>(data.size()), version);
  return data;
}

// A complete fax job that the refusal cases spoil one way at a time. The destination text stays
// unset, which a fax does not need but an output does.
JqdmReadyInput FaxInput() {
  JqdmReadyInput in;
  in.kindFlag = 1;
  in.destinationKind = kJqdmKindFax;
  in.portName = "IP_10.0.0.5";
  in.documentName = "Quarterly report";
  in.printerName = "Office MFP";
  in.userName = "akiko";
  in.recipientName = "Sales";
  in.recipientNumber = "0311112222";
  return in;
}

TEST_F(VanticClientTest, ReadyRegistersTheJobAndHandsBackItsJcid) {
  Install("pxaapi", kMonitorApiPath);
  // Held until the end so that the job data can still be read after registration.
  HMODULE library = LoadLibraryA(kMonitorApiPath);
  ASSERT_NE(library, nullptr);
  PxaHandle job = nullptr;
  char jcid[kJcidBufferBytes];
  // The filler shows that the last byte, far beyond the 18 characters of the JCID, is zeroed by
  // the call.
  std::memset(jcid, 'x', sizeof jcid);
  ASSERT_EQ(jqdm_ReadyEx(FaxInput(), &job, jcid), kJqdmReadyOk);
  ASSERT_NE(job, nullptr);
  EXPECT_STREQ(jcid, "CLIENT-01.JOB-0001");
  EXPECT_EQ(jcid[63], 0);

  DWORD version = 0;
  const std::vector<BYTE> data = LastJobData(library, &version);
  EXPECT_EQ(version, 4u);
  // One header directly followed by one destination, with nothing between or after them.
  ASSERT_EQ(data.size(), kPxaHeader4Size + kPxaDestination4Size);
  PxaJobHeader4 header;
  PxaDestination4 destination;
  std::memcpy(&header, data.data(), sizeof header);
  std::memcpy(&destination, data.data() + kPxaHeader4Size, sizeof destination);
  EXPECT_EQ(header.destinationCount, 1u);
  EXPECT_EQ(header.style, 3u);
  EXPECT_EQ(header.paramStyle, 11u);
  EXPECT_STREQ(header.printerName, "Office MFP");
  EXPECT_STREQ(header.userName, "akiko");
  EXPECT_EQ(destination.size, kPxaDestination4Size);
  EXPECT_EQ(destination.kind, kJqdmKindFax);
  EXPECT_STREQ(destination.jobId, kPxaTestJobId);
  EXPECT_STREQ(destination.documentName, "Quarterly report");
  EXPECT_STREQ(destination.recipientName, "Sales");
  EXPECT_STREQ(destination.recipientNumber, "0311112222");
  EXPECT_STREQ(destination.destinationText, "");
  // Ends the session before the library handle is released.
  EXPECT_EQ(jqdm_Go(job), kJqdmDone);
  FreeLibrary(library);
}

TEST_F(VanticClientTest, ReadyRefusesMissingOrOverlongTexts) {
  Install("pxaapi", kMonitorApiPath);
  // Both texts are one byte too long once the terminator is counted: 79 characters are the most an
  // 80-byte field can hold.
  const std::string longUser(64, 'u');
  const std::string longText(80, 't');
  struct Case {
    const char* what;
    // A plain function pointer takes lambdas without captures, so the long strings are passed as
    // arguments. They live outside the loop because the input keeps pointers to them.
    void (*change)(JqdmReadyInput&, const std::string&, const std::string&);
    int result;
  } cases[] = {
      {"no printer", [](JqdmReadyInput& in, const std::string&, const std::string&) { in.printerName = nullptr; },
       kJqdmReadyMissing},
      {"fax without number", [](JqdmReadyInput& in, const std::string&, const std::string&) { in.recipientNumber = nullptr; },
       kJqdmReadyMissing},
      {"output without text", [](JqdmReadyInput& in, const std::string&, const std::string&) { in.kindFlag = 0; },
       kJqdmReadyMissing},
      {"kind flag 2", [](JqdmReadyInput& in, const std::string&, const std::string&) { in.kindFlag = 2; },
       kJqdmReadyBadKindFlag},
      {"user of 64 bytes", [](JqdmReadyInput& in, const std::string& u, const std::string&) { in.userName = u.c_str(); },
       kJqdmReadyTooLong},
      {"text of 80 bytes",
       [](JqdmReadyInput& in, const std::string&, const std::string& t) {
         // Kind flag 0 makes the job an output, for which the destination text is checked.
         in.kindFlag = 0;
         in.destinationText = t.c_str();
       },
       kJqdmReadyTooLong},
  };
  LONG open0 = 0, started0 = 0;
  // Keeps the counters alive across the refused calls, so that both readings come from the same
  // loaded library.
  HMODULE library = LoadLibraryA(kMonitorApiPath);
  Counts(&open0, &started0);
  for (const Case& c : cases) {
    JqdmReadyInput in = FaxInput();
    c.change(in, longUser, longText);
    // Starts as a non-null dummy, so the null check proves that a refusal clears the caller's
    // handle.
    PxaHandle job = reinterpret_cast<PxaHandle>(1);
    char jcid[kJcidBufferBytes] = {};
    EXPECT_EQ(jqdm_ReadyEx(in, &job, jcid), c.result) << c.what;
    EXPECT_EQ(job, nullptr) << c.what;
  }
  LONG open = 0, started = 0;
  Counts(&open, &started);
  EXPECT_EQ(open, open0);  // no session left behind
  FreeLibrary(library);
}

TEST(JqdmSendDelay, SendTimeAlreadyPassedWaitsForTomorrow) {
  // The hour is in the low byte and the minute in the high byte; the second argument is the
  // current time in seconds since midnight.
  const WORD tenThirty = 10 | 30 << 8;
  // 10:30 is second 37800 and 11:00 is 39600, so the difference of -1800 gains a day of 86400 and
  // gives 84600.
  EXPECT_EQ(jqdm_SendDelay(tenThirty, 11 * 3600), 84600u);
  EXPECT_EQ(jqdm_SendDelay(tenThirty, 10 * 3600), 1800u);
  // The exact send time means no wait, not a full day.
  EXPECT_EQ(jqdm_SendDelay(tenThirty, 10 * 3600 + 30 * 60), 0u);
}

TEST(PxaJobData, VersionThreeFormOfOneDestination) {
  // Header and destination form one block, because the converter gets just the header's address
  // and finds the destination behind it.
  struct {
    PxaJobHeader4 header;
    PxaDestination4 destination;
  } data = {};
  data.header.size = kPxaHeader4Size;
  data.header.destinationCount = 1;
  data.header.style = 3;
  data.header.paramStyle = 11;
  std::strcpy(data.header.printerName, "Office MFP");
  data.destination.kind = kJqdmKindFaxDirect;
  data.destination.time = 1234;
  std::strcpy(data.destination.jobId, "J1");
  std::strcpy(data.destination.recipientNumber, "0399");
  DWORD size = 0;
  // The converter allocates the older block and the caller releases it with delete[].
  BYTE* older = ConvertPxa4To3(&data.header, &size);
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(size, 1192u);
  PxaJobHeader3 header;
  PxaDestination3 destination;
  std::memcpy(&header, older, sizeof header);
  std::memcpy(&destination, older + sizeof header, sizeof destination);
  EXPECT_EQ(header.destinationCount, 1u);
  // Style 3 becomes 2 and the direct fax kind becomes 1, while the parameter style, time and texts
  // carry over unchanged.
  EXPECT_EQ(header.style, 2u);
  EXPECT_EQ(header.paramStyle, 11u);
  EXPECT_STREQ(header.printerName, "Office MFP");
  EXPECT_EQ(destination.size, kPxaDestination3Size);
  EXPECT_EQ(destination.kind, 1u);
  EXPECT_EQ(destination.time, 1234u);
  EXPECT_STREQ(destination.jobId, "J1");
  EXPECT_STREQ(destination.recipientNumber, "0399");
  delete[] older;
}

}  // namespace
