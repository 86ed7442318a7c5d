/*
 * Turns an image through the rotation handle and then brings the request and the placement into
 * line with the turned pixels. Both entry points share one template and differ only in how they
 * divide the height by d: whole numbers for SHORT, fractions for float. Whether a turn took place
 * is told by the returned pointer alone, so request and placement stay untouched when the original
 * buffer comes back.
 */
#include "winnt4.0/spool/compress/image_rotate_gate.h"

#include "winnt4.0/spool/compress/image_comp.h"
#include "winnt4.0/spool/pixel/image/image_rotation.h"

namespace {

constexpr LONG kRowAlignment = 1;  // rows stay packed

BYTE* Turn(ImgRotHandle* handle, BYTE rotateFlag, ImageCompRequest& r, BYTE* data) {
  if (rotateFlag == 0 || handle == nullptr || r.width < kRotateMinimumSide || r.height < kRotateMinimumSide) {
    return data;
  }
  // The request counts the whole pixel (24 bits for colour), as the turner does.
  const LONG rowBytes = static_cast<LONG>(ImageComp_RowBytes(r));
  const LONG pixelBits = static_cast<LONG>(r.bitsPerPixel);
  BYTE* turned = nullptr;
  // A failed turn is no error for the caller: the image simply goes on unturned.
  if (imgrot_ImageRotation(handle, r.width, r.height, rowBytes, pixelBits, data, kRowAlignment, &turned) != kImgRotDone) {
    return data;
  }
  return turned;
}

// With a = d = 2, y = 10 and a height of 100, y becomes 10 + 100 / 2 = 60, b becomes 2 and c
// becomes -2. Both b and c must be taken before a and d are cleared.
template <class Value, class Divide>
void FollowTurn(ImagePlacement<Value>& p, LONG heightBefore, Divide divide) {
  if (p.d != 0) p.y = static_cast<Value>(p.y + divide(heightBefore, p.d));
  p.b = p.a;
  p.c = static_cast<Value>(-p.d);
  p.a = p.d = p.e = p.f = 0;
}

template <class Value, class Divide>
BYTE* Rotate(ImgRotHandle* handle, BYTE rotateFlag, ImageCompRequest& r, BYTE* data, ImagePlacement<Value>& p,
             Divide divide) {
  BYTE* turned = Turn(handle, rotateFlag, r, data);
  if (turned == data) return data;
  const LONG heightBefore = r.height;
  r.height = r.width;
  r.width = heightBefore;
  // Must follow the exchange, since the row length depends on the new width. A 1-bit image of 100
  // by 70 goes from 13 * 70 = 910 bytes to 9 * 100 = 900.
  r.byteCount = ImageComp_RowBytes(r) * static_cast<DWORD>(r.height);
  FollowTurn(p, heightBefore, divide);
  return turned;
}

}  // namespace

BYTE* GetRotateImage(ImgRotHandle* handle, BYTE rotateFlag, ImageCompRequest& request, BYTE* data,
                     ImagePlacement<SHORT>& placement) {
  return Rotate(handle, rotateFlag, request, data, placement,
                [](LONG height, SHORT d) { return static_cast<LONG>(height / d); });
}

BYTE* GetRotateImageF(ImgRotHandle* handle, BYTE rotateFlag, ImageCompRequest& request, BYTE* data,
                      ImagePlacement<float>& placement) {
  return Rotate(handle, rotateFlag, request, data, placement,
                [](LONG height, float d) { return static_cast<float>(height) / d; });
}
