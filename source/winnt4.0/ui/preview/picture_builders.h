// The layer of a picture control for the dialog's settings: the builder its control ID names, fed
// from the settings, the sheet's device description and the colour-adjustment sample the sheet holds.
// The paint procedure draws what this hands out; kvtui draws the same pictures for a model.
#pragma once

#include "picture_settings.h"

namespace kvt::preview {

// 0 with the layer (and the palette the builder made), or the builder's status; 6 for a control
// without a picture (1766 among them).
BmpResult bmp_MakeLayerForControl(HMODULE module, HWND window, int controlId, const PictureSource& source,
                                  UiPalette& palette, UiLayer& layer);

// Asks the control for a repaint of its whole client area, the background left alone; 6 for a
// missing dialog or control.
BmpResult bmp_SendWmPaintMsg(HWND dialog, int controlId);

}  // namespace kvt::preview
