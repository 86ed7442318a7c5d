// Bitmap glyphs of the glyph downloads (DL, DH) recompressed by delta rows through the job's bi-level
// library. The glyph block: u32 big-endian flags and size (bits 0-17 block size, bit 22 bitmap
// glyph, bit 25 compressed), two f32, i16 rows at byte 12, i16 width at 14, u8 bytes per row at 16,
// the bitmap from byte 18.
//
// The parser's DL and DH handlers call wCmpBmpFont after reading a glyph block.
#pragma once

#include "platform/win/types.h"

struct CompressLibrary;
struct SplJobContext;

inline constexpr DWORD kGlyphHeaderBytes = 18;

// True for a bitmap glyph (flag bit 22); blockBytes must hold the 4-byte flags.
bool bIsBmpFont(const BYTE* block, DWORD blockBytes);
// Recompresses a bitmap glyph in place when the coded rows are not larger than the bitmap: the new
// block size (header and data rounded up to whole 32-bit words) goes into the flags and *dataLength.
// True when the block was recompressed; anything that fails leaves it as it was.
bool Glyph_CompressBitmap(CompressLibrary* library, BYTE* block, DWORD blockBytes, DWORD* dataLength);
// The same with the job's library (loaded at start job from language version 0x1010801).
bool wCmpBmpFont(SplJobContext* context, BYTE* block, DWORD blockBytes, DWORD* dataLength);
