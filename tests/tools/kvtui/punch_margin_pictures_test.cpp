// The punch holes of the preview pictures read off the pictures kvtui draws, as a user would count
// them, against every punch setting; and the margin sheet's landscape icon for every binding edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kvtui_run.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

using PunchPictures = SandboxTest;

enum class Edge { kNone, kLeft, kTop, kRight, kBottom, kMixed };

struct Holes {
  Edge edge = Edge::kNone;
  int count = 0;
};

// The holes of a picture: dark dots, each the one pixel whose 3 x 3 block is all hole ink (the lines
// and frames of the picture are one pixel wide). They lie in one row along an edge of the sheet,
// which stands or lies around the page area's centre.
Holes ReadHoles(const std::string& png) {
  png_uint_32 width = 0, height = 0;
  const std::vector<png_byte> rgb = ReadPng(png, &width, &height);
  EXPECT_FALSE(rgb.empty()) << png;
  const auto ink = [&](png_uint_32 x, png_uint_32 y) {
    const size_t i = (size_t{y} * width + x) * 3;
    return rgb[i] == 0x40 && rgb[i + 1] == 0x40 && rgb[i + 2] == 0x40;
  };
  // The centres of full blocks, each joined to the dot of a centre beside it (a dot has a few).
  std::vector<std::pair<int, int>> dots;
  for (png_uint_32 y = 1; y + 1 < height; ++y) {
    for (png_uint_32 x = 1; x + 1 < width; ++x) {
      bool full = true;
      for (int dy = -1; dy <= 1 && full; ++dy)
        for (int dx = -1; dx <= 1 && full; ++dx) full = ink(x + dx, y + dy);
      if (!full) continue;
      const int cx = static_cast<int>(x), cy = static_cast<int>(y);
      const bool joined = std::any_of(dots.begin(), dots.end(), [&](const std::pair<int, int>& d) {
        return std::abs(d.first - cx) <= 2 && std::abs(d.second - cy) <= 2;
      });
      if (!joined) dots.emplace_back(cx, cy + 1);  // the first centre found is the dot's top one
    }
  }
  Holes holes;
  holes.count = static_cast<int>(dots.size());
  if (dots.size() < 2) return holes;
  bool sameX = true, sameY = true;
  for (const auto& [x, y] : dots) {
    sameX = sameX && x == dots.front().first;
    sameY = sameY && y == dots.front().second;
  }
  constexpr int kCentreX = 127, kCentreY = 57;
  if (sameX == sameY) holes.edge = Edge::kMixed;
  else if (sameX) holes.edge = dots.front().first < kCentreX ? Edge::kLeft : Edge::kRight;
  else holes.edge = dots.front().second < kCentreY ? Edge::kTop : Edge::kBottom;
  return holes;
}

// The holes the punch holes setting (item 0x1BD) makes: 0 two, 1 four, 2 three.
int HolesOf(int setting) { return setting == 0 ? 2 : setting == 1 ? 4 : 3; }

const char* Name(Edge e) {
  switch (e) {
    case Edge::kLeft: return "left";
    case Edge::kTop: return "top";
    case Edge::kRight: return "right";
    case Edge::kBottom: return "bottom";
    case Edge::kMixed: return "not in one row";
    default: return "none";
  }
}

// The layout picture: the punch position (item 0x155: 1 left, 2 top, 3 right, 4 bottom, 5 mixed sizes
// at the left) and the hole count on portrait and landscape documents, on sheets that stand and lie.
TEST_F(PunchPictures, LayoutPictureHolesFollowThePunchSettings) {
  const std::string module = "--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --bpp 24 --picture layout";
  const Edge edges[] = {Edge::kNone, Edge::kLeft, Edge::kTop, Edge::kRight, Edge::kBottom, Edge::kLeft};
  for (int punch = 0; punch <= 5; ++punch) {
    for (int setting = 0; setting <= 2; ++setting) {
      for (int orientation : {1, 2}) {
        for (int nup : {1, 2}) {
          const std::string settings = "--set 0x1002=1 --set 0x155=" + std::to_string(punch) + " --set 0x1BD=" +
                                       std::to_string(setting) + " --set 0x7=" + std::to_string(orientation) +
                                       " --set 0x127=" + std::to_string(nup);
          SCOPED_TRACE(settings);
          const std::string png = root() + "/punch.png";
          const Outcome run = Kvtui(module + " " + settings + " --png " + png);
          ASSERT_EQ(run.status, 0) << run.output;
          const Holes holes = ReadHoles(png);
          EXPECT_EQ(holes.count, punch == 0 ? 0 : HolesOf(setting));
          EXPECT_STREQ(Name(holes.edge), Name(edges[punch]));
        }
      }
    }
  }
}

// The mixed-size picture punches the stack at its left edge whenever punching mixed sizes (item
// 0x157) is on, with the holes of the setting, on every paper class and orientation, mixed or not.
TEST_F(PunchPictures, MixedSizePictureHolesFollowThePunchSettings) {
  const std::string module = "--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --bpp 24 --picture mixsize";
  for (int paper : {9, 8, 13, 12, 1, 5}) {
    for (int orientation : {1, 2}) {
      for (int mixed : {0, 1}) {
        for (int punched : {0, 1}) {
          for (int setting = 0; setting <= 2; ++setting) {
            const std::string settings = "--set 0x8=" + std::to_string(paper) + " --set 0x7=" +
                                         std::to_string(orientation) + " --set 0x531=" + std::to_string(mixed) +
                                         " --set 0x157=" + std::to_string(punched) + " --set 0x1BD=" +
                                         std::to_string(setting);
            SCOPED_TRACE(settings);
            const std::string png = root() + "/mixsize.png";
            const Outcome run = Kvtui(module + " " + settings + " --png " + png);
            ASSERT_EQ(run.status, 0) << run.output;
            const Holes holes = ReadHoles(png);
            EXPECT_EQ(holes.count, punched == 0 ? 0 : HolesOf(setting));
            EXPECT_STREQ(Name(holes.edge), punched == 0 ? "none" : "left");
          }
        }
      }
    }
  }
}

// The margin sheet of a landscape document shows the icon of every binding edge in its landscape
// picture (1205) as in its portrait one (1199), turned where the rotation turns landscape pages; no
// binding edge hides it. A landscape page of one per sheet lies turned on the sheet, so its edges are
// the values 3, 4, 5 and 7.
TEST_F(PunchPictures, LandscapeMarginIconShowsEveryBindingEdge) {
  struct Case {
    int edge, rotation;
    const char* portrait;   // 1199
    const char* landscape;  // 1205
  };
  const Case cases[] = {
      {3, 0, "[icon 359]", "[icon 364]"}, {7, 0, "[icon 360]", "[icon 365]"}, {4, 0, "[icon 361]", "[icon 366]"},
      {5, 0, "[icon 362]", "[icon 367]"}, {3, 1, "[icon 359]", "[icon 369]"}, {7, 3, "[icon 997]", "[icon 370]"},
      {4, 1, "[icon 361]", "[icon 372]"}, {5, 3, "[icon 998]", "[icon 371]"}, {0, 0, "[icon 363]", "hidden disabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("binding edge " + std::to_string(c.edge) + ", rotation " + std::to_string(c.rotation));
    const std::string script = root() + "/margin.ui";
    std::ofstream(script) << "devmode 0x7 2\ndevmode 0x10B " << c.edge << "\ndevmode 0x1B5 " << c.rotation
                          << "\nopen 520\nchild 1354\n  show\nend\n";
    const Outcome run = Kvtui("--printer \"Ormix MF C4500\" --script " + script + " --out " + root() + "/margin");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto line = [&](const std::string& control) {
      const size_t at = run.output.find("\n  " + control + " Static");
      return at == std::string::npos ? std::string() : run.output.substr(at + 1, run.output.find('\n', at + 1) - at - 1);
    };
    EXPECT_NE(line("1199").find(c.portrait), std::string::npos) << line("1199");
    EXPECT_NE(line("1205").find(c.landscape), std::string::npos) << line("1205");
  }
}

}  // namespace
}  // namespace kvt::test
