// The layout picture (controls 1186, 1212, 1340, 1534, 1556): a sketch of the printed sheet put
// together from fixed pictures, each chosen from its table by an index built digit by digit from
// the settings.
#pragma once

#include "bmp_result.h"
#include "layout_option.h"
#include "ui_layer.h"

#include "ui_layer_tables.h"

#include <vector>

namespace kvt::preview {

struct LayoutModel {
  bool faxDevice;          // the icon strip leaves out collation, added paper and folding
  bool extendedAddedPaper; // DDD capability 0x8000000
};

// The rows of the picture for the settings (at most 15), or status 1 for a value the tables do not
// cover, 3 for an unknown layout kind; no rows then.
BmpResult bmp_CollectLayoutRows(const LayoutPreviewOption& option, const LayoutModel& model,
                                std::vector<kvt::ui::UiLayerRow>& rows);

// The layer of the rows' bitmaps; a bitmap that fails to load gives 5 and is left out, the others
// are still handed out.
BmpResult bmp_MakeLayerFromRows(HMODULE module1, HMODULE module2, HWND window,
                                const std::vector<kvt::ui::UiLayerRow>& rows, UiPalette& palette, UiLayer& layer);

}  // namespace kvt::preview
