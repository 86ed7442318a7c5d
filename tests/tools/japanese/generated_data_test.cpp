// The checked-in data made by the tools are what the tools make today: the Shift-JIS glyph set resource
// (glyphsetgen) and the resident font's KFM block of the Japanese model (kfmgen from the pinned IPA Gothic).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a command writes on its standard output; empty when it fails.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : std::string();
}

using GeneratedDataTest = SandboxTest;

TEST_F(GeneratedDataTest, GlyphSetResourceIsGlyphsetgensOutput) {
  const std::string made = root() + "/sjis_glyphset.bin";
  ASSERT_FALSE(Output(std::string(KVT_BIN_DIR) + "/glyphsetgen " + made).empty());
  const std::string checkedIn = FileText(std::string(KVT_SOURCE_DIR) + "/data/resources/sjis_glyphset.bin");
  ASSERT_FALSE(checkedIn.empty());
  EXPECT_TRUE(FileText(made) == checkedIn) << "regenerate data/resources/sjis_glyphset.bin with glyphsetgen";
}

TEST_F(GeneratedDataTest, JapaneseModelFontIsKfmgensMeasure) {
  std::string hex = Output(std::string(KVT_BIN_DIR) +
                           "/kfmgen --shift-jis /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \"Ormix Gothic\" 0x0401");
  ASSERT_FALSE(hex.empty());
  hex.erase(hex.find_last_not_of('\n') + 1);
  const std::string model = FileText(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_p_j3000.yaml");
  EXPECT_NE(model.find("kfm: \"" + hex + "\""), std::string::npos)
      << "the model's Ormix Gothic block differs from kfmgen's";
}

}  // namespace
}  // namespace kvt::test
