// The colour-adjustment sample (control 1282): bitmap 373, whose colour table is laid out in ranges
// per kind of object, shown with the lightness, chroma and contrast adjustments applied to its
// colour table. Every paint starts from the resource's own colours.
#pragma once

#include "bmp_result.h"
#include "dib_view.h"
#include "ui_layer.h"

#include <array>
#include <memory>
#include <variant>
#include <vector>

namespace kvt::preview {

inline constexpr WORD kLccSampleId = 373;

// The page's work record: the resource's DIB and a copy of its header and colour table.
struct LccWork {
  DibView source;
  std::vector<BYTE> copy;  // header and colour table, rewritten by each paint
};

// Checks bitmap 373 (8 bits, a 40-byte header, 128 to 256 table entries, pixels inside the
// resource) and makes the work record; 5 when it is missing or not of that form.
std::variant<std::unique_ptr<LccWork>, BmpResult> bmp_InitLCC(HMODULE module);
// The same for a DIB in memory, which must outlive the record.
std::variant<std::unique_ptr<LccWork>, BmpResult> MakeLccWork(const void* dib, std::size_t size);

struct LccAdjustment {
  std::int16_t lightness, chroma, contrast;
};

enum class LccObject { kWholePage, kPhotographs, kText, kGraphics };

struct LccSettings {
  bool perObject;                         // item 0x522 is 1
  std::int16_t colorMode;                 // 0x10E
  std::array<LccAdjustment, 4> adjustments;  // by LccObject
};

// Rewrites the copy's colour table for the settings and makes the picture's bitmap through a palette
// of the adjusted colours; 6 without a work record.
BmpResult bmp_MakeLayerLCC(HWND window, LccWork* work, const LccSettings& settings, UiPalette& palette,
                           UiLayer& layer);

}  // namespace kvt::preview
