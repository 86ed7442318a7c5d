// The frame of a job on a printer with a device description: a prepared header whose booklet
// placeholder gets the sheet count, and a tail with or without the job-information comment.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/spool/spl_host.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "spool/job/kvt_stream_builder.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

constexpr char16_t kModelPrinter[] = u"KVT Model Printer";
constexpr size_t kJobInfoSize = 1340, kLayoutInfoSize = 172, kPageCtrlSize = 140;
const std::string kBlank38(38, ' ');

class JobTailTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // The driver's module set: kvtspool, kvtdma, the resource module and the model with its linked file.
    ASSERT_TRUE(InstallModule("kvtspool"));
    ASSERT_TRUE(InstallModule("kvtdma"));
    ASSERT_TRUE(InstallFile(std::string(KVT_BIN_DIR) + "/kvtres.vrm", kvt::DriverDirectory() + u"\\kvtres.vrm"));
    for (const char* model : {"MFC4500.DDD", "MFC4500L.DDD"}) {
      const std::string name = model;
      ASSERT_TRUE(InstallFile(std::string(KVT_BIN_DIR) + "/" + name,
                              kvt::DriverDirectory() + u"\\" + std::u16string(name.begin(), name.end())));
    }
    kvt::spool::PrinterSetup printer;
    printer.name = kModelPrinter;
    printer.dataFile = u"MFC4500.DDD";
    ASSERT_TRUE(kvt::spool::InstallPrinter(printer));
  }

  // A prepared header of one entry whose placeholder sits after "HEAD\n" (or where given), and a job
  // of two pages.
  static std::vector<uint8_t> Job(uint32_t commentSwitch, uint32_t booklet, uint32_t blankBack,
                                  uint32_t placeholder = 5, uint8_t bookletPages = 10) {
    const std::string text = "HEAD\n" + kBlank38 + "\nREST\n";
    std::vector<uint8_t> headers;
    PutU32(headers, 1);
    PutU32(headers, static_cast<uint32_t>(4 + text.size()));
    PutU32(headers, 0);
    PutU32(headers, 0);
    PutU32(headers, static_cast<uint32_t>(text.size()));
    headers.insert(headers.end(), text.begin(), text.end());
    PutU32(headers, placeholder);
    std::vector<uint8_t> jobInfo(kJobInfoSize), layoutInfo(kLayoutInfoSize), pageCtrl(kPageCtrlSize);
    SetAt(jobInfo, 0, 0x01020007);  // language version 2.0.7
    jobInfo[76] = static_cast<uint8_t>(blankBack);
    jobInfo[80] = static_cast<uint8_t>(booklet);
    jobInfo[168] = 3;  // copies, made by the device page by page
    jobInfo[208] = static_cast<uint8_t>(commentSwitch);
    SetAt(layoutInfo, 36, 9, 2);  // output paper A4 as 2970 x 2100 tenths of a millimetre
    SetAt(layoutInfo, 38, 2970, 2);
    SetAt(layoutInfo, 40, 2100, 2);
    layoutInfo[104] = 1;  // pages per sheet
    pageCtrl[92] = 2;     // logical pages
    pageCtrl[102] = bookletPages;
    pageCtrl[130] = 3;    // input tray 3
    pageCtrl[132] = 1;    // the page has black-and-white drawing
    std::vector<uint8_t> page{2, 1, 3};
    page.resize(15, 0);
    KvtStream stream;
    stream.OpenJob()
        .Command(0xFF, 0xDC)
        .Command(0xFF, 0xD7, headers)
        .Command(0xFF, 0xD6, jobInfo)
        .Command(0xFF, 0xD5, layoutInfo)
        .Command(0xFF, 0xD4, pageCtrl)
        .Command('E', 'A', {0x90});
    for (int i = 0; i < 2; ++i) stream.Command(0xFF, 0xED, page).Command(0xFF, 0xEB).Command(0xFF, 0xEA);
    return stream.Command('E', 'B').CloseJob().bytes();
  }

  static std::string Print(const std::vector<uint8_t>& stream) {
    kvt::spool::SplHost host;
    const auto outcome = host.Print(kModelPrinter, stream, 4096);
    EXPECT_TRUE(outcome.allWritesOk);
    return std::string(outcome.output.begin(), outcome.output.end());
  }
};

TEST_F(JobTailTest, ABookletJobGetsItsSheetCountOverThePlaceholder) {
  struct Case {
    uint32_t booklet, blankBack;
    uint8_t pages;
    std::string line;
  };
  // Four pages fold onto one sheet of two sides; with a blank back the count is odd.
  const Case cases[] = {
      {1, 0, 10, "@BKTP=6"}, {1, 0, 8, "@BKTP=4"}, {1, 0, 9, "@BKTP=6"}, {1, 0, 4, "@BKTP=2"},
      {1, 0, 5, "@BKTP=4"},  {1, 0, 1, "@BKTP=2"}, {1, 1, 10, "@BKTP=5"}, {1, 1, 6, "@BKTP=3"},
      {1, 1, 7, "@BKTP=5"},  {1, 1, 2, "@BKTP=1"}, {1, 1, 3, "@BKTP=3"},  {1, 2, 6, "@BKTP=3"},
      {0, 0, 10, ""},        {2, 0, 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "booklet " << c.booklet << ", blank back " << c.blankBack << ", "
                                    << int{c.pages} << " pages");
    const std::string out = Print(Job(0, c.booklet, c.blankBack, 5, c.pages));
    const size_t head = out.find("HEAD\n");
    ASSERT_NE(head, std::string::npos) << out;
    const std::string placeholder = out.substr(head + 5, 38);
    // Whichever syntax the model speaks, the attribute ends the count and blanks fill the rest.
    const size_t at = placeholder.find("@BKTP=");
    if (c.line.empty()) {
      EXPECT_EQ(placeholder, kBlank38);
    } else {
      ASSERT_NE(at, std::string::npos) << placeholder;
      EXPECT_EQ(placeholder.substr(at, c.line.size()), c.line);
      EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(placeholder[at + c.line.size()]))) << placeholder;
      EXPECT_EQ(placeholder.find_first_not_of(' ', placeholder.find_last_not_of(' ') + 1), std::string::npos);
    }
    EXPECT_EQ(out.substr(head + 5 + 38, 6), "\nREST\n");
  }
}

// A placeholder so near the header's end that the count does not fit fails the header and the job:
// the device never gets a booklet without its sheet count.
TEST_F(JobTailTest, ASheetCountThatDoesNotFitItsHeaderFailsTheJob) {
  const uint32_t nearTheEnd = static_cast<uint32_t>(std::string("HEAD\n" + kBlank38 + "\nREST\n").size()) - 3;
  kvt::spool::SplHost host;
  const auto outcome = host.Print(kModelPrinter, Job(0, 1, 0, nearTheEnd), 4096);
  EXPECT_FALSE(outcome.allWritesOk);
  EXPECT_TRUE(outcome.output.empty()) << "no header, no page";
}

// The versions timing text names the model's file with the versions of its main and linked files
// (VER:2.5.1052 packs as 205041c), the system's version, build, platform and service pack, and the
// device language version the job's settings hold (none here).
TEST_F(JobTailTest, TheVersionsTimingTextNamesTheModelAndTheSystem) {
  SetTickCount(5000);
  KvtStream stream;
  stream.OpenJob().Command('E', 'P', {1, 0, 0, 0, 0, 0}).Command('E', 'P', {6, 0, 0, 0, 0, 0}).CloseJob();
  const std::string out = Print(stream.bytes());
  const std::string text = "[0ms][MFC4500.DDD:205041c:205041c][5:1:a28:2:Service Pack 3][0]";
  EXPECT_TRUE(out.ends_with("EP" + std::string(1, static_cast<char>(text.size())) + text)) << out;
}

// The job-information lines carry the job's values: its language version, the copies the device
// makes per page, one line per physical page with its paper, colour mode and tray.
TEST_F(JobTailTest, TheCommentSwitchPutsTheJobInformationIntoTheTail) {
  const std::string plain = Print(Job(0, 0, 0));
  const std::string commented = Print(Job(1, 0, 0));
  const size_t plainTail = plain.rfind("EB");
  const size_t commentTail = commented.rfind("EB");
  ASSERT_NE(plainTail, std::string::npos);
  ASSERT_NE(commentTail, std::string::npos);
  const std::string bare = plain.substr(plainTail + 2);
  const std::string tail = commented.substr(commentTail + 2);
  EXPECT_TRUE(bare.starts_with("\x1B%-12345X")) << bare;
  EXPECT_EQ(bare.find("QVJOBINFO"), std::string::npos);
  std::string lines;
  for (const char* item : {"VERSION=1.0.0", "BEGIN", "PDLTYPE=PDL[ORMIX]:VERSION[2.0.7]", "JOBTYPE=PRINT",
                           "STOREDJOBTYPE=IMMEDIATE", "JOBCOPIES=1", "PAGECOPIES=3", "DUPLEXTYPE=SIMPLEX", "NUP=1",
                           "POSTER=1", "BOOKLETTYPE=TYPE[NOBOOKLET]", "PAGEORDER=1TON", "SLIPSHEET=NOSLIPSHEET",
                           "TONERSAVE=OFF", "PHYSICALPAGES=2", "LOGICALPAGES=2", "PAGEINFOBEGIN",
                           "PAGEINFO=SIZE[210.0X297.0]:MODE[MONOCHROME]:INTRAY[2]",
                           "PAGEINFO=SIZE[210.0X297.0]:MODE[MONOCHROME]:INTRAY[2]", "PAGEINFOEND", "END"}) {
    lines += std::string("@PJL COMMENT QVJOBINFO ") + item + "\n";
  }
  // Both end with the same end-of-job line.
  const std::string endOfJob = bare.substr(std::string("\x1B%-12345X").size());
  EXPECT_EQ(tail, "\x1B%-12345X" + lines + endOfJob);
}

}  // namespace
}  // namespace kvt::test
