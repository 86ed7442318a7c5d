/*
 * Passes item reads and writes to the two functions that ddm_binding supplies, and turns the
 * offsets that reads return for strings and fonts into addresses. The ctl_ functions sit on top:
 * they derive the item size from a type and reduce failures to a plain result. Callers that must
 * tell a failure from a zero need ddm_GetValue or ddm_SetValue.
 */
#include "core/devmode/ddm_access.h"

#include "core/devmode/ddm_binding.h"
#include "core/devmode/kvtdevmode.h"

namespace {

size_t TextUnits(const char16_t* text) {
  size_t n = 0;
  while (text[n] != u'\0') ++n;
  return n;
}

}  // namespace

WORD ddm_GetValue(DWORD id, void* devmode, void* printerData, DWORD* type, DWORD* size, ULONG_PTR* value) {
  const DdmGetValueFn getValue = ddm_BoundGetValue();
  if (getValue == nullptr) return DdmNotFound;
  if (value == nullptr) return DdmNotFound;
  DWORD area = 0;
  // Starts at 0 because the getter fills it through an untyped pointer, and a value narrower than
  // ULONG_PTR must not leave stray upper bytes.
  ULONG_PTR read = 0;
  const WORD status = getValue(id, devmode, printerData, type, size, &read, &area);
  if (status != DdmOk) return status;
  if (*type == DdmTypeWStr || *type == DdmTypeLogFont) {
    // The library answers an offset within the item's area; the caller gets its own record's address.
    const auto offset = static_cast<DWORD>(read);
    // A NONDEVDAT offset of 2 becomes devmode + 1542, so such items need the long form of the
    // devmode. The address stays valid only as long as the caller's record.
    BYTE* base = area == DdmAreaDevmode     ? static_cast<BYTE*>(devmode)
                 : area == DdmAreaNonDevDat ? static_cast<BYTE*>(devmode) + kDevmodeShortSize
                                            : static_cast<BYTE*>(printerData);
    read = reinterpret_cast<ULONG_PTR>(base + offset);
  }
  *value = read;
  return DdmOk;
}

WORD ddm_SetValue(DWORD id, void* devmode, void* printerData, DWORD type, DWORD size, const void* value) {
  const DdmSetValueFn setValue = ddm_BoundSetValue();
  if (setValue == nullptr) return DdmNotFound;
  return setValue(id, devmode, printerData, type, size, value);
}

ULONG_PTR ctl_GetDDMValue(void* devmode, void* printerData, DWORD id, DWORD expectedType) {
  DWORD expectedSize = 0;
  switch (expectedType) {
    case DdmTypeFlag:
    case DdmTypeI32:
    case DdmTypeU32:
      expectedSize = 4;
      break;
    case DdmTypeI16:
    case DdmTypeU16:
      expectedSize = 2;
      break;
    case DdmTypeByte:
      expectedSize = 1;
      break;
    case DdmTypeWStr:
      break;
    default:
      return 0;
  }
  if (devmode == nullptr) return 0;
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) != DdmOk) return 0;
  // Only the size is compared, not the type, so a type 2 item can be read as type 3. Strings vary
  // in length and skip the check.
  if (expectedType != DdmTypeWStr && size != expectedSize) return 0;
  return value;
}

int ctl_SetDDMValue(void* devmode, void* printerData, DWORD id, DWORD type, ULONG_PTR value) {
  if (devmode == nullptr) return -1;
  DWORD size;
  switch (type) {
    case DdmTypeFlag:
    case DdmTypeI32:
    case DdmTypeU32:
      size = 4;
      break;
    case DdmTypeI16:
    case DdmTypeU16:
      size = 2;
      break;
    case DdmTypeByte:
      size = 1;
      break;
    case DdmTypeWStr: {
      // The string's own byte count: a pointer's size would refuse every string longer than one
      // character.
      const auto* text = reinterpret_cast<const char16_t*>(value);
      if (text == nullptr) return 0;
      // The terminator is counted too: "A4" gives (2 + 1) * 2 = 6 bytes.
      size = static_cast<DWORD>((TextUnits(text) + 1) * 2);
      ddm_SetValue(id, devmode, printerData, type, size, &text);
      return 0;
    }
    // An unsupported type writes nothing and still returns 0, as a null string does.
    default:
      return 0;
  }
  // Little-endian: the first size bytes of the number are its value in that width.
  DWORD number = static_cast<DWORD>(value);
  // Higher bits are dropped silently: 0x12345 with type 3 is passed on as 0x2345.
  ddm_SetValue(id, devmode, printerData, type, size, &number);
  return 0;
}
