#include "winnt4.0/render/text/text_out.h"

#include <vector>

#include "winnt4.0/render/brush/object_color.h"
#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/ddi/drawing_gate.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/drawing/devmode_value.h"
#include "winnt4.0/render/image/merge_image.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "platform/engine/engine_text.h"
#include "winnt4.0/render/devfont/device_fonts.h"
#include "winnt4.0/render/fontmatch/substitution.h"
#include "winnt4.0/render/path/clip.h"
#include "winnt4.0/render/text/device_strings.h"
#include "winnt4.0/render/text/text_forms.h"

namespace kvt::render {
namespace {

constexpr BYTE kTextOutDrawFill = 2;
constexpr ULONG kFillWinding = 2;
constexpr BYTE kColorText = 0;
constexpr BYTE kColorGraphics = 1;
constexpr BYTE kRopMix = 1;
constexpr DWORD kTextOutItemSendSheetOnly = 0x17D;

ULONG SolidColor(const BRUSHOBJ* brush) { return brush->iSolidColor == BRUSH_NOT_SOLID ? 0 : brush->iSolidColor; }

BOOL TextOutBox(stream::KvtStream* s, const RECTL& r) {
  if (stream::CheckRectlParam(&r, 1)) return stream::kvt_drawbox(s, kTextOutDrawFill, &r);
  stream::RECTFL f{};
  stream::ConvertRectlParam(&f, &r, 1);
  return stream::kvt_drawboxF(s, kTextOutDrawFill, &f);
}

BOOL FillBox(stream::KvtStream* s, const RECTL& r, ULONG color, MIX mix) {
  return stream::kvt_setropmode(s, kRopMix, mix & 0xFF) &&
         stream::kvt_setsolidcolor(s, kColorGraphics, stream::kTargetBrush, color) &&
         stream::kvt_setfillmode(s, kFillWinding) && TextOutBox(s, r);
}

BOOL SetStringColor(const TextCall& call) {
  stream::KvtStream* s = &call.pdev->stream;
  const ULONG color = call.color == BRUSH_NOT_SOLID ? 0 : call.color;
  if (!stream::kvt_setropmode(s, kRopMix, call.mix & 0xFF)) return FALSE;
  // A see-through stamp's text takes the stamp colour through the 75 % mask instead of its own.
  if (StampSeeThrough(call.pdev)) return SetStampColor(call.pdev, stream::kTargetBrush, kStampSeeThrough75);
  return stream::kvt_setsolidcolor(s, kColorText, stream::kTargetBrush, color);
}

// A fax job that sends only its send sheet draws none of the document's text.
bool SendsSheetOnly(Pdev* pdev) { return pdev->isFax != 0 && DevmodeNumber(pdev, kTextOutItemSendSheetOnly) == 1; }

// Places glyphs 2..n by the string's fixed increment, or by the previous glyph's bitmap size.
void ApplyIncrement(const STROBJ* text, std::vector<GLYPHPOS>* positions) {
  const bool byBitmap = (text->flAccel & SO_CHAR_INC_EQUAL_BM_BASE) != 0;
  if (positions->size() < 2 || (text->ulCharInc == 0 && !byBitmap)) return;
  const bool vertical = (text->flAccel & SO_VERTICAL) != 0;
  const LONGLONG sign = (text->flAccel & SO_REVERSED) ? -1 : 1;
  for (size_t i = 1; i < positions->size(); ++i) {
    const GLYPHPOS& prev = (*positions)[i - 1];
    LONGLONG step = text->ulCharInc;
    if (byBitmap) {
      const GLYPHBITS* bits = prev.pgdf != nullptr ? prev.pgdf->pgb : nullptr;
      step = bits == nullptr ? 0 : vertical ? bits->sizlBitmap.cy : bits->sizlBitmap.cx;
    }
    POINTL at = prev.ptl;
    if (vertical) at.y = static_cast<LONG>(at.y + sign * step);
    else at.x = static_cast<LONG>(at.x + sign * step);
    (*positions)[i].ptl = at;
  }
}

// The device font a batch may use: the font's own when it is a device font, the substitute's when the
// TrueType font has one; null when the batch goes the TrueType way.
Ntfm* DeviceFontOf(const TextCall& call, FONTOBJ* font) {
  DeviceFontTable* fonts = call.fonts->deviceFonts.get();
  const bool device = (font->flFontType & FO_TYPE_DEVICE) != 0;
  if (fonts == nullptr || (call.settings.fontType == 1 && !device) || call.settings.trueTypeOption == 1) return nullptr;
  DWORD id = kNoDeviceFont;
  if (!SubstituteIFace(call.pdev, font, &id, TRUE)) return nullptr;
  if (device) return font->iFace >= 1 && font->iFace <= fonts->offered ? fonts->ntfm[font->iFace - 1].get() : nullptr;
  for (auto& f : fonts->ntfm)
    if (id != kNoDeviceFont && f->deviceFontId == id) return f.get();
  return nullptr;
}

// The character's code in the ANSI code page (a byte, or lead × 256 + trail); false when it does not
// come back as itself.
bool AnsiCode(WCHAR c, WORD* code) {
  CHAR bytes[2] = {};
  ULONG written = 0;
  EngUnicodeToMultiByteN(bytes, 2, &written, &c, sizeof c);
  if (written == 0) return false;
  WCHAR back = 0;
  ULONG backBytes = 0;
  EngMultiByteToUnicodeN(&back, sizeof back, &backBytes, bytes, written);
  *code = written == 2 ? static_cast<WORD>(static_cast<BYTE>(bytes[0]) << 8 | static_cast<BYTE>(bytes[1]))
                       : static_cast<BYTE>(bytes[0]);
  return backBytes == sizeof back && back == c;
}

// A run of characters for the device: its font's id and strings, else the TrueType path.
BOOL DrawDeviceRun(const TextCall& call, const STROBJ* text, FONTOBJ* font, Ntfm* device, const GLYPHPOS* positions,
                   ULONG count, const WCHAR* chars) {
  if (call.settings.formCreate != 1) {
    if (font->flFontType & FO_TYPE_DEVICE)
      return DrawGDIStrings(call, font, text, GetDevFontIDforQueryFont(call.pdev, font), device->Ifi()->jWinCharSet,
                            positions, count, chars);
    if (!(text->flAccel & SO_GLYPHINDEX_TEXTOUT) && call.settings.trueTypeOption != 1) {
      DWORD id = kNoDeviceFont;
      if (!SubstituteIFace(call.pdev, font, &id, FALSE)) return FALSE;
      if (id != kNoDeviceFont)
        return DrawGDIStrings(call, font, text, static_cast<WORD>(id), device->Ifi()->jWinCharSet, positions, count,
                              chars);
    }
  }
  return DrawGDITT(call, font, positions, count, chars);
}

BOOL DrawGlyphsEx(const TextCall& call, const STROBJ* text, FONTOBJ* font, GLYPHPOS* batch, ULONG count,
                  const WCHAR* chars) {
  if (count == 0) return TRUE;
  if (!SetStringColor(call)) return FALSE;
  std::vector<GLYPHPOS> positions(batch, batch + count);
  ApplyIncrement(text, &positions);
  Ntfm* device = chars != nullptr ? DeviceFontOf(call, font) : nullptr;
  if (device == nullptr) return DrawGDITT(call, font, positions.data(), count, chars);
  // Runs of characters the device font has go to the device, the others the TrueType way.
  ULONG start = 0;
  bool startOnDevice = false;
  for (ULONG i = 0; i <= count; ++i) {
    WORD code = 0;
    // A character goes to the device under the code it is sent with there (the yen sign of a Shift-JIS font).
    const bool onDevice = i < count && AnsiCode(DeviceFontChar(device->Ifi()->jWinCharSet, chars[i]), &code) &&
                          kfm_getCharWidth(&device->info, code) > 0;
    if (i > start && (i == count || onDevice != startOnDevice)) {
      const BOOL ok = startOnDevice
                          ? DrawDeviceRun(call, text, font, device, positions.data() + start, i - start, chars + start)
                          : DrawGDITT(call, font, positions.data() + start, i - start, chars + start);
      if (!ok) return FALSE;
      start = i;
    }
    if (i == start) startOnDevice = onDevice;
  }
  return TRUE;
}

BOOL DrawGlyphs(const TextCall& call, STROBJ* text, FONTOBJ* font) {
  const WCHAR* chars = (text->flAccel & SO_GLYPHINDEX_TEXTOUT) ? nullptr : text->pwszOrg;
  if (text->pgp != nullptr) return DrawGlyphsEx(call, text, font, text->pgp, text->cGlyphs, chars);
  STROBJ_vEnumStart(text);
  BOOL more = TRUE;
  while (more) {
    ULONG count = 0;
    GLYPHPOS* batch = nullptr;
    more = STROBJ_bEnum(text, &count, &batch);
    if (count != 0 && batch == nullptr) return FALSE;
    if (!DrawGlyphsEx(call, text, font, batch, count, chars)) return FALSE;
    if (chars != nullptr) chars += count;
  }
  return TRUE;
}

}  // namespace

BOOL TextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
             BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, MIX mix) {
  Pdev* pending = surface != nullptr ? PdevOf(surface->dhpdev) : nullptr;
  if (bValidatePDEV(pending) && !stream::StreamFailed(&pending->stream) && SendsSheetOnly(pending)) return TRUE;
  Pdev* pdev = PassDrawingGate(surface);
  if (pdev == nullptr || !SendMergeImage(pdev)) return FALSE;
  PdevFonts& fonts = FontsOf(pdev);
  page_InitFontCache_StartPage_pdl(pdev);
  const TextCall call{pdev, ReadTextSettings(pdev), &fonts, foreground->iSolidColor, mix};
  stream::KvtStream* s = &pdev->stream;
  // Stamps drawn on the physical page keep the clip the printer interface set up.
  if (!jobCtrl_isStampDrawMode(pdev) && !bDoClipObj(pdev, clip, &text->rclBkGround)) return FALSE;
  if (opaque != nullptr && opaqueBrush != nullptr && !FillBox(s, *opaque, SolidColor(opaqueBrush), mix)) return FALSE;
  if (!stream::kvt_setdrawmode(s, kTextOutDrawFill) || !DrawGlyphs(call, text, font)) return FALSE;
  for (RECTL* r = extra; r != nullptr && (r->left | r->top | r->right | r->bottom) != 0; ++r) {
    if (!FillBox(s, *r, SolidColor(foreground), mix)) return FALSE;
  }
  return TRUE;
}

}  // namespace kvt::render
