// The font set the platform sees and the face that serves each request.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/engine/face_match.h"
#include "platform/engine/engine_font.h"
#include "platform/engine/font_set.h"

namespace kvt::engine {
namespace {

// Each pinned face is on this system, put there by the package scripts/deps.sh installs: tests that
// draw text compare with these files.
TEST(FontSet, EveryPinnedFaceIsInstalledByTheDepsScript) {
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/scripts/deps.sh");
  std::stringstream deps;
  deps << in.rdbuf();
  for (const PinnedFace& face : PinnedFaces()) {
    const std::string path = PathOf(face);
    EXPECT_EQ(access(path.c_str(), R_OK), 0)
        << "font file " << path << " is missing: install " << face.package << " (bash scripts/deps.sh)";
    EXPECT_NE(deps.str().find(face.package), std::string::npos)
        << "scripts/deps.sh does not install " << face.package << ", which holds " << face.file;
  }
}

class FaceMatchTest : public ::testing::Test {
 protected:
  void TearDown() override { test::HideFontFiles({}); }
};

TEST_F(FaceMatchTest, NearestInstalledFaceServesEveryRequest) {
  const std::vector<std::string> dejaVuSerif = {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
                                                "DejaVuSerif-BoldItalic.ttf"};
  struct Case {
    const char16_t* face;
    bool bold, italic;
    BYTE charSet, pitchAndFamily;
    FaceAliasUse use;
    std::vector<std::string> hidden;
    const char* file;
    const char16_t* name;
    bool simulateBold, simulateItalic;
  };
  constexpr BYTE kAny = kAnyCharSet, kShiftJis = 128, kFixed = 0x01, kRoman = 0x10;
  constexpr FaceAliasUse kPrint = FaceAliasUse::kPrinting, kScreen = FaceAliasUse::kScreen;
  const Case cases[] = {
      {u"DejaVu Sans", false, true, kAny, 0, kPrint, {}, "DejaVuSans-Oblique.ttf", u"DejaVu Sans", false, false},
      // A style the system lacks: the family's nearest face, the rest simulated.
      {u"DejaVu Sans", false, true, kAny, 0, kPrint, {"DejaVuSans-Oblique.ttf"}, "DejaVuSans.ttf", u"DejaVu Sans",
       false, true},
      {u"DejaVu Sans", true, true, kAny, 0, kPrint, {"DejaVuSans-BoldOblique.ttf"}, "DejaVuSans-Oblique.ttf",
       u"DejaVu Sans", true, false},
      {u"dejavu sans", true, false, kAny, 0, kPrint, {"DejaVuSans-Bold.ttf"}, "DejaVuSans.ttf", u"dejavu sans", true,
       false},
      {u"Courier New", false, true, kAny, 0, kPrint, {"LiberationMono-Italic.ttf"}, "LiberationMono-Regular.ttf",
       u"Courier New", false, true},
      // A family the system lacks: the pinned family of the same pitch and kind answers by its own name.
      {u"DejaVu Serif", false, true, kAny, 0, kPrint, dejaVuSerif, "LiberationSerif-Italic.ttf", u"Liberation Serif",
       false, false},
      // Unknown faces: by character set, pitch and family kind.
      {u"No Such Face", false, false, kAny, 0, kPrint, {}, "LiberationSans-Regular.ttf", u"Liberation Sans", false,
       false},
      {u"No Such Face", false, false, kAny, kFixed, kPrint, {}, "LiberationMono-Regular.ttf", u"Liberation Mono",
       false, false},
      {u"No Such Face", true, false, kAny, kRoman, kPrint, {}, "LiberationSerif-Bold.ttf", u"Liberation Serif", false,
       false},
      {u"", false, false, kShiftJis, 0, kPrint, {}, "ipag.ttf", u"IPAGothic", false, false},
      // Dialog faces are the screen's; the printing engine knows only the faces documents name.
      {u"MS Gothic", true, true, kAny, 0, kScreen, {}, "ipag.ttf", u"MS Gothic", true, true},
      {u"MS UI Gothic", false, false, kAny, 0, kScreen, {"ipagp.ttf"}, "ipag.ttf", u"IPAGothic", false, false},
      {u"MS Shell Dlg", false, false, kAny, 0, kPrint, {}, "LiberationSans-Regular.ttf", u"Liberation Sans", false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file));
    test::HideFontFiles(c.hidden);
    FaceRequest request;
    request.face = c.face;
    request.bold = c.bold;
    request.italic = c.italic;
    request.charSet = c.charSet;
    request.pitchAndFamily = c.pitchAndFamily;
    request.use = c.use;
    const std::optional<FaceMatch> match = MatchFace(request);
    ASSERT_TRUE(match.has_value());
    EXPECT_STREQ(match->face->file, c.file);
    EXPECT_EQ(match->name, c.name);
    EXPECT_EQ(match->simulateBold, c.simulateBold);
    EXPECT_EQ(match->simulateItalic, c.simulateItalic);
  }
}

TEST_F(FaceMatchTest, NoInstalledFaceIsTheOnlyFailure) {
  std::vector<std::string> all;
  for (const PinnedFace& face : PinnedFaces()) all.push_back(face.file);
  test::HideFontFiles(all);
  EXPECT_FALSE(MatchFace(FaceRequest{u"Arial"}).has_value());
  EXPECT_EQ(FontFileFor(u"Arial", false, false, nullptr, nullptr), "");
}

}  // namespace
}  // namespace kvt::engine
