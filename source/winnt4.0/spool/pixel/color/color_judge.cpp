/*
 * Decides whether an image object is colour or gray, either exactly or within a
 * brightness-dependent tolerance. ColorJudge_JudgeObjectColor asks the job which test applies,
 * sends 24-bit pixels or palette indexes to the matching scanner, and tells the job when colour is
 * found. Both scanners stop at the first colour pixel, so only gray images are read to the end.
 * The last answer stays in ColorJudgeInfo, where the gray-balance entry point may pick it up
 * again, so the record must be created before either judging call.
 */
#include "winnt4.0/spool/pixel/color/color_judge.h"

#include <algorithm>
#include <new>

namespace {

// Gray tolerance by mean brightness / 64.
constexpr float kGrayTolerance[] = {5, 5, 5, 2};

bool IsGray(const BYTE* bgr, ColorJudgeKind kind) {
  return kind == kJudgeStrict ? _ColoJudge_IsStrictGrayPixel(bgr[2], bgr[1], bgr[0])
                              : _ColoJudge_IsVagueGrayPixel(bgr[2], bgr[1], bgr[0]);
}

LONG GrayResult(ColorJudgeKind kind) { return kind == kJudgeStrict ? kJudgeGray : kJudgeVagueGray; }

// The pixel mask of an indexed depth; 0 for depths that are not judged.
BYTE IndexMask(LONG bits) { return bits == 1 ? 0x80 : bits == 4 ? 0xF0 : bits == 8 ? 0xFF : 0; }

}  // namespace

bool _ColoJudge_IsStrictGrayPixel(BYTE r, BYTE g, BYTE b) { return r == g && g == b; }

// Each channel must lie within t of the mean. For 100, 104, 96 the mean is 100, entry 1 gives t =
// 5, and 95..105 holds all three: gray. For 200, 203, 197 entry 3 gives t = 2, and 197 falls below
// 198: colour. The mean is at most 255, so the table index never passes 3.
bool _ColoJudge_IsVagueGrayPixel(BYTE r, BYTE g, BYTE b) {
  if (r == g && g == b) return true;
  const float mean = (r + g + b) / 3.0f;
  const float t = kGrayTolerance[static_cast<int>(mean) / 64];
  return mean - t <= std::min({r, g, b}) && mean + t >= std::max({r, g, b});
}

LONG _ColorJudge_JudgeFullColorData(const BYTE* data, LONG width, LONG height, ColorJudgeKind kind) {
  // Missing data matters only when there are pixels to read; an empty image falls through the loop
  // and counts as gray.
  if (data == nullptr && width > 0 && height > 0) return kJudgeNotJudged;
  const size_t pixels = static_cast<size_t>(std::max<LONG>(width, 0)) * static_cast<size_t>(std::max<LONG>(height, 0));
  for (size_t i = 0; i < pixels; ++i)
    if (!IsGray(data + 3 * i, kind)) return kJudgeColor;
  return GrayResult(kind);
}

LONG _ColorJudge_JudgeIndexColorData(const BYTE* data, LONG width, LONG height, const BYTE* palette,
                                     DWORD paletteEntries, LONG bits, ColorJudgeKind kind) {
  const BYTE mask = IndexMask(bits);
  if (mask == 0 || palette == nullptr) return kJudgeNotJudged;
  bool paletteGray = true;
  // An all-gray palette settles the answer without reading pixels, because indexes past its end
  // are black and therefore gray too.
  for (DWORD i = 0; i < paletteEntries && paletteGray; ++i) paletteGray = IsGray(palette + 3 * i, kind);
  if (paletteGray) return GrayResult(kind);
  if (data == nullptr) return kJudgeNotJudged;
  const size_t w = static_cast<size_t>(std::max<LONG>(width, 0));
  // Rows are padded to whole bytes only: 10 pixels of 1 bit take 2 bytes.
  const size_t rowBytes = (w * static_cast<size_t>(bits) + 7) / 8;
  static const BYTE kBlack[3] = {0, 0, 0};
  for (LONG y = 0; y < height; ++y) {
    const BYTE* row = data + rowBytes * static_cast<size_t>(y);
    for (size_t x = 0; x < w; ++x) {
      const size_t bit = x * static_cast<size_t>(bits);
      // Shifts the wanted pixel to the top of the byte, masks it and brings it down. With 4 bits,
      // x = 1 and byte 0x3A, the shift gives 0x3A0, the mask leaves 0xA0 and the index is 0xA.
      const DWORD index = static_cast<BYTE>((row[bit / 8] << (bit % 8)) & mask) >> (8 - bits);
      const BYTE* entry = index < paletteEntries ? palette + 3 * index : kBlack;
      if (!IsGray(entry, kind)) return kJudgeColor;
    }
  }
  return GrayResult(kind);
}

int ColorJudge_InitColorJudgeInfo(ColorJudgeInfo** slot) {
  if (slot == nullptr) return -2;
  *slot = new (std::nothrow) ColorJudgeInfo{0};
  return *slot == nullptr ? -2 : 0;
}

void ColorJudge_DisposeColorJudgeInfo(ColorJudgeInfo** slot) {
  if (slot == nullptr) return;
  delete *slot;
  *slot = nullptr;
}

int ColorJudge_JudgeObjectColor(ColorJudgeInfo* info, FewColorInfo* fewColor, const ColorJudgeJob* job,
                                const BYTE* data, LONG width, LONG height, const BYTE* palette,
                                DWORD paletteEntries, LONG colorModel, LONG bitsPerPixel) {
  if (info == nullptr || job == nullptr) return -1;
  info->result = kJudgeNotJudged;
  const bool fullColor = colorModel == kColorModelRgb24 && bitsPerPixel == 24;
  const bool indexed = colorModel == kColorModelColorPalette && IndexMask(bitsPerPixel) != 0 && palette != nullptr;
  // With a fixed mode nothing is judged: the result stays kJudgeNotJudged, yet the call can still
  // succeed and count colours.
  if (!job->isFixedAutoColorMode(job->job)) {
    const ColorJudgeKind kind = job->isFixedVagueAutoColor(job->job) == 1 ? kJudgeStrict : kJudgeVague;
    if (fullColor)
      info->result = _ColorJudge_JudgeFullColorData(data, width, height, kind);
    else if (indexed)
      info->result = _ColorJudge_JudgeIndexColorData(data, width, height, palette, paletteEntries, bitsPerPixel, kind);
    if (info->result == kJudgeColor) job->setColorModeToColor(job->job);
    // Leaves before the counting below, so an object that could not be judged adds no colours.
    if (info->result == kJudgeNotJudged) return -1;
  }
  if (fewColor != nullptr && fewColor->counting) {
    const BOOL colorPalette = fullColor || indexed;
    if (width < 0 || height < 0 ||
        fewColor_countColorsInDIB(fewColor, data, static_cast<DWORD>(width), static_cast<DWORD>(height),
                                  static_cast<DWORD>(bitsPerPixel), colorPalette, palette, paletteEntries) != 0)
      return -1;
  }
  return 0;
}

int ColorJudge_JudgeObjectColorForGrayH(ColorJudgeInfo* info, const BYTE* data, LONG width, LONG height,
                                        LONG colorModel, LONG bitsPerPixel, BOOL reuse) {
  if (info == nullptr) return -1;
  // A stored kJudgeVagueGray is not reused, since it passed only the tolerant test and may fail
  // the strict one.
  if (reuse && (info->result == kJudgeColor || info->result == kJudgeGray)) return info->result;
  if (colorModel != kColorModelRgb24 || bitsPerPixel != 24 || data == nullptr) return -1;
  info->result = _ColorJudge_JudgeFullColorData(data, width, height, kJudgeStrict);
  return info->result;
}
