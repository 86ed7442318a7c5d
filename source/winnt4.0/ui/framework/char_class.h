// Character classes of typed text. A class is named by a 0-ended list of string IDs of the resource
// module whose texts, joined with commas, list hexadecimal byte values; its table is a GlobalAlloc
// byte block ended by four zero bytes:
//   allowed 1-byte characters: pairs {low, high} of inclusive ranges;
//   allowed 2-byte characters: groups {lead low, trail low, lead high, trail high};
//   forbidden 1-byte characters: single bytes;
//   forbidden 2-byte characters: pairs {lead, trail}.
#pragma once

#include "platform/win/types.h"

// How many bytes make one entry of each kind of class.
enum class UiCharClassKind { kAllowed1Byte = 2, kAllowed2Byte = 4, kForbidden1Byte = 1, kForbidden2Byte = 2 };

// Reads the comma-separated hexadecimal values of text (each stored as its low byte; spaces and tabs
// after a number skipped) into out when given; the number of values, or -1 when an entry is no
// hexadecimal number.
int local_StrToLimitData(LPCSTR text, BYTE* out);
// The class table of the strings named by stringIds in module; null for a null list, a string that
// is missing or no list of values, a count that is not whole entries of `kind`, or no memory.
BYTE* local_GetCodeTable(HMODULE module, const UINT* stringIds, UiCharClassKind kind);

// 1 when the byte lies in an allowed 1-byte class (an empty class allows nothing).
BOOL local_Is1ByteStr(BYTE c, const BYTE* table);
// 1 when the double-byte character lead << 8 | trail lies in an allowed 2-byte class.
BOOL local_Is2ByteStr(BYTE lead, BYTE trail, const BYTE* table);
// 1 when the byte is not in a forbidden 1-byte class (an empty class forbids nothing).
BOOL local_Is1ByteNotInhibitStr(BYTE c, const BYTE* table);
// 1 when the double-byte character is not in a forbidden 2-byte class.
BOOL local_Is2ByteNotInhibitStr(BYTE lead, BYTE trail, const BYTE* table);
