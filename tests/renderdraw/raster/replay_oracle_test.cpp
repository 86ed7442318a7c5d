// Stored pages as the device prints them: the stream's stored pages are replayed onto sheets the way
// kvtspool regenerates them (each page's own transform followed by the replay's), drawn with cairo,
// and each page's picture is looked for where it belongs on its sheet.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "stream_raster.h"
#include "stream_reader.h"

namespace kvt::test {
namespace {

constexpr double kSheetWidth = 595.3, kSheetHeight = 841.9;  // A4 in 1/72 inch
constexpr double kHalfPoint = 0.5;                           // raster pixels per 1/72 inch
const int kW = static_cast<int>(kSheetWidth * kHalfPoint);
const int kH = static_cast<int>(kSheetHeight * kHalfPoint);

using Matrix = std::array<float, 6>;
constexpr Matrix kIdentity{1, 0, 0, 1, 0, 0};

// a then b, row vectors.
Matrix Then(const Matrix& a, const Matrix& b) {
  return {a[0] * b[0] + a[1] * b[2],        a[0] * b[1] + a[1] * b[3],        a[2] * b[0] + a[3] * b[2],
          a[2] * b[1] + a[3] * b[3],        a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
}

struct StoredPage {
  Matrix matrix = kIdentity;  // the page's own transform
  std::vector<dump::KvtParsedCommand> drawing;
};

// One sheet: the stored pages it shows, each with its replay transform.
using Sheet = std::vector<std::pair<int, Matrix>>;

class Replayer {
 public:
  explicit Replayer(std::vector<uint8_t> stream) : stream_(std::move(stream)) {
    std::vector<dump::KvtIssue> issues;
    commands_ = dump::SplitStream(stream_.data(), stream_.size(), issues);
    EXPECT_TRUE(issues.empty());
    int storing = -1;
    for (const auto& c : commands_) {
      const dump::PayloadView v(c.payload, c.length);
      const std::string code = dump::CodeText(c.code);
      if (code == "FF F1") {
        storing = v.u16(0);
        pages_[storing] = StoredPage{};
      } else if (code == "FF F0") {
        storing = -1;
      } else if (code == "00 EE") {
        if ((v.u32(2) & 1) != 0 || sheets_.empty()) sheets_.emplace_back();
        Matrix m;
        for (int i = 0; i < 6; ++i) m[i] = v.f32(6 + 4 * i);
        sheets_.back().emplace_back(v.u16(0), m);
      } else if (storing >= 0 && code == "FF EC") {
        for (int i = 0; i < 6; ++i) pages_[storing].matrix[i] = v.f32(4 * i);
      } else if (storing >= 0) {
        pages_[storing].drawing.push_back(c);
      }
    }
  }

  size_t SheetCount() const { return sheets_.size(); }
  const Sheet& SheetAt(size_t i) const { return sheets_[i]; }

  // The sheet drawn at half a point a pixel, y downwards; pixels as 0xRRGGBB.
  std::vector<uint32_t> Draw(size_t index) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_matrix_t base;
    cairo_matrix_init(&base, kHalfPoint, 0, 0, -kHalfPoint, 0, kSheetHeight * kHalfPoint);
    for (const auto& [page, replay] : sheets_[index]) {
      const Matrix placed = Then(pages_[page].matrix, replay);
      std::vector<dump::KvtParsedCommand> drawing{Coordinate(placed)};
      drawing.insert(drawing.end(), pages_[page].drawing.begin(), pages_[page].drawing.end());
      cairo_save(cr);
      DrawKvtCommands(cr, drawing, nullptr, &base);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        pixels[static_cast<size_t>(y) * kW + x] =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                              y * cairo_image_surface_get_stride(surface))[x] & 0xFFFFFF;
    cairo_surface_destroy(surface);
    return pixels;
  }

 private:
  dump::KvtParsedCommand Coordinate(const Matrix& m) {
    std::vector<uint8_t>& payload = payloads_.emplace_back(24);
    std::memcpy(payload.data(), m.data(), 24);
    return dump::KvtParsedCommand{0, 0xECFF, nullptr, payload.data(), 24};
  }

  std::vector<uint8_t> stream_;
  std::vector<dump::KvtParsedCommand> commands_;
  std::map<int, StoredPage> pages_;
  std::vector<Sheet> sheets_;
  std::deque<std::vector<uint8_t>> payloads_;
};

std::vector<uint8_t> Play(const std::string& script) {
  print::JobScript job;
  std::string error;
  EXPECT_TRUE(print::ParseJobScript(script, &job, &error)) << error;
  engine::Reset();
  const print::PlayResult played = print::PlayJob(job);
  EXPECT_TRUE(played.ok) << played.error;
  return played.stream;
}

// Where a colour lies on a sheet: its pixel count and the centre of its pixels.
struct Spot {
  long count = 0;
  double x = 0, y = 0;
};
Spot Find(const std::vector<uint32_t>& pixels, uint32_t colour) {
  Spot s;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (pixels[static_cast<size_t>(y) * kW + x] == colour) {
        ++s.count;
        s.x += x;
        s.y += y;
      }
  if (s.count > 0) {
    s.x /= s.count;
    s.y /= s.count;
  }
  return s;
}

// A page in four coloured quarters: red top left, green top right, blue bottom left, black bottom right.
constexpr const char* kQuarters =
    "fill 255 0 0\nrect 0 0 2400 3400\nfill 0 255 0\nrect 2400 0 4800 3400\n"
    "fill 0 0 255\nrect 0 3400 2400 6800\nfill 0 0 0\nrect 2400 3400 4800 6800\n";
constexpr uint32_t kQuarterColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};

// The four tiles of a 2 x 2 poster each show one quarter of the page, enlarged over the whole sheet.
TEST(ReplayOracle, PosterTilesEachShowOneQuarterOfThePageEnlarged) {
  Replayer replay(Play("set 0x010E 2\nset 0x0141 1\nset 0x0128 0x0202\npage\n" + std::string(kQuarters)));
  ASSERT_EQ(replay.SheetCount(), 4u);
  std::vector<int> shown;
  for (size_t sheet = 0; sheet < 4; ++sheet) {
    const auto pixels = replay.Draw(sheet);
    int best = -1;
    for (int q = 0; q < 4; ++q) {
      const Spot s = Find(pixels, kQuarterColours[q]);
      if (s.count > static_cast<long>(kW) * kH / 2) best = q;
      else EXPECT_LT(s.count, static_cast<long>(kW) * kH / 10) << "sheet " << sheet << " quarter " << q;
    }
    shown.push_back(best);
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3})) << "each quarter on a sheet of its own";
}

// Stored in reverse order, each page comes back whole, where the page matrix puts it.
TEST(ReplayOracle, ReversedStoredPagesComeBackWholeInTheirPlace) {
  Replayer replay(Play("set 0x010E 2\nset 0x0520 1\npage\nfill 255 0 0\nrect 400 400 2400 2400\n"
                       "page\nfill 0 0 255\nrect 400 400 2400 2400\n"));
  ASSERT_EQ(replay.SheetCount(), 2u);
  const Spot second = Find(replay.Draw(0), 0x0000FF);
  const Spot first = Find(replay.Draw(1), 0xFF0000);
  EXPECT_GT(second.count, 1000) << "the last page first";
  EXPECT_GT(first.count, 1000);
  EXPECT_NEAR(first.x, second.x, 1);
  EXPECT_NEAR(first.y, second.y, 1);
  EXPECT_LT(first.x, kW / 2) << "near the top left, as drawn";
  EXPECT_LT(first.y, kH / 2);
}

// Four booklet pages on one sheet: the outer face holds page 4 on its left half and page 1 on its
// right, the inner face pages 2 and 3. The sheet lies sideways: its left half is the top of the fed
// sheet, and a page's top (a bar) faces the fed sheet's right edge. Binding kind 2 (bound on the
// other edge) turns the pages half round where they lie: read upright, page 1 is then on the left.
TEST(ReplayOracle, BookletHalvesHoldTheirPagesUprightAndTurnedWithTheSecondBinding) {
  const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF};
  std::string pages;
  const char* fills[4] = {"255 0 0", "0 255 0", "0 0 255", "255 0 255"};
  for (const char* fill : fills)
    pages += std::string("page\nfill ") + fill + "\nrect 600 1200 4200 6200\nfill 0 0 0\nrect 600 200 4200 800\n";
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "binding kind 2" : "binding kind 1");
    const std::string settings = std::string("set 0x010E 2\nset 0x0141 2\n") + (turned ? "set 0x0142 1\n" : "");
    Replayer replay(Play(settings + pages));
    ASSERT_EQ(replay.SheetCount(), 2u);
    const int leftRight[2][2] = {{3, 0}, {1, 2}};  // per face: left-hand page, right-hand page
    for (size_t face = 0; face < 2; ++face) {
      const auto pixels = replay.Draw(face);
      for (int side = 0; side < 2; ++side) {
        const int page = leftRight[face][side];
        const Spot body = Find(pixels, colours[page]);
        ASSERT_GT(body.count, 1000) << "face " << face << " page " << page + 1;
        const bool top = body.y < kH / 2.0;
        EXPECT_EQ(top, side == 0) << "face " << face << " page " << page + 1;
        EXPECT_NEAR(body.x, kW / 2.0, kW / 8.0) << "centred across the sheet";
      }
      // The bars: the pages' tops, toward the right edge, or the left one once turned.
      const Spot bars = Find(pixels, 0x000000);
      ASSERT_GT(bars.count, 100);
      if (turned) EXPECT_LT(bars.x, kW / 4.0) << "face " << face;
      else EXPECT_GT(bars.x, kW * 3 / 4.0) << "face " << face;
    }
  }
}

}  // namespace
}  // namespace kvt::test
