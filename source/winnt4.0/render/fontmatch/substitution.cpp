/*
 * Decides which device font stands in for a TrueType font object and builds the 16-bit id for it.
 * SubstituteIFace checks the settings, loads the PDEV's table on first use, runs the table match
 * and, where the settings allow, the scoring match, then turns the winning index into a record id.
 * Font objects whose face number already names a device font get their id from
 * GetDevFontIDforQueryFont. Both ways write slant and weight into the same id bits.
 */
#include "winnt4.0/render/fontmatch/substitution.h"

#include <algorithm>

#include "core/fontsub/tt_subst_table.h"
#include "platform/win/win32.h"
#include "winnt4.0/render/devfont/device_fonts.h"
#include "winnt4.0/render/fontmatch/font_matching.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::render {
namespace {

constexpr WORD kItalicBit = 0x0008;
constexpr WORD kWeightShift = 4;
constexpr WORD kWeightMask = 0x00F0;
constexpr WORD kSimulatedBoldSteps = 3;

// The PDEV's substitution table, read once: the stored one, else the model's default.
const WCHAR* SubstTable(Pdev* pdev, DeviceFontTable* fonts) {
  // An empty vector means not yet read. When neither source has a table nothing is stored, so the
  // next call asks again. The result points into this vector and lasts only while the vector is
  // unchanged.
  if (fonts->substTable.empty()) {
    LPWSTR table = ttsb_CurrentTrueTypeSubstTable(pdev->printer, 0);
    if (table == nullptr && pdev->ddd != nullptr) table = ttsb_DefaultTrueTypeSubstTable(pdev->ddd);
    if (table == nullptr) return nullptr;
    fonts->substTable.assign(table, table + ttsb_TableBytes(table) / sizeof(WCHAR));
    fonts->substTable.push_back(0);  // a second NUL keeps a damaged table ended
    GlobalFree(table);
  }
  return fonts->substTable.data();
}

MatchRequest RequestOf(FONTOBJ* font, const IFIMETRICS* ifi) {
  // Slant counts whether real or simulated, but the weight is the metrics' own, without simulated
  // bold.
  return {IfiFaceName(ifi), ifi->jWinCharSet, ifi->jWinPitchAndFamily, ifi->usWinWeight,
          (font->flFontType & FO_SIM_ITALIC) != 0 || (ifi->fsSelection & FM_SEL_ITALIC) != 0};
}

WORD RaiseWeight(WORD id) {
  // Class 4 becomes 7, so 0x0040 turns into 0x0070. Class 13 stops at 15, which keeps a carry out
  // of the bits above the field.
  const WORD weight = static_cast<WORD>(std::min<WORD>(((id & kWeightMask) >> kWeightShift) + kSimulatedBoldSteps, 15));
  return static_cast<WORD>((id & ~kWeightMask) | weight << kWeightShift);
}

}  // namespace

WORD ComposeFontId(WORD id, FONTOBJ* font, const IFIMETRICS* ifi) {
  if ((ifi->fsSelection & FM_SEL_ITALIC) || (font->flFontType & FO_SIM_ITALIC)) id |= kItalicBit;
  // Simulated bold raises the class already in the id and returns, so the weight from the metrics
  // is not written over it.
  if (font->flFontType & FO_SIM_BOLD) return RaiseWeight(id);
  if (ifi->fsSelection & FM_SEL_BOLD)
    id = static_cast<WORD>((id & ~kWeightMask) | ((ifi->usWinWeight / 100) & 0x0F) << kWeightShift);
  return id;
}

BOOL SubstituteIFace(Pdev* pdev, FONTOBJ* font, DWORD* id, BOOL plain) {
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  if (ifi == nullptr || id == nullptr) return FALSE;
  DeviceFontTable* fonts = FontsOf(pdev).deviceFonts.get();
  *id = kNoDeviceFont;
  // From here TRUE with kNoDeviceFont is a valid answer, no substitution; FALSE is kept for a
  // decision that failed.
  if (fonts == nullptr || !(font->flFontType & FO_TYPE_TRUETYPE)) return TRUE;
  const TextSettings settings = ReadTextSettings(pdev);
  const bool tableOnly = settings.fontType == 2;
  if (settings.trueTypeOption != 3 || (settings.fontType != 0 && !tableOnly)) return TRUE;
  const WCHAR* table = SubstTable(pdev, fonts);  // null without a table: the matches say what that means
  const MatchRequest request = RequestOf(font, ifi);
  ULONG index = 0;
  INT r = common_selectSubstFont(table, request.face, request, fonts->devInfo, &index);
  if (tableOnly && r == kMatchNone) return TRUE;
  // Only kMatchNone moves on to the scoring. A failure, such as a named face without a table,
  // falls through to FALSE.
  if (!tableOnly && r == kMatchNone) r = common_selectDevFont(table, IfiFamilyName(ifi), request, fonts->devInfo, &index);
  if (r != kMatchFound || index >= fonts->recordIds.size()) return FALSE;
  const WORD recordId = fonts->recordIds[index];
  *id = plain ? recordId : ComposeFontId(recordId, font, ifi);
  return TRUE;
}

WORD GetDevFontIDforQueryFont(Pdev* pdev, FONTOBJ* font) {
  DeviceFontTable* fonts = FontsOf(pdev).deviceFonts.get();
  // Face numbers start at 1, so face 1 reads ntfm[0] and 0 must be turned away before the
  // subtraction.
  if (fonts == nullptr || font->iFace < 1 || font->iFace > fonts->offered) return kNoDeviceFont;
  Ntfm& f = *fonts->ntfm[font->iFace - 1];
  WORD id = static_cast<WORD>(f.deviceFontId);
  const IFIMETRICS* ifi = f.Ifi();
  if ((ifi->fsSelection & FM_SEL_ITALIC) || (font->flFontType & FO_SIM_ITALIC)) id |= kItalicBit;
  // Real and simulated bold together raise the class just once. Unlike ComposeFontId, real bold
  // raises the stored class here and does not replace it.
  if ((ifi->fsSelection & FM_SEL_BOLD) || (font->flFontType & FO_SIM_BOLD)) id = RaiseWeight(id);
  return id;
}

}  // namespace kvt::render
