// Pages per sheet end to end: for every page order the colour model offers at each number of pages
// per sheet, portrait and landscape, a job of one sheet played through kvtrender and kvtspool; the
// decoded device output tells where each page lands on the sheet as it is read (turned so that the
// pages stand upright), and the pages follow the order the choice names.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "device_decode.h"
#include "device_road_fixture.h"

namespace kvt::print {
namespace {

struct Cell {
  int column, row;  // from the top left of the sheet as it is read
  bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) { return out << "(" << c.column << "," << c.row << ")"; }

// Each logical page's placement: where the top left corner of its drawing surface lands and which way
// its top points, in 1/72 inch with y upwards.
struct Placement {
  double x, y, upX, upY;
};

std::vector<Placement> Placements(const std::vector<uint8_t>& device) {
  std::ostringstream decoded;
  for (const auto& issue : dump::DecodeDeviceOutput(device.data(), device.size(), &decoded))
    ADD_FAILURE() << issue.offset << ": " << issue.message;
  const std::string text = decoded.str();
  // The transform that follows each logical page's start.
  const std::regex transform("StartPage\"?\n(?:[^\n]*\n)*?[^\n]*Aa  transform  matrix=\\[([^\\]]*)\\]");
  std::vector<Placement> pages;
  for (std::sregex_iterator m(text.begin(), text.end(), transform), end; m != end; ++m) {
    std::istringstream values((*m)[1].str());
    double m11, m12, m21, m22, dx, dy;
    values >> m11 >> m12 >> m21 >> m22 >> dx >> dy;
    pages.push_back({dx, dy, -m21, -m22});  // the surface's y runs down: its top is -y
  }
  return pages;
}

// The cells of the pages on the sheet turned so that the first page's top points up.
std::vector<Cell> CellsAsRead(const std::vector<Placement>& pages) {
  if (pages.empty()) return {};
  const double turn = std::atan2(pages[0].upY, pages[0].upX) - std::acos(0.0);
  const double c = std::cos(-turn), s = std::sin(-turn);
  std::vector<std::pair<double, double>> corners;
  for (const Placement& p : pages) {
    EXPECT_NEAR(p.upX * c - p.upY * s, 0, 1e-6) << "every page stands as the first";
    corners.push_back({p.x * c - p.y * s, p.x * s + p.y * c});
  }
  const auto index = [](const std::set<long>& values, long v) { return static_cast<int>(std::distance(values.begin(), values.find(v))); };
  std::set<long> xs, ys;
  for (const auto& [x, y] : corners) xs.insert(std::lround(x)), ys.insert(-std::lround(y));
  std::vector<Cell> cells;
  for (const auto& [x, y] : corners) cells.push_back({index(xs, std::lround(x)), index(ys, -std::lround(y))});
  return cells;
}

// The cells an order names, on a sheet read with that many columns and rows: 1 the first cell, left
// or top, first; 2 the last first; 3 right, then down; 4 down, then right; 5 left, then down; 6 down,
// then left.
std::vector<Cell> OrderCells(int order, int columns, int rows) {
  std::vector<Cell> cells;
  for (int k = 0; k < columns * rows; ++k) {
    switch (order) {
      case 1: cells.push_back({columns == 1 ? 0 : k, columns == 1 ? k : 0}); break;
      case 2: cells.push_back({columns == 1 ? 0 : columns - 1 - k, columns == 1 ? rows - 1 - k : 0}); break;
      case 3: cells.push_back({k % columns, k / columns}); break;
      case 4: cells.push_back({k / rows, k % rows}); break;
      case 5: cells.push_back({columns - 1 - k % columns, k / columns}); break;
      default: cells.push_back({columns - 1 - k / rows, k % rows}); break;
    }
  }
  return cells;
}

TEST_F(DeviceRoadTest, EveryPageOrderPlacesThePagesAsItsChoiceNamesThem) {
  struct Sheet {
    int pages;
    int portraitColumns, portraitRows;  // of a portrait document's sheet as it is read; a landscape
                                        // document's sheet has them the other way round
  };
  const Sheet sheets[] = {{2, 2, 1}, {4, 2, 2}, {8, 4, 2}, {16, 4, 4}, {32, 8, 4}};
  for (int orientation : {1, 2}) {
    for (const Sheet& sheet : sheets) {
      const std::vector<int> orders = sheet.pages == 2 ? std::vector<int>{1, 2} : std::vector<int>{3, 4, 5, 6};
      for (int order : orders) {
        SCOPED_TRACE(testing::Message() << (orientation == 1 ? "portrait " : "landscape ") << sheet.pages
                                        << " pages per sheet, order " << order);
        std::string job = "set Orientation " + std::to_string(orientation) + "\nset \"Pages per sheet\" " +
                          std::to_string(sheet.pages) + "\nset \"Page order\" " + std::to_string(order) + "\n";
        for (int page = 0; page < sheet.pages; ++page) job += "page\n  line 100 100 200 200\n";
        const DeviceOutput device = SpoolToDevice(printer_.name, job_.documentName, StreamOf(job));
        ASSERT_TRUE(device.ok) << device.error;
        const int columns = orientation == 1 ? sheet.portraitColumns : sheet.portraitRows;
        const int rows = orientation == 1 ? sheet.portraitRows : sheet.portraitColumns;
        EXPECT_EQ(CellsAsRead(Placements(device.bytes)), OrderCells(order, columns, rows));
      }
    }
  }
}

}  // namespace
}  // namespace kvt::print
