// The one-bitmap pictures: a fixed bitmap of the resource module per control, and the model's logo
// from the device-description data.
#pragma once

#include "bmp_result.h"
#include "ui_layer.h"

#include <optional>
#include <span>

namespace kvt::preview {

// The bitmap of a single-bitmap control (the row's parameter record), nothing for other controls.
std::optional<WORD> SingleBitmapId(int controlId);

BmpResult local_MakeLayerSingleBmp(HMODULE module, HWND window, int controlId, UiPalette& palette, UiLayer& layer);

// The logo image of the model (a DIB; empty when the model has none) as the only part at (0, 0).
BmpResult local_MakeLayerModelLogo(HWND window, std::span<const BYTE> logo, UiPalette& palette, UiLayer& layer);

}  // namespace kvt::preview
