// Character counting of multibyte text as both builds' conversions do it: a lead byte and the trail
// byte after it are one character; a lead byte just before the NUL is one on its own.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

// IsDBCSLeadByteEx in user mode, the engine's in the kernel build.
using LeadByteTest = BOOL (*)(UINT codePage, BYTE byte);

struct MultiByteCount {
  INT characters;
  size_t fittingBytes;  // the bytes of the first outputChars - 1 characters (0 when outputChars <= 0)
};

MultiByteCount codepage_CountChars(LeadByteTest isLeadByte, UINT codePage, LPCSTR text, INT outputChars);
