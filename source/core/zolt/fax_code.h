// The fax job attribute: one destination as "@FANU=" (or "@FAEN=" with scrambled passwords) and its
// code text of braced parts.
#pragma once

#include "core/zolt/fax_records.h"

#include <string>

inline constexpr int kFaxFormFanu = 1;
inline constexpr int kFaxFormFaen = 2;
inline constexpr int kFaxCodeLimit = 128;   // number, relay, box, line kind and mode together
inline constexpr int kFaxFPCodeLimit = 46;  // F code and P code together

// With text null: *outSize = the bytes the text needs, terminator included; 1. With text: the
// attribute line ending in CR LF, NUL-ended, into text (bufferSize bytes); *outSize its length.
// 0 on failure: a value breaking the character rules, an unknown mode, a bad relay number, *outSize
// -1 over the limits, 0 for a buffer too small.
BOOL GetFANUString(int form, const FaxAddressData* destination, const LineKitInfo* lineKit, int bufferSize,
                   BOOL attributeSyntax, BOOL passwordsEncoded, char* text, int* outSize);
// Relay short-dial numbers "3,45" as "00030045"; false for a number that is not 1 or 2 digits or a
// result longer than 80 characters.
bool GetRelayShortNumberCode(const std::string& numbers, std::string* code);
