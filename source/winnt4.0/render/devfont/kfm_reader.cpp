/*
 * Sets up a reader over a font-metrics block and looks character widths up in it. setKvtFontInfo
 * resolves the header's offsets once into KfmFontInfo, and kfm_getCharWidth then searches the
 * width table or the extension's three tables with them. The numeric reads share the limit and the
 * sticky readOk flag in that structure, so setup has to come before any lookup. The names point
 * into the block, which must outlive the structure.
 */
#include "winnt4.0/render/devfont/kfm_reader.h"

#include <cstring>

namespace kvt::render {
namespace {

// Header fields by their position in the block.
constexpr DWORD kFieldPitchFamily = 30, kFieldAverage = 31, kFieldFirst = 35, kFieldLast = 36;
constexpr DWORD kFieldDeviceName = 41, kFieldFace = 45, kFieldExtMetrics = 59, kFieldWidths = 63;
constexpr DWORD kFieldDriverInfo = 79, kFieldExtension = 83;
constexpr WORD kHeaderEnd = 81;  // base-relative position right after the header
constexpr WORD kNoFontId = 0xFFFF;

// Turns a header position into a base-relative one: the face name field at 45 is read at 39.
DWORD Field(DWORD blockOffset) { return blockOffset - kKfmBase; }

bool Readable(KfmFontInfo* info, DWORD at, DWORD size) {
  // Comparing the bytes left avoids the overflow that at + size could have: with limit 100, a
  // 2-byte read at 99 finds 1 byte left and fails. Testing at first keeps the subtraction from
  // wrapping.
  if (info->limit != 0 && (at >= info->limit || info->limit - at < size)) {
    info->readOk = 0;
    return false;
  }
  return true;
}

WORD ParseFontId(const char* text) {
  DWORD id = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return kNoFontId;
    // Only the last four digits count, so "12345" gives 0x2345; an empty text gives 0.
    id = (id << 4 | static_cast<DWORD>(digit)) & 0xFFFF;
  }
  return static_cast<WORD>(id);
}

}  // namespace

BYTE KfmU8(KfmFontInfo* info, DWORD at) { return Readable(info, at, 1) ? info->base[at] : 0; }

WORD KfmU16(KfmFontInfo* info, DWORD at) {
  return Readable(info, at, 2) ? static_cast<WORD>(info->base[at] | info->base[at + 1] << 8) : 0;
}

DWORD KfmU32(KfmFontInfo* info, DWORD at) {
  if (!Readable(info, at, 4)) return 0;
  const BYTE* p = info->base + at;
  // The top byte is widened before its shift, since a value of 0x80 or more would not fit a signed
  // int.
  return static_cast<DWORD>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<DWORD>(p[3]) << 24;
}

// Returns a pointer into the block, not a copy, and leaves readOk alone. With no limit set, the
// text must have its NUL.
const char* KfmText(const KfmFontInfo* info, DWORD at) {
  if (info->limit == 0) return reinterpret_cast<const char*>(info->base + at);
  for (DWORD i = at; i < info->limit; ++i) {
    if (info->base[i] == 0) return reinterpret_cast<const char*>(info->base + at);
  }
  return "";
}

INT setKvtFontInfo(const BYTE* base, KfmFontInfo* info, DWORD limit) {
  if (base == nullptr || info == nullptr) return -1;
  *info = KfmFontInfo{};
  info->base = base;
  info->limit = limit;
  info->readOk = 1;
  info->faceOffset = KfmU16(info, Field(kFieldFace));
  info->faceName = KfmText(info, info->faceOffset);
  info->familyName = KfmText(info, info->faceOffset + static_cast<DWORD>(std::strlen(info->faceName)) + 1);
  info->driverInfoOffset = KfmU16(info, Field(kFieldDriverInfo));
  info->deviceFontId = info->driverInfoOffset != 0 ? ParseFontId(KfmText(info, info->driverInfoOffset)) : kNoFontId;
  info->extMetricsOffset = KfmU16(info, Field(kFieldExtMetrics));
  if (info->extMetricsOffset == 0) info->extMetricsOffset = kHeaderEnd;
  info->deviceNameDistance = static_cast<SHORT>(KfmU16(info, Field(kFieldDeviceName)) - info->extMetricsOffset);
  info->variablePitch = KfmU8(info, Field(kFieldPitchFamily)) & 1;
  info->averageWidth = KfmU16(info, Field(kFieldAverage));
  info->firstChar = KfmU8(info, Field(kFieldFirst));
  info->lastChar = KfmU8(info, Field(kFieldLast));
  info->widthTableOffset = KfmU16(info, Field(kFieldWidths));
  info->extensionOffset = KfmU16(info, Field(kFieldExtension));
  if (info->extensionOffset != 0) {
    const DWORD e = info->extensionOffset;
    info->extensionLead = KfmU32(info, e);
    // Three offsets in the extension lead to the range, area and single-width tables. Each table
    // begins with its count, the area table with a DWORD before it.
    const DWORD range = KfmU32(info, e + 6), area = KfmU32(info, e + 10), single = KfmU32(info, e + 14);
    info->rangeCount = KfmU16(info, range);
    info->rangePosition = range + 2;
    info->areaLead = KfmU32(info, area);
    info->areaCount = KfmU16(info, area + 4);
    info->areaPosition = area + 6;
    info->singleCount = KfmU16(info, single);
    info->singlePosition = single + 2;
  }
  return 0;
}

LONG kfm_getCharWidth(KfmFontInfo* info, WORD code) {
  if (info == nullptr || info->base == nullptr) return -1;
  info->position = 0;
  info->readOk = 1;
  if (code >= info->firstChar && code <= info->lastChar) {
    // A code within first..last is settled by the width table alone; the extension is not searched
    // for it.
    if (info->widthTableOffset == 0) return -1;
    return KfmU16(info, info->widthTableOffset + 2u * (code - info->firstChar));
  }
  if (info->extensionOffset == 0) return -1;
  // Single widths are sorted by code.
  LONG lo = 0, hi = static_cast<LONG>(info->singleCount) - 1;
  while (lo <= hi && info->readOk) {
    const LONG mid = (lo + hi) / 2;
    const DWORD at = info->singlePosition + 4u * static_cast<DWORD>(mid);
    const WORD c = KfmU16(info, at);
    if (c == code) return KfmU16(info, at + 2);
    if (c < code) lo = mid + 1;
    else hi = mid - 1;
  }
  // A range gives one width to all its codes in a 6-byte entry. A failed read in the search above
  // leaves readOk at 0, which skips this loop and the next.
  for (DWORD i = 0; i < info->rangeCount && info->readOk; ++i) {
    const DWORD at = info->rangePosition + 6 * i;
    if (code >= KfmU16(info, at) && code <= KfmU16(info, at + 2)) return KfmU16(info, at + 4);
  }
  for (DWORD i = 0; i < info->areaCount && info->readOk; ++i) {
    const DWORD at = info->areaPosition + 8 * i;
    const WORD low = KfmU16(info, at);
    // An area points to a list with one width per code: with low 0x8140, code 0x8142 reads the
    // WORD 4 bytes into it.
    if (code >= low && code <= KfmU16(info, at + 2)) return KfmU16(info, KfmU32(info, at + 4) + 2u * (code - low));
  }
  return -1;
}

}  // namespace kvt::render
