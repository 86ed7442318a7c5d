// A job whose printer's device description cannot be read does not start: DrvSplStartDoc gives the
// spooler no job handle, so nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "platform/spool/spl_host.h"
#include "platform/win/module.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_test_printer.h"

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

TEST_F(JobFrameTest, WithoutAReadableDeviceDescriptionTheJobDoesNotStart) {
  // The sample model's main file cut short, beside its linked file.
  const std::string cut = ReadHostFile(std::string(KVT_BIN_DIR) + "/MFC4500.DDD").substr(0, 20000);
  WriteHostFile(kvt::HostPath(DriverDirectory() + u"\\CUT.DDD"), cut);
  struct Case {
    const char16_t* dataFile;
  };
  for (const Case c : {Case{u""}, Case{u"MISSING.DDD"}, Case{u"CUT.DDD"}}) {
    SCOPED_TRACE(std::string(c.dataFile, c.dataFile + std::char_traits<char16_t>::length(c.dataFile)));
    kvt::spool::PrinterSetup printer;
    printer.name = u"No model";
    printer.dataFile = c.dataFile;
    ASSERT_TRUE(kvt::spool::InstallPrinter(printer));
    kvt::spool::ResetJobs();
    kvt::spool::SplHost host;
    ASSERT_TRUE(host.Loaded());
    const auto outcome = host.Print(printer.name, FramedJob(), 4096);
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.writeCalls, 0u);
    EXPECT_TRUE(outcome.output.empty());
  }
  // The same job on the printer of the sound model starts and goes out.
  EXPECT_TRUE(kvt::spool::SplHost().Print(kSplPrinter, FramedJob(), 4096).started);
}

}  // namespace
}  // namespace kvt::test
