// A page on a custom-size sheet through the whole road: the page start asks the device for paper by
// size ('Q') with the sheet's width and length in millimetres.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "stream_check.h"
#include "stream_reader.h"

namespace kvt::test {
namespace {

constexpr uint8_t kPaperBySize = 'Q';

print::JobScript CustomPaperJob() {
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/jobs/custom_paper.job");
  std::stringstream text;
  text << in.rdbuf();
  print::JobScript job;
  std::string error;
  EXPECT_TRUE(print::ParseJobScript(text.str(), &job, &error)) << error;
  return job;
}

TEST(CustomPaper, PageStartAsksForPaperBySizeInMillimetres) {
  engine::Reset();
  const print::PlayResult played = print::PlayJob(CustomPaperJob());
  ASSERT_TRUE(played.ok) << played.error;
  for (const auto& issue : dump::CheckStream(played.stream.data(), played.stream.size(), dump::KvtCheckScope::WholeJob))
    ADD_FAILURE() << "at " << issue.offset << ": " << issue.message;
  std::vector<dump::KvtIssue> issues;
  int pageStarts = 0;
  for (const auto& command : dump::SplitStream(played.stream.data(), played.stream.size(), issues)) {
    if (dump::CodeText(command.code) != "FF ED") continue;
    const dump::PayloadView p(command.payload, command.length);
    EXPECT_EQ(p.u8(2), kPaperBySize);
    EXPECT_FLOAT_EQ(p.f32(3), 150.0f);
    EXPECT_FLOAT_EQ(p.f32(7), 250.0f);
    ++pageStarts;
  }
  EXPECT_EQ(pageStarts, 1);
}

}  // namespace
}  // namespace kvt::test
