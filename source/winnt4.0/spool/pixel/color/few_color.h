// The count of the distinct colours of a page, up to a small limit, so that a colour page with few
// colours can be announced with its colour count.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

constexpr WORD kFewColorMaxLimit = 15;
constexpr DWORD kFewColorWhite = 0xFFFFFF;

#pragma pack(push, 1)
// Fills the 76 bytes at offset 12 of a page's control record.
struct FewColorInfo {
  DWORD counting;   // 1 while counting, 0 when off or given up
  WORD count;       // distinct colours seen
  WORD limit;       // at most 15
  DWORD whiteRule;  // 0: pure white is not counted; 1: white counts like any colour
  DWORD slots[16];  // colour values, first pixel byte in bits 16-23; only the first limit are used
};
#pragma pack(pop)
static_assert(sizeof(FewColorInfo) == 76);
static_assert(offsetof(FewColorInfo, whiteRule) == 8 && offsetof(FewColorInfo, slots) == 12);

// -1 for a limit above 15 (the record is left alone), else 0.
int fewColor_init(FewColorInfo* info, DWORD counting, WORD limit, DWORD whiteRule);
void fewColor_giveup(FewColorInfo* info);

// Counts one 24-bit colour; -1 for a white rule other than 0 and 1.
int fewColor_countColorsOnPixel(FewColorInfo* info, DWORD color);

// Counts the colours of packed rows of 1, 4, 8 or 24 bits per pixel. With colorPalette the palette
// entries and 24-bit pixels are B, G, R triples; without it they are single gray bytes. Indexes beyond
// paletteEntries count as black, as the image is drawn. -1 for missing data or palette, or another depth.
int fewColor_countColorsInDIB(FewColorInfo* info, const BYTE* data, DWORD width, DWORD lines, DWORD bits,
                              BOOL colorPalette, const BYTE* palette, DWORD paletteEntries);

// Counts every colour of other into info; a record that gave up makes info give up too.
int fewColor_margeInfo(FewColorInfo* info, const FewColorInfo* other);

// The page-start colour-mode argument: colour (2) with the count still known becomes count x 16 + 2.
void fewColor_addColorCountBits(const FewColorInfo* info, DWORD colorMode, DWORD* out);
