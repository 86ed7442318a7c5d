// The method choice and the dispatch to the coders.
#include "winnt4.0/spool/compress/image_comp.h"

namespace {

// Takes whole-byte pixels: 24-bit RGB, or 8-bit gray, gray-palette and indexed images. Unlike
// JpegFits it accepts indexed pixels and sets no condition on the raster operation, which is why
// it can serve as the fallback for JPEG.
bool AllaFits(const ImageCompRequest& r) {
  return (r.colorModel == kColorModelRgb && r.bitsPerPixel == 24) ||
         (r.bitsPerPixel == 8 && (r.colorModel == kColorModelGray || r.colorModel == kColorModelGrayPalette ||
                                  r.colorModel == kColorModelIndexed));
}

// Indexed images are left out because a lossy coder would change index values, and a neighbouring
// index may be an unrelated colour. The raster operation must be a plain source copy.
bool JpegFits(const ImageCompRequest& r) {
  const bool pixels = (r.colorModel == kColorModelRgb && r.bitsPerPixel == 24) ||
                      (r.bitsPerPixel == 8 && (r.colorModel == kColorModelGray || r.colorModel == kColorModelGrayPalette));
  return pixels && r.ropKind == kRopKindCode && r.ropCode == kRopSourceCopy;
}

// One-bit images count only with a palette model; one-bit kColorModelGray is refused.
bool BiLevel(const ImageCompRequest& r) {
  return r.bitsPerPixel == 1 && (r.colorModel == kColorModelGrayPalette || r.colorModel == kColorModelIndexed);
}

// Tries the requested method first and then the fallbacks in a fixed order. An 8-bit indexed image
// requested as JPEG ends as ALLA, a 1-bit indexed image requested as ALLA or JPEG ends as MMR, and
// an 8-bit image requested as delta row stays uncompressed.
BYTE ChooseMethod(const ImageCompRequest& r) {
  const BYTE requested = r.requestedMethod;
  const bool compressible = r.imageFlag == 1 && r.byteCount >= kCompMinimumBytes &&
                            (requested == kCompMethodJpeg || requested == kCompMethodDeltaRow ||
                             requested == kCompMethodMmr || requested == kCompMethodAlla);
  if (!compressible) return kCompMethodNone;
  if (requested == kCompMethodAlla && AllaFits(r)) return kCompMethodAlla;
  if (requested == kCompMethodJpeg) {
    if (JpegFits(r)) return kCompMethodJpeg;
    if (AllaFits(r)) return kCompMethodAlla;
  }
  // Requested 7, or a fallback from 8 or 4; a fallback never goes on to method 6.
  if (requested != kCompMethodDeltaRow && BiLevel(r)) return kCompMethodMmr;
  if (requested == kCompMethodDeltaRow && BiLevel(r)) return kCompMethodDeltaRow;
  return kCompMethodNone;
}

// The destroyed bit is tested first, because after it the raw pixels cannot be sent any more.
// Other failures leave the buffer usable and become kCompLeftRaw.
DWORD Outcome(DWORD result) {
  if (result & kCompDataDestroyed) return kCompFatal;
  return result == kCompReplaced ? kCompDone : kCompLeftRaw;
}

}  // namespace

// Gives the packed row length, without padding. RGB takes 3 bytes a pixel whatever bitsPerPixel
// says; other models round up to whole bytes, so 10 pixels at 1 bit give (10 + 7) / 8 = 2. A
// negative width counts as 0.
DWORD ImageComp_RowBytes(const ImageCompRequest& r) {
  const uint64_t width = r.width < 0 ? 0 : static_cast<uint64_t>(r.width);
  if (r.colorModel == kColorModelRgb) return static_cast<DWORD>(width * 3);
  return static_cast<DWORD>((width * r.bitsPerPixel + 7) / 8);
}

DWORD ImageComp_GetCompressMethod(const ImageCompRequest& request, const BYTE* /*data*/, BYTE* method) {
  *method = ChooseMethod(request);
  // 1 means that nothing is to be compressed, 0 that *method holds a usable choice.
  return *method == kCompMethodNone ? 1 : 0;
}

DWORD ImageComp_CompressImageData(ImageCompRequest& request, BYTE* data) {
  BYTE method = kCompMethodNone;
  if (ImageComp_GetCompressMethod(request, data, &method) == 1) return kCompLeftRaw;
  return ImageComp_CompressImageData_byMethod(request, data, method);
}

DWORD ImageComp_CompressImageData_byMethod(ImageCompRequest& request, BYTE* data, BYTE method) {
  switch (method) {
    case kCompMethodAlla:
      return Outcome(_ImageComp_CompressByALLA(request, data));
    case kCompMethodJpeg: {
      const bool gray = request.bitsPerPixel == 8;
      // Palette indices become gray values in place, so the model must change with them. This step
      // is not undone when JPEG fails: the raw image then goes on as kColorModelGray, which
      // matches its bytes.
      if (gray && request.colorModel == kColorModelGrayPalette) {
        _ImageComp_ConvertGrayImage(kGrayThroughPalette, request, data);
        request.colorModel = kColorModelGray;
      }
      // JPEG wants 0 = black; model 3 holds ink amounts.
      if (gray) _ImageComp_ConvertGrayImage(kGrayInvertData, request, data);
      const DWORD result = _ImageComp_CompressByJPEG(request, data);
      // In both cases the buffer no longer holds the inverted pixels, so inverting it again would
      // corrupt coded data or work on lost data.
      if (result == kCompReplaced || (result & kCompDataDestroyed)) return Outcome(result);
      // Inverting twice restores each byte, 255 - (255 - 40) = 40, so the raw image is left with
      // its gray values as they were before coding.
      if (gray) _ImageComp_ConvertGrayImage(kGrayInvertData, request, data);
      return kCompLeftRaw;
    }
    case kCompMethodDeltaRow:
    case kCompMethodMmr:
      return Outcome(_ImageComp_CompressByDeltaRowMMR(request, data, method));
    default:
      return kCompLeftRaw;
  }
}

void _ImageComp_ConvertGrayImage(int kind, ImageCompRequest& request, BYTE* data) {
  switch (kind) {
    case kGrayInvertPalette:
      for (DWORD i = 0; i < request.paletteBytes; ++i) request.palette[i] = static_cast<BYTE>(255 - request.palette[i]);
      break;
    case kGrayInvertData:
      for (DWORD i = 0; i < request.byteCount; ++i) data[i] = static_cast<BYTE>(255 - data[i]);
      break;
    case kGrayThroughPalette:
      // An entry beyond the palette has no gray; it stays as it is rather than read past the palette.
      for (DWORD i = 0; i < request.byteCount; ++i) {
        if (data[i] < request.paletteBytes) data[i] = request.palette[data[i]];
      }
      break;
    default:
      break;
  }
}
