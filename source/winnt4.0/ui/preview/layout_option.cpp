/*
 * Fills one settings record by running two tables of item numbers through a caller's reader and
 * storing each value in the field its table row points to. The order matters: the first table
 * supplies the orientation and page count from which the sheet orientation is derived, then the
 * second table and the header and footer items are read. A status of 1 leaves a field at its
 * default, while any status above 1 stops the reading and is returned, with the record only partly
 * filled.
 */
#include "layout_option.h"

#include <iterator>
#include <type_traits>
#include <variant>

namespace kvt::preview {
namespace {

using Field = std::variant<std::int16_t LayoutPreviewOption::*, std::uint32_t LayoutPreviewOption::*,
                           std::uint8_t LayoutPreviewOption::*, const WCHAR* LayoutPreviewOption::*>;

// Ties an item number to a record field; the member pointer's type also fixes the width the value
// is narrowed to.
struct ItemField {
  DWORD id;
  Field field;
  bool direct;
};

using O = LayoutPreviewOption;
const ItemField kFirstItems[] = {
    {0x126, &O::nupOrientation, false}, {0x7, &O::orientation, false},    {0x12, &O::collated, false},
    {0x10, &O::duplex, false},          {0x10E, &O::colorMode, true},     {0x521, &O::item521, false},
    {0x127, &O::nup, false},            {0x108, &O::nupOrder, false},     {0x141, &O::layoutKind, false},
    {0x128, &O::posterDivision, false}, {0x505, &O::posterCutLines, false}, {0x129, &O::stampName, false},
    {0x140, &O::staple, false},         {0x155, &O::punch, false},        {0x1BD, &O::punchHoles, true},
    {0x8, &O::paperSize, false},        {0x142, &O::bookletDirection, false}, {0x1BE, &O::bookletPartition, false},
};
const ItemField kLaterItems[] = {
    {0x743, &O::item743, false},      {0x1B5, &O::rotation, false},    {0x1B9, &O::item1B9, false},
    {0x530, &O::bookletStaple, false}, {0x14C, &O::bannerSheet, false}, {0x1CA, &O::item1CA, false},
    {0x153, &O::formOverlay, false},  {0x532, &O::item532, false},     {0x1C0, &O::folding, false},
    {0x1C1, &O::foldingSide1, false}, {0x1C2, &O::foldingSide2, false}, {0x194, &O::item194, false},
    {0x53C, &O::item53C, false},      {0x195, &O::item195, false},     {0x196, &O::item196, false},
};

// The full-width value narrowed into the field's own width.
void Store(LayoutPreviewOption& option, const Field& field, ULONG_PTR value) {
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(option.*member)>;
        if constexpr (std::is_pointer_v<T>) {
          // The value is itself the string's address, so the record borrows the text and is valid
          // only as long as the memory behind it.
          option.*member = reinterpret_cast<T>(value);
        } else {
          option.*member = static_cast<T>(value);
        }
      },
      field);
}

// 0 or 1 go on; anything else ends the reading.
bool ReadItems(const LayoutItemReader& read, LayoutPreviewOption& option, const ItemField* begin,
               const ItemField* end, WORD& status) {
  for (const ItemField* item = begin; item != end; ++item) {
    ULONG_PTR value = 0;
    const WORD result = read(item->id, item->direct, &value);
    if (result == 0) Store(option, item->field, value);
    if (result != 0 && result != 1) {
      status = result;
      return false;
    }
  }
  return true;
}

// The sheet keeps the page orientation for 1, 4 or 16 pages and is turned for other counts.
// Orientation 1 with 2 pages gives 2, and with 4 pages gives 1. An orientation other than 1 is
// handled as 2.
std::int16_t SheetOrientation(const LayoutPreviewOption& o) {
  const bool square = o.nup == 1 || o.nup == 4 || o.nup == 16;
  if (o.orientation == 1) return square ? 1 : 2;
  return square ? 2 : 1;
}

}  // namespace

bool StampNamed(const LayoutPreviewOption& option) {
  return option.stampName != nullptr && option.stampName[0] != u'\0';
}

WORD bmp_GetLayoutOption(const LayoutItemReader& read, LayoutPreviewOption& option) {
  option = LayoutPreviewOption{};
  if (!read) return 2;
  WORD status = 0;
  if (!ReadItems(read, option, std::begin(kFirstItems), std::end(kFirstItems), status)) return status;
  // Any value but 1 becomes 0, so later code can test for non-zero.
  option.collated = option.collated == 1 ? 1 : 0;
  option.sheetOrientation = SheetOrientation(option);
  if (!ReadItems(read, option, std::begin(kLaterItems), std::end(kLaterItems), status)) return status;
  for (DWORD id = 0x510; id <= 0x515; ++id) {
    ULONG_PTR value = 0;
    const WORD result = read(id, false, &value);
    if (result != 0 && result != 1) return result;
    // The first non-zero item wins and ends the loop, so the items after it are not read and their
    // status cannot matter. Zero and status 1 both move on to the next item.
    if (result == 0 && static_cast<std::uint32_t>(value) != 0) {
      option.headerFooter = static_cast<std::uint32_t>(value);
      break;
    }
  }
  return 0;
}

}  // namespace kvt::preview
