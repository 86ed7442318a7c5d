// The interface of the outside bi-level compression library, as its callers bind it by name.
// Kind 1 codes a bitmap as MMR (ITU-T T.6, group 4); kind 2 as delta rows (PCL compression mode 3,
// each row preceded by its coded length as a 16-bit big-endian count). Every call answers 0 for
// success and non-zero for a refusal.
#pragma once

#include "platform/win/types.h"

inline constexpr LONG kQvcmpKindMmr = 1;
inline constexpr LONG kQvcmpKindDeltaRow = 2;

using QvcmpHandle = void*;

extern "C" {
using PFN_qvcmp_LoadCompress = QvcmpHandle (*)();
using PFN_qvcmp_InitBitmap = LONG (*)(QvcmpHandle handle, LONG kind, LONG width, LONG lines, LONG bytesPerLine);
using PFN_qvcmp_CompressBitmap = LONG (*)(QvcmpHandle handle, const BYTE* bitmap, LONG lines, LONG* codedSize);
using PFN_qvcmp_GetBitmap = LONG (*)(QvcmpHandle handle, BYTE* out);
using PFN_qvcmp_FinishBitmap = LONG (*)(QvcmpHandle handle);
using PFN_qvcmp_FreeCompress = LONG (*)(QvcmpHandle handle);
}

// The library's own declarations, for the library itself and for programs that link it directly.
extern "C" {
QvcmpHandle qvcmp_LoadCompress();
LONG qvcmp_InitBitmap(QvcmpHandle handle, LONG kind, LONG width, LONG lines, LONG bytesPerLine);
LONG qvcmp_CompressBitmap(QvcmpHandle handle, const BYTE* bitmap, LONG lines, LONG* codedSize);
LONG qvcmp_GetBitmap(QvcmpHandle handle, BYTE* out);
LONG qvcmp_FinishBitmap(QvcmpHandle handle);
LONG qvcmp_FreeCompress(QvcmpHandle handle);
}
