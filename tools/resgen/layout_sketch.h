// Our own drawings of the layout pictures: one drawing per sketch kind, on magenta, of what the digits
// of the row that first uses the picture stand for (N-up pages numbered in their order, staples at
// their position ...).
#pragma once

#include "layout_description.h"
#include "picture_canvas.h"

#include <map>
#include <string>
#include <vector>

namespace resgen {

bool IsKnownSketch(const std::string& sketch);

// A layout picture and the row that first uses it (and so draws it).
struct LayoutPicture {
  const LayoutTable* table;
  size_t row;
};

// Every picture the tables use, by ID; throws DescriptionError for an unknown sketch or a picture
// that two rows want at different sizes.
std::map<uint32_t, LayoutPicture> CollectLayoutPictures(const std::vector<LayoutTable>& tables);

// The picture of the table's row, at the row's size.
PictureCanvas DrawLayoutSketch(const LayoutTable& table, size_t row);

}  // namespace resgen
