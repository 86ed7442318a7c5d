// Stamps (watermarks): the 308-byte StampInfo record, the six built-in stamps made from string
// resources, and the result codes of the stamp functions.
#pragma once

#include "platform/win/types.h"

#include <cstddef>

inline constexpr DWORD kStampNameChars = 32;
inline constexpr DWORD kStampTextChars = 64;
inline constexpr DWORD kMaxUserStamps = 32;
inline constexpr DWORD kBuiltInStamps = 6;

enum StampResult : int {
  kStampOk = 1,
  kStampNameInUse = 2,
  kStampBuiltIn = 3,
  kStampTooMany = 4,
  kStampNotStored = 6,
  kStampDiffers = 7,
  kStampKeyError = 8,
  kStampEnumError = 9,
  kStampWriteError = 10,
  kStampDeleteError = 11,
  kStampBufferTooSmall = 12,
  kStampMissing = 99,
};

#pragma pack(push, 1)
struct StampInfo {
  WCHAR szName[kStampNameChars + 1];  // item 0x0129
  WCHAR szText[kStampTextChars + 1];  // item 0x012B
  DWORD dwFreeColor;                  // item 0x012D
  DWORD dwColor;                      // item 0x012C, one byte used
  DWORD dwFlags;                      // bit 0x40 transparent (0x0507)
  WORD wFrame;                        // item 0x012E
  WORD wPosition;                     // item 0x012F
  DWORD dwFlags2;                     // bit 0x80 tiled (0x0508)
  LOGFONTW lfFont;                    // item 0x0130
};
#pragma pack(pop)
static_assert(sizeof(StampInfo) == 308);
static_assert(offsetof(StampInfo, szText) == 66);
static_assert(offsetof(StampInfo, dwFreeColor) == 196);
static_assert(offsetof(StampInfo, wFrame) == 208);
static_assert(offsetof(StampInfo, dwFlags2) == 212);
static_assert(offsetof(StampInfo, lfFont) == 216);

// A font default: numbers given as string ids hold their decimal text.
struct StampFontRow {
  UINT heightString;
  LONG width;
  UINT escapementString;
  UINT orientationString;
  LONG weight;
  UINT charSetString;
  BYTE quality;
  UINT faceString;
};

struct StampDefaultRow {
  UINT nameString;
  UINT textString;
  DWORD freeColor;
  DWORD color;
  DWORD flags;
  WORD frame;
  WORD position;
  DWORD flags2;
  StampFontRow font;
};

// Row 0 is the default stamp (not listed); rows 1-6 are the built-in stamps in order.
extern const StampDefaultRow kStampDefaultRows[kBuiltInStamps + 1];

void SetValueStampInfo(StampInfo* record, const StampDefaultRow& row);
void local_SetValueLogFontInfo(LOGFONTW* font, const StampFontRow& row);
void SetDefaultHeaderLogFont(LOGFONTW* font);
// 1 when the name is exactly a built-in stamp's name.
BOOL _qvStamp_IsDefaultStamp(LPCWSTR name);
// The built-in names, each NUL-ended, and a final NUL; *size in bytes (in: the buffer's room).
int local_GetDefaultStampNameList(LPWSTR buffer, DWORD* count, DWORD* size);
// The built-in stamp of that name; 8 when there is none.
int local_GetDefaultStampInfo(LPCWSTR name, StampInfo* record);
