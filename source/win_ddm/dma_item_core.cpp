/*
 * Reads and writes single settings by identifier inside a devmode, its NONDEVDAT block or a
 * PrinterData record. Both dma_GetValue and dma_SetValue begin with dma_GetInfo, which turns the
 * identifier into a group, a row and an address; packed resolutions, colour lanes, flags, strings
 * and fonts then get their own handling ahead of the plain copy. A write also passes
 * dma_CheckTypeAndSize and PrepareFollowOn before its first byte is stored, and may end by calling
 * dma_SetValue again for a dependent edge item. No state is kept between calls.
 */
#include "win_ddm/dma_item_core.h"

#include "core/devmode/kvtdevmode.h"
#include "win_ddm/dma_item_tables.h"
#include "win_ddm/dma_record_form.h"
#include "win_ddm/dma_trans_edge.h"

#include <cstring>

namespace {

// Devmode places that the computed items read besides their own.
constexpr DWORD kDmPrintQualityOffset = offsetof(DEVMODEW, dmPrintQuality);
constexpr DWORD kDmYResolutionOffset = offsetof(DEVMODEW, dmYResolution);
// Byte offsets from the start of the devmode; the orientation directly follows the escapement, as
// in a LOGFONTW.
constexpr DWORD kStampFontEscapementOffset = 596;
constexpr DWORD kStampFontOrientationOffset = 600;
constexpr DWORD kHeaderFontOrientationOffset = 828;

constexpr DDMID kStampFontEscapement = 0x0137;
constexpr DDMID kHeaderFontEscapement = 0x016C;
constexpr DDMID kMarginSide = 0x010B;
constexpr DDMID kMarginEdge = 0x0145;
constexpr DDMID kStaplePosition = 0x0140;
constexpr DDMID kStapleEdge = 0x0146;
constexpr DDMID kPunchPosition = 0x0155;
constexpr DDMID kPunchEdge = 0x0158;
constexpr DDMID kNupLayout = 0x0127;
constexpr DDMID kInvertedFlag = 0x0504;  // the one flag that reads 1 when its bit is clear
constexpr DDMID kColorViewFirst = 0x0188;
constexpr DDMID kColorViewLast = 0x0193;

// Copying with memcpy works at any alignment, which a cast to a WORD pointer would not guarantee.
WORD Read16(const BYTE* p) {
  WORD v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
DWORD Read32(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void Write16(BYTE* p, WORD v) { std::memcpy(p, &v, sizeof v); }
void Write32(BYTE* p, DWORD v) { std::memcpy(p, &v, sizeof v); }

// Keep these ranges equal to those of the mask tables behind dma_GetBitFlagValue. An identifier
// accepted here but missing there would get mask 0, so its bit would read as clear and a write
// would change nothing.
bool InFlagRanges(WORD id) {
  return (id >= 0x0501 && id <= 0x0560) || (id >= 0x1001 && id <= 0x1040) || (id >= 0x1201 && id <= 0x1220);
}

// The colour views: three per 32-bit colour word, each one byte lane, not shifted down.
DWORD ColorViewMask(WORD id) { return DWORD{0xFF} << (8 * ((id - kColorViewFirst) % 3)); }

// Bytes of a NUL-ended UTF-16 string with its NUL, the scan bounded by maxUnits; 0 when no NUL lies
// within the bound.
DWORD StringBytes(const BYTE* text, DWORD maxUnits) {
  // An empty string gives 2 and "ab" gives 6, which leaves 0 free to mean that no end was found.
  for (DWORD i = 0; i < maxUnits; ++i) {
    if (Read16(text + 2 * i) == 0) return (i + 1) * 2;
  }
  return 0;
}

// A caller's value of 1 or 2 bytes as a 16-bit number.
WORD CallerU16(const void* value, DWORD size) {
  const BYTE* p = static_cast<const BYTE*>(value);
  return size >= 2 ? Read16(p) : p[0];
}

// Picks the address that row offsets count from. NONDEVDAT offsets start where the short devmode
// form ends, so that area needs a devmode that holds the block. dma_GetInfo turns a null result
// into DdmNotFound.
BYTE* AreaBase(DWORD area, void* devmode, void* printerData) {
  switch (area) {
    case DdmAreaDevmode:
      return static_cast<BYTE*>(devmode);
    case DdmAreaNonDevDat:
      if (devmode == nullptr || !dma_DevmodeHoldsNonDevDat(devmode)) return nullptr;
      return static_cast<BYTE*>(devmode) + kDevmodeShortSize;
    default:
      return static_cast<BYTE*>(printerData);
  }
}

// A write that another item follows: the identifier and the 16-bit value it then gets.
struct FollowOn {
  // An id of 0 means that nothing follows the write.
  DDMID id = 0;
  WORD value = 0;
};

// Works out the follow-on write of the margin side, staple and punch positions before anything is
// stored, so that a refused write leaves the records as they were.
WORD PrepareFollowOn(WORD id, const void* value, DWORD size, void* devmode, void* printerData, FollowOn* follow) {
  if (id == kMarginSide) {
    WORD edge = 0;
    if (TransEdge_TranslateMarginToEdge(CallerU16(value, size), &edge) != 0) return DdmNotFound;
    *follow = {kMarginEdge, edge};
    return DdmOk;
  }
  if (id == kStaplePosition || id == kPunchPosition) {
    DWORD buffer = 0, type = 0, bytes = 0;
    // The edge is worked out from the layout and orientation already in the records, so a caller
    // sets those before the position. Writing them later does not recompute the edge.
    if (dma_GetValue(kNupLayout, devmode, printerData, &type, &bytes, &buffer, nullptr) != DdmOk) return DdmNotFound;
    const WORD layout = static_cast<WORD>(buffer);
    // A read fills only as many bytes as the item has, so the layout must be cleared before the
    // buffer is used again.
    buffer = 0;
    const WORD status = dma_GetValue(kDdmOrientation, devmode, printerData, &type, &bytes, &buffer, nullptr);
    if (status != DdmOk) return status;
    const TransEdgePosition record{static_cast<WORD>(buffer), layout, CallerU16(value, size)};
    WORD edge = 0;  // a position without an edge clears it
    TransEdge_TranslatePosToEdge(id, &record, &edge);
    *follow = {id == kStaplePosition ? kStapleEdge : kPunchEdge, edge};
  }
  return DdmOk;
}

}  // namespace

// Strings and fonts count as 4 bytes because their value is a 32-bit offset rather than the data.
// A refused type leaves size untouched.
BOOL dma_GetDataSize(DWORD /*id*/, DWORD type, DWORD* size) {
  DWORD bytes;
  switch (type) {
    case DdmTypeFlag:
    case DdmTypeI32:
    case DdmTypeU32:
    case DdmTypeWStr:
    case DdmTypeLogFont:
    case DdmTypeLogFontI32:
      bytes = 4;
      break;
    case DdmTypeI16:
    case DdmTypeU16:
      bytes = 2;
      break;
    case DdmTypeByte:
      bytes = 1;
      break;
    default:
      return FALSE;
  }
  if (size != nullptr) *size = bytes;
  return TRUE;
}

WORD dma_GetInfo(DWORD id, DWORD* storedType, DWORD* shownType, DWORD* size, DWORD* largestBytes, void* devmode,
                 void* printerData, BYTE** address, DWORD* offset, DWORD* area) {
  const DmaGroupRow* group = dma_FindGroup(id);
  if (group == nullptr) return DdmNoGroup;
  if (area != nullptr) *area = group->area;
  const DmaItemRow* row = dma_FindRow(*group, id);
  if (row == nullptr) return DdmNotFound;
  BYTE* base = AreaBase(group->area, devmode, printerData);
  DWORD bytes = 0;
  // A null record, a short devmode asked for a NONDEVDAT item and an unknown stored type all give
  // DdmNotFound. Apart from the area, the out-arguments are written only past this point.
  if (base == nullptr || !dma_GetDataSize(id, row->type, &bytes)) return DdmNotFound;
  if (storedType != nullptr) *storedType = row->type;
  if (shownType != nullptr) *shownType = row->shownType;
  if (size != nullptr) *size = bytes;
  if (largestBytes != nullptr) *largestBytes = row->largestBytes;
  if (address != nullptr) *address = base + row->offset;
  if (offset != nullptr) *offset = row->offset;
  return DdmOk;
}

WORD dma_CheckTypeAndSize(DWORD /*id*/, const void* value, DWORD callerType, DWORD callerSize, DWORD storedType,
                          DWORD shownType, DWORD itemSize, DWORD largestBytes) {
  DWORD type = storedType;
  // A caller may use the stored type or, where the item has one, the shown type, and the expected
  // size follows that choice. An item stored as a byte and shown as a 16-bit number takes size 1
  // with the first and 2 with the second.
  if (callerType != storedType) {
    if (shownType == DdmTypeSame || callerType != shownType) return DdmTypeMismatch;
    if (!dma_GetDataSize(0, shownType, &itemSize)) return DdmNotFound;
    type = shownType;
  }
  if (type == DdmTypeWStr) {
    const WCHAR* text = *static_cast<const WCHAR* const*>(value);
    if (text == nullptr) return DdmNotFound;
    if (shownType != DdmTypeSame) return DdmOk;
    // The stated size alone can fail the check: 40 bytes for a 32-byte field is too long even if
    // the text in it is short.
    if (callerSize > largestBytes) return DdmTooLong;
    // The scan stops within the caller's size: a string that does not end there is too long.
    const DWORD bytes = StringBytes(reinterpret_cast<const BYTE*>(text), callerSize / 2);
    if (bytes == 0 || bytes > largestBytes || bytes > callerSize) return DdmTooLong;
    return DdmOk;
  }
  if (type == DdmTypeLogFont) {
    if (*static_cast<const LOGFONTW* const*>(value) == nullptr) return DdmNotFound;
    if (shownType == DdmTypeSame && callerSize > sizeof(LOGFONTW)) return DdmTooLong;
    return DdmOk;
  }
  // Numbers need the exact size; a smaller value is not widened.
  return callerSize == itemSize ? DdmOk : DdmSizeMismatch;
}

KVT_DMA_API WORD dma_GetValue(DWORD id, void* devmode, void* printerData, DWORD* type, DWORD* size, void* buffer,
                              DWORD* area) {
  if (type == nullptr || size == nullptr || buffer == nullptr) return DdmNotFound;
  DWORD storedType = 0, shownType = 0, storedSize = 0, largest = 0, offset = 0;
  BYTE* address = nullptr;
  const WORD status =
      dma_GetInfo(id, &storedType, &shownType, &storedSize, &largest, devmode, printerData, &address, &offset, area);
  if (status != DdmOk) return status;

  const WORD key = static_cast<WORD>(id);
  // The stamp item lies in a devmode group, so dma_GetInfo has already refused a null devmode by
  // the time the font fields are read.
  BYTE* dm = static_cast<BYTE*>(devmode);
  // The stamp angle is one value only while the font's escapement and orientation agree.
  if (key == kStampFontEscapement &&
      Read32(dm + kStampFontEscapementOffset) != Read32(dm + kStampFontOrientationOffset)) {
    return DdmNotFound;
  }

  bool computed = true;
  DWORD value = 0;
  if (key == kDdmPrintQualityYResolution) {
    // The quality goes in the high half and the vertical resolution in the low half: 600 and 600
    // give 0x02580258, and a quality of -4 with 600 gives 0xFFFC0258.
    const auto quality = static_cast<int32_t>(static_cast<SHORT>(Read16(dm + kDmPrintQualityOffset)));
    const auto yResolution = static_cast<int32_t>(static_cast<SHORT>(Read16(dm + kDmYResolutionOffset)));
    value = (static_cast<DWORD>(quality) << 16) + static_cast<DWORD>(yResolution);
  } else if (key >= kColorViewFirst && key <= kColorViewLast) {
    // The lane stays where it is in the word: with 0x00112233 stored, 0x0189 reads as 0x00002200.
    // Identifiers three apart use the same lane, and the row's offset selects the word.
    value = Read32(address) & ColorViewMask(key);
  } else if (InFlagRanges(key)) {
    // The mask starts at 0 because dma_GetBitFlagValue leaves it alone when it finds no row.
    DWORD mask = 0;
    dma_GetBitFlagValue(key, &mask);
    const bool set = (Read32(address) & mask) != 0;
    value = (key == kInvertedFlag ? !set : set) ? 1 : 0;
  } else if (storedType == DdmTypeWStr || storedType == DdmTypeLogFont) {
    // The offset counts from the start of the item's area, so a caller needs the reported area to
    // find the data.
    value = offset;
  } else {
    computed = false;
  }

  const DWORD resultType = shownType != DdmTypeSame ? shownType : storedType;
  DWORD resultSize = storedSize;
  if (!dma_GetDataSize(id, resultType, &resultSize)) return DdmNotFound;
  // Clearing the result first zero-extends an item whose shown type is wider than its stored one:
  // a stored byte 0x05 shown as 16 bits reads 0x0005.
  std::memset(buffer, 0, resultSize);
  if (computed) {
    // Four bytes are copied whatever the result size, which is why the buffer must hold at least 4
    // even for a smaller type.
    std::memcpy(buffer, &value, sizeof value);
  } else {
    std::memcpy(buffer, address, storedSize);
  }

  *type = resultType;
  if (storedType == DdmTypeWStr) {
    const DWORD bytes = StringBytes(address, largest / 2);
    *size = bytes != 0 ? bytes : largest / 2 * 2;  // an unended string counts as its whole field
  } else if (storedType == DdmTypeLogFont) {
    *size = sizeof(LOGFONTW);
  } else {
    *size = resultSize;
  }
  return DdmOk;
}

KVT_DMA_API WORD dma_SetValue(DWORD id, void* devmode, void* printerData, DWORD type, DWORD size, const void* value) {
  if (value == nullptr) return DdmNotFound;
  DWORD storedType = 0, shownType = 0, storedSize = 0, largest = 0;
  BYTE* address = nullptr;
  WORD status =
      dma_GetInfo(id, &storedType, &shownType, &storedSize, &largest, devmode, printerData, &address, nullptr, nullptr);
  if (status != DdmOk) return status;

  const WORD key = static_cast<WORD>(id);
  // The size a caller states for a flag is ignored, though its type is still checked; only the
  // first byte of the value is used below.
  if (InFlagRanges(key) && shownType == DdmTypeSame) size = sizeof(DWORD);
  status = dma_CheckTypeAndSize(id, value, type, size, storedType, shownType, storedSize, largest);
  if (status != DdmOk) return status;

  // This must stay ahead of the stores, because a position or margin that cannot be translated
  // returns here with the records unchanged.
  FollowOn follow;
  status = PrepareFollowOn(key, value, size, devmode, printerData, &follow);
  if (status != DdmOk) return status;

  const BYTE* in = static_cast<const BYTE*>(value);
  BYTE* dm = static_cast<BYTE*>(devmode);
  if (key == kDdmPrintQualityYResolution) {
    // The reverse of the packing in dma_GetValue: 0x02580258 stores 600 in both fields.
    const DWORD v = Read32(in);
    Write16(dm + kDmPrintQualityOffset, HIWORD(v));
    Write16(dm + kDmYResolutionOffset, LOWORD(v));
  } else if (key >= kColorViewFirst && key <= kColorViewLast) {
    const DWORD old = Read32(address);
    // Replaces one lane and keeps the rest of the word. With 0x00112233 stored, writing 0x0000AA00
    // to 0x0189 gives 0x0011AA33; the caller's byte must already sit in its lane.
    Write32(address, old ^ ((old ^ Read32(in)) & ColorViewMask(key)));
  } else if (InFlagRanges(key)) {
    DWORD mask = 0;
    dma_GetBitFlagValue(key, &mask);
    // For the inverted flag, a value of 1 clears the bit and 0 sets it, matching how dma_GetValue
    // reads it back.
    const bool on = key == kInvertedFlag ? (in[0] & 1) == 0 : in[0] != 0;
    const DWORD word = Read32(address);
    Write32(address, on ? (word | mask) : (word & ~mask));
  } else if (storedType == DdmTypeWStr) {
    const BYTE* text = *reinterpret_cast<const BYTE* const*>(value);
    // Copies only up to and including the NUL, so the tail of a longer earlier string stays in the
    // field behind it.
    std::memcpy(address, text, StringBytes(text, largest / 2));
  } else if (storedType == DdmTypeLogFont) {
    std::memcpy(address, *reinterpret_cast<const BYTE* const*>(value), sizeof(LOGFONTW));
  } else {
    std::memcpy(address, in, storedSize);
  }

  // Escapement and orientation of the stamp and header fonts move together.
  if (key == kStampFontEscapement) std::memcpy(dm + kStampFontOrientationOffset, address, 4);
  if (key == kHeaderFontEscapement) std::memcpy(dm + kHeaderFontOrientationOffset, address, 4);
  // The edge items have no follow-on of their own, so the recursion ends after one step, and its
  // status becomes the result of the whole call.
  if (follow.id != 0) return dma_SetValue(follow.id, devmode, printerData, DdmTypeU16, 2, &follow.value);
  return DdmOk;
}
