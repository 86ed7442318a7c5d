// Where the sample jobs' pages land on the sheets the device prints, read from the decoded device
// output: every sheet's page direction, and for every logical page what it draws (its texts, lines and
// rectangles) mapped by the page's transform onto the sheet as a person holds it to read it: in the
// page's cell, the right way round and at its size. A page drawn mirrored, turned or in another
// page's place fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "device_decode.h"
#include "device_objects.h"
#include "device_road_fixture.h"

namespace kvt::print::placement_road {

constexpr double kA4Width = 595.276, kA4Height = 841.89;  // 1/72 inch
constexpr double kPortrait[6] = {1, 0, 0, -1, 0, 0};     // the page direction of an upright sheet
constexpr double kLandscape[6] = {0, 1, 1, 0, 0, 0};     // of a sheet fed turned

struct Point {
  double x, y;
};

// A logical page as the device gets it: its transform (drawing pixels to 1/72 inch, y upwards) and
// the points its drawing passes through, in drawing pixels.
struct Page {
  double matrix[6] = {1, 0, 0, 1, 0, 0};
  std::vector<Point> marks;
};
struct Sheet {
  std::vector<double> direction;
  std::vector<Page> pages;
};

std::vector<double> Numbers(const std::string& text, const std::string& field) {
  std::smatch m;
  std::vector<double> numbers;
  if (!std::regex_search(text, m, std::regex(field + "=\\[([^\\]]*)\\]"))) return numbers;
  std::istringstream in(m[1].str());
  for (double v; in >> v;) numbers.push_back(v);
  return numbers;
}

double Field(const std::string& text, const std::string& field) {
  std::smatch m;
  return std::regex_search(text, m, std::regex("\\b" + field + "=(-?[0-9.]+)")) ? std::stod(m[1]) : NAN;
}

// The sheets of a job's device output, from the objects between 'E''A' and 'E''B'. A logical page
// starts at its StartPage timing text; the first transform after it places it, and what comes after
// another transform (crop marks, stamps) is drawn in another frame.
std::vector<Sheet> Sheets(const std::vector<uint8_t>& bytes) {
  std::vector<Sheet> sheets;
  const std::string all(bytes.begin(), bytes.end());
  int transforms = 0;  // of the current page
  for (size_t at = all.find("EA"); at < bytes.size();) {
    dump::DeviceObject object;
    if (!dump::ReadDeviceObject(bytes.data(), bytes.size(), at, &object)) break;
    at += object.size;
    const std::string code = object.name.empty() ? "" : std::string{char(object.code >> 8), char(object.code & 0xFF)};
    if (code == "EB") break;
    if (code == "Ec") sheets.emplace_back();
    if (sheets.empty()) continue;
    Sheet& sheet = sheets.back();
    if (code == "AA") sheet.direction = Numbers(object.text, "matrix");
    if (code == "EP" && object.text.find("]StartPage") != std::string::npos) {
      sheet.pages.emplace_back();
      transforms = 0;
    }
    if (sheet.pages.empty()) continue;
    Page& page = sheet.pages.back();
    if (code == "Aa" && transforms++ == 0) {
      const std::vector<double> m = Numbers(object.text, "matrix");
      if (m.size() == 6) std::copy(m.begin(), m.end(), page.matrix);
    } else if (transforms > 1) {
      continue;
    } else if (code == "DD" || code == "BB") {
      page.marks.push_back({Field(object.text, "x"), Field(object.text, "y")});
    } else if (code == "CG") {
      const std::vector<double> box = Numbers(object.text, "box");
      if (box.size() == 4) page.marks.insert(page.marks.end(), {{box[0], box[1]}, {box[2], box[3]}});
    }
  }
  return sheets;
}

// How the sheet is held to be read: upright, or turned a quarter with its right edge up.
enum class Held { kUpright, kRightEdgeUp };

// A drawing pixel of the page on the sheet as it is held: across from the left, down from the top, in
// 1/72 inch.
Point OnSheet(const Page& page, Point p, Held held, double width, double height) {
  const double* m = page.matrix;
  const double x = p.x * m[0] + p.y * m[2] + m[4];
  const double up = p.x * m[1] + p.y * m[3] + m[5];
  const Point upright{x, height - up};
  return held == Held::kUpright ? upright : Point{upright.y, width - upright.x};
}

// A page's cell on the sheet as it is held, in 1/72 inch, and its expected first mark.
struct Expected {
  int sheet;  // 0-based
  double left, top, right, bottom;
  Point firstMark;
};

struct Case {
  const char* name;
  std::string job;  // a job of data/jobs, or a script
  Held held;
  double width, height;  // the sheet upright
  const double* direction;
  double scale;  // 1/72 inch per drawing pixel
  std::vector<Expected> pages;
};

class PagePlacementRoadTest : public DeviceRoadTest {};

TEST_F(PagePlacementRoadTest, EverySampleJobsPagesLandInTheirCellsTheRightWayRound) {
  // Drawing pixels are 1/600 inch; the printable area begins 4.2 mm (11.9 points) in from the edges.
  constexpr double kFull = 72.0 / 600, kHalf = kFull / 2, kMargin = 11.9055;
  // An A4 page in half a sheet (a booklet's, or a landscape page two to a side) is reduced from the
  // printable height to the printable width: 571.5 of 818.1 points.
  constexpr double kBooklet = kFull * (kA4Width - 2 * kMargin) / (kA4Height - 2 * kMargin);
  constexpr double kPoster = 2 * kFull, kTileWidth = kA4Width - 2 * kMargin, kTileHeight = kA4Height - 2 * kMargin;
  constexpr double kBig = 4 * kA4Height;  // a poster's page spreads over all its sheets
  const double kCustomWidth = 150 * 72 / 25.4, kCustomHeight = 250 * 72 / 25.4;
  // A text at (300, 300) has its origin 45 pixels lower, at its baseline.
  const auto text = [](double scale, double left, double top) { return Point{left + 300 * scale, top + 345 * scale}; };
  const Case cases[] = {
      {"sample.job", "sample.job", Held::kUpright, kA4Width, kA4Height, kPortrait, kFull,
       {{0, 0, 0, kA4Width, kA4Height, text(kFull, kMargin, kMargin)},
        {1, 0, 0, kA4Width, kA4Height, text(kFull, kMargin, kMargin)}}},
      {"drawing.job", "drawing.job", Held::kUpright, kA4Width, kA4Height, kPortrait, kFull,
       {{0, 0, 0, kA4Width, kA4Height, {kMargin + 300 * kFull, kMargin + 300 * kFull}}}},
      {"custom_paper.job", "custom_paper.job", Held::kUpright, kCustomWidth, kCustomHeight, kPortrait, kFull,
       {{0, 0, 0, kCustomWidth, kCustomHeight, text(kFull, 16.1575, 15.0236)}}},
      // Four to a side, across then down from the top left; page 5 on the back, top left again.
      {"nup4_duplex.job", "nup4_duplex.job", Held::kUpright, kA4Width, kA4Height, kPortrait, kHalf,
       {{0, 0, 0, kA4Width / 2, kA4Height / 2, text(kHalf, kMargin, kMargin)},
        {0, kA4Width / 2, 0, kA4Width, kA4Height / 2, {297.638 + 300 * kHalf, kMargin + 300 * kHalf}},
        {0, 0, kA4Height / 2, kA4Width / 2, kA4Height, text(kHalf, kMargin, 420.945)},
        {0, kA4Width / 2, kA4Height / 2, kA4Width, kA4Height, {NAN, NAN}},
        {1, 0, 0, kA4Width / 2, kA4Height / 2, {kMargin, kMargin}}}},
      // Landscape pages two to a side: each upright in its half of the upright sheet, page 1 above
      // page 2, reduced as a booklet's are, from the printable height to the printable width.
      {"landscape_2up.job", "landscape_2up.job", Held::kUpright, kA4Width, kA4Height, kPortrait, kBooklet,
       {{0, 0, 0, kA4Width, kA4Height / 2, text(kBooklet, kMargin, kMargin)},
        {0, 0, kA4Height / 2, kA4Width, kA4Height, {kMargin + 300 * kBooklet, 420.945 + 420 * kBooklet}},
        {1, 0, 0, kA4Width, kA4Height / 2, {NAN, NAN}}}},
      // A booklet of six pages on two folded sheets, each face read with its right edge up, every page
      // reduced to its half and centred in it: the outer sheet's front has page 1 on the right, its back
      // page 2 on the left; the inner sheet has 6 beside 3, then 4 beside 5.
      {"booklet.job", "booklet.job", Held::kRightEdgeUp, kA4Width, kA4Height, kPortrait, kBooklet,
       {{0, kA4Height / 2, 0, kA4Height, kA4Width, {425.87 + 300 * kBooklet, kMargin + 300 * kBooklet}},
        {1, 0, 0, kA4Height / 2, kA4Width, {16.8267 + 300 * kBooklet, kMargin + 300 * kBooklet}},
        {2, 0, 0, kA4Height / 2, kA4Width, {16.8267 + 300 * kBooklet, kMargin + 300 * kBooklet}},
        {2, kA4Height / 2, 0, kA4Height, kA4Width, {425.87 + 300 * kBooklet, kMargin + 300 * kBooklet}},
        {3, kA4Height / 2, 0, kA4Height, kA4Width, {425.87 + 300 * kBooklet, kMargin + 300 * kBooklet}},
        {3, 0, 0, kA4Height / 2, kA4Width, {16.8267 + 300 * kBooklet, kMargin + 300 * kBooklet}}}},
      // A 2 x 2 poster: the page twice its size, each sheet showing its printable area's worth of it,
      // top left, top right, bottom left, bottom right.
      {"poster_2x2.job", "poster_2x2.job", Held::kUpright, kA4Width, kA4Height, kPortrait, kPoster,
       {{0, -kBig, -kBig, kBig, kBig, {kMargin + 200 * kPoster, kMargin + 200 * kPoster}},
        {1, -kBig, -kBig, kBig, kBig, {kMargin + 200 * kPoster - kTileWidth, kMargin + 200 * kPoster}},
        {2, -kBig, -kBig, kBig, kBig, {kMargin + 200 * kPoster, kMargin + 200 * kPoster - kTileHeight}},
        {3, -kBig, -kBig, kBig, kBig, {kMargin + 200 * kPoster - kTileWidth, kMargin + 200 * kPoster - kTileHeight}}}},
      // A white banner sheet from tray 2 before the job's two pages.
      {"banner_sheet.job", "banner_sheet.job", Held::kUpright, kA4Width, kA4Height, kPortrait, kFull,
       {{1, 0, 0, kA4Width, kA4Height, text(kFull, kMargin, kMargin)},
        {2, 0, 0, kA4Width, kA4Height, text(kFull, kMargin, kMargin)}}},
      // A landscape page one to a side goes to a sheet fed turned.
      {"landscape", "set 0x0007 2\npage\n  text 300 300 \"Wide\"\n", Held::kUpright, kA4Width, kA4Height,
       kLandscape, kFull, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stream = c.job.ends_with(".job") ? Stream(c.job) : StreamOf(c.job);
    const DeviceOutput device = SpoolToDevice(printer_.name, job_.documentName, stream);
    ASSERT_TRUE(device.ok) << device.error;
    const std::vector<Sheet> sheets = Sheets(device.bytes);
    for (size_t s = 0; s < sheets.size(); ++s) {
      EXPECT_EQ(sheets[s].direction, std::vector<double>(c.direction, c.direction + 6)) << "sheet " << s + 1;
    }
    std::vector<size_t> next(sheets.size(), 0);  // the next page of each sheet
    for (size_t i = 0; i < c.pages.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      const Expected& e = c.pages[i];
      ASSERT_LT(static_cast<size_t>(e.sheet), sheets.size());
      ASSERT_LT(next[e.sheet], sheets[e.sheet].pages.size());
      const Page& page = sheets[e.sheet].pages[next[e.sheet]++];
      // Upright as held: across the page is across the sheet, down the page down the sheet.
      const Point origin = OnSheet(page, {0, 0}, c.held, c.width, c.height);
      const Point across = OnSheet(page, {1000, 0}, c.held, c.width, c.height);
      const Point down = OnSheet(page, {0, 1000}, c.held, c.width, c.height);
      EXPECT_NEAR(across.x - origin.x, 1000 * c.scale, 0.01) << "across the page";
      EXPECT_NEAR(across.y - origin.y, 0, 0.01) << "across the page";
      EXPECT_NEAR(down.x - origin.x, 0, 0.01) << "down the page";
      EXPECT_NEAR(down.y - origin.y, 1000 * c.scale, 0.01) << "down the page";
      for (const Point& mark : page.marks) {
        const Point p = OnSheet(page, mark, c.held, c.width, c.height);
        EXPECT_TRUE(p.x >= e.left && p.x <= e.right && p.y >= e.top && p.y <= e.bottom)
            << "(" << mark.x << ", " << mark.y << ") lands at (" << p.x << ", " << p.y << "), outside its cell";
      }
      if (std::isnan(e.firstMark.x)) continue;
      ASSERT_FALSE(page.marks.empty());
      const Point first = OnSheet(page, page.marks[0], c.held, c.width, c.height);
      EXPECT_NEAR(first.x, e.firstMark.x, 0.05);
      EXPECT_NEAR(first.y, e.firstMark.y, 0.05);
    }
  }
}

}  // namespace kvt::print::placement_road
