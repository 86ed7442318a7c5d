// A face or style the system lacks never fails a job: the nearest installed face prints the text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/font_set.h"
#include "stream_check.h"

namespace kvt::print {
namespace {

PlayResult Play(const std::string& script) {
  engine::Reset();
  JobScript job;
  std::string error;
  EXPECT_TRUE(ParseJobScript(script, &job, &error)) << error;
  return PlayJob(job);
}

std::string ReadJob(const std::string& name) {
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/jobs/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ExpectSound(const PlayResult& r) {
  ASSERT_TRUE(r.ok) << r.error;
  for (const auto& issue : dump::CheckStream(r.stream.data(), r.stream.size(), dump::KvtCheckScope::WholeJob))
    ADD_FAILURE() << "at " << issue.offset << ": " << issue.message;
}

class MissingFace : public ::testing::Test {
 protected:
  void TearDown() override { test::HideFontFiles({}); }
};

// Without the oblique DejaVu faces the job's DejaVu Sans italic comes from the upright face with
// italics simulated; the resident font the driver prints it with is the one it picks with them.
TEST_F(MissingFace, StyleTheSystemLacksIsSimulated) {
  test::HideFontFiles({"DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"});
  const PlayResult missing = Play(ReadJob("text_fonts.job"));
  test::HideFontFiles({});
  ExpectSound(missing);
  EXPECT_EQ(missing.stream, Play(ReadJob("text_fonts.job")).stream);
}

// A family the system lacks prints exactly as the family that stands in for it: the glyphs the job
// downloads (no device fonts) are that family's.
TEST_F(MissingFace, FamilyTheSystemLacksPrintsInTheNearestFamily) {
  const auto job = [](const char* face) {
    return std::string("set 0x0011 1\npage\n  font \"") + face + "\" 80 italic\n  text 300 300 \"Serif text, italic\"\n";
  };
  test::HideFontFiles({"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"});
  const PlayResult missing = Play(job("DejaVu Serif"));
  test::HideFontFiles({});
  ExpectSound(missing);
  const PlayResult standIn = Play(job("Liberation Serif"));
  ASSERT_TRUE(standIn.ok) << standIn.error;
  EXPECT_EQ(missing.stream, standIn.stream);
  EXPECT_NE(Play(job("DejaVu Serif")).stream, standIn.stream);  // the installed family prints its own
}

}  // namespace
}  // namespace kvt::print
