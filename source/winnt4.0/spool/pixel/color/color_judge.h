// Colour judgement for automatic colour: the first object of a page that is not gray makes the page
// a colour page. Pixels and palette entries are B, G, R triples.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/spool/pixel/color/few_color.h"

enum ColorJudgeResult : LONG {
  kJudgeColor = 1,
  kJudgeGray = 2,       // strict
  kJudgeVagueGray = 3,  // gray within tolerance
  kJudgeNotJudged = 4,
};

enum ColorJudgeKind { kJudgeStrict, kJudgeVague };

// The colour models of the objects that are judged.
constexpr LONG kColorModelRgb24 = 4;
constexpr LONG kColorModelColorPalette = 11;

// The result of the last judgement.
struct ColorJudgeInfo {
  LONG result;
};

// What the judgement asks of the job's output channel about the page's automatic colour mode.
struct ColorJudgeJob {
  void* job;
  int (*isFixedAutoColorMode)(void* job);   // 1 when the page colour mode is already fixed
  int (*isFixedVagueAutoColor)(void* job);  // 1 strict test, 0 tolerant test
  void (*setColorModeToColor)(void* job);
};

// Allocates the record with result 0; 0, or -2 without memory.
int ColorJudge_InitColorJudgeInfo(ColorJudgeInfo** slot);
void ColorJudge_DisposeColorJudgeInfo(ColorJudgeInfo** slot);

// Judges one object while the page colour mode is open and counts its colours into fewColor while
// that counts. 0, or -1 when the object cannot be judged while the mode is open or counting failed.
int ColorJudge_JudgeObjectColor(ColorJudgeInfo* info, FewColorInfo* fewColor, const ColorJudgeJob* job,
                                const BYTE* data, LONG width, LONG height, const BYTE* palette,
                                DWORD paletteEntries, LONG colorModel, LONG bitsPerPixel);

// For the gray-balance conversion: with reuse, a stored colour (1) or gray (2) answer is repeated;
// otherwise 24-bit model-4 data is judged strictly (1 or 2); -1 for other data.
int ColorJudge_JudgeObjectColorForGrayH(ColorJudgeInfo* info, const BYTE* data, LONG width, LONG height,
                                        LONG colorModel, LONG bitsPerPixel, BOOL reuse);

LONG _ColorJudge_JudgeFullColorData(const BYTE* data, LONG width, LONG height, ColorJudgeKind kind);
// Indexes beyond paletteEntries are black, as the image is drawn.
LONG _ColorJudge_JudgeIndexColorData(const BYTE* data, LONG width, LONG height, const BYTE* palette,
                                     DWORD paletteEntries, LONG bits, ColorJudgeKind kind);
bool _ColoJudge_IsStrictGrayPixel(BYTE r, BYTE g, BYTE b);
bool _ColoJudge_IsVagueGrayPixel(BYTE r, BYTE g, BYTE b);
