/*
 * Reads the layout picture tables from YAML and expands them into one LayoutRow per row index. A
 * row index is a number in mixed bases: each digit of a table has its own base, and the product of
 * the bases is the row count. ReadTable first settles digits, range and places, then lets spans
 * hand out picture IDs, and last uses IndexDigits to pick each row's place. LoadLayoutDescription
 * runs this for every table and keeps their names unique.
 */
#include "layout_description.h"

#include <yaml-cpp/yaml.h>

#include "tool_files.h"

namespace resgen {
namespace {

// Page-area pictures stay inside this rectangle of the picture control; the icon strip is left of it.
constexpr int kAreaLeft = 79, kAreaRight = 180, kAreaTop = 3, kAreaBottom = 108;
constexpr int kIconStripRight = 68, kIconStripBottom = 128;
constexpr uint32_t kFirstLayoutId = 7000, kLastLayoutId = 7803;

[[noreturn]] void Fail(const std::string& table, const std::string& what) {
  throw DescriptionError("table " + table + ": " + what);
}

// Pairs the two lists by position. Each picture must lie wholly in the icon strip or wholly in the
// page area, edges included: at x 79 a width of 101 ends at 180 and passes, 102 fails. One that
// straddles the gap between x 68 and 79 fits neither.
std::vector<Place> ReadPlaces(const YAML::Node& place, const std::string& table) {
  const YAML::Node at = place["at"], size = place["size"];
  if (!at.IsSequence() || !size.IsSequence() || at.size() != size.size() || at.size() == 0)
    Fail(table, "place needs as many sizes as positions");
  std::vector<Place> places;
  for (size_t i = 0; i < at.size(); ++i) {
    Place p{at[i][0].as<int>(), at[i][1].as<int>(), size[i][0].as<int>(), size[i][1].as<int>()};
    const bool inIconStrip = p.x >= 0 && p.y >= 0 && p.x + p.width <= kIconStripRight && p.y + p.height <= kIconStripBottom;
    const bool inPageArea = p.x >= kAreaLeft && p.y >= kAreaTop && p.x + p.width <= kAreaRight && p.y + p.height <= kAreaBottom;
    if (p.width <= 0 || p.height <= 0 || (!inIconStrip && !inPageArea))
      Fail(table, "a picture at " + std::to_string(p.x) + "," + std::to_string(p.y) + " leaves the page area and the icon strip");
    places.push_back(p);
  }
  return places;
}

LayoutTable ReadTable(const YAML::Node& node) {
  LayoutTable table;
  table.name = node["name"].as<std::string>();
  table.sketch = node["sketch"].as<std::string>();
  size_t rowCount = 1;
  for (const YAML::Node& d : node["digits"]) {
    Digit digit{d[0].as<std::string>(), d[1].as<uint32_t>()};
    // A zero base would make the row count 0 and have IndexDigits divide by zero.
    if (digit.base == 0) Fail(table.name, "digit " + digit.name + " has base 0");
    rowCount *= digit.base;
    table.digits.push_back(digit);
  }
  if (table.digits.empty()) Fail(table.name, "no digits");
  if (node["pages"]) table.pages = node["pages"].as<int>();
  if (table.pages != 1 && table.pages != 2 && table.pages != 32) Fail(table.name, "pages is 1, 2 or 32");
  table.firstAllowed = node["range"][0].as<uint32_t>();
  table.lastAllowed = node["range"][1].as<uint32_t>();
  if (table.firstAllowed < kFirstLayoutId || table.lastAllowed > kLastLayoutId || table.firstAllowed > table.lastAllowed)
    Fail(table.name, "range outside the layout pictures");

  // The place is chosen by the values of the named digits (most significant first), or fixed.
  const YAML::Node place = node["place"];
  const std::vector<Place> places = ReadPlaces(place, table.name);
  std::vector<size_t> placeDigits;
  size_t placeCount = 1;
  if (place["digit"]) {
    std::vector<std::string> names;
    if (place["digit"].IsSequence()) {
      for (const YAML::Node& name : place["digit"]) names.push_back(name.as<std::string>());
    } else {
      names.push_back(place["digit"].as<std::string>());
    }
    for (const std::string& name : names) {
      size_t found = table.digits.size();
      for (size_t i = 0; i < table.digits.size(); ++i)
        if (table.digits[i].name == name) found = i;
      if (found == table.digits.size()) Fail(table.name, "place names an unknown digit " + name);
      placeDigits.push_back(found);
      placeCount *= table.digits[found].base;
    }
  }
  // Together with the base checks this keeps places[which] below in bounds. Without a place digit
  // the count is 1 and all rows share that place.
  if (places.size() != placeCount) Fail(table.name, "place needs one position per value of its digits");

  table.rows.resize(rowCount);
  std::vector<bool> covered(rowCount, false);
  for (const YAML::Node& span : node["ids"]) {
    const size_t from = span["from"].as<size_t>(), to = span["to"].as<size_t>();
    const uint32_t first = span["first"].as<uint32_t>();
    const size_t stride = span["stride"] ? span["stride"].as<size_t>() : 1;
    const size_t cycle = span["cycle"] ? span["cycle"].as<size_t>() : 0;
    const std::vector<uint32_t> pattern = span["pattern"] ? span["pattern"].as<std::vector<uint32_t>>() : std::vector<uint32_t>{};
    // Both ends are inclusive, so to must be a real row; a stride of 0 would never leave the loop
    // below.
    if (from > to || to >= rowCount || stride == 0) Fail(table.name, "a span leaves the table's " + std::to_string(rowCount) + " rows");
    if (span["pattern"] && (pattern.empty() || cycle != 0)) Fail(table.name, "a span's pattern is a list of offsets, without a cycle");
    for (size_t row = from; row <= to; row += stride) {
      if (covered[row]) Fail(table.name, "row " + std::to_string(row) + " is in two spans");
      covered[row] = true;
      const size_t step = (row - from) / stride;
      // A pattern wins over a cycle, and with neither the IDs simply count up. From 4 to 10 with
      // stride 2 and first 7100, rows 4, 6, 8, 10 are steps 0 to 3: cycle 2 gives 7100, 7101,
      // 7100, 7101, and pattern [0, 3] gives 7100, 7103, 7100, 7103.
      const size_t offset = !pattern.empty() ? pattern[step % pattern.size()] : cycle != 0 ? step % cycle : step;
      const uint32_t id = first + static_cast<uint32_t>(offset);
      if (id < table.firstAllowed || id > table.lastAllowed) Fail(table.name, "row " + std::to_string(row) + " takes " + std::to_string(id) + ", outside its range");
      table.rows[row].bitmapId = id;
    }
  }
  // Rows that no span covered keep bitmapId 0, no picture, but still get a place.
  for (size_t row = 0; row < rowCount; ++row) {
    const std::vector<uint32_t> digits = IndexDigits(table, row);
    size_t which = 0;
    // Place digits count in the order the description names them, which may differ from the
    // table's. With bases 2 and 3 and values 1 and 2, which is 1 * 3 + 2 = 5, the last of six
    // places.
    for (size_t d : placeDigits) which = which * table.digits[d].base + digits[d];
    table.rows[row].place = places[which];
  }
  return table;
}

}  // namespace

// Peels digits off from the least significant end: with bases 2 and 3, row 5 gives 5 % 3 = 2, then
// 1 % 2 = 1, so {1, 2}. The row must be below the product of the bases, since any quotient left
// over is dropped.
std::vector<uint32_t> IndexDigits(const LayoutTable& table, size_t row) {
  std::vector<uint32_t> digits(table.digits.size());
  for (size_t i = table.digits.size(); i-- > 0;) {
    digits[i] = static_cast<uint32_t>(row % table.digits[i].base);
    row /= table.digits[i].base;
  }
  return digits;
}

// Turns ReadInput's false result into the exception type the checks use. ReadingDescription
// catches only YAML exceptions, so this message passes through it unchanged.
std::string ReadDescriptionFile(const std::string& path) {
  std::string text, error;
  if (!kvt::cli::ReadInput(path, {"a description", kvt::cli::kLargestTextSource}, &text, &error)) throw DescriptionError(error);
  return text;
}

std::vector<LayoutTable> LoadLayoutDescription(const std::string& path) {
  return ReadingDescription(path, [&] {
    const YAML::Node root = YAML::Load(ReadDescriptionFile(path));
    std::vector<LayoutTable> tables;
    for (const YAML::Node& node : root["tables"]) {
      tables.push_back(ReadTable(node));
      // Compares the newest table with those before it; i + 1 keeps it from matching itself.
      for (size_t i = 0; i + 1 < tables.size(); ++i)
        if (tables[i].name == tables.back().name) Fail(tables.back().name, "defined twice");
    }
    return tables;
  });
}

}  // namespace resgen
