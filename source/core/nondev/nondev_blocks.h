// The blocks that carry the non-device data beside a devmode: the non-device block ("NDEV001"), the
// hidden-mark add-on's settings ("ZPKINFO", opaque bytes) and the fax destination block ("TLVX001").
// All little-endian; the document-property file and the printer-data values are sequences of them.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "platform/win/types.h"

#include <cstddef>

inline constexpr DWORD kNonDevBlockVersion = 0x5030;
inline constexpr DWORD kFaxBlockBaseBytes = 1442;
inline constexpr DWORD kFaxDestinationBytes = 742;
inline constexpr DWORD kFaxCountOffset = 16;

#pragma pack(push, 1)
struct NonDevHeader {
  WCHAR szTag[8];  // "NDEV001"
  DWORD dwVersion;
  DWORD dwBytes;
};
struct ZpkInfoHeader {
  WCHAR szTag[8];  // "ZPKINFO"
  DWORD dwBytes;
};
#pragma pack(pop)
static_assert(sizeof(NonDevHeader) == 24);
static_assert(offsetof(NonDevHeader, dwBytes) == 20);
static_assert(sizeof(ZpkInfoHeader) == 20);

inline constexpr char16_t kNonDevTag[8] = u"NDEV001";
inline constexpr char16_t kZpkInfoTag[8] = u"ZPKINFO";
inline constexpr char16_t kFaxBlockTag[8] = u"TLVX001";

// Bytes a fax block of this many destinations takes.
constexpr DWORD nonDev_FaxBlockBytes(WORD destinations) {
  return destinations * kFaxDestinationBytes + kFaxBlockBaseBytes;
}
// 1 when the block has the fax tag and exactly the length its destination count gives.
BOOL nonDev_IsFaxBlock(const BYTE* block, DWORD bytes);

// A read position over bytes that were read whole.
struct NonDevCursor {
  const BYTE* data;
  DWORD size;
  DWORD used;
  DWORD Left() const { return size - used; }
};

// Reads the non-device block over the target (a shorter, older record keeps the defaults beyond
// its end; the defaults come from the printer). 0 for any failed check.
BOOL local_GetNonDevDat(NonDevCursor* cursor, HANDLE printer, NONDEVDAT* target);
// Reads the add-on settings into a new GlobalAlloc block (none for 0 bytes).
BOOL local_GetZPKInfo(NonDevCursor* cursor, BYTE** settings, DWORD* bytes);
// Reads the fax block (all that remains) into a new GlobalAlloc block.
BOOL local_GetFaxData(NonDevCursor* cursor, BYTE** fax);
