// kvtdump's decoder of device output: a whole framed job decodes object by object, and damaged
// output is reported where it goes wrong.
#include <gtest/gtest.h>

#include <bit>
#include <sstream>
#include <string>

#include "device_decode.h"

namespace kvt::dump {
namespace {

using Bytes = std::vector<uint8_t>;

// Feeds hand-made device output to the decoder and checks the text it writes and the issues it
// returns. PageObjects lists the objects of one page, and Job puts the header, the version lines,
// the start and end of job and the tail around given objects. A sound job must give no issue and
// the expected text; a damaged one must give an issue with the message of its case. Length fields
// in the byte lists must stay in step with the data after them, except where a case breaks this on
// purpose.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

void Add(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Gives the four bytes of a float, high byte first: 210.0f is 0x43520000 and becomes 43 52 00 00.
Bytes BigFloat(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  return {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
}

const std::string kHeader = "\x1B%-12345X@PJL JOB\n@PJL SET JOBATTR=\"@JOAU=kvt\"\n";
const std::string kVersions = "%QVKVT-1.2.6%\n%WINNT-a.0,KVTDRV-2552.1%\n";
const std::string kTail = "\x1B%-12345X@PJL COMMENT QVJOBINFO VERSION=1.0.0\n@PJL EOJ\n";

// Objects of one page with every kind of variable part the decoder has to measure.
Bytes PageObjects() {
  Bytes page{'E', 'c', 2, 1, 3};
  Add(page, BigFloat(210.0f));
  Add(page, BigFloat(297.0f));
  Add(page, {'A', 'A', 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0});
  Add(page, {'A', 'D', 0x01, 0x02});
  Add(page, {'A', 'M', 1, 1, 10, 20, 30, 40});               // space 1: four components
  Add(page, {'A', 'M', 2, 3, 99});                           // space 3: one component
  Add(page, {'A', 'H', 6, 0, 16, 2, 0, 1, 0, 2});            // dash list of two
  // The count of 1 stands for a pair, so two deltas follow it.
  Add(page, {'B', '0', 0, 1, 0x45, 0x81, 0x00});             // deltas -5 (one byte) and 128 (two)
  Add(page, {'B', 'P', 0, 1, 0, 5, 0, 6});
  Add(page, {'D', 'c'});
  Add(page, BigFloat(1.5f));
  Add(page, BigFloat(2.0f));
  Add(page, {1});
  Add(page, BigFloat(0.0f));
  // The length of 4 counts bytes, not characters: two letters of two bytes each, high byte first.
  Add(page, {0, 4, 0, 'H', 0, 'i'});
  Add(page, {'D', 'L', 0, 3, 0, 0x40, 0, 8, 1, 2, 3, 4});    // glyph record of 8 bytes
  Add(page, {'C', 'Q', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 2,  // placement, 2 x 2
             1, 2, 11, 8, 0, 2, 0, 6, 1, 2, 3, 4, 5, 6,  // no mask; indexed, 2 entries of 3 bytes
             1, 8, 1, 0, 0, 0, 4, 9, 9, 9, 9});            // 8 bits, method 1, 4 data bytes
  // The length of 3 includes the quotation marks.
  Add(page, {'E', 'P', 3});
  Add(page, Text("\"x\""));
  // FB alone does not end the page: without ED the decoder reports a job that ends inside a page.
  Add(page, {'F', 'B', 'E', 'D'});
  return page;
}

Bytes Job(const Bytes& objects, const std::string& tail = kTail) {
  Bytes out = Text(kHeader + kVersions);
  Add(out, {'E', 'A', 0x90});
  Add(out, objects);
  Add(out, {'E', 'B'});
  Add(out, Text(tail));
  return out;
}

TEST(DeviceDecode, AFramedJobDecodesObjectByObject) {
  const Bytes job = Job(PageObjects());
  ASSERT_TRUE(IsDeviceOutput(job.data(), job.size()));
  std::ostringstream text;
  const auto issues = DecodeDeviceOutput(job.data(), job.size(), &text);
  for (const auto& issue : issues) ADD_FAILURE() << issue.offset << ": " << issue.message;
  const std::string decoded = text.str();
  for (const char* expected :
       {"header  <ESC>%-12345X@PJL JOB", "(device language 1.2.6)", "EA  start job  flags=144",
        "Ec  page start  colour=2 tray=1 paper=3 width=210 length=297", "AD  line width  width=258",
        "AM  solid colour  target=1 space=1 colour=[10 20 30 40]", "colour=[99]", "dashes=[1 2]",
        "deltas=[-5 128]", "text=\"Hi\"", "glyph data=8 bytes", "palette=6 bytes bits=8 method=1 image=4 bytes",
        "EP  timing text  text=\"x\"", "tail    <ESC>%-12345X@PJL COMMENT QVJOBINFO VERSION=1.0.0", "tail    @PJL EOJ"}) {
    EXPECT_NE(decoded.find(expected), std::string::npos) << expected << "\n" << decoded;
  }
  EXPECT_NE(decoded.find("1 pages"), std::string::npos) << decoded;
}

TEST(DeviceDecode, APageStartWithoutPaperSizeIsFollowedByItsNextObject) {
  // The paper byte is 0, so no width and height follow. The eight bytes after it would just fill
  // two floats: a decoder that read a size here would swallow the line width and the page end.
  const Bytes job = Job({'E', 'c', 0, 0, 0, 'A', 'D', 0, 1, 'F', 'B', 'E', 'D'});
  std::ostringstream text;
  EXPECT_TRUE(DecodeDeviceOutput(job.data(), job.size(), &text).empty()) << text.str();
  EXPECT_NE(text.str().find("page start  colour=0 tray=0 paper=0\n"), std::string::npos) << text.str();
}

TEST(DeviceDecode, DamagedOutputIsReportedWhereItGoesWrong) {
  Bytes cut = Text(kHeader + kVersions);
  Add(cut, {'E', 'A', 0x90});
  const Bytes page = PageObjects();
  // Six bytes go: x and the closing quote, then the four of FB and ED.
  Add(cut, Bytes(page.begin(), page.end() - 6));  // the timing text loses two of its three bytes
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  Bytes noVersion = Text(kHeader);
  Add(noVersion, {'E', 'A', 0});
  Bytes badVersion = Text(kHeader + "%QVKVT-x%\n%WINNT-a.0,KVTDRV-2552.1%\n");
  Add(badVersion, {'E', 'A', 0, 'E', 'B'});
  Add(badVersion, Text(kTail));
  // The glyph case announces 0x0100 = 256 bytes, but only EB and the 55 bytes of the tail follow,
  // 57 in all.
  const Case cases[] = {
      {"not device output", Text("@PJL JOB\n"), "does not begin with the universal exit"},
      {"no version lines", noVersion, "no version line"},
      {"wrong version line", badVersion, "language version line"},
      {"unknown object", Job({'Q', 'q'}), "unknown object code"},
      {"object cut off", cut, "past the end"},
      {"glyph longer than the output", Job({'D', 'L', 0, 3, 0, 0, 1, 0}), "past the end"},
      {"no end of job", Job({'F', 'C'}, "\x1B%-12345X@PJL JOB\n"), "does not end with"},
      {"page never ended", Job({'E', 'c', 0, 0, 0, 'F', 'B'}), "inside a page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto issues = DecodeDeviceOutput(c.bytes.data(), c.bytes.size(), nullptr);
    ASSERT_FALSE(issues.empty());
    bool found = false;
    // One damage can lead to several issues, so the message may stand in any of them.
    for (const auto& issue : issues) found = found || issue.message.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << issues.front().message;
  }
}

}  // namespace
}  // namespace kvt::dump
