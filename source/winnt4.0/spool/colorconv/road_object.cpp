/*
 * Moves an image object's fields between its payload and a compression request, at positions given
 * by the layout found for the object's code. ImageObject_Read must succeed first, because
 * ImageObject_Write relies on the layout and request it stored. Between the two calls the request
 * may change, and the write puts the new values back, low byte first.
 */
#include "winnt4.0/spool/colorconv/road_object.h"

#include <cstring>

namespace {

constexpr BYTE kPresent = 2;

void PutU16(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}

void PutU32(BYTE* at, DWORD value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

bool ImageObject_Read(const SplJobContext* context, RoadObject& road) {
  road.layout = road.object != nullptr ? FindImageLayout(road.object->code) : nullptr;
  if (road.layout == nullptr) return false;
  const ImageLayout& l = *road.layout;
  BYTE* p = road.object->Payload();
  ImageCompRequest& r = road.request;
  // The reset also clears tempFile and compressLibrary, which the image stage binds later.
  r = ImageCompRequest{};
  r.imageFlag = p[l.imageMarker] == kPresent ? 1 : 0;
  r.colorModel = p[l.space];
  r.bitsPerPixel = ImageBitsPerPixel(l, p);
  r.width = KvtU16(p + l.width);
  r.height = KvtU16(p + l.width + 2);
  r.method = p[l.bitsPerPixel + 1];
  r.requestedMethod = static_cast<BYTE>(KvtU16(p + l.requestedMethod));
  r.byteCount = r.imageFlag ? KvtU32(p + l.imageLength) : 0;
  if (r.imageFlag && IsIndexColor(r.colorModel)) {
    r.palette = p + KvtU32(p + l.paletteOffset);
    r.paletteBytes = KvtU16(p + l.paletteLength);
  }
  r.ropKind = context->ropKind;
  r.ropCode = context->ropCode;
  road.color.code = road.object->code;
  // This points into road itself, so the RoadObject must stay in place while its color is in use.
  road.color.image = r.imageFlag ? &r : nullptr;
  road.color.data = r.imageFlag ? p + KvtU32(p + l.imageOffset) : nullptr;
  road.color.compression = r.method;
  road.color.headerBytes = l.fixed;
  return true;
}

bool ImageObject_Write(RoadObject& road, const BYTE* data) {
  const ImageLayout& l = *road.layout;
  BYTE* p = road.object->Payload();
  const ImageCompRequest& r = road.request;
  if (!r.imageFlag) return true;
  // The slot runs from the image's offset to the end of the payload.
  const DWORD offset = KvtU32(p + l.imageOffset);
  // Testing the offset first keeps the subtraction from wrapping: with size 1000 and offset 200,
  // up to 800 bytes fit.
  if (offset > road.object->size || r.byteCount > road.object->size - offset) return false;
  // The data may already lie in the payload, so the ranges can overlap.
  if (data != p + offset) std::memmove(p + offset, data, r.byteCount);
  p[l.space] = r.colorModel;
  p[l.bitsPerPixel + 1] = r.method;
  PutU32(p + l.imageLength, r.byteCount);
  PutU16(p + l.width, static_cast<WORD>(r.width));
  PutU16(p + l.width + 2, static_cast<WORD>(r.height));
  if (IsIndexColor(r.colorModel)) PutU16(p + l.paletteLength, static_cast<WORD>(r.paletteBytes));
  return true;
}

// Folds each model that IsIndexColor accepts into kColorModelIndexed; the others keep their own
// number.
LONG ImageObject_JudgedModel(const ImageCompRequest& request) {
  return IsIndexColor(request.colorModel) ? LONG{kColorModelIndexed} : LONG{request.colorModel};
}
