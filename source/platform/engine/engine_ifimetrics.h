// The engine's font metrics record. Drivers build it inside their own font blocks, so its layout is
// the engine's: 184 bytes with 32-bit fields, names and simulations placed behind it by offset.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

using FWORD = SHORT;

// Ten single bytes, so it needs no alignment. In IFIMETRICS it starts at 172 and ends at 182; two
// bytes of tail padding bring the record to 184.
struct PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
};

// Field order and widths are a binary contract: a resized, added or dropped field can move those
// after it. The names are found by byte offsets from the record's start instead of pointers, so
// record and names can be copied as one block and still fit together.
struct IFIMETRICS {
  ULONG cjThis;
  ULONG cjIfiExtra;
  LONG dpwszFamilyName;
  LONG dpwszStyleName;
  LONG dpwszFaceName;
  LONG dpwszUniqueName;
  LONG dpFontSim;
  LONG lEmbedId;
  LONG lItalicAngle;
  LONG lCharBias;
  LONG dpCharSets;
  // Eleven 4-byte fields come before this one, which gives offset 44.
  BYTE jWinCharSet;
  BYTE jWinPitchAndFamily;
  USHORT usWinWeight;
  ULONG flInfo;
  USHORT fsSelection;
  USHORT fsType;
  FWORD fwdUnitsPerEm;
  FWORD fwdLowestPPEm;
  FWORD fwdWinAscender;
  FWORD fwdWinDescender;
  FWORD fwdMacAscender;
  FWORD fwdMacDescender;
  FWORD fwdMacLineGap;
  FWORD fwdTypoAscender;
  FWORD fwdTypoDescender;
  FWORD fwdTypoLineGap;
  FWORD fwdAveCharWidth;
  FWORD fwdMaxCharInc;
  FWORD fwdCapHeight;
  FWORD fwdXHeight;
  FWORD fwdSubscriptXSize;
  FWORD fwdSubscriptYSize;
  FWORD fwdSubscriptXOffset;
  FWORD fwdSubscriptYOffset;
  FWORD fwdSuperscriptXSize;
  FWORD fwdSuperscriptYSize;
  FWORD fwdSuperscriptXOffset;
  FWORD fwdSuperscriptYOffset;
  FWORD fwdUnderscoreSize;
  FWORD fwdUnderscorePosition;
  FWORD fwdStrikeoutSize;
  FWORD fwdStrikeoutPosition;
  BYTE chFirstChar;
  BYTE chLastChar;
  BYTE chDefaultChar;
  BYTE chBreakChar;
  WCHAR wcFirstChar;
  WCHAR wcLastChar;
  WCHAR wcDefaultChar;
  WCHAR wcBreakChar;
  POINTL ptlBaseline;
  POINTL ptlAspect;
  POINTL ptlCaret;
  RECTL rclFontBox;
  BYTE achVendId[4];
  ULONG cKerningPairs;
  ULONG ulPanoseCulture;
  PANOSE panose;
};
// The checks sit at the starts of field groups: 26 shorts run from 56 to 108 (26 * 2 = 52), and
// the character codes fill 108 to 120. A shifted field stops the build instead of misreading a
// driver's block.
static_assert(sizeof(IFIMETRICS) == 184);
static_assert(offsetof(IFIMETRICS, jWinCharSet) == 44);
static_assert(offsetof(IFIMETRICS, fwdUnitsPerEm) == 56);
static_assert(offsetof(IFIMETRICS, chFirstChar) == 108);
static_assert(offsetof(IFIMETRICS, ptlBaseline) == 120);
static_assert(offsetof(IFIMETRICS, panose) == 172);

// IFIMETRICS::fsSelection.
#define FM_SEL_ITALIC 0x0001
#define FM_SEL_UNDERSCORE 0x0002
#define FM_SEL_STRIKEOUT 0x0010
#define FM_SEL_BOLD 0x0020
#define FM_SEL_REGULAR 0x0040

// IFIMETRICS::flInfo.
#define FM_INFO_TECH_TRUETYPE 0x00000001
#define FM_INFO_ARB_XFORMS 0x00000010
#define FM_INFO_CONSTANT_WIDTH 0x00001000
#define FM_INFO_NOT_CONTIGUOUS 0x00002000
#define FM_INFO_RIGHT_HANDED 0x00080000
#define FM_INFO_OPTICALLY_FIXED_PITCH 0x00400000
#define FM_INFO_DBCS_FIXED_PITCH 0x10000000

// The font's face and family names behind the record.
inline const WCHAR* IfiFaceName(const IFIMETRICS* ifi) {
  // The offset counts bytes, hence the step through BYTE before the cast to WCHAR. ifi must not be
  // null, and the result lasts only as long as the block that holds the record.
  return reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(ifi) + ifi->dpwszFaceName);
}
inline const WCHAR* IfiFamilyName(const IFIMETRICS* ifi) {
  return reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(ifi) + ifi->dpwszFamilyName);
}
