/*
 * Turns stored settings into numbers and strings, and into command text. Reads go through
 * zoltItem_Read, which fetches type, size and raw value; zoltItem_Number then interprets numbers,
 * while texts are copied out of the record. zoltItem_Get and zoltItem_Text reduce failures to a
 * fallback or false, whereas zoltUtil_WriteCommandRefID reports them as error codes.
 */
#include "core/zolt/zolt_item.h"

#include "core/devmode/ddm_access.h"
#include "core/zolt/zolt_text.h"

#include <cstdio>
#include <cstring>

INT zoltItem_Read(const ZoltWriter& w, DDMID id, ZoltItem* item) {
  *item = {};
  const WORD status = ddm_GetValue(id, w.input->devmode, w.input->printerData, &item->type, &item->size, &item->raw);
  if (status == DdmNoGroup) return kZoltItemNoGroup;
  if (status != DdmOk) return kZoltItemUnreadable;
  if (item->type == DdmTypeWStr) {
    item->text = reinterpret_cast<LPCWSTR>(item->raw);
    // The size is in bytes, so an odd one rounds down: 5 bytes allow 2 characters.
    item->textChars = item->size / 2;
  }
  return 0;
}

INT zoltItem_Number(const ZoltItem& item, bool* isSigned, LONG* asSigned, DWORD* asUnsigned) {
  DWORD width = 0;
  switch (item.type) {
    case DdmTypeFlag:
    case DdmTypeI32:
    case DdmTypeU32:
    case DdmTypeLogFontI32:
      width = 4;
      break;
    case DdmTypeI16:
    case DdmTypeU16:
      width = 2;
      break;
    case DdmTypeByte:
      width = 1;
      break;
    default:
      return kZoltBadConditionType;
  }
  // The stored size must match the type exactly; a 4-byte value under a 2-byte type is refused,
  // not cut.
  if (item.size != width) return kZoltSizeMismatch;
  *isSigned = item.type == DdmTypeI16 || item.type == DdmTypeI32 || item.type == DdmTypeLogFontI32;
  // Only the bits of the type's width count. A 2-byte 0xFFFF gives 65535 unsigned and -1 signed,
  // and isSigned tells the caller which one applies.
  const auto raw = static_cast<DWORD>(item.raw);
  *asUnsigned = width == 4 ? raw : width == 2 ? (raw & 0xFFFF) : (raw & 0xFF);
  *asSigned = width == 2 ? static_cast<SHORT>(raw) : static_cast<LONG>(*asUnsigned);
  return 0;
}

LONG zoltItem_Get(const ZoltWriter& w, DDMID id, LONG fallback) {
  ZoltItem item;
  bool isSigned = false;
  LONG s = 0;
  DWORD u = 0;
  // A failure looks the same as a stored value equal to the fallback, so callers that must tell
  // them apart pass one the item does not use.
  if (zoltItem_Read(w, id, &item) != 0 || zoltItem_Number(item, &isSigned, &s, &u) != 0) return fallback;
  return isSigned ? s : static_cast<LONG>(u);
}

std::u16string zoltItem_CopyText(const ZoltItem& item) {
  std::u16string text;
  if (item.text == nullptr) return text;
  const auto* bytes = reinterpret_cast<const BYTE*>(item.text);
  // Ends at the terminator or at the item's size, whichever comes first, so an unterminated text
  // does not run past its item.
  for (DWORD i = 0; i < item.textChars; ++i) {
    char16_t c;
    std::memcpy(&c, bytes + 2 * i, sizeof c);
    if (c == u'\0') break;
    text.push_back(c);
  }
  return text;
}

bool zoltItem_Text(const ZoltWriter& w, DDMID id, std::u16string* text) {
  text->clear();
  ZoltItem item;
  if (zoltItem_Read(w, id, &item) != 0 || item.type != DdmTypeWStr || item.text == nullptr) return false;
  *text = zoltItem_CopyText(item);
  return true;
}

bool zoltItem_SetText(const ZoltWriter& w, DDMID id, const std::u16string& text) {
  LPCWSTR value = text.c_str();
  // The size is in bytes and includes the terminator, so an empty text is stored with 2 bytes.
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
  return ddm_SetValue(id, w.input->devmode, w.input->printerData, DdmTypeWStr, bytes, &value) == DdmOk;
}

INT zoltUtil_WriteCommandRefID(ZoltWriter& w, const std::string& command, DDMID id) {
  ZoltItem item;
  if (const INT r = zoltItem_Read(w, id, &item); r != 0) return r;
  std::string value;
  if (item.type == DdmTypeWStr) {
    if (!zoltText_ToAnsi(zoltItem_CopyText(item), &value)) return kZoltStringError;
    if (!zoltText_IsSafeValue(value)) return kZoltBadArgument;
  } else if (item.type == DdmTypeNone) {
    return kZoltBadConditionType;
  } else {
    bool isSigned = false;
    LONG s = 0;
    DWORD u = 0;
    const INT r = zoltItem_Number(item, &isSigned, &s, &u);
    // The same failure gets a different code here: the type cannot be written, rather than
    // compared.
    if (r == kZoltBadConditionType) return kZoltTypeNotWritable;
    if (r != 0) return r;
    char number[16];
    if (item.type == DdmTypeFlag) {
      // Only 1 counts as ON; any other flag value is written as OFF.
      value = u == 1 ? "ON" : "OFF";
    } else {
      if (isSigned) std::snprintf(number, sizeof number, "%d", static_cast<int>(s));
      else std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(u));
      value = number;
    }
  }
  // Appended as one piece after the checks, so a refused value leaves no lone command behind.
  return zoltOut_Append(w, command + value);
}
