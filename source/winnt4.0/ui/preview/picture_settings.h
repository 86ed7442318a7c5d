// The settings the pictures show, read from the dialog's current devmode and printer data: the
// layout record (through the constraint engine's say on each item), the mixed-size, graphics,
// colour-adjustment and stamp settings (read directly), and the model's image-condition records and
// logo from its device description.
#pragma once

#include "bmp_result.h"
#include "graphics_picture.h"
#include "hardware_picture.h"
#include "layout_option.h"
#include "lcc_preview.h"
#include "mixsize_layout.h"
#include "stamp_preview.h"

#include "core/ui_services/ui_data.h"

#include <vector>

namespace kvt::preview {

// Where a picture reads: the sheet's UI data (device description, capabilities, font list) and the
// settings the dialog shows now.
struct PictureSource {
  UiData* ui;
  void* devmode;
  void* printerData;
};

// One item through the constraint engine: 0 read (value set), 1 not usable now (disabled, hidden or
// not offered, or the engine could not tell; value left alone), 2 no data, 4 the read failed.
WORD bmp_GetOptionValue(const PictureSource& source, DWORD id, ULONG_PTR* value);

// The layout record from the settings: 0, 2 without data, or the first failing read's status.
WORD bmp_GetLayoutOption(const PictureSource& source, LayoutPreviewOption& option);

// The layout picture of the settings: 3 when a setting cannot be read, else as the row builder and
// the loading answer.
BmpResult bmp_MakeLayerLayout(HMODULE module1, HMODULE module2, HWND window, const PictureSource& source,
                              UiPalette& palette, UiLayer& layer);

// The eight items of the mixed-size picture, read directly; 3 when one cannot be read.
BmpResult mix_GetDDMValue(const PictureSource& source, MixSettings& settings);
// The mixed-size picture: rows with ID 0 or a bitmap that fails to load are left out; 5 when one
// failed, 6 when no part is left.
BmpResult bmp_MakeLayerMixsizeLayout(HMODULE module, HWND window, const PictureSource& source, UiPalette& palette,
                                     UiLayer& layer);

// The graphics settings with the colour-mode choices the model offers; 3 when an item cannot be read.
BmpResult GetGraphicsSettings(const PictureSource& source, GraphicsSettings& settings);

// The colour-adjustment settings (item 0x522, the ranges' items, the colour mode); 3 when an item
// cannot be read.
BmpResult GetLccSettings(const PictureSource& source, LccSettings& settings);

// The stamp settings, the stamp table colours, the grey flag and the stamp face's font; 3 when an
// item cannot be read or has another type than the stamp needs.
BmpResult GetStampSettings(HMODULE module, const PictureSource& source, StampSettings& settings);

// 1 when the previews are drawn in grey (monochrome model or colour mode 1), 2 for colour, -1 when
// either cannot be read.
int uiCom_IsUiGray(void* devmode, CdddHandle* ddd);

// Evaluates a condition on the settings: 0 holds, 1 does not, -1 the item cannot be read.
int CheckCondition(const PictureSource& source, const HwCondition& condition);

// The printer-hardware picture of the settings: the model's image-condition records walked in
// order, each shown record's image read and stacked; 4 when a record or a shown record's image cannot
// be read, 3 when an item cannot, 6 without device description.
BmpResult bmp_MakeLayerHardware(HWND window, int controlId, const PictureSource& source, UiPalette& palette,
                                UiLayer& layer);

// The model's logo image (printer-information item 1) as a DIB; empty when it has none.
std::vector<BYTE> ReadModelLogo(CdddHandle* ddd);

}  // namespace kvt::preview
