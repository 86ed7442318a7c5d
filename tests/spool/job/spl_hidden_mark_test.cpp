// Marked copies at the end of a job: the job spooled to its temporary file is marked by the
// hidden-mark add-on once per serial, and each copy is a RAW job of its own on the same printer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "platform/spool/spl_host.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "spool/addon/hidden_mark_addon_install.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_test_printer.h"

namespace kvt::test {
namespace {

class SplHiddenMarkTest : public SplPrinterTest {
 protected:
  // The sample model with the hidden-mark capability (bit 36), compiled once for the suite.
  static void SetUpTestSuite() {
    model_ = (std::filesystem::temp_directory_path() / ("kvt-spool-hidden-mark." + std::to_string(getpid()))).string();
    std::filesystem::create_directories(model_);
    std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream(model_ + "/model.yaml") << std::regex_replace(source, std::regex("capabilities_1: \\[0x000000C3\\]"),
                                                                 "capabilities_1: [0x000000D3]");
    const std::string command = std::string(KVT_BIN_DIR) + "/dddc -o '" + model_ + "' '" + model_ + "/model.yaml'";
    compiled_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(model_, ignored);
  }
  std::string ModelFolder() const override { return model_; }

  void SetUp() override {
    ASSERT_TRUE(compiled_) << "dddc compiles the hidden-mark model";
    SplPrinterTest::SetUp();
    if (HasFatalFailure()) return;
    // The job's devmode names the model, which the add-on lists as one it marks.
    print::SandboxPrinter model;
    std::string error;
    print::SandboxPrinterOptions options;
    options.modelFolder = model_;
    ASSERT_TRUE(print::InstallSandboxPrinter(options, &model, &error)) << error;
    print::CloseSandboxPrinter(&model);
    devmode_ = model.devmode;
    ASSERT_NO_FATAL_FAILURE(ListHiddenMarkModels("Ormix MF-C4500"));
    // The add-on needs the language of the resource module and the job's settings read through kvtdma.
    ASSERT_TRUE(InstallFile(std::string(KVT_BIN_DIR) + "/kvtres.vrm", kvt::DriverDirectory() + u"\\kvtres.vrm"));
    ASSERT_TRUE(InstallModule("kvtdma"));
    ASSERT_NO_FATAL_FAILURE(InstallHiddenMarkAddon());
  }

  static inline std::string model_;
  static inline bool compiled_ = false;
  static inline std::vector<uint8_t> devmode_;

  // A job spooled to its temporary file, announcing `marked` marked outputs for `serials` serials;
  // `flagged` is the job's hidden-mark flag.
  static std::vector<uint8_t> MarkedJob(uint8_t serials, uint8_t marked, bool flagged = true) {
    std::vector<uint8_t> jobInfo(1340);
    jobInfo[184] = flagged ? 1 : 0;
    jobInfo[1284] = marked;
    std::vector<uint8_t> settings;
    PutU32(settings, 5);
    settings.insert(settings.end(), {serials, 0, 0, 0, 'X'});
    return KvtStream()
        .OpenJob()
        .Command(0xFF, 0xFC, devmode_)
        .Command(0xFF, 0xD6, jobInfo)
        .Command(0xFF, 0xD1, settings)
        .Command(0xFF, 0xD3)
        .Command('F', 'C')
        .Command(0xFF, 0xD2)
        .CloseJob()
        .bytes();
  }
};

TEST_F(SplHiddenMarkTest, EverySerialGetsAMarkedCopyAsARawJobOfItsOwn) {
  spool::SplHost host;
  ASSERT_TRUE(host.Loaded());
  const auto outcome = host.Print(kSplPrinter, MarkedJob(2, 2), 4096);
  ASSERT_TRUE(outcome.allWritesOk);
  EXPECT_TRUE(outcome.output.empty()) << "the job itself went to its temporary file";
  std::vector<std::string> copies;
  for (const spool::JobRecord& job : spool::Jobs()) {
    if (job.id == outcome.jobId) continue;
    const auto bytes = spool::JobBytes(job.id);
    copies.emplace_back(bytes.begin(), bytes.end());
  }
  const std::vector<std::string> expected{"VELTRACE serial=1 mark=X\nFC", "VELTRACE serial=2 mark=X\nFC"};
  EXPECT_EQ(copies, expected);
}

TEST_F(SplHiddenMarkTest, NoCopiesWithoutMarkedOutputsOrWithoutTheHiddenMarkFlag) {
  struct Case {
    uint8_t marked;
    bool flagged;
  };
  for (const Case c : {Case{0, true}, Case{2, false}}) {
    SCOPED_TRACE(testing::Message() << "marked=" << int{c.marked} << " flagged=" << c.flagged);
    spool::SplHost host;
    const auto before = spool::Jobs().size();
    const auto outcome = host.Print(kSplPrinter, MarkedJob(2, c.marked, c.flagged), 4096);
    ASSERT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(spool::Jobs().size(), before + 1);
  }
}

}  // namespace
}  // namespace kvt::test
