// What the driver tells the engine about the device: GDIINFO and DEVINFO, filled from the PDEV's
// devmode and current form, and the default halftone colour information.
#pragma once

#include <cstddef>

#include "platform/engine/engine_surface.h"
#include "platform/win/types.h"

#pragma pack(push, 1)

struct CIECHROMA {
  LONG x, y, Y;
};

struct COLORINFO {
  CIECHROMA Red, Green, Blue, Cyan, Magenta, Yellow, AlignmentWhite;
  LONG RedGamma, GreenGamma, BlueGamma;
  LONG MagentaInCyanDye, YellowInCyanDye, CyanInMagentaDye, YellowInMagentaDye, CyanInYellowDye, MagentaInYellowDye;
};
static_assert(sizeof(COLORINFO) == 120);

struct GDIINFO {
  ULONG ulVersion, ulTechnology, ulHorzSize, ulVertSize, ulHorzRes, ulVertRes, cBitsPixel, cPlanes, ulNumColors,
      flRaster, ulLogPixelsX, ulLogPixelsY, flTextCaps, ulDACRed, ulDACGreen, ulDACBlue, ulAspectX, ulAspectY,
      ulAspectXY;
  LONG xStyleStep, yStyleStep, denStyleStep;
  POINTL ptlPhysOffset;
  SIZEL szlPhysSize;
  ULONG ulNumPalReg;
  COLORINFO ciDevice;
  ULONG ulDevicePelsDPI, ulPrimaryOrder, ulHTPatternSize, ulHTOutputFormat, flHTFlags, ulVRefresh, ulBltAlignment,
      ulPanningHorzRes, ulPanningVertRes;
};
static_assert(sizeof(GDIINFO) == 264);
static_assert(offsetof(GDIINFO, ptlPhysOffset) == 88);
static_assert(offsetof(GDIINFO, ciDevice) == 108);
static_assert(offsetof(GDIINFO, ulHTPatternSize) == 236);

struct DEVINFO {
  ULONG flGraphicsCaps;
  LOGFONTW lfDefaultFont, lfAnsiVarFont, lfAnsiFixFont;
  ULONG cFonts;
  ULONG iDitherFormat;
  USHORT cxDither, cyDither;
  ULONG hpalDefault;  // 32-bit palette token
};
static_assert(sizeof(DEVINFO) == 296);
static_assert(offsetof(DEVINFO, cFonts) == 280);

// The margins an application asks for on one paper, tenths of a millimetre, for portrait. It comes by
// escape or after a devmode whose driver part is 10 bytes longer.
struct AppMargin {
  WORD paperSize;
  WORD left, right, top, bottom;
};
static_assert(sizeof(AppMargin) == 10);

#pragma pack(pop)

namespace kvt::render {

using ::AppMargin;
struct Pdev;

constexpr ULONG kGdiInfoVersion = 0x400;
constexpr ULONG kTechnologyRasterPrinter = 2;
constexpr ULONG kTextCaps = 0x19F7;
constexpr ULONG kGraphicsCaps = 0x11F;
constexpr ULONG kGraphicsCapsDontJournal = 0x2000;
constexpr ULONG kDitherFormat24 = 5;
constexpr ULONG kHalftoneHasBlackDye = 2;
constexpr ULONG kDefaultHalftonePattern = 5;
constexpr ULONG kMaxHalftonePattern = 15;

// The halftone colour information the device reports.
extern const COLORINFO kDefaultColorInfo;

// round(a x b / c): one more when the first decimal of the quotient is 5 or more.
LONG w40c_Round(LONG a, LONG b, LONG c);


// Device numbers in tenths of a millimetre: physical size, printable origin and printable size.
struct DeviceArea {
  LONG physicalWidth, physicalHeight;
  LONG offsetX, offsetY;
  LONG printableWidth, printableHeight;
};

// The device area from the PDEV's current form (with its model paper when it has one), full bleed and
// the application margin; false when the model paper lacks a size or margins.
bool ComputeDeviceArea(const Pdev* pdev, const AppMargin* appMargin, DeviceArea* area);

// GDIINFO from the device area and the devmode; at most min(size, 264) bytes are copied.
bool FillPsDevCaps(Pdev* pdev, const AppMargin* appMargin, ULONG size, ULONG* gdiInfo);
// DEVINFO: capabilities, device fonts, dither format and a new default palette; at most
// min(size, 296) bytes are copied.
bool FillPsDevInfo(Pdev* pdev, ULONG size, DEVINFO* devInfo);

}  // namespace kvt::render
