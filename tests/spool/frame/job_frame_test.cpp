// The frame of a job whose printer has no device description.
#include <gtest/gtest.h>

#include <string>

#include "platform/spool/spl_host.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_test_printer.h"
#include "winnt4.0/spool/frame/job_frame.h"

namespace kvt::test {
namespace {

class JobFrameTest : public SplPrinterTest {
 protected:
  static std::vector<uint8_t> FramedJob() {
    std::vector<uint8_t> page{2, 1, 3};
    page.resize(15, 0);
    return KvtStream()
        .OpenJob()
        .Command(0xFF, 0xDC)
        .Command('E', 'A', {0x91})
        .Command(0xFF, 0xED, page)
        .Command(0xFF, 0xEB)
        .Command(0xFF, 0xEA)
        .Command('E', 'B')
        .CloseJob()
        .bytes();
  }
};

TEST_F(JobFrameTest, WithoutADeviceDescriptionNothingAfterTheHeaderIsWritten) {
  kvt::spool::SplHost host;
  ASSERT_TRUE(host.Loaded());
  const auto outcome = host.Print(kSplPrinter, FramedJob(), 4096);
  EXPECT_FALSE(outcome.allWritesOk);
  EXPECT_TRUE(outcome.output.empty());
}

}  // namespace
}  // namespace kvt::test
