/*
 * Paints the cover-sheet preview: a picture of the paper with the sheet's text lines drawn over it
 * to scale. The control's window procedure paints into a memory bitmap and copies it to the screen
 * only if drawing succeeded. Drawing starts with the picture for the chosen cover kind; the page's
 * entries are then gathered into a CoverSheetSource, laid out by GetCoverSheetInfo and drawn line
 * by line. Settings and texts are read again at each paint, so invalidating the control is enough
 * to show a change.
 */
#include "fax/cover_preview.h"

#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "core/util/user_locale.h"
#include "core/zolt/fax_cover_sheet.h"
#include "fax/fax_page_items.h"
#include "framework/ui_fax_address.h"
#include "framework/msg_info.h"
#include "framework/ui_accessors.h"
#include "framework/ui_item_read.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/gdi.h"
#include "preview/bmp_draw.h"
#include "preview/bmp_load.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kPreviewControl = 4117;
constexpr WORD kBaseSheetBitmap = 5061, kFormBitmap = 5060;
constexpr UINT kFirstFaceString = 5096, kSecondFaceString = 5097;
constexpr WORD kCoverPreviewJapaneseUi = 1041;
constexpr int kPaperWidth = 203;
// Text starts 2 pixels inside the picture, which itself begins at 5.
constexpr int kTextOrigin = 7;
// The smallest text height the preview draws: the paper's 10-point lines come out 3 pixels high at
// its scale, too small for a glyph to show; this height keeps them readable between their neighbours.
constexpr LONG kLegibleHeight = 6;
constexpr int kPictureOffset = 5;
constexpr double kMillimetresPerInchTenth = 7.952756;  // scale of the 203-pixel paper per dpi
constexpr double kInchesPerMillimetre = 0.03937008;

constexpr DDMID kCoverPreviewPrintQuality = 0x14, kCoverPreviewCoverKind = 0x179, kOneAddressee = 0x17B;

// An item that cannot be read counts as 0, which for the cover kind selects the base sheet.
LONG CoverPreviewNumber(KVTDEVMODE* devmode, PrinterData* printerData, DDMID id) {
  LONG value = 0;
  return uiReadItem(devmode, printerData, id, &value) ? value : 0;
}

std::u16string CoverPreviewText(HWND page, DDMID id) {
  std::u16string text;
  uiFaxReadTextItem(page, id, &text);
  return text;
}

// The print quality when it is a 16-bit item.
bool PrintQuality(KVTDEVMODE* devmode, PrinterData* printerData, LONG* quality) {
  DWORD type = DdmTypeSame, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(kCoverPreviewPrintQuality, devmode, printerData, &type, &size, &value) != DdmOk || size != 2) return false;
  *quality = type == DdmTypeI16 ? static_cast<SHORT>(value) : static_cast<LONG>(value & 0xFFFF);
  return true;
}

// Numbers come from the devmode and printer data, texts from the page's items. The recipient count
// is needed only for the one-addressee setting.
CoverSheetSource ReadSource(HWND page, KVTDEVMODE* devmode, PrinterData* printerData, size_t recipients) {
  CoverSheetSource s{};
  s.language = static_cast<WORD>(CoverPreviewNumber(devmode, printerData, 0x70C));
  s.sendCount = CoverPreviewText(page, 0x70D);
  // One addressee for all makes no sense with fewer than two recipients.
  s.oneAddressee = recipients >= 2 ? static_cast<WORD>(CoverPreviewNumber(devmode, printerData, kOneAddressee)) : 0;
  s.commonAddressee = CoverPreviewText(page, 0x70E);
  s.nameHonorific = static_cast<WORD>(CoverPreviewNumber(devmode, printerData, 0x70F));
  s.companyHonorific = static_cast<WORD>(CoverPreviewNumber(devmode, printerData, 0x710));
  s.outsideLine = static_cast<WORD>(CoverPreviewNumber(devmode, printerData, 0x711));
  s.fromName = CoverPreviewText(page, 0x71C);
  s.fromCompany = CoverPreviewText(page, 0x71D);
  s.fromPhone = CoverPreviewText(page, 0x71E);
  s.fromFax = CoverPreviewText(page, 0x71F);
  uiMakeLineKitInfo(page, &s.lineKit);
  return s;
}

struct FaceSearch {
  bool westernOnly;
  bool found = false;
  LOGFONTW font{};
};

// Returning 1 continues the enumeration and 0 ends it, so the first acceptable face wins. With
// westernOnly set, faces of a charset other than ANSI_CHARSET are passed over.
int CALLBACK TakeFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
  auto* search = reinterpret_cast<FaceSearch*>(data);
  if (search->westernOnly && font->lfCharSet != ANSI_CHARSET) return 1;
  search->font = *font;
  search->found = true;
  return 0;
}

// The display's face named by the string, charset 0 only outside the Japanese UI.
bool FindFace(HDC dc, UINT faceString, bool westernOnly, LOGFONTW* font) {
  WCHAR face[LF_FACESIZE] = {};
  if (resource_LoadString(faceString, face, LF_FACESIZE) <= 0) return false;
  FaceSearch search{westernOnly};
  // The enumeration finishes before the call returns, so the search state can live on the stack.
  EnumFontFamiliesW(dc, face, TakeFace, reinterpret_cast<LPARAM>(&search));
  if (search.found) *font = search.font;
  return search.found;
}

// Lines are laid out on the paper and clipped to the part of it the control shows: a line that
// runs past the picture's edge is cut there, never drawn on the control's background.
void DrawLines(HWND page, HDC dc, KVTDEVMODE* devmode, PrinterData* printerData, const UiFaxAdrInfo& fax,
               const RECT& paper) {
  LONG q = 0;
  if (!PrintQuality(devmode, printerData, &q) || q <= 0) return;  // no resolution: no text to place
  // Only the first recipient is shown as the destination; with none, an empty address is used.
  const FaxAddressData destination = fax.recipients.empty() ? FaxAddressData{} : fax.recipients.front();
  const CoverSheetSource source = ReadSource(page, devmode, printerData, fax.recipients.size());
  CoverSheetLine lines[kCoverSheetMaxLines] = {};
  int count = 0;
  if (!GetCoverSheetInfo(&destination, std::u16string(fax.title), std::u16string(fax.comment), &source, lines,
                         &count)) {
    return;
  }
  WORD language = 0;
  // A UI language that cannot be determined is treated as not Japanese.
  const bool westernOnly = !qvLib_GetLANGID(&language) || language != kCoverPreviewJapaneseUi;
  // Converts printer dots to preview pixels. At 600 dpi this is 203 / (600 * 7.952756), about
  // 0.0425. The resolution cancels out in the positions below, so a millimetre is about one pixel
  // at any quality.
  const double s = kPaperWidth / (q * kMillimetresPerInchTenth);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  for (int i = 0; i < count && i < kCoverSheetMaxLines; ++i) {
    const CoverSheetLine& line = lines[i];
    LOGFONTW font{};
    // A missing face ends the drawing; lines already drawn stay.
    if (!FindFace(dc, line.fontKind == 1 ? kFirstFaceString : kSecondFaceString, westernOnly, &font)) return;
    // Size is in tenths of a point. At 600 dpi, 240 gives 24 points, 200 dots and 8 pixels; 100
    // gives 83 dots and 3 pixels, raised to 6. The minus sign asks for character height rather
    // than cell height.
    font.lfHeight = -std::max(static_cast<LONG>(MulDiv(line.size / 10, q, 72) * s), kLegibleHeight);
    // The enumerated font brings its own width, which belongs to another height; 0 lets GDI choose
    // one that fits.
    font.lfWidth = 0;
    font.lfEscapement = 0;
    font.lfOrientation = 0;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = FALSE;
    HFONT made = CreateFontIndirectW(&font);
    if (made == nullptr) return;
    HGDIOBJ old = SelectObject(dc, made);
    // Positions are in tenths of a millimetre. At 600 dpi an x of 1000 is 100 mm, or 2362 dots,
    // which scales to 100 pixels and lands at 107 with the origin added.
    const int x = static_cast<int>(q * (line.x / 10) * kInchesPerMillimetre * s) + kTextOrigin;
    const int y = static_cast<int>(q * (line.y / 10) * kInchesPerMillimetre * s) + kTextOrigin;
    const std::u16string text(line.text, std::char_traits<char16_t>::length(line.text));
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &paper, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(made);
  }
}

}  // namespace

BOOL uiCoverSheet_DrawPaper(HWND page, HWND control, HDC dc, const RECT& area) {
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(page);
  const auto* fax = table == nullptr ? nullptr : static_cast<const UiFaxAdrInfo*>(table->current.faxAddress);
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  if (fax == nullptr || dc == nullptr || !uiGetDdmPrtDataByHDlg(page, &devmode, &printerData)) return FALSE;
  using namespace kvt::preview;
  HMODULE module = resource_get_hInstance();
  UiPalette palette;
  UiLayer layer;
  HBITMAP sheet = nullptr;
  const WORD bitmap = CoverPreviewNumber(devmode, printerData, kCoverPreviewCoverKind) == 0 ? kBaseSheetBitmap : kFormBitmap;
  if (bmp_LoadBitmap(module, control, bitmap, palette, &sheet) != BmpResult::kDone) return FALSE;
  BITMAP size{};
  GetObjectW(sheet, sizeof size, &size);
  // The paper as drawn, no further than the area shows of it.
  const RECT paper{kPictureOffset, kPictureOffset, std::min<LONG>(area.right, kPictureOffset + size.bmWidth),
                   std::min<LONG>(area.bottom, kPictureOffset + size.bmHeight)};
  layer.Add(sheet, kPictureOffset, kPictureOffset);
  if (palette.Get() != nullptr) {
    // The palette has to be selected and realized before the picture is drawn, or a palette
    // display would map its colours wrongly.
    SelectPalette(dc, palette.Get(), FALSE);
    RealizePalette(dc);
  }
  if (bmp_DrawLayerOnSpecifiedDC(module, control, dc, area, layer, palette.Get(), {false, true, Background::kPlain}) !=
      BmpResult::kDone) {
    return FALSE;
  }
  // The text comes after the picture, which would otherwise cover it.
  DrawLines(page, dc, devmode, printerData, *fax, paper);
  return TRUE;
}

// Window procedure of the subclassed picture control. Messages other than WM_PAINT go to the
// procedure saved in the UI data, or to the default one when there is none.
LRESULT CALLBACK uiCoverSheetDraw(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND page = GetParent(control);
  UiData* data = uiGetUiData(page);
  WNDPROC previous = data == nullptr ? nullptr : data->pictureWindowProc;
  if (message != WM_PAINT) {
    return previous != nullptr ? CallWindowProcW(previous, control, message, wParam, lParam)
                               : DefWindowProcW(control, message, wParam, lParam);
  }
  PAINTSTRUCT paint{};
  // BeginPaint and EndPaint run even when drawing fails, because an update region left invalid
  // would bring WM_PAINT back endlessly.
  HDC dc = BeginPaint(control, &paint);
  RECT client{};
  GetClientRect(control, &client);
  HDC memory = CreateCompatibleDC(dc);
  // Made from the screen's context, since a new memory context holds a monochrome bitmap and would
  // yield another one.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // After a failure the bitmap may be blank or half drawn, so it is not copied.
  if (uiCoverSheet_DrawPaper(page, control, memory, client)) {
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(control, &paint);
  return 0;
}

// Only marks the control for repainting; the drawing happens when its next WM_PAINT arrives.
void uiPreviewReDraw(HWND page) { InvalidateRect(GetDlgItem(page, kPreviewControl), nullptr, TRUE); }
