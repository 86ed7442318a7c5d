// The fixed tables of the device-description data format.
#include "core/ddd/ddd_format.h"

#include <array>

// Static layout data for the reader: one row for each printer-information item, in item order and
// closed by a row numbered 40 with a null name, and a reverse map from category number to table
// slot. The map is filled at compile time from kDddCategoryOrder, so the two directions cannot
// drift apart. Lookups in the category table go through dddCategoryPosition to learn which slot to
// read.
const DddPrinterInfoDef _def_PrinterInfo[DDD_PRINTER_INFO_ITEMS + 1] = {
    {0, 1, 4, "category_distance"},
    {1, 1, 2, "logo_image"},
    {2, 1, 4, "zolt_header_size"},
    {3, 0, 2, "item_3"},
    {4, 1, 2, "max_copies"},
    {5, 1, 1, "color_device"},
    {6, 1, 4, "font_cache_size"},
    {7, 1, 1, "icm_version"},
    {8, 1, 4, "item_8"},
    {9, 1, 4, "item_9"},
    {10, 1, 2, "custom_paper_margin"},
    {11, 1, 4, "item_11"},
    {12, 1, 4, "default_options"},
    {13, 1, 0, "item_13"},
    {14, 0, 1, "item_14"},
    {15, 1, 4, "item_15"},
    {16, 1, 2, "item_16"},
    {17, 1, 0, "library_0"},
    {18, 1, 0, "color_data_path"},
    {19, 1, 0, "spool_module"},
    {20, 1, 0, "job_owner_library"},
    {21, 1, 0, "color_library"},
    {22, 1, 0, "compression_library"},
    {23, 1, 1, "device_kind"},
    {24, 1, 2, "fax_header_part"},
    {25, 1, 2, "max_fax_destinations"},
    {26, 1, 4, "capabilities_0"},
    {27, 0, 2, "fax_sheet_fonts"},
    {28, 0, 0, "fax_form_files"},
    {29, 1, 0, "help_document"},
    {30, 1, 0, "hklm_base"},
    {31, 1, 0, "version_text_1"},
    {32, 1, 0, "version_text_2"},
    {33, 1, 0, "hkcu_base"},
    {34, 0, 2, "printer_papers"},
    {35, 0, 0, "resource_modules"},
    {36, 0, 0, "more_libraries"},
    {37, 1, 0, "adc_select"},
    {38, 1, 0, "product_text"},
    {39, 0, 4, "capabilities_1"},
    {40, 0, 0, nullptr},
};

namespace {

// Category number -> position in the category table, made from the table's order.
constexpr WORD kLastCategory = 23;
constexpr auto kPositions = [] {
  // Categories 0 to 2 have no slot and keep -1, hence the signed element type. Category 17 stands
  // between 6 and 7 in the order, so it gets 4 and category 7 gets 5.
  std::array<signed char, kLastCategory + 1> positions{};
  positions.fill(-1);
  for (int i = 0; i < DDD_CATEGORY_COUNT; ++i) positions[kDddCategoryOrder[i]] = static_cast<signed char>(i);
  return positions;
}();

}  // namespace

// WORD is unsigned, so the upper bound is the only check needed before indexing.
int dddCategoryPosition(WORD category) { return category <= kLastCategory ? kPositions[category] : -1; }
