/*
 * Reads item values by their type code, compares them and turns them into text, looks up stamp
 * colours, and keeps a fixed table of item ids with changed flags. Comparison and text both widen
 * numbers through cdmDmConvertLONG, with DdmTypeU32 treated apart because its upper half does not
 * fit a signed LONG. The table has no count: an id of 0 marks a free slot, so it must start
 * zeroed, as cdmNewSkipArray allocates it.
 */
#include "core/fields/cdm_helpers.h"

#include "platform/win/win32.h"

#include <cstring>
#include <string>

namespace {

constexpr COLORREF kCdmStampColorTbl[] = {0x000033FF, 0x003399FF, 0x0000CCFF, 0x00658963,
                                          0x00CC6633, 0x0093518D, 0x00000000};

template <class T>
T Read(const void* value) {
  T v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

// Must name the same types as cdmDmConvertLONG: a type added only here would convert to 0, and any
// two of its values would compare equal.
bool IsNumberType(WORD type) {
  switch (type) {
    case DdmTypeFlag:
    case DdmTypeI16:
    case DdmTypeU16:
    case DdmTypeI32:
    case DdmTypeU32:
    case DdmTypeByte:
    case DdmTypeLogFontI32: return true;
    default: return false;
  }
}

int Order(int64_t a, int64_t b) { return a == b ? 0 : b < a ? 1 : -1; }

}  // namespace

LONG cdmSetParamSize(WORD type, const void* value) {
  switch (type) {
    case DdmTypeFlag:
    case DdmTypeI32:
    case DdmTypeU32:
    case DdmTypeLogFontI32: return 4;
    case DdmTypeI16:
    case DdmTypeU16: return 2;
    case DdmTypeByte: return 1;
    case DdmTypeLogFont: return static_cast<LONG>(sizeof(LOGFONTW));
    case DdmTypeWStr: return value != nullptr ? (lstrlenW(static_cast<LPCWSTR>(value)) + 1) * static_cast<LONG>(sizeof(WCHAR)) : -1;
    default: return -1;
  }
}

// The type decides the sign: the bytes FF FF give -1 as DdmTypeI16 but 65535 as DdmTypeU16.
LONG cdmDmConvertLONG(WORD type, const void* value) {
  if (value == nullptr) return 0;
  switch (type) {
    case DdmTypeFlag:
    case DdmTypeI32:
    case DdmTypeU32:
    case DdmTypeLogFontI32: return Read<LONG>(value);
    case DdmTypeI16: return Read<SHORT>(value);
    case DdmTypeU16: return Read<WORD>(value);
    case DdmTypeByte: return Read<BYTE>(value);
    default: return 0;
  }
}

DWORD cdmDmConvertDWORD(WORD type, const void* value) { return static_cast<DWORD>(cdmDmConvertLONG(type, value)); }

int cdmCompare(WORD type, const void* a, const void* b) {
  if (a == nullptr || b == nullptr) return 2;
  if (type == DdmTypeWStr) {
    const int c = lstrcmpW(static_cast<LPCWSTR>(a), static_cast<LPCWSTR>(b));
    return c == 0 ? 0 : c > 0 ? 1 : -1;
  }
  if (!IsNumberType(type)) return 2;
  // Compared unsigned: 0x80000000 against 1 gives 1, while as LONGs the first would be negative
  // and give -1.
  if (type == DdmTypeU32) return Order(Read<DWORD>(a), Read<DWORD>(b));
  return Order(cdmDmConvertLONG(type, a), cdmDmConvertLONG(type, b));
}

LPWSTR cdmDmConvertStr(WORD type, const void* value) {
  if (value == nullptr) return nullptr;
  std::u16string text;
  if (type == DdmTypeWStr) {
    text = static_cast<LPCWSTR>(value);
  } else if (IsNumberType(type)) {
    const std::string digits = type == DdmTypeU32 ? std::to_string(cdmDmConvertDWORD(type, value))
                                                  : std::to_string(cdmDmConvertLONG(type, value));
    text.assign(digits.begin(), digits.end());
  } else {
    return nullptr;
  }
  // GPTR zeroes the block, so the extra WCHAR, which the copy does not touch, ends the string.
  auto* out = static_cast<LPWSTR>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (out != nullptr) std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
  return out;
}

BOOL cdmStampColorGet(LONG choice, COLORREF* colour, LONG* index) {
  // Choices count from 1 and the index from 0, so choice 3 gives index 2; a refused choice leaves
  // both outputs unwritten.
  if (colour == nullptr || choice < 1 || choice > static_cast<LONG>(std::size(kCdmStampColorTbl))) return FALSE;
  *colour = kCdmStampColorTbl[choice - 1];
  if (index != nullptr) *index = choice - 1;
  return TRUE;
}

CdmSkipEntry* cdmNewSkipArray() {
  return static_cast<CdmSkipEntry*>(GlobalAlloc(GPTR, kCdmSkipEntries * sizeof(CdmSkipEntry)));
}

void cdmInitSkipFlag(CdmSkipEntry* skip) {
  if (skip == nullptr) return;
  // Only the flags are cleared; the ids stay, so their slots remain taken.
  for (int i = 0; i < kCdmSkipEntries; ++i) skip[i].changed = 0;
}

BOOL cdmFindSkipDataByDdmID(CdmSkipEntry* skip, DDMID id, BOOL setFlag) {
  if (skip == nullptr || id == 0) return FALSE;
  for (int i = 0; i < kCdmSkipEntries; ++i) {
    if (skip[i].id != id) continue;
    if (setFlag) skip[i].changed = 1;
    return TRUE;
  }
  return FALSE;
}

BOOL cdmSkipAddID(CdmSkipEntry* skip, DDMID id, BOOL setFlag) {
  if (skip == nullptr || id == 0) return FALSE;
  // Looking first keeps an id from taking a second slot, and lets a full array still accept an id
  // it already holds.
  if (cdmFindSkipDataByDdmID(skip, id, setFlag)) return TRUE;
  for (int i = 0; i < kCdmSkipEntries; ++i) {
    if (skip[i].id != 0) continue;
    skip[i] = CdmSkipEntry{id, setFlag ? 1u : 0u};
    return TRUE;
  }
  return FALSE;
}

BOOL cdmIsSkipFlagOffAll(const CdmSkipEntry* skip, DDMID* firstFlagged) {
  if (skip == nullptr) return TRUE;
  for (int i = 0; i < kCdmSkipEntries; ++i) {
    if (skip[i].id != 0 && skip[i].changed != 0) {
      if (firstFlagged != nullptr) *firstFlagged = skip[i].id;
      return FALSE;
    }
  }
  return TRUE;
}
