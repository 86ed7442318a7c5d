/*
 * Turns an image command of the job stream into a checked object and later writes that object in
 * the device language. ParseDrawImage picks a layout by command code, checks the fixed part, reads
 * the rest, settles where each part lies and hands the object to ColorConv; a coded PNG is
 * replaced by its decoded object on the way. OutDrawImage, passed along as the object's emitter,
 * relies on those offsets and lengths without checking them again. The job context remembers the
 * last palette sent, which lets SetKVTPalette skip a repeat.
 */
#include "winnt4.0/spool/emit/out_image.h"

#include <cstring>
#include <vector>

#include "core/devmode/ddm_effective.h"
#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/cache/attr_cache.h"
#include "winnt4.0/spool/colorconv/color_conv.h"
#include "winnt4.0/spool/colorconv/page_color_mode.h"
#include "winnt4.0/spool/emit/coded_png.h"
#include "winnt4.0/spool/compress/image_comp.h"
#include "winnt4.0/spool/emit/out_object.h"
#include "winnt4.0/spool/parse/parser.h"

namespace {

constexpr BYTE kOutImagePresent = 2;
// Written in place of the colour space once the palette has gone out by itself. It lies outside
// the index range 8 to 11, so OutDrawImage then leaves the palette fields out of the image.
constexpr BYTE kPaletteInForce = 15;
constexpr BYTE kIndexBits = 8;
constexpr BYTE kUncompressed = 1;
constexpr DWORD kOutImageLanguageVersionItem = 0x200D;

// The values follow the field order of ImageLayout. The second row is the first moved up by 16
// bytes, because its placement takes eight 4-byte values instead of eight 2-byte ones.
constexpr ImageLayout kLayouts[] = {
    {kvt::stream::KvtImage, 58, 16, 16, 20, 22, 26, 27, 28, 29, 31, 33, 38, 40, 44, 48, 52, 54},
    {kvt::stream::KvtImageF, 74, 32, 32, 36, 38, 42, 43, 44, 45, 47, 49, 54, 56, 60, 64, 68, 70},
};
constexpr DWORD kLargestImageFixedPart = 74;
// ParseDrawImage reads the fixed part into a stack buffer of this size. A row added to the table
// needs its own test here.
static_assert(kLayouts[0].fixed <= kLargestImageFixedPart && kLayouts[1].fixed <= kLargestImageFixedPart);

// Appends a field stored low byte first with its high byte first: 34 12 goes out as 12 34.
void PutBig(std::vector<BYTE>& out, const BYTE* field, size_t width) {
  for (size_t i = width; i > 0; --i) out.push_back(field[i - 1]);
}

void SetU32(BYTE* at, DWORD value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}

// The parts of an image in stream order, each checked against the image's size.
bool CheckImage(const ImageLayout& layout, const BYTE* p, DWORD size) {
  // The sums run in 64 bits, so large 32-bit lengths from the stream cannot wrap round and match
  // the size by accident.
  const uint64_t width = KvtU16(p + layout.width);
  const uint64_t height = KvtU16(p + layout.width + 2);
  uint64_t expected = layout.fixed;
  // Every part present must start where the one before it ends.
  if (p[layout.maskMarker] == kOutImagePresent) {
    // The mask has one bit per pixel and rows padded to whole bytes: 10 by 3 pixels need 2 * 3 = 6
    // bytes.
    const uint64_t mask = KvtU32(p + layout.maskLength);
    if (mask != (width + 7) / 8 * height || KvtU32(p + layout.maskOffset) != expected) return false;
    expected += mask;
  }
  if (p[layout.imageMarker] == kOutImagePresent) {
    if (IsIndexColor(p[layout.space])) {
      if (p[layout.bitsPerIndex] != kIndexBits) return false;
      // Three bytes per palette entry, so 256 entries need a length of 768.
      if (KvtU16(p + layout.paletteLength) != 3u * KvtU16(p + layout.entries)) return false;
      if (KvtU32(p + layout.paletteOffset) != expected) return false;
      expected += KvtU16(p + layout.paletteLength);
    }
    if (KvtU32(p + layout.imageOffset) != expected) return false;
    const uint64_t image = KvtU32(p + layout.imageLength);
    const uint64_t bits = ImageBitsPerPixel(layout, p);
    // Only an uncompressed image has a length that follows from its dimensions: 10 by 3 pixels at
    // 24 bits give 30 * 3 = 90 bytes. A compressed length is held only to the total below.
    const bool raw = p[layout.bitsPerPixel + 1] == kUncompressed;
    if (raw && (bits == 0 || image != (bits * width + 7) / 8 * height)) return false;
    expected += image;
  }
  // Equality rules out trailing bytes as well as missing ones. An integer-form image with that
  // 6-byte mask and 90 bytes of raw RGB must be 58 + 6 + 90 = 154 bytes long.
  return expected == size;
}

// Offsets of the parts as they follow each other behind the fixed part.
void PlaceParts(const ImageLayout& layout, BYTE* p) {
  DWORD at = layout.fixed;
  if (p[layout.maskMarker] == kOutImagePresent) {
    SetU32(p + layout.maskOffset, at);
    at += KvtU32(p + layout.maskLength);
  }
  if (p[layout.imageMarker] == kOutImagePresent) {
    if (IsIndexColor(p[layout.space])) {
      SetU32(p + layout.paletteOffset, at);
      at += KvtU16(p + layout.paletteLength);
    }
    SetU32(p + layout.imageOffset, at);
  } else {
    // CheckImage does not look at these two fields when the image is absent, so whatever the
    // stream held there is cleared.
    SetU32(p + layout.imageLength, 0);
    SetU32(p + layout.imageOffset, 0);
  }
}

}  // namespace

// RGB counts as 24 bits whatever the field says; the other models use the field as it stands.
DWORD ImageBitsPerPixel(const ImageLayout& layout, const BYTE* payload) {
  return payload[layout.space] == kColorModelRgb ? 24 : payload[layout.bitsPerPixel];
}

// The result points into the constant table, so it stays valid and is not freed; an unknown code
// gives null.
const ImageLayout* FindImageLayout(WORD code) {
  for (const ImageLayout& layout : kLayouts)
    if (layout.code == code) return &layout;
  return nullptr;
}

BOOL ParseDrawImage(SplJobContext* context, const KvtCommandHeader* header) {
  const ImageLayout* layout = FindImageLayout(KvtHeaderCode(*header));
  // A command shorter than its fixed part is refused before reading, which would otherwise run
  // into the bytes of the next command.
  if (layout == nullptr || header->length < layout->fixed) return FALSE;
  // The fixed part decides how much follows; nothing is allocated before it has been checked, and the
  // object grows with the image's data as it arrives.
  BYTE fixed[kLargestImageFixedPart];
  if (!ReadPayload(context, fixed, layout->fixed) || !CheckImage(*layout, fixed, header->length)) return FALSE;
  // The fixed part has already been taken from the stream, so it is handed over here instead of
  // being read again.
  KvtObject* object = ReadObjectPayload(context, header->length, layout->code, OutDrawImage, fixed, layout->fixed);
  if (object == nullptr) return FALSE;
  BYTE* p = object->Payload();
  PlaceParts(*layout, p);
  if (IsCodedPng(*layout, p)) {
    KvtObject* plain = DecodeCodedPng(context, *layout, object);
    // The coded object is released whether or not decoding worked, and p must not be used after
    // this.
    KVTFreeObj(context, object);
    if (plain == nullptr) return FALSE;
    object = plain;
  }
  // Colour conversion and compression come before the cache and the emitter.
  return ColorConv(context, object);
}

BOOL SetKVTPalette(SplJobContext* context, BYTE space, BYTE bitsPerIndex, WORD entries, WORD length,
                   const BYTE* palette) {
  const DWORD version = CoreDDM_GetValueEx(context->receivedDevmode, context->printerData, kOutImageLanguageVersionItem, 0);
  // The all-ones value is tested by itself because it would otherwise pass as a very high version.
  if (version == 0xFFFFFFFFu || version < kPaletteObjectVersion) return FALSE;
  // The length is tested against the buffer before memcmp reads from it.
  if (entries == context->paletteEntries && space == context->paletteSpace && length <= sizeof(context->palette) &&
      std::memcmp(palette, context->palette, length) == 0)
    return TRUE;
  std::vector<BYTE> object{'A', 'V', space, bitsPerIndex};
  PutBig(object, reinterpret_cast<const BYTE*>(&entries), 2);
  PutBig(object, reinterpret_cast<const BYTE*>(&length), 2);
  object.insert(object.end(), palette, palette + length);
  if (!_PutData(context, object.data(), static_cast<DWORD>(object.size()))) return FALSE;
  // A palette too long to remember is sent again with every image.
  if (length <= sizeof(context->palette)) {
    // Remembered only after the write succeeded; after a failure the record still describes the
    // palette sent before.
    std::memcpy(context->palette, palette, length);
    context->paletteEntries = entries;
    context->paletteSpace = space;
  }
  return TRUE;
}

BOOL OutDrawImage(SplJobContext* context, const KvtObject* object) {
  const ImageLayout* layout = FindImageLayout(object->code);
  if (layout == nullptr) return FALSE;
  const BYTE* p = object->Payload();
  const bool hasImage = p[layout->imageMarker] == kOutImagePresent;
  BYTE space = p[layout->space];
  // This runs before the image's head is built, because the palette is an object of its own and
  // must precede the image. When it returns FALSE, space keeps its index value and the palette
  // travels inside the image.
  if (hasImage && IsIndexColor(space) &&
      SetKVTPalette(context, space, p[layout->bitsPerIndex], KvtU16(p + layout->entries),
                    KvtU16(p + layout->paletteLength), p + KvtU32(p + layout->paletteOffset)))
    space = kPaletteInForce;

  std::vector<BYTE> head{static_cast<BYTE>(object->code & 0xFF), static_cast<BYTE>(object->code >> 8)};
  // Bytes are reversed within each value, so the unit must match the form: 2 for the integer
  // placement, 4 for the float one.
  const DWORD unit = layout->placement == 16 ? 2 : 4;
  for (DWORD at = 0; at < layout->placement; at += unit) PutBig(head, p + at, unit);
  PutBig(head, p + layout->width, 2);
  PutBig(head, p + layout->width + 2, 2);
  const bool hasMask = p[layout->maskMarker] == kOutImagePresent;
  head.push_back(p[layout->maskMarker]);
  if (hasMask) {
    head.push_back(p[layout->maskMarker + 1]);
    PutBig(head, p + layout->maskLength, 4);
  }
  head.push_back(p[layout->imageMarker]);
  if (hasImage) {
    head.push_back(space);
    if (IsIndexColor(space)) {
      head.push_back(p[layout->bitsPerIndex]);
      PutBig(head, p + layout->entries, 2);
      PutBig(head, p + layout->paletteLength, 2);
      const BYTE* palette = p + KvtU32(p + layout->paletteOffset);
      head.insert(head.end(), palette, palette + KvtU16(p + layout->paletteLength));
    }
    head.push_back(p[layout->bitsPerPixel - 1]);
    head.push_back(p[layout->bitsPerPixel]);
    head.push_back(p[layout->bitsPerPixel + 1]);
    PutBig(head, p + layout->imageLength, 4);
  }
  // The head goes out first, then the mask and the pixels straight from the payload, in the order
  // the head announced them.
  if (!_PutData(context, head.data(), static_cast<DWORD>(head.size()))) return FALSE;
  if (hasMask && !_PutData(context, p + KvtU32(p + layout->maskOffset), KvtU32(p + layout->maskLength))) return FALSE;
  if (hasImage && !_PutData(context, p + KvtU32(p + layout->imageOffset), KvtU32(p + layout->imageLength)))
    return FALSE;
  // A JPEG image in the float form cannot be counted: the page becomes colour unless its mode is fixed.
  if (hasImage && object->code == kvt::stream::KvtImageF && p[layout->bitsPerPixel + 1] == kCompMethodJpeg)
    Spl_GiveUpPageColors(context);
  return TRUE;
}
