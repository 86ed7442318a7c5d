// Colours of text objects through a whole job on the sample model: the settings of the devmode in
// force when an object arrives decide its colour, also when a new devmode comes in mid-job.
#include <gtest/gtest.h>

#include <vector>

#include "platform/spool/spl_host.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_model_printer.h"

namespace kvt::test {
namespace {

constexpr size_t kTextColorModeAt = 316;     // devmode item 270
constexpr size_t kTextGrayHandlingAt = 1507;  // devmode item 455: 1 text

class ObjectColorsJobTest : public SplModelPrinterTest {
 protected:
  std::vector<uint8_t> Devmode(uint8_t grayHandling) const {
    std::vector<uint8_t> devmode = printer_.devmode;
    devmode[kTextColorModeAt] = 2;
    devmode[kTextGrayHandlingAt] = grayHandling;
    return devmode;
  }
};

// The device's solid colours (AM) in output order: target, space and the colour (three bytes in
// the RGB space 4, one ink byte in the gray space 3).
std::vector<std::vector<uint8_t>> SolidColors(const std::vector<uint8_t>& output) {
  std::vector<std::vector<uint8_t>> found;
  for (size_t at = 0; at + 5 <= output.size(); ++at) {
    if (output[at] != 'A' || output[at + 1] != 'M') continue;
    const size_t bytes = 2 + (output[at + 3] == 4 ? 3 : 1);
    if (at + 2 + bytes > output.size()) break;
    found.emplace_back(output.begin() + at + 2, output.begin() + at + 2 + bytes);
    at += 1 + bytes;
  }
  return found;
}

TEST_F(ObjectColorsJobTest, ANewDevmodeMidJobDecidesTheLaterColours) {
  const std::vector<uint8_t> grayText{0, 2, 4, 80, 80, 80, 0};
  const std::vector<uint8_t> redText{0, 2, 4, 200, 20, 20, 0};
  KvtStream stream;
  stream.OpenJob().Command(0xFF, 0xFC, Devmode(1)).Command(0xFF, 0xDB, printer_.printerData).Command(0xFF, 0xDC);
  stream.Command(0xFF, 0xED, StartPagePayload(210.0f, 297.0f));
  stream.Command('A', 'M', grayText).Command('A', 'M', redText).Command('A', 'M', grayText);
  stream.Command(0xFF, 0xFC, Devmode(0));
  stream.Command('A', 'M', redText).Command('A', 'M', grayText);
  stream.Command(0xFF, 0xEB).Command(0xFF, 0xEA).CloseJob();
  spool::SplHost host;
  const auto outcome = host.Print(printer_.name, stream.bytes(), 4096);
  ASSERT_TRUE(outcome.allWritesOk);
  const std::vector<std::vector<uint8_t>> expected{
      {2, 3, 175}, {2, 4, 200, 20, 20}, {2, 3, 175}, {2, 4, 200, 20, 20}, {2, 4, 80, 80, 80}};
  EXPECT_EQ(SolidColors(outcome.output), expected);
}

}  // namespace
}  // namespace kvt::test
