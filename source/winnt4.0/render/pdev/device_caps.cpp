/*
 * Describes the printed page to the engine as GDIINFO and DEVINFO blocks. ComputeDeviceArea
 * derives the page in tenths of a millimetre from the PDEV's current form, then lets full bleed
 * and application margins override it; FillPsDevCaps converts that area to pixels and millimetres
 * with the devmode's resolution and scale. FillPsDevInfo needs no area: it replaces the PDEV's
 * palette and then reads the fonts. Both build a local block and copy it out last, so a failed
 * call leaves the caller's buffer untouched. The current form must be settled beforehand.
 */
#include "winnt4.0/render/pdev/device_caps.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "winnt4.0/render/devfont/device_fonts.h"
#include "winnt4.0/render/devfont/font_queries.h"
#include "winnt4.0/render/pdev/form_select.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::render {

namespace {

constexpr DWORD kItemColorMode = 0x010E;
constexpr DWORD kItemFullColorPalette = 0x01D0;
constexpr DWORD kItemDontJournal = 0x0535;
constexpr DWORD kItemFullBleed = 0x017F;
constexpr DWORD kItemAppMargin = 0x0183;
constexpr DWORD kItemTrueTypeSubstitution = 0x0124;
constexpr ULONG kColorModeMonochrome = 1;
constexpr ULONG kHalftone4Bits = 2;
constexpr ULONG kAspectDiagonalPerMille = 1414;
constexpr BYTE kVariablePitchSwiss = 0x22;
constexpr BYTE kFixedPitchModern = 0x31;
constexpr SHORT kNoPageColorMode = -1;

// The device's printable rectangle when the form has a model paper: its default margins and
// imageable size range; the paper size from the forms database, or the form's own.
bool AreaFromPaper(const Pdev* pdev, const FormMetrics& form, DeviceArea* area) {
  const DddPaperData* paper = form.dddPaper;
  // A zero upper limit would clamp the printable size to nothing, so such a record is refused.
  if (paper->imageableUpper.x == 0 || paper->imageableUpper.y == 0) return false;
  const PaperMargins m = MarginsFromDefaultPoints(POINT{paper->marginFirst.x, paper->marginFirst.y},
                                                  POINT{paper->marginSecond.x, paper->marginSecond.y}, false);
  DatabaseForm db{};
  // A landscape form has had its width and length exchanged; they are exchanged back because the
  // margins and limits below are portrait.
  LONG width = PSRealToDeciMM(form.landscape ? form.paperLength : form.paperWidth);
  LONG length = PSRealToDeciMM(form.landscape ? form.paperWidth : form.paperLength);
  // A database form of the same name overrides the size; after any other result the form's own
  // size stands.
  if (form.name[0] != u'\0' && form_GetPaperSize(pdev->printer, form.name, 0, &db) == kFormFound) {
    width = db.width;
    length = db.length;
  }
  // The record's limits win over the margins: 2100 less margins of 42 and 42 is 2016, which an
  // upper limit of 2000 cuts to 2000 while the left offset stays 42.
  const LONG printableWidth =
      std::clamp<LONG>(width - m.left - m.right, paper->imageableLower.x, paper->imageableUpper.x);
  const LONG printableLength =
      std::clamp<LONG>(length - m.top - m.bottom, paper->imageableLower.y, paper->imageableUpper.y);
  if (form.landscape) {
    // The portrait top edge is the left edge: the offset is the top and the right margin.
    *area = DeviceArea{length, width, m.top, m.right, printableLength, printableWidth};
  } else {
    *area = DeviceArea{width, length, m.left, m.top, printableWidth, printableLength};
  }
  return true;
}

// Serves forms without a paper record. They are already turned for landscape, so nothing is
// exchanged. The offsets are half the unprintable remainder, which centres the area: margins of 50
// and 30 give an offset of 40.
void AreaFromForm(const FormMetrics& form, DeviceArea* area) {
  const LONG width = PSRealToDeciMM(form.paperWidth), length = PSRealToDeciMM(form.paperLength);
  const LONG printableWidth = PSRealToDeciMM(form.imageableRight - form.imageableLeft);
  const LONG printableLength = PSRealToDeciMM(form.imageableBottom - form.imageableTop);
  *area = DeviceArea{width, length, (width - printableWidth) / 2, (length - printableLength) / 2, printableWidth,
                     printableLength};
}

// The margins are stated for portrait while the area follows the turned page, so in landscape the
// top and bottom margins come off the width, the left and right ones off the height.
void ApplyAppMargin(const DEVMODEW* dm, const AppMargin& a, DeviceArea* area) {
  if (dm->dmOrientation != DMORIENT_LANDSCAPE) {
    area->offsetX = a.left;
    area->offsetY = a.top;
    area->printableWidth = area->physicalWidth - a.right - a.left;
    area->printableHeight = area->physicalHeight - a.bottom - a.top;
  } else {
    area->offsetX = a.bottom;
    area->offsetY = a.left;
    area->printableWidth = area->physicalWidth - a.top - a.bottom;
    area->printableHeight = area->physicalHeight - a.right - a.left;
  }
}

// An inch is 254 tenths of a millimetre: 2100 at 600 dpi is 4960.6, which becomes 4961 pixels.
LONG Pixels(LONG tenths, LONG resolution) { return w40c_Round(tenths, resolution, 254); }

LOGFONTW WithFace(const LOGFONTW& font, const char16_t* face, BYTE pitchAndFamily) {
  LOGFONTW copy = font;
  // Clearing the whole field and copying at most LF_FACESIZE - 1 characters keeps the name
  // terminated.
  std::memset(copy.lfFaceName, 0, sizeof(copy.lfFaceName));
  std::u16string_view(face).copy(copy.lfFaceName, LF_FACESIZE - 1);
  copy.lfCharSet = 0;
  copy.lfPitchAndFamily = pitchAndFamily;
  return copy;
}

// The device's default font and the variable and fixed ANSI fonts made from it.
void SetDefaultFonts(Pdev* pdev, DEVINFO* info) {
  SetDefaultFont_pdl(pdev, &info->lfDefaultFont);
  info->lfAnsiVarFont = WithFace(info->lfDefaultFont, u"Helvetica", kVariablePitchSwiss);
  info->lfAnsiFixFont = WithFace(info->lfDefaultFont, u"Courier", kFixedPitchModern);
}

}  // namespace

const COLORINFO kDefaultColorInfo = {
    {6380, 3350, 0}, {2345, 6075, 0}, {1410, 932, 0}, {2000, 2450, 0}, {5210, 2100, 0}, {4750, 5100, 0},
    {3127, 3290, 0}, 12500, 12500, 12500, 585, 120, 0, 0, 0, 10000,
};

// The 64-bit product cannot overflow before the division. For 2100 x 600 / 254 the quotient is
// 4960 with remainder 160; 160 x 10 / 254 is 6, above 4, so the result is 4961. A zero divisor
// gives 0.
LONG w40c_Round(LONG a, LONG b, LONG c) {
  if (c == 0) return 0;
  const int64_t product = static_cast<int64_t>(a) * b;
  const int64_t quotient = product / c;
  return static_cast<LONG>(quotient + ((product % c) * 10 / c > 4 ? 1 : 0));
}

bool ComputeDeviceArea(const Pdev* pdev, const AppMargin* appMargin, DeviceArea* area) {
  const FormMetrics& form = pdev->currentForm;
  if (form.dddPaper != nullptr) {
    if (!AreaFromPaper(pdev, form, area)) return false;
  } else {
    AreaFromForm(form, area);
  }
  // Full bleed widens the printable area to the physical size; application margins are applied
  // afterwards and so override it.
  if (PdevItem(pdev, kItemFullBleed) == 1) {
    area->offsetX = area->offsetY = 0;
    area->printableWidth = area->physicalWidth;
    area->printableHeight = area->physicalHeight;
  }
  const DEVMODEW* dm = PublicDevmode(pdev);
  // The margins were given for one paper, so they are ignored once the devmode names another paper
  // size.
  if (appMargin != nullptr && PdevItem(pdev, kItemAppMargin) == 1 && appMargin->paperSize == static_cast<WORD>(dm->dmPaperSize)) {
    ApplyAppMargin(dm, *appMargin, area);
  }
  return area->printableWidth > 0 && area->printableHeight > 0;
}

bool FillPsDevCaps(Pdev* pdev, const AppMargin* appMargin, ULONG size, ULONG* gdiInfo) {
  DeviceArea area{};
  if (!ComputeDeviceArea(pdev, appMargin, &area)) return false;
  const DEVMODEW* dm = PublicDevmode(pdev);
  const LONG resolution = dm->dmPrintQuality;
  const LONG scale = dm->dmScale;
  const bool color = dm->dmColor == DMCOLOR_COLOR;
  GDIINFO info{};
  info.ulVersion = kGdiInfoVersion;
  info.ulTechnology = kTechnologyRasterPrinter;
  // The scale is a percentage, so tenths x 10 / scale gives millimetres of drawing space: 2000 is
  // 200 mm at scale 100 and 400 mm at 50.
  info.ulHorzSize = static_cast<ULONG>(w40c_Round(area.printableWidth, 10, scale));
  info.ulVertSize = static_cast<ULONG>(w40c_Round(area.printableHeight, 10, scale));
  info.ulHorzRes = static_cast<ULONG>(Pixels(area.printableWidth, resolution));
  info.ulVertRes = static_cast<ULONG>(Pixels(area.printableHeight, resolution));
  info.cBitsPixel = color ? 24 : 1;
  info.cPlanes = 1;
  info.ulNumColors = !color ? 2 : PdevItem(pdev, kItemFullColorPalette) == 1 ? 0xFFFFFF : 16;
  info.ulLogPixelsX = info.ulLogPixelsY = static_cast<ULONG>(pdev->logicalResolution);
  info.flTextCaps = kTextCaps;
  info.ulAspectX = info.ulAspectY = static_cast<ULONG>(resolution);
  info.ulAspectXY = static_cast<ULONG>(resolution) * kAspectDiagonalPerMille / 1000;
  info.xStyleStep = info.yStyleStep = 1;
  info.denStyleStep = resolution / 25;
  info.ptlPhysOffset = POINTL{Pixels(area.offsetX, resolution), Pixels(area.offsetY, resolution)};
  info.szlPhysSize = SIZEL{Pixels(area.physicalWidth, resolution), Pixels(area.physicalHeight, resolution)};
  info.ciDevice = kDefaultColorInfo;
  const ULONG pattern = PickDefaultHTPatSize(static_cast<ULONG>(resolution), static_cast<ULONG>(resolution), FALSE);
  info.ulHTPatternSize = pattern > kMaxHalftonePattern ? kDefaultHalftonePattern : pattern;
  info.ulHTOutputFormat = color && PdevItem(pdev, kItemColorMode) != kColorModeMonochrome ? kHalftone4Bits : 0;
  info.flHTFlags = kHalftoneHasBlackDye;
  // The application escapes start with their gate closed and no page colour mode (-1) to force.
  pdev->escapeState = EscapeState{0, 0, kNoPageColorMode};
  std::memcpy(gdiInfo, &info, std::min<ULONG>(size, sizeof(info)));
  return true;
}

bool FillPsDevInfo(Pdev* pdev, ULONG size, DEVINFO* devInfo) {
  DEVINFO info{};
  info.flGraphicsCaps = kGraphicsCaps | (PdevItem(pdev, kItemDontJournal) == 0 ? kGraphicsCapsDontJournal : 0);
  info.iDitherFormat = kDitherFormat24;
  // A repeated call deletes the previous palette first. If creation then fails, the PDEV holds
  // null and not the deleted handle.
  if (pdev->palette != nullptr) EngDeletePalette(pdev->palette);
  pdev->palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  if (pdev->palette == nullptr) return false;
  info.hpalDefault = static_cast<ULONG>(reinterpret_cast<uintptr_t>(pdev->palette));
  // The font state is keyed by the palette, so it is read once the palette exists.
  const DeviceFontTable* fonts = FontsOf(pdev).deviceFonts.get();
  pdev->deviceFontCount = fonts != nullptr ? fonts->offered : 0;
  if (pdev->deviceFontCount > 0) SetDefaultFonts(pdev, &info);
  // With substitution on, the engine is told of no device fonts, while the PDEV keeps the real
  // count.
  info.cFonts = PdevItem(pdev, kItemTrueTypeSubstitution) == 1 ? 0 : pdev->deviceFontCount;
  std::memcpy(devInfo, &info, std::min<ULONG>(size, sizeof(info)));
  return true;
}

}  // namespace kvt::render
