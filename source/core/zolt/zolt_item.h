// Reading devmode and printer-data items for the header, and writing one item's value as text.
#pragma once

#include "core/zolt/zolt_writer.h"

#include <string>

struct ZoltItem {
  DWORD type;
  DWORD size;
  ULONG_PTR raw;   // numbers zero-extended
  LPCWSTR text;    // type 6: the text inside the caller's record
  DWORD textChars; // most characters the record holds for it
};

// 0, kZoltItemNoGroup (accessor status 1) or kZoltItemUnreadable.
INT zoltItem_Read(const ZoltWriter& w, DDMID id, ZoltItem* item);
// The value of a numeric item as a signed or unsigned number, by its type; kZoltSizeMismatch when the
// size does not fit the type, kZoltBadConditionType for other types.
INT zoltItem_Number(const ZoltItem& item, bool* isSigned, LONG* asSigned, DWORD* asUnsigned);
// A text item's characters up to its terminator, read byte-wise: items may sit at odd offsets.
std::u16string zoltItem_CopyText(const ZoltItem& item);
// A numeric item's value, or fallback when it cannot be read.
LONG zoltItem_Get(const ZoltWriter& w, DDMID id, LONG fallback = 0);
// A text item as a UTF-16 string (empty when it cannot be read).
bool zoltItem_Text(const ZoltWriter& w, DDMID id, std::u16string* text);
// Sets a text item (used to clear the one-shot identifier).
bool zoltItem_SetText(const ZoltWriter& w, DDMID id, const std::u16string& text);

// Command text, then the item's value: ON/OFF, numbers in decimal, texts as they stand once they pass
// the character rules.
INT zoltUtil_WriteCommandRefID(ZoltWriter& w, const std::string& command, DDMID id);
