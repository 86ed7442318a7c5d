// The KFM width reader: the state over one KFM font-metrics block (from its byte 6, the base every
// offset counts from) and the character-width lookup over its width table and wide-width extension.
// Every read is bounded by the block: a read past it yields 0 and clears readOk.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

constexpr DWORD kKfmBase = 6;  // offsets inside the block count from here

struct KfmFontInfo {
  const BYTE* base;
  DWORD position;
  DWORD limit;  // bytes from the base; 0 = no limit
  DWORD readOk;
  WORD faceOffset;
  const char* faceName;    // empty when the name runs past the block
  const char* familyName;  // right after the face name's NUL
  WORD driverInfoOffset;
  WORD deviceFontId;  // 0xFFFF when the text is not hexadecimal
  WORD extMetricsOffset;
  SHORT deviceNameDistance;
  BYTE variablePitch;
  WORD averageWidth;
  BYTE firstChar;
  BYTE lastChar;
  WORD widthTableOffset;
  WORD extensionOffset;
  DWORD extensionLead;
  DWORD rangePosition;
  WORD rangeCount;
  DWORD areaPosition;
  DWORD areaLead;
  WORD areaCount;
  DWORD singlePosition;
  WORD singleCount;
};

// Fills the reader over the block at base; 0, or -1 for a null argument.
INT setKvtFontInfo(const BYTE* base, KfmFontInfo* info, DWORD limit);
// The width of a character code (a byte, or lead × 256 + trail), or -1 when the block has none.
LONG kfm_getCharWidth(KfmFontInfo* info, WORD code);

// Bounded little-endian reads at a base-relative position.
BYTE KfmU8(KfmFontInfo* info, DWORD at);
WORD KfmU16(KfmFontInfo* info, DWORD at);
DWORD KfmU32(KfmFontInfo* info, DWORD at);
// A NUL-terminated text at a base-relative position, or "" when it runs past the block.
const char* KfmText(const KfmFontInfo* info, DWORD at);

}  // namespace kvt::render
