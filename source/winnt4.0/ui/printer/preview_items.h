// The layout preview's row of the output page and its finishing dialogs: the 44 items whose change
// redraws the preview (pass mask 0: they take no constraint state).
#pragma once

#include "framework/ui_description.h"

#include <iterator>

inline constexpr UiDspInfo kPreviewItems[] = {
    {0x0008, 0}, {0x0106, 0}, {0x0126, 0}, {0x0007, 0}, {0x0012, 0}, {0x0010, 0}, {0x010E, 0}, {0x0521, 0},
    {0x0127, 0}, {0x0108, 0}, {0x0141, 0}, {0x0128, 0}, {0x0505, 0}, {0x0129, 0}, {0x0142, 0}, {0x01BE, 0},
    {0x0140, 0}, {0x0155, 0}, {0x0156, 0}, {0x0157, 0}, {0x0147, 0}, {0x0148, 0}, {0x01B5, 0}, {0x01B9, 0},
    {0x1422, 0}, {0x01BD, 0}, {0x0530, 0}, {0x014C, 0}, {0x01CA, 0}, {0x0153, 0}, {0x0532, 0}, {0x01C0, 0},
    {0x01C1, 0}, {0x01C2, 0}, {0x0194, 0}, {0x053C, 0}, {0x0195, 0}, {0x0196, 0}, {0x0510, 0}, {0x0511, 0},
    {0x0512, 0}, {0x0513, 0}, {0x0514, 0}, {0x0515, 0}};
static_assert(std::size(kPreviewItems) == 44);

inline constexpr UiControlTbl kPreviewRow = {UI_ID_NONE, static_cast<DWORD>(std::size(kPreviewItems)), kPreviewItems,
                                             UI_CTL_CUSTOM, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr};
