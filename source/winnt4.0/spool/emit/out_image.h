// Images (CQ, Cq): read with their mask rows, palette and pixel data checked against the image's
// size, written as the device's image object, with an indexed image's palette sent once per page
// as AV where the device language has it.
#pragma once

#include "winnt4.0/spool/parse/kvt_object.h"

inline constexpr DWORD kPaletteObjectVersion = 0x1020000;

// Where the fields of CQ (integer form) and Cq (float form) lie in the payload.
struct ImageLayout {
  WORD code;
  DWORD fixed;
  DWORD placement;  // bytes of x, y and matrix
  DWORD width;      // u16 width, then u16 height
  DWORD maskMarker;
  DWORD maskLength;
  DWORD imageMarker;
  DWORD space;
  DWORD bitsPerIndex;
  DWORD entries;
  DWORD paletteLength;
  DWORD paletteOffset;
  DWORD bitsPerPixel;  // the u8 before it is written too, the compression method after it
  DWORD imageLength;
  DWORD maskOffset;
  DWORD imageOffset;
  DWORD requestedMethod;  // u16: the compression the rendering driver asks for
  DWORD rotateFlag;       // u32: non-zero when the image may be turned
};

const ImageLayout* FindImageLayout(WORD code);

BOOL ParseDrawImage(SplJobContext* context, const KvtCommandHeader* header);
BOOL OutDrawImage(SplJobContext* context, const KvtObject* object);
// 1 when the palette in force is the image's (sent now or before), 0 when palettes travel inside
// images or a write failed.
BOOL SetKVTPalette(SplJobContext* context, BYTE space, BYTE bitsPerIndex, WORD entries, WORD length,
                   const BYTE* palette);
inline bool IsIndexColor(BYTE space) { return space >= 8 && space <= 11; }
// Bits of one pixel: the bits field counts one component of a colour pixel.
DWORD ImageBitsPerPixel(const ImageLayout& layout, const BYTE* payload);
