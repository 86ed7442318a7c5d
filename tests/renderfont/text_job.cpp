/*
 * Runs a text script through the parser and the job player, checks the resulting stream as a whole
 * job, and gives tests the command codes to count.
 */
#include "text_job.h"

#include <algorithm>

#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "stream_check.h"
#include "stream_reader.h"

namespace kvt::test {
// Failures are recorded without stopping, so the caller still receives a stream after an error.
std::vector<uint8_t> TextJobTest::Play(const std::string& script) {
  engine::Reset();
  print::JobScript job;
  std::string error;
  EXPECT_TRUE(print::ParseJobScript(script, &job, &error)) << error;
  print::PlayResult result = print::PlayJob(job);
  EXPECT_TRUE(result.ok) << result.error;
  const auto issues = dump::CheckStream(result.stream.data(), result.stream.size(), dump::KvtCheckScope::WholeJob);
  for (const auto& issue : issues) ADD_FAILURE() << "stream issue at " << issue.offset << ": " << issue.message;
  return result.stream;
}

std::vector<std::string> TextJobTest::Codes(const std::vector<uint8_t>& stream) {
  // Issues found while splitting are dropped here; Play reports those of its own check.
  std::vector<dump::KvtIssue> issues;
  std::vector<std::string> codes;
  for (const auto& c : dump::SplitStream(stream.data(), stream.size(), issues)) codes.push_back(dump::CodeText(c.code));
  return codes;
}

size_t TextJobTest::Count(const std::vector<std::string>& codes, const char* code) {
  return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
}

}  // namespace kvt::test
