// The three fixed-size records that carry every setting of the driver: KVTDEVMODE (the devmode, short
// form 1540 bytes, long form 5348 bytes with NONDEVDAT), NONDEVDAT and PrinterData. Their layout is a
// stored and sent format: items are reached by identifier (core/devmode/ddm_items.h), never by field.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

#include <cstddef>

inline constexpr WORD kDmStructVersion = 0x5030;  // structure version of all three records
inline constexpr WORD kDmDriverVersion = 0x2174;

inline constexpr DWORD kDevmodePublicSize = 220;
inline constexpr DWORD kDevmodeExtraSize = 1320;   // dmDriverExtra: the private part
inline constexpr DWORD kDevmodeShortSize = 1540;   // kind 1
inline constexpr DWORD kNonDevDatSize = 3808;
inline constexpr DWORD kDevmodeLongSize = 5348;    // every other kind
inline constexpr DWORD kPrinterDataSize = 4460;

// Kinds of devmode block.
inline constexpr int kDevmodeKindLong = 0;
inline constexpr int kDevmodeKindShort = 1;

#pragma pack(push, 1)

struct KVTDEVMODE {
  DEVMODEW dmPublic;
  WORD wStructVersion;                 // item 0x0101
  WORD wDriverVersion;                 // item 0x0102
  WCHAR szModelName[32];               // item 0x0103
  BYTE abItems[kDevmodeExtraSize - 68];  // items 0x0104-0x01D0, flags 0x0501-0x0560
};
static_assert(sizeof(KVTDEVMODE) == kDevmodeShortSize);
static_assert(offsetof(KVTDEVMODE, wStructVersion) == 220);
static_assert(offsetof(KVTDEVMODE, szModelName) == 224);
static_assert(offsetof(KVTDEVMODE, abItems) == 288);

struct NONDEVDAT {
  WORD wStructVersion;                 // item 0x0701
  BYTE abItems[kNonDevDatSize - 2];    // items 0x0702-0x0745
};
static_assert(sizeof(NONDEVDAT) == kNonDevDatSize);

// The long form: what the escape to the renderer and the stream command to the spooler side carry.
struct KVTDEVMODE_LONG {
  KVTDEVMODE dm;
  NONDEVDAT nonDev;
};
static_assert(sizeof(KVTDEVMODE_LONG) == kDevmodeLongSize);
static_assert(offsetof(KVTDEVMODE_LONG, nonDev) == kDevmodeShortSize);

struct PrinterData {
  WORD wSize;                          // item 0x200A
  WORD wStructVersion;                 // item 0x200C
  WORD wDriverVersion;                 // item 0x200B
  WORD wReserved;
  BYTE abItems[kPrinterDataSize - 8];  // items 0x1001-0x2013
};
static_assert(sizeof(PrinterData) == kPrinterDataSize);
static_assert(offsetof(PrinterData, wDriverVersion) == 4);
static_assert(offsetof(PrinterData, abItems) == 8);

#pragma pack(pop)

// Bytes an item occupies in its record.
constexpr DWORD ddm_StoredBytes(const DdmItemInfo& item) {
  switch (item.type) {
    case DdmTypeI16:
    case DdmTypeU16:
      return 2;
    case DdmTypeByte:
      return 1;
    case DdmTypeWStr:
    case DdmTypeLogFont:
      return item.largestBytes;
    default:
      return 4;
  }
}

// Size of the record an item lives in.
constexpr DWORD ddm_AreaSize(DdmArea area) {
  switch (area) {
    case DdmAreaDevmode:
      return kDevmodeShortSize;
    case DdmAreaNonDevDat:
      return kNonDevDatSize;
    default:
      return kPrinterDataSize;
  }
}

// Every item lies inside its record, and the named fields sit where their items say.
constexpr bool ddm_ItemsFitRecords() {
  for (const DdmItemInfo& item : kDdmItems) {
    if (item.offset + ddm_StoredBytes(item) > ddm_AreaSize(item.area)) return false;
    if (item.bit > 31) return false;
  }
  return true;
}
static_assert(ddm_ItemsFitRecords());
static_assert(ddm_FindItem(kDdmDevStructVersion)->offset == offsetof(KVTDEVMODE, wStructVersion));
static_assert(ddm_FindItem(kDdmModelName)->offset == offsetof(KVTDEVMODE, szModelName));
static_assert(ddm_FindItem(0x0013)->offset == offsetof(DEVMODEW, dmFormName));
static_assert(ddm_FindItem(0x0019)->offset == offsetof(DEVMODEW, dmDitherType));
static_assert(ddm_FindItem(0x0132)->offset + offsetof(LOGFONTW, lfHeight) == 588);
static_assert(ddm_FindItem(0x0131)->offset == ddm_FindItem(0x0130)->offset + offsetof(LOGFONTW, lfFaceName));
static_assert(ddm_FindItem(0x0166)->offset == ddm_FindItem(0x0165)->offset + offsetof(LOGFONTW, lfFaceName));
static_assert(ddm_FindItem(kDdmPdDriverVersion)->offset == offsetof(PrinterData, wDriverVersion));

// A zero-filled devmode block from GlobalAlloc: 1540 bytes for kind 1, 5348 for any other; null when
// memory runs out.
KVTDEVMODE* dmCreateKVTDEVMODE(int kind);
// Frees a block of dmCreateKVTDEVMODE.
void dmDeleteKVTDEVMODE(KVTDEVMODE* devmode);
// 1540 for kind 1, else 5348.
DWORD dmGetSizeKVTDEVMODE(int kind);
// Copies 1540 or 5348 bytes.
void dmCopyKVTDEVMODE(KVTDEVMODE* destination, const KVTDEVMODE* source, int kind);
// Zero-fills 1540 or 5348 bytes; returns 0.
int dmZeroClearKVTDEVMODE(KVTDEVMODE* devmode, int kind);
// The private part (devmode + 220), null for a null devmode.
BYTE* cdm_GetPrivateDataAddr(KVTDEVMODE* devmode);
// 1320: the short form less the public part.
DWORD cdm_GetExtraSize();
