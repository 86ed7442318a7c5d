/*
 * Recolours an 8-bit sample bitmap by changing its colour table alone, leaving the pixel indexes
 * as they are. bmp_InitLCC finds the resource and MakeLccWork checks it and sets up the work
 * record; bmp_MakeLayerLCC then runs LCC_Conv over the chosen table ranges and makes a bitmap from
 * the result. The record points into the resource's memory, so the module must stay loaded while
 * the record is in use.
 */
#include "lcc_preview.h"

#include "bmp_load.h"

#include "core/color/lcc.h"
#include "platform/res/resource.h"

#include <algorithm>
#include <cstring>

namespace kvt::preview {
namespace {

struct Range {
  int first, last;
};
// Indexed by LccObject, with both ends included. The three object ranges hold 96, 16 and 14
// entries, which together make up the 126 of the whole page; entries 0, 1 and those from 128 on
// keep their colours.
constexpr std::array<Range, 4> kRanges = {{{2, 127}, {2, 97}, {98, 113}, {114, 127}}};

RGBQUAD* CopyTable(LccWork& work) {
  return reinterpret_cast<RGBQUAD*>(work.copy.data() + sizeof(BITMAPINFOHEADER));
}
const RGBQUAD* SourceTable(const LccWork& work) {
  return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(work.source.header) +
                                          sizeof(BITMAPINFOHEADER));
}

// One range from the resource's colours into the copy.
void LCC_Conv(LccWork& work, Range range, LccAdjustment adjust, std::int16_t colorMode) {
  const DWORD count = static_cast<DWORD>(range.last - range.first + 1);
  std::vector<BYTE> triples(count * 3);
  // Reading from the resource rather than the copy keeps adjustments from piling up between
  // paints.
  const RGBQUAD* source = SourceTable(work) + range.first;
  for (DWORD i = 0; i < count; ++i) {
    triples[i * 3] = source[i].rgbBlue;
    triples[i * 3 + 1] = source[i].rgbGreen;
    triples[i * 3 + 2] = source[i].rgbRed;
  }
  // Mode 1 ends in grey, so chroma is dropped first; if lightness and contrast are also 0, the
  // conversion is skipped.
  if (colorMode == 1) adjust.chroma = 0;
  if (adjust.lightness != 0 || adjust.chroma != 0 || adjust.contrast != 0) {
    LccParam param{};
    cil_Create_LCC_Param_sBGR(&param, adjust.lightness, adjust.chroma, adjust.contrast);
    std::vector<BYTE> converted(triples.size());
    cil_LCC_Conv_sBGR(&param, triples.data(), converted.data(), count);
    triples.swap(converted);
  }
  if (colorMode == 1) {
    std::vector<BYTE> grey(count);
    cil_ColorToFlatGray(triples.data(), grey.data(), count, 1);
    // The same grey goes into blue, green and red.
    for (DWORD i = 0; i < count; ++i) std::fill_n(&triples[i * 3], 3, grey[i]);
  }
  RGBQUAD* target = CopyTable(work) + range.first;
  for (DWORD i = 0; i < count; ++i) {
    target[i].rgbBlue = triples[i * 3];
    target[i].rgbGreen = triples[i * 3 + 1];
    target[i].rgbRed = triples[i * 3 + 2];
  }
}

}  // namespace

std::variant<std::unique_ptr<LccWork>, BmpResult> bmp_InitLCC(HMODULE module) {
  if (module == nullptr) return BmpResult::kBadArgument;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kLccSampleId), RT_BITMAP);
  if (found == nullptr) return BmpResult::kResourceMissing;
  return MakeLccWork(LockResource(LoadResource(module, found)), SizeofResource(module, found));
}

std::variant<std::unique_ptr<LccWork>, BmpResult> MakeLccWork(const void* data, std::size_t size) {
  const auto dib = CheckDib(data, size);
  // The header size must match because the table is looked for right behind a BITMAPINFOHEADER,
  // and at least 128 colours are needed because the ranges reach entry 127.
  if (!dib || dib->header->biSize != sizeof(BITMAPINFOHEADER) || dib->header->biBitCount != 8 ||
      dib->colorCount < 128 || dib->colorCount > 256) {
    return BmpResult::kResourceMissing;
  }
  auto work = std::make_unique<LccWork>();
  work->source = *dib;
  const auto* bytes = reinterpret_cast<const BYTE*>(dib->header);
  // Only the header and table are copied: 256 colours take 40 + 256*4 = 1064 bytes.
  work->copy.assign(bytes, bytes + sizeof(BITMAPINFOHEADER) + dib->colorCount * sizeof(RGBQUAD));
  return work;
}

BmpResult bmp_MakeLayerLCC(HWND window, LccWork* work, const LccSettings& settings, UiPalette& palette,
                           UiLayer& layer) {
  if (work == nullptr) return BmpResult::kDrawFailed;
  std::memcpy(work->copy.data() + sizeof(BITMAPINFOHEADER), SourceTable(*work),
              work->copy.size() - sizeof(BITMAPINFOHEADER));
  if (settings.perObject) {
    for (LccObject object : {LccObject::kPhotographs, LccObject::kText, LccObject::kGraphics}) {
      const auto at = static_cast<std::size_t>(object);
      LCC_Conv(*work, kRanges[at], settings.adjustments[at], settings.colorMode);
    }
  } else {
    LCC_Conv(*work, kRanges[0], settings.adjustments[0], settings.colorMode);
  }
  // This view takes its header and colours from the copy and the rest, pixels included, from the
  // resource.
  DibView adjusted = work->source;
  adjusted.header = reinterpret_cast<const BITMAPINFOHEADER*>(work->copy.data());
  adjusted.info = reinterpret_cast<const BITMAPINFO*>(work->copy.data());
  // The palette must be made from the adjusted colours before the conversion, which draws through
  // it. It has already been replaced if the conversion then fails, while the layer is still
  // untouched.
  palette.Reset(CreateDIBPalette(adjusted));
  if (palette.Get() == nullptr) return BmpResult::kDrawFailed;
  HBITMAP bitmap = ConvertDIBToDDB(window, adjusted, palette.Get());
  if (bitmap == nullptr) return BmpResult::kDrawFailed;
  layer.Add(bitmap, 0, 0);
  return BmpResult::kDone;
}

}  // namespace kvt::preview
