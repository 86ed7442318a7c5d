// The output channel: pieces WritePrinter receives, the spool buffer, and writes that must fail
// rather than be counted as done.
#include <gtest/gtest.h>

#include <vector>

#include "platform/spool/spool_hooks.h"
#include "platform/user/msgbox.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/out/drvio.h"
#include "winnt4.0/spool/out/job_data.h"

namespace kvt::test {
namespace {

// Drives the driver's output channel against a sandbox printer and checks which pieces reach the
// job and what the caller is told. OpenJob keeps the printer handle and job id in the fixture,
// where WriteSizes and TearDown find them. Each OpenJob overwrites both fields, so a test that
// opens a job per round must end and close the old one first and set the handle to null.
constexpr char16_t kPrinter[] = u"Channel Printer";

class ChannelTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    kvt::spool::ResetJobs();
    kvt::spool::PrinterSetup setup;
    setup.name = kPrinter;
    ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
  }
  void TearDown() override {
    // The handle is null when a looping test has already closed its job, which keeps the job from
    // being ended and closed twice.
    if (printer_ != nullptr) {
      EndDocPrinter(printer_);
      ClosePrinter(printer_);
    }
    kvt::spool::ResetJobs();
    SandboxTest::TearDown();
  }
  // A printer handle with a started RAW job.
  HANDLE OpenJob() {
    // The names are copied into local strings because the spooler calls take pointers to mutable
    // text.
    std::u16string name = kPrinter;
    EXPECT_TRUE(OpenPrinterW(name.data(), &printer_, nullptr));
    std::u16string doc = u"channel";
    std::u16string raw = u"RAW";
    DOC_INFO_1W info{doc.data(), nullptr, raw.data()};
    jobId_ = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(jobId_, 0u);
    return printer_;
  }
  std::vector<DWORD> WriteSizes() const {
    // The job is picked by id, so sizes of another job on the same printer cannot mix in. An
    // unknown id gives an empty list, which matches no list expected here.
    for (const auto& job : kvt::spool::Jobs())
      if (job.id == jobId_) return job.writeSizes;
    return {};
  }
  HANDLE printer_ = nullptr;
  DWORD jobId_ = 0;
};

TEST_F(ChannelTest, PrinterWritesGoInPiecesOfAtMostAMillionBytes) {
  HANDLE printer = OpenJob();
  std::vector<uint8_t> bytes(2500000, 0x5A);
  DWORD done = 0;
  ASSERT_TRUE(drvio_printer_write(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &done));
  EXPECT_EQ(done, 2500000u);
  EXPECT_EQ(WriteSizes(), (std::vector<DWORD>{1000000, 1000000, 500000}));
  EXPECT_EQ(kvt::spool::JobBytes(jobId_), bytes);
}

TEST_F(ChannelTest, AFailedOrShortPrinterWriteIsAFailure) {
  for (bool shortWrite : {false, true}) {
    SCOPED_TRACE(shortWrite ? "short" : "failed");
    // Byte 1500000 lies in the second piece, which covers bytes 1000000 to 1999999. That piece is
    // still listed with its full size, and the last 500000 bytes are never tried.
    kvt::spool::FailJobWriteAtByte(kPrinter, 1500000, shortWrite);
    HANDLE printer = OpenJob();
    std::vector<uint8_t> bytes(2500000, 1);
    // Starting from 7 shows that the call itself sets the count to 0, even though the first
    // million bytes had gone out.
    DWORD done = 7;
    EXPECT_FALSE(drvio_printer_write(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &done));
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(WriteSizes(), (std::vector<DWORD>{1000000, 1000000})) << "nothing is written after the failed piece";
    EndDocPrinter(printer_);
    ClosePrinter(printer_);
    printer_ = nullptr;
  }
}

TEST_F(ChannelTest, SmallWritesAreGatheredAndLargeOnesGoStraightThrough) {
  JobData* data = jobData_enable(nullptr);
  ASSERT_NE(data, nullptr);
  const uint8_t two[2] = {1, 2};
  EXPECT_EQ(jobData_spool_write(data, 2, two), -1) << "a closed channel takes nothing";
  ASSERT_EQ(jobData_open(data, OpenJob(), u"doc"), 0);
  // The 1025 pairs make 2050 bytes: 1024 of them fill a piece of 2048, and the last pair is left
  // over. It must go out before the large block, or the bytes would change order.
  for (int i = 0; i < 1025; ++i) ASSERT_EQ(jobData_spool_write(data, 2, two), 2);
  std::vector<uint8_t> large(2049, 9);
  EXPECT_EQ(jobData_spool_write(data, static_cast<DWORD>(large.size()), large.data()), 2049);
  EXPECT_EQ(jobData_close(data), 0);
  EXPECT_EQ(WriteSizes(), (std::vector<DWORD>{2048, 2, 2049}));
  jobData_disable(data);
}

TEST_F(ChannelTest, AFileWriteFailsWhenTheRetryBoxCannotBeShownOrIsCancelled) {
  // MessageBox returns 0 when it cannot show a box, so 0 plays that case and IDCANCEL the user's
  // refusal.
  for (int answer : {0, IDCANCEL}) {
    SCOPED_TRACE(answer);
    JobData* data = jobData_enable(nullptr);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(jobData_open(data, OpenJob(), u"doc"), 0);
    DWORD size = 0;
    ASSERT_EQ(jobData_openOutfile(data, u"C:\\out.bin", &size, 1), 0);
    InjectWriteFault(u"out.bin", 10, WriteFault::kFail);
    ScriptMessageBoxAnswers({answer});
    // 4000 bytes are too many to be gathered, so the fault shows in the result of this very call.
    std::vector<uint8_t> bytes(4000, 3);
    EXPECT_EQ(jobData_spool_write(data, static_cast<DWORD>(bytes.size()), bytes.data()), -1);
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
    ResetMessageBoxes();
    ClearWriteFaults();
    jobData_disable(data);
    EndDocPrinter(printer_);
    ClosePrinter(printer_);
    printer_ = nullptr;
  }
}

TEST_F(ChannelTest, AFileWriteRetriedWithOkCompletesWithEveryByteOnce) {
  // A short write says what it wrote; a failed one may have written part all the same.
  for (WriteFault fault : {WriteFault::kShort, WriteFault::kFail}) {
    SCOPED_TRACE(fault == WriteFault::kShort ? "short write" : "failed write");
    JobData* data = jobData_enable(nullptr);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(jobData_open(data, OpenJob(), u"doc"), 0);
    ASSERT_EQ(jobData_startOutputPrinterAndFile(data, u"C:\\both.bin"), 0);
    // The fault strikes at byte 10 of 4000, so the retry starts with part of the block possibly in
    // the file already.
    InjectWriteFault(u"both.bin", 10, fault);
    ScriptMessageBoxAnswers({IDOK});
    std::vector<uint8_t> bytes(4000);
    // Neighbouring bytes differ (0, 13, 26 and so on, modulo 256), so a byte lost or repeated at
    // the retry shifts the rest and breaks the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13);
    EXPECT_EQ(jobData_spool_write(data, static_cast<DWORD>(bytes.size()), bytes.data()), 4000);
    // The output is finished before the file and the job are compared.
    EXPECT_EQ(jobData_finishOutputPrinterAndFile(data), 0);
    EXPECT_EQ(ReadHostFile(root() + "/drive_c/both.bin"), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(kvt::spool::JobBytes(jobId_), bytes) << "the same bytes reach the printer";
    ResetMessageBoxes();
    jobData_disable(data);
    EndDocPrinter(printer_);
    ClosePrinter(printer_);
    printer_ = nullptr;
  }
}

}  // namespace
}  // namespace kvt::test
