/*
 * Finishes the colours of an uncompressed image in place, in a fixed order: library conversion,
 * image LCC, then gray. Each step works on the result of the one before, and the gray step comes
 * last because it changes the pixel or palette format that the earlier steps test for. The
 * request's model and sizes are updated with the data.
 */
#include "winnt4.0/spool/colorconv/image_stage2.h"

#include <cstring>
#include <new>
#include <vector>

#include "winnt4.0/spool/colorconv/color_param.h"

namespace {

constexpr DWORD kWhite = 0xFFFFFF;

bool IsRgb(const ImageCompRequest& r) { return r.colorModel == kColorModelRgb && r.bitsPerPixel == 24; }
bool IsIndexed(const ImageCompRequest& r) { return r.colorModel >= 8 && r.colorModel <= 11; }

// An incomplete triple at the end is ignored, and an empty palette counts as black and white.
bool PaletteOnlyBlackAndWhite(const ImageCompRequest& r) {
  for (DWORD i = 0; i + 2 < r.paletteBytes; i += 3) {
    const DWORD c = r.palette[i] | r.palette[i + 1] << 8 | static_cast<DWORD>(r.palette[i + 2]) << 16;
    if (c != kWhite && c != 0) return false;
  }
  return true;
}

bool LibraryConvert(const ColorLibrary& library, ImageCompRequest& r, BYTE* data) {
  // The library learnt from and converts 24-bit colour pixels only.
  if (!IsRgb(r)) return true;
  // The library writes to a separate buffer that is copied back only on success, so a refused
  // image keeps its pixels.
  std::vector<BYTE> out;
  try {
    out.resize(r.byteCount);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (library.convert(library.handle, data, out.data(), r.width, r.height) != kOvrOk) return false;
  std::memcpy(data, out.data(), out.size());
  return true;
}

}  // namespace

bool ColorConv_DrawImageStage2(const ColorParamBlock* block, bool accepted, DWORD colorMode, ColorObject& object) {
  ImageCompRequest* r = object.image;
  if (r == nullptr || object.compression != kCompMethodNone) return true;
  const DWORD pixels = static_cast<DWORD>(r->width) * static_cast<DWORD>(r->height);
  if (accepted && block != nullptr && block->library.handle != nullptr && !LibraryConvert(block->library, *r, object.data)) {
    return false;
  }
  const LccParam* lcc = block != nullptr ? block->imageLcc : nullptr;
  if (lcc != nullptr && IsRgb(*r)) cil_LCC_Conv_sBGR(lcc, object.data, object.data, pixels);
  if (lcc != nullptr && IsIndexed(*r)) cil_LCC_Conv_sBGR(lcc, r->palette, r->palette, r->paletteBytes / 3);

  const bool monochrome = colorMode == kColorModeMonochrome;
  if (monochrome && IsRgb(*r)) {
    ColorToBlanceGray(object.data, object.data, pixels);  // in place: each gray byte lands behind its triple
    r->colorModel = kColorModelGray;
    r->bitsPerPixel = 8;
    // One byte per pixel now: a 100 x 50 image drops from 15000 bytes to 5000.
    r->byteCount = pixels;
  } else if (r->colorModel == kColorModelIndexed &&
             (monochrome || (PaletteOnlyBlackAndWhite(*r) && r->ropCode != kRopSourceCopy))) {
    // The palette shrinks in the same way, 768 bytes of triples becoming 256 gray bytes; the pixel
    // indexes stay valid because the entries keep their order.
    const DWORD entries = r->paletteBytes / 3;
    ColorToBlanceGray(r->palette, r->palette, entries);
    r->paletteBytes = entries;
    r->colorModel = kColorModelGrayPalette;
  }
  return true;
}
