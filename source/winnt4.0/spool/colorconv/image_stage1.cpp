/*
 * Chooses one transform set for the image and runs it over the pixels or over the palette, writing
 * back to the same memory.
 */
#include "winnt4.0/spool/colorconv/image_stage1.h"

#include "winnt4.0/spool/colorconv/color_param.h"

bool ColorConv_DrawImageStage1Convert(const ColorParamBlock* block, ColorObject& object) {
  ImageCompRequest* r = object.image;
  if (r == nullptr) return true;
  if (object.compression != kCompMethodNone) return false;
  if (block == nullptr) return true;
  // Profile 2 is used only when there is no white point and gamma set.
  const CstParam* set = block->whitePointGamma != nullptr ? block->whitePointGamma : block->iccProfile2;
  if (set == nullptr) return true;
  if (r->colorModel == kColorModelRgb && r->bitsPerPixel == 24) {
    const DWORD pixels = static_cast<DWORD>(r->width) * static_cast<DWORD>(r->height);
    // Pixels that would need more bytes than the image has are left as they are, and the result is
    // still true.
    if (uint64_t{pixels} * 3 <= r->byteCount) cil_CST_Conv_sBGR(set, object.data, object.data, pixels);
  } else if (r->colorModel >= 8 && r->colorModel <= 11 && r->palette != nullptr) {
    cil_CST_Conv_sBGR(set, r->palette, r->palette, r->paletteBytes / 3);
  }
  return true;
}
