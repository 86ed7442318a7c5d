// An insert-sheet job script played on the sheets model through the printer DC, as an application
// prints: the insert sheet comes from its own tray before its sheet, and in reverse order it is stored
// with the page it goes before.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "stream_reader.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

// Both tests go through Play, which turns a script text into the list of commands in its stream.
// The bytes stay in the fixture afterwards, so a payload that refers to them can still be read in
// the caller's loop; a second Play replaces them.
class InsertSheetScriptTest : public SandboxTest {
 protected:
  std::vector<dump::KvtParsedCommand> Play(const std::string& script) {
    print::JobScript job;
    std::string error;
    EXPECT_TRUE(print::ParseJobScript(script, &job, &error)) << error;
    job.modelFolder = KVT_RENDERJOB_MODEL_DIR;
    engine::Reset();
    const print::PlayResult played = print::PlayJob(job);
    EXPECT_TRUE(played.ok) << played.error;
    stream_ = played.stream;
    std::vector<dump::KvtIssue> issues;
    auto commands = dump::SplitStream(stream_.data(), stream_.size(), issues);
    EXPECT_TRUE(issues.empty());
    return commands;
  }
  static std::string Script() {
    std::ifstream in(std::string(KVT_SOURCE_DIR) + "/tests/renderjob/jobs/insert_sheets.job");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<uint8_t> stream_;
};

TEST_F(InsertSheetScriptTest, InsertSheetComesFromItsTrayBeforeItsSheet) {
  std::vector<int> trays;
  for (const auto& c : Play(Script()))
    if (dump::CodeText(c.code) == "FF ED") trays.push_back(dump::PayloadView(c.payload, c.length).u8(1));
  // Four sheets are fed for three pages: the second entry is the insert from tray 2, ahead of the
  // second page's own sheet from tray 1.
  EXPECT_EQ(trays, (std::vector<int>{1, 2, 1, 1})) << "input-bin bytes: tray 1, the insert from tray 2, tray 1";
}

TEST_F(InsertSheetScriptTest, InReverseOrderTheInsertSheetIsStoredWithItsPage) {
  // The reverse-order item 0x0520 is added right after the insert-sheet item, so the two scripts
  // differ in that one setting.
  const std::string reverse = std::regex_replace(Script(), std::regex("set 0x0196 1"), "set 0x0196 1\nset 0x0520 1");
  std::vector<int> sheetsPerStoredPage;
  std::vector<int> replayed;
  bool stored = false;
  for (const auto& c : Play(reverse)) {
    const std::string code = dump::CodeText(c.code);
    if (code == "FF F1") {
      sheetsPerStoredPage.push_back(0);
      stored = true;
    }
    if (code == "FF F0") stored = false;
    // Sheets are counted between FF F1 and FF F0; the flag also keeps back() from being called
    // before a first stored page exists.
    if (code == "FF ED" && stored) ++sheetsPerStoredPage.back();
    if (code == "00 EE") replayed.push_back(dump::PayloadView(c.payload, c.length).u16(0));
  }
  EXPECT_EQ(sheetsPerStoredPage, (std::vector<int>{1, 2, 1}));
  // Pages are stored as 0, 1, 2 and replayed from the last.
  EXPECT_EQ(replayed, (std::vector<int>{2, 1, 0}));
}

}  // namespace
}  // namespace kvt::test
