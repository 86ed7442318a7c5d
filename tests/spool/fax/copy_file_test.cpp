// Copying a destination's files into its print job: a header by its exact length, the body to its end
// in 2048-byte pieces.
#include <gtest/gtest.h>

#include <vector>

#include "platform/spool/spool_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/fax/multi_fax.h"
#include "winnt4.0/spool/out/drvio.h"

namespace kvt::test {
namespace {

// Copies a small file into a print job with _copy_file2printer and checks the sizes of the writes
// the job received and, for a body, its bytes. A last argument of 0 copies up to the file's end;
// the other lengths used here ask for exactly that many bytes from the current position. The
// fixture opens the printer and starts a document first, since the writes need a job to land in.
constexpr char16_t kPrinter[] = u"Fax Printer";

class CopyFileTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    spool::ResetJobs();
    spool::PrinterSetup setup;
    setup.name = kPrinter;
    ASSERT_TRUE(spool::InstallPrinter(setup));
    std::u16string name = kPrinter;
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, nullptr));
    // The spooler structures take non-const strings, so the literals are copied into locals that
    // live until StartDocPrinterW returns.
    std::u16string doc = u"fax";
    std::u16string raw = u"RAW";
    DOC_INFO_1W info{doc.data(), nullptr, raw.data()};
    jobId_ = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(jobId_, 0u);
  }
  void TearDown() override {
    EndDocPrinter(printer_);
    ClosePrinter(printer_);
    spool::ResetJobs();
    SandboxTest::TearDown();
  }
  HANDLE FileOf(const std::vector<BYTE>& bytes) {
    const std::u16string path = u"C:\\fax.bin";
    HANDLE file = drvio_file_open(path.c_str(), 1);
    DWORD done = 0;
    EXPECT_TRUE(drvio_file_write(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done));
    // Writing leaves the position at the end, and the copy reads from the current position.
    drvio_file_seekSet(file, 0);
    return file;
  }
  std::vector<DWORD> WriteSizes() const {
    for (const auto& job : spool::Jobs())
      if (job.id == jobId_) return job.writeSizes;
    return {};
  }
  HANDLE printer_ = nullptr;
  DWORD jobId_ = 0;
};

TEST_F(CopyFileTest, ABodyOfTwoWholePiecesIsCopiedToTheEnd) {
  std::vector<BYTE> body(4096);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<BYTE>(i * 7);
  HANDLE file = FileOf(body);
  EXPECT_TRUE(_copy_file2printer(printer_, file, 0));
  drvio_file_close(file);
  // 4096 is exactly two pieces, so the last full read does not yet show the end; no third, empty
  // write may follow.
  EXPECT_EQ(WriteSizes(), (std::vector<DWORD>{2048, 2048}));
  EXPECT_EQ(spool::JobBytes(jobId_), body);
}

TEST_F(CopyFileTest, AHeaderIsCopiedByItsLengthAndFailsWhenTheFileEndsFirst) {
  std::vector<BYTE> bytes(3000, 0x41);
  HANDLE file = FileOf(bytes);
  // The length stops this copy, not the file's end: 2500 = 2048 + 452, and the position stays at
  // 2500 for the next call.
  EXPECT_TRUE(_copy_file2printer(printer_, file, 2500));
  EXPECT_EQ(WriteSizes(), (std::vector<DWORD>{2048, 452}));
  EXPECT_FALSE(_copy_file2printer(printer_, file, 1000)) << "500 bytes left";
  drvio_file_close(file);
}

}  // namespace
}  // namespace kvt::test
