// Text handling of the header: ANSI conversion and the device's character rules.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <string_view>

// UTF-16 -> ANSI (system code page); false when the conversion fails.
bool zoltText_ToAnsi(std::u16string_view text, std::string* ansi);
// The text cut to at most maxBytes ANSI bytes without splitting a double-byte character.
std::string zoltUtil_CutStr(std::string_view ansi, size_t maxBytes);
// A value from a user or a document may be written only when it holds no control character, DEL or
// double-quote character (which would end the attribute or start a command of its own).
bool zoltText_IsSafeValue(std::string_view ansi);
// The device's rules for names: single bytes 0x20-0x7E and 0xA1-0xDF, double-byte characters
// (lead 0x81-0xFC, trail 0x40-0xFC) when allowed, no double-quote, not made only of blanks.
bool zoltUtil_IsStr(std::string_view ansi, bool allowDoubleByte);
inline bool local_DspChCodeIsValidJobOwnerString(std::string_view ansi) { return zoltUtil_IsStr(ansi, true); }
