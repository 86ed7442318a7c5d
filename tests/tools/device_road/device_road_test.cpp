// The print road end to end: a job script played through kvtrender, the stream spooled through
// kvtspool on the sandbox printer, the device output decoded completely; the same device bytes
// however the spooler cuts the stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "device_decode.h"
#include "device_road_fixture.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/module.h"
#include "platform/win/path_map.h"

namespace kvt::print {
namespace {

TEST_F(DeviceRoadTest, SampleJobsBecomeDeviceOutputThatDecodesCompletely) {
  // Physical pages: the sample's three, and five pages four to a sheet on two sheets.
  for (const auto& [name, pages] : {std::pair{"sample.job", "3 pages"}, std::pair{"nup4_duplex.job", "2 pages"}}) {
    SCOPED_TRACE(name);
    const auto stream = Stream(name);
    const DeviceOutput device = SpoolToDevice(printer_.name, job_.documentName, stream);
    ASSERT_TRUE(device.ok) << device.error;
    std::ostringstream text;
    const auto issues = dump::DecodeDeviceOutput(device.bytes.data(), device.bytes.size(), &text);
    for (const auto& issue : issues) ADD_FAILURE() << issue.offset << ": " << issue.message << "\n" << text.str();
    const std::string decoded = text.str();
    EXPECT_NE(decoded.find("EA  start job"), std::string::npos);
    EXPECT_NE(decoded.find("EB  end job"), std::string::npos);
    EXPECT_NE(decoded.find("%WINNT-"), std::string::npos);
    EXPECT_NE(decoded.find(std::string(" objects, ") + pages), std::string::npos) << decoded.substr(decoded.rfind('\n', decoded.size() - 2));
  }
  // The sample's image (1200 x 800 pixels reduced to a quarter) goes out compressed losslessly, as the
  // colour model's language version and its default compression allow, and its data decodes; the
  // version line names the model's language and the job-information comment comes before the tail.
  const DeviceOutput device = SpoolToDevice(printer_.name, job_.documentName, Stream("sample.job"));
  std::ostringstream text;
  dump::DecodeDeviceOutput(device.bytes.data(), device.bytes.size(), &text);
  const std::string decoded = text.str();
  EXPECT_NE(decoded.find("size=300x200"), std::string::npos);
  EXPECT_NE(decoded.find("300 x 200, method 8, "), std::string::npos);
  EXPECT_NE(decoded.find("coded bytes decode to 180000 pixel bytes"), std::string::npos);
  EXPECT_NE(decoded.find("%QVKVT-2.0.7%"), std::string::npos);
  const size_t comment = decoded.find("QVJOBINFO END");
  ASSERT_NE(comment, std::string::npos);
  EXPECT_LT(comment, decoded.find("@PJL EOJ"));
}

TEST_F(DeviceRoadTest, SameDeviceBytesWholeInSpoolerBuffersAndByteByByte) {
  const auto stream = Stream("sample.job");
  const DeviceOutput whole = SpoolToDevice(printer_.name, job_.documentName, stream, 0);
  ASSERT_TRUE(whole.ok) << whole.error;
  ASSERT_FALSE(whole.bytes.empty());
  for (size_t piece : {kSpoolerBufferSize, size_t{1}}) {
    SCOPED_TRACE(piece);
    const DeviceOutput cut = SpoolToDevice(printer_.name, job_.documentName, stream, piece);
    ASSERT_TRUE(cut.ok) << cut.error;
    EXPECT_EQ(cut.bytes, whole.bytes);
  }
}

// Handed on to kvtspool buffer by buffer while kvtrender writes it, in the player's process, the
// stream makes the device bytes and writes that the whole stream makes in the spooler's process.
TEST_F(DeviceRoadTest, AStreamHandedOnWhileItIsMadeMakesTheSameDeviceOutput) {
  const DeviceOutput whole = SpoolToDevice(printer_.name, job_.documentName, Stream("sample.job"));
  ASSERT_TRUE(whole.ok) << whole.error;
  engine::Reset();
  SpoolFeed feed(printer_.name, job_.documentName);
  const PlayResult played = PlayJob(job_, nullptr, [&feed](const uint8_t* data, size_t size) { feed.Write(data, size); });
  ASSERT_TRUE(played.ok) << played.error;
  EXPECT_TRUE(played.stream.empty());
  const DeviceOutput streamed = feed.Finish();
  ASSERT_TRUE(streamed.ok) << streamed.error;
  EXPECT_EQ(streamed.bytes, whole.bytes);
  EXPECT_EQ(streamed.writeSizes, whole.writeSizes);
}

// The spooler runs a raw job as start, writes, end, close: a stream that fails at its second command
// fails the one write that carries it, and a stream that stops inside its job (caught only when the
// data ends) leaves a job the spooler is told has failed. Neither is reported printed.
TEST_F(DeviceRoadTest, AStreamThatFailsIsNeverReportedPrinted) {
  const auto good = StreamOf("page\n  text 300 300 \"a\"\n");
  ASSERT_LT(good.size(), size_t{64 * 1024}) << "one small write";
  const auto unknownCode = Changed(good, "FF F4", 0, [](const dump::KvtParsedCommand&) {
    return std::vector<uint8_t>{'q', 'Q', 0, 0, 0, 0};
  });
  const DeviceOutput failed = SpoolToDevice(printer_.name, job_.documentName, unknownCode, 0);
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error.find("failed the job after 1 stream buffers"), std::string::npos) << failed.error;
  EXPECT_TRUE(failed.bytes.empty());

  std::vector<dump::KvtIssue> issues;
  const auto commands = dump::SplitStream(good.data(), good.size(), issues);
  const auto pageEnd = std::find_if(commands.begin(), commands.end(),
                                    [](const dump::KvtParsedCommand& c) { return dump::CodeText(c.code) == "FF EB"; });
  ASSERT_NE(pageEnd, commands.end());
  const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(pageEnd->offset));
  const DeviceOutput unfinished = SpoolToDevice(printer_.name, job_.documentName, cut, 0);
  EXPECT_FALSE(unfinished.ok);
  EXPECT_NE(unfinished.error.find("reported the job failed"), std::string::npos) << unfinished.error;
  EXPECT_FALSE(dump::DecodeDeviceOutput(unfinished.bytes.data(), unfinished.bytes.size(), nullptr).empty())
      << "what reached the device has no end";
}

// Timing texts count from the job's start, also those of pages stored before the job-start text (a fax
// body, a registered form): with the clock held still every one reads 0 ms.
TEST_F(DeviceRoadTest, EveryTimingTextCountsFromTheJobsStart) {
  for (const char* name : {"fax_three.job", "form_register.job"}) {
    SCOPED_TRACE(name);
    const auto stream = Stream(name);
    const DeviceOutput device = SpoolToDevice(printer_.name, job_.documentName, stream);
    ASSERT_TRUE(device.ok) << device.error;
    std::ostringstream text;
    dump::DecodeDeviceOutput(device.bytes.data(), device.bytes.size(), &text);
    const std::string decoded = text.str();
    const std::regex elapsed("timing text  text=\"?\\[(\\d+)ms\\]");
    size_t texts = 0;
    for (std::sregex_iterator m(decoded.begin(), decoded.end(), elapsed), end; m != end; ++m, ++texts)
      EXPECT_EQ((*m)[1].str(), "0") << m->str();
    EXPECT_GE(texts, 5u);
  }
}

// The colour model cut short, near its end or in its middle, is refused at its first read, when the
// printer is set up: the job does not print, and the error names the file (the one it was installed
// from) and where the damage lies.
TEST_F(DeviceRoadTest, ADamagedModelIsRefusedWithTheFileAndTheDamage) {
  for (const uintmax_t size : {27000u, 20000u}) {
    SCOPED_TRACE(size);
    const std::filesystem::path folder = std::filesystem::path(root()) / ("cut model " + std::to_string(size));
    std::filesystem::create_directories(folder);
    for (const char* file : {"MFC4500.DDD", "MFC4500L.DDD"})
      std::filesystem::copy_file(std::filesystem::path(KVT_BIN_DIR) / file, folder / file);
    ASSERT_GT(std::filesystem::file_size(folder / "MFC4500.DDD"), size);
    std::filesystem::resize_file(folder / "MFC4500.DDD", size);
    std::string error;
    ASSERT_TRUE(ParseJobScript(JobText("sample.job"), &job_, &error)) << error;
    job_.modelFolder = folder.string();
    engine::Reset();
    const PlayResult played = PlayJob(job_);
    EXPECT_FALSE(played.ok);
    EXPECT_TRUE(played.stream.empty());
    EXPECT_NE(played.error.find((folder / "MFC4500.DDD").string() + ": damaged: "), std::string::npos) << played.error;
    const std::regex named("MFC4500\\.DDD: damaged: \\w+ record \\d+ \\(id \\d+ at offset \\d+ of the main "
                           "file\\) is damaged: its read stopped at offset \\d+ \\(" + std::to_string(size) + " bytes\\)");
    EXPECT_TRUE(std::regex_search(played.error, named)) << played.error;
  }
}

// A printer whose model was damaged after the job was drawn: kvtspool refuses the job at its start
// (the spooler gets no job handle), the failure names the model's file and the damage, and no device
// output is written.
TEST_F(DeviceRoadTest, AModelThatCannotBeReadFailsTheSpoolJobAtItsStart) {
  const auto stream = Stream("sample.job");
  const std::string model = kvt::HostPath(DriverDirectory() + u"\\MFC4500.DDD");
  std::filesystem::resize_file(model, 20000);
  spool::ResetJobs();
  const DeviceOutput device = SpoolToDevice(printer_.name, job_.documentName, stream);
  EXPECT_FALSE(device.ok);
  const std::regex named("^kvtspoolplay: kvtspool refused the job at its start \\(DrvSplStartDoc\\): .*\\\\MFC4500\\.DDD: "
                         "damaged: .*\\(20000 bytes\\)");
  EXPECT_TRUE(std::regex_search(device.error, named)) << device.error;
  EXPECT_TRUE(device.bytes.empty());
  EXPECT_TRUE(device.writeSizes.empty()) << "no sizes file either";
  for (const spool::JobRecord& job : spool::Jobs()) EXPECT_TRUE(spool::JobBytes(job.id).empty()) << "nothing printed";
}

}  // namespace
}  // namespace kvt::print
