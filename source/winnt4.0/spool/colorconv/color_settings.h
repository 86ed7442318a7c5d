// The job's colour settings, as read from its devmode at start job, and the conversions they ask for.
#pragma once

#include <string>

#include "platform/win/types.h"

// Requested conversions; a bit is cleared once its parameters were made.
enum ColorConvRequest : WORD {
  kConvTextLcc = 0x01,
  kConvTextGrayLcc = 0x02,
  kConvGraphicsLcc = 0x04,
  kConvGraphicsGrayLcc = 0x08,
  kConvImageLcc = 0x10,
  kConvAllLcc = 0x20,
  kConvAllGrayLcc = 0x40,
  kConvWhitePointGamma = 0x80,
  kConvIccProfile1 = 0x100,
  kConvIccProfile2 = 0x200,
  kConvColorLibrary = 0x400,
};

// Object kinds of item 273.
enum ColorObjectKinds : DWORD { kKindText = 0x1, kKindGraphics = 0x2, kKindImages = 0x4 };

// Lightness, chroma and contrast of one object kind.
struct LccValues {
  SHORT lightness = 0;
  SHORT chroma = 0;
  SHORT contrast = 0;
  bool Any() const { return lightness != 0 || chroma != 0 || contrast != 0; }
};

// Item values; the item each comes from is named beside it.
struct ColorSettings {
  DWORD colorMode = 0;        // 270; 1 = monochrome
  DWORD adjustPerKind = 0;    // 1314
  DWORD adjustedKinds = 0;    // 273
  LccValues text;             // 275, 279, 283
  LccValues graphics;         // 276, 280, 284
  LccValues image;            // 277, 281, 285
  LccValues all;              // 274, 278, 282
  DWORD grayText = 0;         // 1326
  DWORD grayGraphics = 0;     // 1327
  DWORD correction = 0;       // 286: 1 white point and gamma, 2 ICC profiles
  DWORD whitePointIndex = 0;  // 287
  DWORD gammaIndex = 0;       // 288
  DWORD useProfile1 = 0;      // 1303
  DWORD useProfile2 = 0;      // 1304
  std::u16string profile1;    // 1832
  std::u16string profile2;    // 1833
  DWORD sameProfile = 0;      // 1305
  DWORD libraryMode = 0;      // 291
};

inline constexpr DWORD kColorModeMonochrome = 1;

// The conversions the settings ask for.
WORD _ColorConv_CheckConditionCreateParam(const ColorSettings& settings);

// Reads the settings from a job's devmode and printer data; an item that cannot be read counts as 0.
void ColorConv_ReadSettings(void* devmode, void* printerData, ColorSettings* settings);
