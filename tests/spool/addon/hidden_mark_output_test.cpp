// The end-of-job hidden-mark output: one marked copy per serial, each in its own RAW job when
// there are several.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/win32.h"
#include "hidden_mark_addon_install.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/addon/addon_location.h"
#include "winnt4.0/spool/addon/hidden_mark_output.h"

namespace {

// Records what reaches the printer: the job's own output and every RAW job.
class RecordingOutput : public MarkedCopyOutput {
 public:
  bool OpenJobOutput() override {
    ownOpened = true;
    current = &own;
    return true;
  }
  bool OpenPrinterJob() override {
    rawJobs.emplace_back();
    current = &rawJobs.back();
    return true;
  }
  bool Write(const BYTE* data, DWORD size) override {
    current->append(reinterpret_cast<const char*>(data), size);
    return true;
  }
  bool ClosePrinterJob() override {
    current = &own;
    return true;
  }
  void CloseJobOutput() override { ownClosed = true; }

  bool ownOpened = false;
  bool ownClosed = false;
  std::string own;
  std::vector<std::string> rawJobs;
  std::string* current = &own;
};

class HiddenMarkOutputTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(kvt::test::InstallHiddenMarkAddon());
    // A spooled job larger than one copy piece, so that copies take several pieces.
    spooled_ = std::string(kMarkedCopyPieceBytes + 100, 'J');
    HANDLE file = CreateFileW(u"C:\\spool.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, spooled_.data(), static_cast<DWORD>(spooled_.size()), &written, nullptr);
    CloseHandle(file);
  }
  HiddenMarkJob Job(BYTE serials, DWORD announced) {
    settings_ = {serials, 0, 0, 0, 'X'};
    HiddenMarkJob job;
    job.printerName = u"Office MFP";
    job.modelName = u"KV-C450";
    job.langId = 1041;
    job.settings = ZpkSettings{static_cast<DWORD>(settings_.size()), settings_.data(), 0, nullptr};
    job.markedOutputs = announced;
    job.clientData = clientData_;
    job.spoolFile = u"C:\\spool.tmp";
    return job;
  }
  // Lists models for the add-on under a value of its PRINTERS key.
  static void ListModels(const char* valueName, const char* models) {
    HKEY key = nullptr;
    const std::string path = std::string(kVeltraceKey) + "\\" + kVeltraceModelsKey;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(models),
                   static_cast<DWORD>(std::string(models).size() + 1));
    RegCloseKey(key);
  }
  std::string Marked(int serial) const { return "VELTRACE serial=" + std::to_string(serial) + " mark=X\n" + spooled_; }

  std::vector<BYTE> settings_;
  BYTE clientData_[kZpkClientDataSize] = {};
  std::string spooled_;
};

TEST_F(HiddenMarkOutputTest, ThreeSerialsGoOutAsThreeRawJobs) {
  RecordingOutput out;
  ASSERT_EQ(jobOutput_ForVeltrace(Job(3, 3), out), 0);
  ASSERT_EQ(out.rawJobs.size(), 3u);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(out.rawJobs[s], Marked(s + 1));
  EXPECT_TRUE(out.own.empty());
  EXPECT_TRUE(out.ownClosed);
}

TEST_F(HiddenMarkOutputTest, OneSerialGoesIntoTheJobsOwnPrintJob) {
  RecordingOutput out;
  ASSERT_EQ(jobOutput_ForVeltrace(Job(1, 1), out), 0);
  EXPECT_TRUE(out.rawJobs.empty());
  EXPECT_EQ(out.own, Marked(1));
}

TEST_F(HiddenMarkOutputTest, SerialCountDifferingFromTheJobPrintsNothing) {
  RecordingOutput out;
  EXPECT_EQ(jobOutput_ForVeltrace(Job(2, 3), out), -1);
  EXPECT_FALSE(out.ownOpened);
  EXPECT_TRUE(out.rawJobs.empty());
  // Without a spooled file or marked outputs there is nothing to do.
  HiddenMarkJob none = Job(1, 0);
  EXPECT_EQ(jobOutput_ForVeltrace(none, out), 0);
  EXPECT_FALSE(out.ownOpened);
}

TEST_F(HiddenMarkOutputTest, OnlyADeviceWithTheHiddenMarkCapabilityAsksTheAddOn) {
  const DWORD without[2] = {0xFFFFFFFF, 0};  // every word-0 capability, none of word 1
  const DWORD with[2] = {0, 1u << (36 - 32)};
  RecordingOutput refused;
  HiddenMarkJob job = Job(1, 1);
  job.capabilities = without;
  EXPECT_EQ(jobOutput_ForVeltrace(job, refused), -1);
  EXPECT_FALSE(refused.ownOpened);
  // The capability alone is not enough: the add-on must list the model under a "TYPE_<digit>" value.
  job.capabilities = with;
  ListModels("TYPE_A", "KV-C450");
  ListModels("MODELS1", "KV-C450");
  ListModels("TYPE_1", "KV-C300,KV-C550");
  EXPECT_EQ(zpk_ctrl_IsAvailable(with, u"KV-C450"), 0);
  EXPECT_EQ(jobOutput_ForVeltrace(job, refused), -1);
  EXPECT_FALSE(refused.ownOpened);
  ListModels("TYPE_2", "KV-C400,KV-C450");
  EXPECT_EQ(zpk_ctrl_IsAvailable(with, u"KV-C450"), 1);
  RecordingOutput printed;
  ASSERT_EQ(jobOutput_ForVeltrace(job, printed), 0);
  EXPECT_EQ(printed.own, Marked(1));
  EXPECT_EQ(zpk_ctrl_IsAvailable(nullptr, u"MF"), -1);
}

TEST(HiddenMarkJcid, RecordsAreReadOnlyInsideTheBlock) {
  std::vector<BYTE> jcid(4 + 2 * kJcidRecordBytes);
  jcid[0] = 3;  // claims three records, holds two
  HiddenMarkJob job;
  job.jcid = jcid.data();
  job.jcidSize = static_cast<DWORD>(jcid.size());
  EXPECT_EQ(outZPK_JcidRecord(job, 1), jcid.data() + 4 + kJcidRecordBytes);
  EXPECT_EQ(outZPK_JcidRecord(job, 2), nullptr);
  job.jcidSize = 3;
  EXPECT_EQ(outZPK_JcidRecord(job, 0), nullptr);
}

}  // namespace
