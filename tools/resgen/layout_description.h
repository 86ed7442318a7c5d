// The description of the layout pictures (data/resources/layout_pictures.yaml): tables of rows, each
// row a picture ID (0 for none) and its place in the picture control.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace resgen {

struct DescriptionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Digit {
  std::string name;
  uint32_t base = 0;
};

struct Place {
  int x = 0, y = 0;
  int width = 0, height = 0;
};

struct LayoutRow {
  uint32_t bitmapId = 0;  // 0: no picture
  Place place;
};

struct LayoutTable {
  std::string name;
  std::string sketch;
  std::vector<Digit> digits;
  int pages = 1;  // the pages per sheet its pictures hold, when no N-up digit says
  uint32_t firstAllowed = 0, lastAllowed = 0;
  std::vector<LayoutRow> rows;  // one per index, product of the digit bases
};

// The text of a description file; throws DescriptionError naming the file and why it cannot be read.
std::string ReadDescriptionFile(const std::string& path);

// Runs what reads a description file's YAML; a file that is no YAML, or a value of the wrong kind,
// throws DescriptionError naming the file and yaml-cpp's line and reason.
template <class Read>
auto ReadingDescription(const std::string& path, Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const YAML::Exception& e) {
    throw DescriptionError(path + ": " + e.what());
  }
}

// The digits of a row index, most significant first.
std::vector<uint32_t> IndexDigits(const LayoutTable& table, size_t row);

// Reads and checks the description; throws DescriptionError naming the table and what is wrong.
std::vector<LayoutTable> LoadLayoutDescription(const std::string& path);

}  // namespace resgen
