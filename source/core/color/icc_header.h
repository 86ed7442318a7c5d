// The check that a colour profile is an ICC profile the driver can use: an RGB monitor or input
// profile whose connection space is XYZ or Lab.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

// Bytes of the ICC header plus the tag count: what the check reads of a file.
constexpr size_t kIccHeadSize = 132;

// Header fields, big-endian four-character signatures at these offsets.
constexpr size_t kIccClassOffset = 12;
constexpr size_t kIccColorSpaceOffset = 16;
constexpr size_t kIccPcsOffset = 20;
constexpr size_t kIccSignatureOffset = 36;

// Four-character signature as the big-endian number the profile stores.
constexpr DWORD IccSig(const char (&s)[5]) {
  return (DWORD(BYTE(s[0])) << 24) | (DWORD(BYTE(s[1])) << 16) | (DWORD(BYTE(s[2])) << 8) | DWORD(BYTE(s[3]));
}

// Reads a big-endian 32-bit number.
constexpr DWORD IccBe32(const BYTE* p) {
  return (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | DWORD(p[3]);
}

// Checks the first size bytes of a profile: 0 usable; -3 fewer than 132 bytes; -5 the signature is
// not "acsp"; -6 the colour space is not "RGB " or the class is neither "mntr" nor "scnr"; -7 the
// connection space is neither "XYZ " nor "Lab ".
int cil_Check_ICC_Head(const BYTE* head, size_t size);
