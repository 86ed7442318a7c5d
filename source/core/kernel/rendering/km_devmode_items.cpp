/*
 * Gives the rendering side typed access to single settings in a devmode and its printer data. The
 * getters go through Read, which turns a failure into false, so their callers get 0, FALSE or null
 * instead of a status. The setters pass ddm_SetValue a byte size that has to fit the type, and
 * copyFAXDATA pairs reading and writing to move settings between devmodes.
 */
#include "core/kernel/rendering/km_devmode_items.h"

#include <cstring>

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"

namespace {

constexpr DDMID kPdlVersion = 0x200D;
constexpr DDMID kFaxNumbers[] = {0x0178, 0x0179, 0x017B, 0x017C, 0x017D};
constexpr DDMID kFaxPaths[] = {0x0176, 0x0177};

// Reads with the type given, or with the item's own type for DdmTypeSame.
bool Read(void* devmode, void* printerData, DDMID id, DWORD type, ULONG_PTR* value) {
  if (type == DdmTypeSame) {
    const DdmItemInfo* item = ddm_FindItem(id);
    if (item == nullptr) return false;
    type = item->type;
  }
  DWORD size = 0;
  return ddm_GetValue(id, devmode, printerData, &type, &size, value) == DdmOk;
}

size_t TextBytes(LPCWSTR text) {
  size_t n = 0;
  while (text[n] != u'\0') ++n;
  return (n + 1) * sizeof(WCHAR);
}

}  // namespace

WORD CoreDDM_SetValue(void* devmode, void* printerData, DDMID id, DWORD type, const void* value) {
  DWORD size = 0;
  switch (type) {
    case DdmTypeFlag:
    case DdmTypeI16:
    case DdmTypeU16:
      size = 2;
      break;
    case DdmTypeI32:
    case DdmTypeU32:
      size = 4;
      break;
    case DdmTypeByte:
      size = 1;
      break;
    case DdmTypeWStr: {
      // The string's own bytes: a 32-bit pointer's 4 would refuse every string past one character.
      if (value == nullptr || *static_cast<const LPCWSTR*>(value) == nullptr) return DdmTypeMismatch;
      // value points at the string pointer, not at the text; "ab" gives 6 bytes, terminator
      // included.
      size = static_cast<DWORD>(TextBytes(*static_cast<const LPCWSTR*>(value)));
      break;
    }
    default:
      break;  // size 0: the item access refuses what it cannot take
  }
  return ddm_SetValue(id, devmode, printerData, type, size, value);
}

BOOL DDMS_GetBool(void* devmode, void* printerData, DDMID id) {
  ULONG_PTR value = 0;
  return Read(devmode, printerData, id, DdmTypeSame, &value) && value != 0 ? TRUE : FALSE;
}

WORD DDMS_GetWord(void* devmode, void* printerData, DDMID id) {
  ULONG_PTR value = 0;
  return Read(devmode, printerData, id, DdmTypeSame, &value) ? static_cast<WORD>(value) : 0;
}

LPWSTR DDMS_GetPStr(void* devmode, void* printerData, DDMID id) {
  ULONG_PTR value = 0;
  // The pointer is handed on as ddm_GetValue gave it, without a copy here.
  return Read(devmode, printerData, id, DdmTypeWStr, &value) ? reinterpret_cast<LPWSTR>(value) : nullptr;
}

WORD DDMS_SetShort(void* devmode, void* printerData, DDMID id, SHORT value) {
  return ddm_SetValue(id, devmode, printerData, DdmTypeI16, sizeof value, &value);
}

BOOL Qf_IsSupportFunction(void* printerData, DWORD featureVersion) {
  ULONG_PTR version = 0;
  // The version is read without a devmode. A stored 3 supports features of version 3 and below; an
  // unreadable version supports none.
  return Read(nullptr, printerData, kPdlVersion, DdmTypeU32, &version) && version >= featureVersion ? TRUE : FALSE;
}

void dmCopyNONDEVDAT(void* destination, const void* source) {
  // Copies just the bytes between the two sizes, so the first kDevmodeShortSize bytes of the
  // destination stay as they are; both blocks must hold kDevmodeLongSize bytes.
  std::memcpy(static_cast<BYTE*>(destination) + kDevmodeShortSize, static_cast<const BYTE*>(source) + kDevmodeShortSize,
              kDevmodeLongSize - kDevmodeShortSize);
}

void copyFAXDATA(void* destination, const void* source) {
  void* from = const_cast<void*>(source);
  for (DDMID id : kFaxNumbers) {
    ULONG_PTR value = 0;
    // A setting that cannot be read from the source leaves the destination's own value in place.
    if (!Read(from, nullptr, id, DdmTypeU16, &value)) continue;
    // Narrowed first, so that the address passed on covers exactly the 2 bytes stated as size.
    const WORD number = static_cast<WORD>(value);
    ddm_SetValue(id, destination, nullptr, DdmTypeU16, sizeof number, &number);
  }
  for (DDMID id : kFaxPaths) {
    ULONG_PTR value = 0;
    if (!Read(from, nullptr, id, DdmTypeWStr, &value)) continue;
    LPCWSTR text = reinterpret_cast<LPCWSTR>(value);
    ddm_SetValue(id, destination, nullptr, DdmTypeWStr, static_cast<DWORD>(TextBytes(text)), &text);
  }
}
