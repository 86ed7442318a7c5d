// The document monitor and the hidden-mark add-on at a document's start, seen in what the printer
// interface sends kvtrender on a printer DC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "docevent_dc_fixture.h"
#include "hidden_mark_addon_install.h"
#include "platform/addons/pxaapi/pxa.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/addon_location.h"

namespace kvt::test {
namespace {

constexpr int kSetCsdx = 0x502C, kSetZpkData = 0x502D, kSetZpkJcid = 0x502F, kSetZpkStatus = 0x5030,
              kSetStatus = 0x5021;
const std::string kJcid = std::string(kPxaTestClientId) + "." + kPxaTestJobId;

// The header texts of a job-header block.
std::vector<std::string> HeaderTexts(const std::vector<BYTE>& block) {
  std::vector<std::string> texts;
  const DWORD count = U32(block, 0), entrySize = U32(block, 4);
  for (DWORD i = 0; i < count; ++i) {
    const size_t entry = 16 + size_t{i} * entrySize;
    const DWORD length = U32(block, entry);
    if (entry + 4 + length > block.size()) break;
    texts.emplace_back(reinterpret_cast<const char*>(block.data() + entry + 4), length);
  }
  return texts;
}

// Settings of a job the monitor follows: headers built by the printer interface (0x535), the job
// monitored (0x529) and the monitor switched on for the printer (0x2009).
std::vector<print::Setting> MonitoredJob() { return {Item(0x0535, 1), Item(0x0529, 1), Item(0x2009, 1)}; }

// The stand-in's settings block: the number of marked outputs, then the mark's text.
std::vector<BYTE> MarkSettings(DWORD outputs) {
  std::vector<BYTE> block(sizeof(DWORD));
  std::memcpy(block.data(), &outputs, sizeof outputs);
  block.push_back('X');
  return block;
}

void ListModelForAddon(const char* models) {
  HKEY key = nullptr;
  const std::string path = std::string(kVeltraceKey) + "\\" + kVeltraceModelsKey;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "TYPE_1", 0, REG_SZ, reinterpret_cast<const BYTE*>(models),
                 static_cast<DWORD>(std::strlen(models) + 1));
  RegCloseKey(key);
}

class DocumentStartAddons : public DocumentEventDcTest {
 protected:
  print::SandboxPrinterOptions HiddenMarkModel() {
    print::SandboxPrinterOptions options;
    options.modelFolder = CompileHiddenMarkModel();
    return options;
  }
  // The monitor and the hidden-mark add-on, which lists the sample colour model.
  void InstallMarkingAddons() {
    ASSERT_NO_FATAL_FAILURE(InstallMonitor({u"pxaapi.dll"}));
    ASSERT_NO_FATAL_FAILURE(InstallHiddenMarkAddon());
    ASSERT_NO_FATAL_FAILURE(ListModelForAddon("Ormix MF-C4500"));
  }
  // A monitored job with hidden-mark copies on, `outputs` marked outputs.
  static DcJob MarkedJob(DWORD outputs) {
    DcJob job;
    job.settings = MonitoredJob();
    job.settings.push_back(Item(0x053B, 1));
    job.hiddenMarkSettings = MarkSettings(outputs);
    return job;
  }
};

TEST_F(DocumentStartAddons, MarkedCopiesRegisterEachOutputAndSendStatusAndJobIds) {
  ASSERT_NO_FATAL_FAILURE(InstallMarkingAddons());
  const DcJob job = MarkedJob(3);
  std::string error;
  ASSERT_TRUE(Print(HiddenMarkModel(), job, &error)) << error;

  LONG open = 0, started = 0;
  Counts(&open, &started);
  EXPECT_EQ(started, 3) << "one monitor job per marked output";
  const std::vector<int> post = CodesOf(DOCUMENTEVENT_STARTDOCPOST);
  const std::vector<int> tail(post.end() - std::min<size_t>(post.size(), 6), post.end());
  EXPECT_EQ(tail, (std::vector<int>{kSetJclHeader, kSetCsdx, kSetZpkData, kSetZpkStatus, kSetZpkJcid, kSetStatus}))
      << "the hidden-mark blocks follow the client data";
  EXPECT_EQ(InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetZpkData), job.hiddenMarkSettings);
  const std::vector<BYTE> status = InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetZpkStatus);
  EXPECT_EQ(U32(status, 0), 1u);
  EXPECT_EQ(U32(status, 4), 3u);
  const std::vector<BYTE> ids = InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetZpkJcid);
  ASSERT_EQ(ids.size(), 3u * 68);
  for (DWORD k = 0; k < 3; ++k) {
    EXPECT_EQ(U32(ids, k * 68), k + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ids.data() + k * 68 + 4)), kJcid);
  }
  const std::vector<std::string> headers = HeaderTexts(InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetJclHeader));
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_NE(headers[0].find("@PJL SET JOBCONTROLID=" + kJcid), std::string::npos) << headers[0];
}

// The job ids reach the device: kvtspool writes the prepared header with the monitor's job id.
TEST_F(DocumentStartAddons, TheJobIdReachesTheDeviceOutput) {
  ASSERT_NO_FATAL_FAILURE(InstallMonitor({u"pxaapi.dll"}));
  DcJob job;
  job.settings = MonitoredJob();
  std::string error;
  ASSERT_TRUE(Print(HiddenMarkModel(), job, &error)) << error;
  const std::vector<uint8_t> device = DeviceBytes(&error);
  ASSERT_FALSE(device.empty()) << error;
  const std::string bytes(device.begin(), device.end());
  EXPECT_NE(bytes.find("@PJL SET JOBCONTROLID=" + kJcid), std::string::npos);
}

// One marked output: kvtspool asks the add-on for the marked copy of the job and sends it in the
// job's own output, with the monitor's job id in its header.
TEST_F(DocumentStartAddons, TheMarkedCopyReachesTheDevice) {
  ASSERT_NO_FATAL_FAILURE(InstallMarkingAddons());
  const DcJob job = MarkedJob(1);
  std::string error;
  ASSERT_TRUE(Print(HiddenMarkModel(), job, &error)) << error;
  const std::vector<uint8_t> device = DeviceBytes(&error);
  ASSERT_FALSE(device.empty()) << error;
  const std::string bytes(device.begin(), device.end());
  const size_t mark = bytes.find("VELTRACE serial=1 mark=X\n");
  ASSERT_NE(mark, std::string::npos) << "the add-on's marked copy";
  EXPECT_NE(bytes.find("@PJL SET JOBCONTROLID=" + kJcid, mark), std::string::npos) << "the copy carries the job id";
}

// A marked job reaches the device as the add-on marked it: kvtrender stores every page and sends the
// whole job into kvtspool's temporary file at the document end, so the spooler's own job stays
// empty; at the job's end kvtspool has the add-on mark one copy per output and sends each in a RAW
// job of its own.
TEST_F(DocumentStartAddons, MarkedCopiesReachTheDeviceEachInAJobOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(InstallMarkingAddons());
  DcJob job = MarkedJob(3);
  job.pages = 2;
  std::string error;
  ASSERT_TRUE(Print(HiddenMarkModel(), job, &error)) << error;
  EXPECT_TRUE(DeviceBytes(&error).empty()) << "nothing goes to the spooler's own job";
  ASSERT_EQ(error, "");
  std::vector<std::string> jobs;
  for (const std::vector<uint8_t>& more : moreJobs_) jobs.emplace_back(more.begin(), more.end());
  ASSERT_EQ(jobs.size(), 3u) << "one job per marked output";
  for (size_t k = 0; k < jobs.size(); ++k) {
    SCOPED_TRACE(k);
    const std::string mark = "VELTRACE serial=" + std::to_string(k + 1) + " mark=X\n";
    ASSERT_EQ(jobs[k].compare(0, mark.size(), mark), 0) << jobs[k].substr(0, 80);
    const std::string body = jobs[k].substr(mark.size());
    EXPECT_EQ(body, jobs[0].substr(jobs[0].find('\n') + 1)) << "every copy marks the same job";
    // The whole job: its header with the monitor's id, the job start, the pages and the tail.
    EXPECT_EQ(body.find("\x1b%-12345X@PJL JOB"), 0u);
    EXPECT_NE(body.find("@PJL SET JOBCONTROLID="), std::string::npos);
    EXPECT_NE(body.find("EA"), std::string::npos);
    EXPECT_NE(body.find("@PJL EOJ"), std::string::npos);
  }
}

// Without the capability, or without the add-on listing the model, the job prints unmarked: no
// hidden-mark escapes, one registration.
TEST_F(DocumentStartAddons, NoMarksWithoutCapabilityOrListedModel) {
  ASSERT_NO_FATAL_FAILURE(InstallMonitor({u"pxaapi.dll"}));
  ASSERT_NO_FATAL_FAILURE(InstallHiddenMarkAddon());
  DcJob job;
  job.settings = MonitoredJob();
  job.settings.push_back(Item(0x053B, 1));
  job.hiddenMarkSettings = MarkSettings(3);
  struct Case {
    const char* what;
    bool capableModel;
    bool listed;
  } cases[] = {{"model without bit 36", false, true}, {"model not listed", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.listed) {
      ASSERT_NO_FATAL_FAILURE(ListModelForAddon("Ormix MF-C4500"));
    }
    LONG open = 0, before = 0, after = 0;
    Counts(&open, &before);
    std::string error;
    ASSERT_TRUE(Print(c.capableModel ? HiddenMarkModel() : print::SandboxPrinterOptions{}, job, &error)) << error;
    Counts(&open, &after);
    EXPECT_EQ(after - before, 1);
    const std::vector<int> post = CodesOf(DOCUMENTEVENT_STARTDOCPOST);
    for (int code : {kSetZpkData, kSetZpkStatus, kSetZpkJcid}) {
      EXPECT_EQ(std::count(post.begin(), post.end(), code), 0) << std::hex << code;
    }
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kVeltraceKey) + "\\" + kVeltraceModelsKey).c_str());
  }
}

// A monitor library without the version-4 entry takes version-3 job data: 532 + 660 bytes.
TEST_F(DocumentStartAddons, OlderMonitorTakesVersionThreeJobData) {
  ASSERT_NO_FATAL_FAILURE(InstallMonitorAs("pxaapi3", {u"pxaapi.dll"}, kMonitorApiPath));
  monitor_ = LoadLibraryA(kMonitorApiPath);
  ASSERT_NE(monitor_, nullptr);
  DcJob job;
  job.settings = MonitoredJob();
  std::string error;
  ASSERT_TRUE(Print(HiddenMarkModel(), job, &error)) << error;
  std::vector<BYTE> data(4096);
  DWORD version = 0;
  const DWORD size = ProcAs<PFN_pxa_test_JobData>(GetProcAddress(monitor_, "pxa_test_JobData"))(
      data.data(), static_cast<DWORD>(data.size()), &version);
  EXPECT_EQ(version, 3u);
  EXPECT_EQ(size, 1192u);
  const std::vector<std::string> headers = HeaderTexts(InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetJclHeader));
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_NE(headers[0].find("JOBCONTROLID=" + kJcid), std::string::npos) << headers[0];
}

// The monitor's refusal never stops the job: its header carries no job id.
TEST_F(DocumentStartAddons, RefusedRegistrationPrintsWithoutJobId) {
  ASSERT_NO_FATAL_FAILURE(InstallMonitor({u"pxaapi.dll"}));
  const std::string longId(50, 'J');
  ProcAs<PFN_pxa_test_SetIds>(GetProcAddress(monitor_, "pxa_test_SetIds"))(kPxaTestClientId, longId.c_str());
  DcJob job;
  job.settings = MonitoredJob();
  std::string error;
  ASSERT_TRUE(Print(HiddenMarkModel(), job, &error)) << error;
  ProcAs<PFN_pxa_test_SetIds>(GetProcAddress(monitor_, "pxa_test_SetIds"))(nullptr, nullptr);
  const std::vector<std::string> headers = HeaderTexts(InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetJclHeader));
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].find("JOBCONTROLID"), std::string::npos) << headers[0];
  EXPECT_NE(headers[0].find("@PJL JOB"), std::string::npos);
}

}  // namespace
}  // namespace kvt::test
