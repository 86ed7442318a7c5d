// The layout preview and the print agree on the half turn: the direction icon and the page (or the
// poster) are drawn upside down exactly where kvtprint's job, decoded by kvtdump, turns the page.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "kvtui_run.h"
#include "support/sandbox_fixture.h"
#include "support/tool_run.h"

namespace kvt::test {
namespace {

using PreviewPrint = SandboxTest;

using Rgb = std::array<int, 3>;

// Where the pixels of a colour lie in a part of a picture: their mean x and y, and how many there are.
struct Spot {
  double x = 0, y = 0;
  int count = 0;
};

Spot SpotOf(const std::string& png, Rgb colour, int left, int top, int right, int bottom) {
  png_uint_32 width = 0, height = 0;
  const std::vector<png_byte> rgb = ReadPng(png, &width, &height);
  EXPECT_FALSE(rgb.empty()) << png;
  Spot spot;
  for (int y = top; y < bottom && y < static_cast<int>(height); ++y) {
    for (int x = left; x < right && x < static_cast<int>(width); ++x) {
      const size_t i = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3;
      if (Rgb{rgb[i], rgb[i + 1], rgb[i + 2]} != colour) continue;
      spot.x += x;
      spot.y += y;
      ++spot.count;
    }
  }
  if (spot.count != 0) {
    spot.x /= spot.count;
    spot.y /= spot.count;
  }
  return spot;
}

// The linear part of the first page transform of the device output.
std::array<double, 4> PrintedTurn(const std::string& folder, const std::string& job) {
  std::ofstream(folder + "/t.job") << job;
  const ToolRun print = RunTool(folder, "kvtprint", "t.job t.kvt --device t.prn");
  EXPECT_EQ(print.exitCode, 0) << print.err;
  const ToolRun dump = RunTool(folder, "kvtdump", "t.prn");
  EXPECT_EQ(dump.exitCode, 0) << dump.err;
  const size_t at = dump.out.find("transform  matrix=[");
  EXPECT_NE(at, std::string::npos) << dump.out;
  std::array<double, 4> m{};
  if (at == std::string::npos) return m;
  std::istringstream(dump.out.substr(at + 19)) >> m[0] >> m[1] >> m[2] >> m[3];
  return m;
}

// Turned half round from the upright page: every coefficient of the linear part negated.
bool HalfTurned(const std::array<double, 4>& upright, const std::array<double, 4>& m) {
  bool moved = false;
  for (size_t i = 0; i < 4; ++i) {
    if (upright[i] + m[i] != 0.0) return false;
    moved = moved || upright[i] != 0.0;
  }
  return moved;
}

std::string Job(int orientation, int rotation, const std::string& more = "") {
  return "document \"T\"\nset 0x0007 " + std::to_string(orientation) + "\nset 0x01B5 " + std::to_string(rotation) +
         "\n" + more + "page\n  text 300 300 \"Top\"\n";
}

TEST_F(PreviewPrint, DirectionIconAndPageTurnWhereThePrintTurns) {
  const std::string module = "--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --bpp 24 --picture layout";
  constexpr Rgb kArrow = {0x30, 0x50, 0xE0}, kPageNumber = {0x20, 0x30, 0x70};
  for (int orientation : {1, 2}) {
    const std::array<double, 4> upright = PrintedTurn(root(), Job(orientation, 0));
    for (int rotation = 0; rotation <= 3; ++rotation) {
      SCOPED_TRACE("orientation " + std::to_string(orientation) + ", rotation " + std::to_string(rotation));
      const bool printedTurned = HalfTurned(upright, PrintedTurn(root(), Job(orientation, rotation)));
      const std::string png = root() + "/layout.png";
      const Outcome run = Kvtui(module + " --set 0x7=" + std::to_string(orientation) + " --set 0x1B5=" +
                                std::to_string(rotation) + " --png " + png);
      ASSERT_EQ(run.status, 0) << run.output;
      // The icon tile is 30 pixels square at 2, 0: its arrow points up from the left, or, turned,
      // down from the right.
      const Spot arrow = SpotOf(png, kArrow, 2, 0, 32, 30);
      ASSERT_GT(arrow.count, 0);
      EXPECT_EQ(arrow.x > 17, printedTurned) << "arrow at " << arrow.x;
      // The page's number stands at its top, or, turned, at its bottom (the page area is 79-180, 3-108).
      const Spot number = SpotOf(png, kPageNumber, 79, 3, 180, 108);
      ASSERT_GT(number.count, 0);
      EXPECT_EQ(number.y > (orientation == 1 ? 55 : 59), printedTurned) << "page number at " << number.y;
    }
  }
}

TEST_F(PreviewPrint, PosterTurnsWhereThePrintTurns) {
  const std::string module = "--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --bpp 24 --picture layout";
  constexpr Rgb kSun = {0xF0, 0x88, 0x20};
  const std::string poster = "set 0x010E 2\nset 0x0141 1\nset 0x0128 0x0202\n";
  for (int orientation : {1, 2}) {
    const std::array<double, 4> upright = PrintedTurn(root(), Job(orientation, 0, poster));
    for (int rotation = 0; rotation <= 3; ++rotation) {
      SCOPED_TRACE("orientation " + std::to_string(orientation) + ", rotation " + std::to_string(rotation));
      const bool printedTurned = HalfTurned(upright, PrintedTurn(root(), Job(orientation, rotation, poster)));
      const std::string png = root() + "/poster.png";
      const Outcome run = Kvtui(module + " --set 0x141=1 --set 0x7=" + std::to_string(orientation) + " --set 0x1B5=" +
                                std::to_string(rotation) + " --png " + png);
      ASSERT_EQ(run.status, 0) << run.output;
      // The poster's sun lies below its middle, or, turned, above it.
      const Spot sun = SpotOf(png, kSun, 79, 3, 180, 108);
      ASSERT_GT(sun.count, 0);
      EXPECT_EQ(sun.y < (orientation == 1 ? 55 : 59), printedTurned) << "sun at " << sun.y;
    }
  }
}

}  // namespace
}  // namespace kvt::test
