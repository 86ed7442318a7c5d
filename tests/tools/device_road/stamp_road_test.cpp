// Stamps end to end: a job with a stamp played through kvtrender (whose page end has the printer
// interface draw the stamp) and kvtspool; the stamp's text is read back from the decoded device output.
#include <gtest/gtest.h>

#include <regex>

#include "device_decode.h"
#include "device_road_fixture.h"

namespace kvt::print {
namespace {

// The text of every string object of the device output, in order.
std::string DeviceStrings(const std::vector<uint8_t>& bytes) {
  std::ostringstream decoded;
  for (const auto& issue : dump::DecodeDeviceOutput(bytes.data(), bytes.size(), &decoded))
    ADD_FAILURE() << issue.offset << ": " << issue.message;
  const std::string text = decoded.str();
  const std::regex string("  string.* text=\"([^\"]*)\"");
  std::string strings;
  for (std::sregex_iterator m(text.begin(), text.end(), string), end; m != end; ++m) strings += (*m)[1].str();
  return strings;
}

// Turned either way round, up to a half turn, and at the model's default angle (-180 degrees, what a
// stamp set up without touching the angle gets), the stamp reaches the page.
TEST_F(DeviceRoadTest, AStampReachesThePageAtEveryAngle) {
  for (const char* angle : {"0", "450", "900", "1350", "1800", "-900", "-1800", ""}) {
    SCOPED_TRACE(*angle != 0 ? angle : "the default angle");
    const std::string job = std::string("set 0x0129 \"Secret\"\nset 0x012B \"SECRET\"\n") +
                            (*angle != 0 ? std::string("set 0x0137 ") + angle + "\n" : "") +
                            "page\n  line 300 300 600 300\n";
    const DeviceOutput device = SpoolToDevice(printer_.name, job_.documentName, StreamOf(job));
    ASSERT_TRUE(device.ok) << device.error;
    EXPECT_EQ(DeviceStrings(device.bytes), "SECRET");
  }
}

}  // namespace
}  // namespace kvt::print
