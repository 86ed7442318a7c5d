/*
 * Draws the stamps and the header/footer line when a page or the document ends. stampCheckAndCall
 * asks kvtrender what the page needs, fetches the devmode and passes both to _PrintStamp and
 * _HeaderFooter. Each of these opens its escape bracket, draws through PrintWaterMark and closes
 * the bracket again. PrintWaterMark measures the text, lets the stamp geometry place its instances
 * and sends a paper offset where one is needed before drawing each. The pageEndDrawing flag in the
 * document record keeps the EndPage issued here from starting the drawing anew.
 */
#include "docevent/page_end_drawing.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/util/ordered_sprintf.h"
#include "core/util/resource_service.h"
#include "docevent/doc_escapes.h"
#include "docevent/doc_event_data.h"
#include "docevent/job_data_records.h"
#include "docevent/stamp_geometry.h"
#include "platform/gdi/gdi_printer.h"
#include "winnt4.0/addon/halcyra_ready.h"

namespace {

constexpr DWORD kItemStampText = 0x012B, kItemStampColour = 0x012D, kItemStampFrame = 0x012E,
                kItemStampPosition = 0x012F, kItemStampFont = 0x0130, kItemStampRepeat = 0x0508,
                kItemHeaderColour = 0x0175, kItemHeaderFont = 0x0165, kItemResolution = 0x0014;
constexpr DWORD kFontItemType = 9;
constexpr UINT kPageSuffixString = 5145;
constexpr int kPageNumberChars = 21;
// The share of its height that an italic text gains in width: a text 100 pixels high becomes about
// 27 wider.
constexpr float kItalicSlant = 0.2679492f;
// Largest device coordinate a page area may have: far beyond any paper at any resolution, and
// small enough that every conversion to an integer is exact.
constexpr float kLargestCoordinate = 16777216.0f;

// The items of the devmode kvtrender holds for the page.
struct PageItems {
  // Both pointers are borrowed from the buffers in stampCheckAndCall, which must outlive this
  // object.
  BYTE* devmode;
  BYTE* printerData;
  DWORD Number(DWORD id) const { return Halcyra_ItemNumber(devmode, printerData, id); }
  std::u16string Text(DWORD id) const { return Halcyra_ItemText(devmode, printerData, id); }
  LOGFONTW Font(DWORD id) const {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    LOGFONTW font{};
    // Status, type, pointer and size must all fit before the value is read as a font; otherwise a
    // zeroed LOGFONTW is returned. The face name is then ended by force, in case the stored one
    // fills its array.
    if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) == DdmOk && type == kFontItemType &&
        value != 0 && size >= sizeof(LOGFONTW)) {
      std::memcpy(&font, reinterpret_cast<const void*>(value), sizeof font);
      font.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    return font;
  }
};

bool SetBracket(HDC dc, DocEscape code, DWORD on) {
  DWORD answer = 0;
  // Only the stamp mode escape is given an answer buffer; the header mode is sent without one.
  return EscapeOk(SendEscape(dc, code, &on, sizeof on, code == kEscStampMode ? &answer : nullptr,
                             code == kEscStampMode ? sizeof answer : 0));
}

int _PrintStamp(HDC dc, const PageItems& items, const PageInfoRecord& info) {
  if (!SetBracket(dc, kEscStampMode, 1)) return -1;
  const bool repeat = items.Number(kItemStampRepeat) != 0;
  // A repeated stamp takes position 0 and the repeated area, whatever position the devmode holds.
  // Position 0 also makes PrintWaterMark send an offset for each instance.
  const WORD position = repeat ? WORD{0} : static_cast<WORD>(items.Number(kItemStampPosition));
  const std::u16string text = items.Text(kItemStampText);
  const int result = PrintWaterMark(dc, repeat ? info.repeatedArea : info.positionedArea,
                                    static_cast<LONG>(items.Number(kItemResolution)), position,
                                    items.Font(kItemStampFont), text.c_str(), items.Number(kItemStampColour),
                                    static_cast<int>(items.Number(kItemStampFrame)), false);
  // The stamp bracket is closed whatever the drawing gave.
  SetBracket(dc, kEscStampMode, 0);
  return result;
}

// A UTF-16 field of the header/footer record, bounded by its size.
template <size_t N>
std::u16string FieldText(const WCHAR (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return std::u16string(field, n);
}

int _HeaderFooter(HDC dc, const PageItems& items, const PageInfoRecord& info) {
  HeaderFooter record{};
  if (!EscapeOk(SendEscape(dc, kEscGetHeaderFooter, nullptr, 0, &record, sizeof record))) return -1;
  // Nothing was requested at document start, so the call succeeds before any bracket is opened.
  if (record.requested == 0) return 1;
  if (!SetBracket(dc, kEscHeaderMode, 1)) return -1;
  WCHAR suffix[kPageNumberChars] = {};
  resource_LoadString(kPageSuffixString, suffix, kPageNumberChars);
  WCHAR page[kPageNumberChars] = {};
  OrderedSprintf(page, kPageNumberChars, u"%1d%2s", static_cast<INT>(record.pageNumber), suffix);
  // The order must match the placement codes, since code i belongs to text i: user, user with
  // host, document, page, date, time.
  const std::u16string texts[6] = {FieldText(record.userName), FieldText(record.userHost),
                                   FieldText(record.documentName), page,
                                   FieldText(record.date), FieldText(record.time)};
  WORD codes[6];
  std::memcpy(codes, record.placement, sizeof codes);
  int result = 1;
  const LOGFONTW font = items.Font(kItemHeaderFont);
  for (const PlacedText& part : JoinHeaderFooterParts(codes, texts)) {
    result = PrintWaterMark(dc, info.repeatedArea, static_cast<LONG>(items.Number(kItemResolution)), part.code, font,
                            part.text.c_str(), items.Number(kItemHeaderColour), kFrameNone, true);
    // The first failed part ends the loop, and its -1 is what the caller gets.
    if (result == -1) break;
  }
  // The header bracket is closed after a failed part too, as the stamp bracket is.
  SetBracket(dc, kEscHeaderMode, 0);
  return result;
}

struct PaperOffset {
  LONG x, y;
};

bool SendPaperOffset(HDC dc, PaperOffset offset) {
  return EscapeOk(SendEscape(dc, kEscSetPaperOffset, &offset, sizeof offset, nullptr, 0));
}

bool DrawFrame(HDC dc, int frame, const std::vector<POINT>& points) {
  // A rectangle uses all points as a polygon. An ellipse uses the first two as opposite corners of
  // its bounding box, so at least two must be present.
  if (frame == kFrameRectangle) return Polygon(dc, points.data(), static_cast<int>(points.size())) != FALSE;
  return Ellipse(dc, points[0].x, points[0].y, points[1].x, points[1].y) != FALSE;
}

// The DC's state around one text: saved, set for the drawing, and given back.
class DrawingState {
 public:
  // SaveDC runs in the initialiser list, before the mapping, alignment and clipping are changed,
  // so RestoreDC brings back the job's own settings. The viewport origin is set to 0, which leaves
  // only the window origin for PrintWaterMark to account for.
  DrawingState(HDC dc, const LOGFONTW& font, LONG resolution) : dc_(dc), saved_(SaveDC(dc)) {
    SetMapMode(dc, MM_TEXT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetBkMode(dc, TRANSPARENT);
    SelectClipRgn(dc, nullptr);
    LOGFONTW device = font;
    // Font sizes arrive in points and become device pixels. A width of 0 is kept, because GDI then
    // picks the width that suits the height.
    device.lfHeight = PointsToPixels(font.lfHeight, resolution);
    device.lfWidth = font.lfWidth != 0 ? -PointsToPixels(font.lfWidth, resolution) : 0;
    font_ = CreateFontIndirectW(&device);
    if (font_ != nullptr) oldFont_ = SelectObject(dc, font_);
  }
  ~DrawingState() {
    // The old objects are selected back before the font and pen are deleted, since GDI objects
    // must not be deleted while selected. Restoring the DC comes last.
    if (oldFont_ != nullptr) SelectObject(dc_, oldFont_);
    if (oldPen_ != nullptr) SelectObject(dc_, oldPen_);
    if (oldBrush_ != nullptr) SelectObject(dc_, oldBrush_);
    if (font_ != nullptr) DeleteObject(font_);
    if (pen_ != nullptr) DeleteObject(pen_);
    if (saved_ != 0) RestoreDC(dc_, saved_);
  }
  DrawingState(const DrawingState&) = delete;
  DrawingState& operator=(const DrawingState&) = delete;
  bool ok() const { return saved_ != 0 && font_ != nullptr; }
  void UseFramePen(LONG width, COLORREF colour) {
    pen_ = CreatePen(PS_SOLID, width, colour);
    if (pen_ != nullptr) oldPen_ = SelectObject(dc_, pen_);
    // The hollow brush leaves the inside of the frame undrawn. It is a stock object, so the
    // destructor deselects it but does not delete it.
    oldBrush_ = SelectObject(dc_, GetStockObject(HOLLOW_BRUSH));
  }

 private:
  HDC dc_;
  int saved_;
  HFONT font_ = nullptr;
  HPEN pen_ = nullptr;
  HGDIOBJ oldFont_ = nullptr, oldPen_ = nullptr, oldBrush_ = nullptr;
};

}  // namespace

bool PageInfoIsSound(const PageInfoRecord& info) {
  for (const float* area : {info.positionedArea, info.repeatedArea}) {
    for (int i = 0; i < 4; ++i) {
      // The finite test is needed beside the limits, because a NaN compares false with both and
      // would pass them.
      if (!std::isfinite(area[i]) || area[i] < -kLargestCoordinate || area[i] > kLargestCoordinate) return false;
    }
  }
  return true;
}

int PrintWaterMark(HDC dc, const float (&area)[4], LONG resolution, WORD position, const LOGFONTW& font, LPCWSTR text,
                   COLORREF colour, int frame, bool headerArea) {
  if (dc == nullptr || text == nullptr) return -1;
  DrawingState state(dc, font, resolution);
  if (!state.ok()) return -1;
  RECT box{0, 0, 0, 0};
  const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
  // DrawTextW answers 0 on failure, but an empty text may also give 0, so only a text with
  // characters counts as failed.
  if (DrawTextW(dc, text, length, &box, DT_CALCRECT | DT_NOPREFIX) == 0 && length != 0) return -1;
  float w = static_cast<float>(box.right - box.left), h = static_cast<float>(box.bottom - box.top);
  if (font.lfItalic != 0) w += h * kItalicSlant;
  // The absolute differences make the order of the area's corners irrelevant.
  const PointF areaSize{std::fabs(area[2] - area[0]), std::fabs(area[3] - area[1])};
  POINT windowOrg{};
  GetWindowOrgEx(dc, &windowOrg);
  LONG pen = 0;
  PointF placed{w, h}, textOffset{0, 0};
  if (frame == kFrameRectangle || frame == kFrameEllipse) {
    pen = FramePenWidth(font.lfHeight, resolution, font.lfWeight == FW_BOLD);
    state.UseFramePen(pen, colour);
    placed = GetFrameBBoxSize(frame, w, h, pen);
    // Centres the text in its frame: a text of 200 by 50 in a frame of 240 by 90 starts 20 pixels
    // in from the left and 20 from the top.
    textOffset = {(placed.x - w) / 2, (placed.y - h) / 2};
  } else {
    frame = kFrameNone;
  }
  WaterMarkTransform t{};
  // The escapement is in tenths of a degree, the geometry takes whole degrees: 450 becomes 45.
  const LONG count = wml_create_wmc(&areaSize, &placed, static_cast<SHORT>(font.lfEscapement / 10), frame, position, &t);
  // With the viewport origin at 0, a device position is the logical one minus the window origin,
  // so adding that origin here makes the texts land where the geometry placed them.
  t.dx += static_cast<float>(windowOrg.x);
  t.dy += static_cast<float>(windowOrg.y);
  SetROP2(dc, R2_COPYPEN);
  SetTextColor(dc, colour);
  PointF first{};
  // Instance 0 is the base for the paper offsets. With no instances the check is skipped, nothing
  // is drawn and the result is 1.
  if (count > 0 && wml_transPos(&t, &textOffset, 0, &first) != 0) return -1;
  for (LONG i = 0; i < count; ++i) {
    PointF at{};
    if (wml_transPos(&t, &textOffset, i, &at) != 0) return -1;
    PaperOffset offset{0, 0};
    bool sent = false;
    // Header text at a fixed position sends the position of its first instance as the offset.
    // Position 0 sends the distance from the first instance, and any other stamp sends nothing and
    // is drawn at its full coordinates.
    if (position != 0 && headerArea) {
      offset = {static_cast<LONG>(first.x), static_cast<LONG>(first.y)};
      sent = true;
    } else if (position == 0) {
      offset = {static_cast<LONG>(at.x - first.x), static_cast<LONG>(at.y - first.y)};
      sent = true;
    }
    if (sent && !SendPaperOffset(dc, offset)) return -1;
    // The offset sent is taken off the coordinates again. At position 0, with the first instance
    // at (100, 200) and this one at (400, 200), the offset is (300, 0) and the text is still drawn
    // at (100, 200).
    const auto x = static_cast<int>(at.x) - (sent ? offset.x : 0), y = static_cast<int>(at.y) - (sent ? offset.y : 0);
    if (!TextOutW(dc, x, y, text, length)) return -1;
    if (frame != kFrameNone) {
      std::vector<POINT> points;
      if (!GetFramePoint(frame, t, placed, pen, i, &points)) return -1;
      // The frame must shift by the same offset as its text. Only position 0 needs this, because
      // the other offset belongs to header text, which _HeaderFooter draws without a frame.
      if (position == 0) {
        for (POINT& p : points) p = {p.x - offset.x, p.y - offset.y};
      }
      if (!DrawFrame(dc, frame, points)) return -1;
    }
  }
  return 1;
}

int stampCheckAndCall(HANDLE printer, HDC dc, DWORD atDocumentEnd) {
  if (dc == nullptr) return -1;
  DocEventData* data = _GetDocEventData(printer);
  // The page this drawing added at ENDDOC ends with its own EndPage: that ENDPAGE draws nothing
  // more, nor counts another page in kvtrender.
  if (data != nullptr && data->pageEndDrawing != 0) return 1;
  PageInfoRecord info{};
  // The areas are checked before any use, as they later feed float to integer conversions. A
  // failed escape, an empty request or unsound areas all end with 1 and no drawing.
  if (!EscapeOk(SendEscape(dc, kEscGetPageInfo, &atDocumentEnd, sizeof atDocumentEnd, &info, sizeof info)) ||
      (info.stampAgain == 0 && info.stamp == 0 && info.headerFooter == 0) || !PageInfoIsSound(info)) {
    return 1;
  }
  std::vector<BYTE> devmode(kDevmodeLongSize);
  if (!EscapeOk(SendEscape(dc, kEscGetDevMode, nullptr, 0, devmode.data(), devmode.size()))) return 1;
  std::vector<BYTE> printerData(kPrinterDataSize);
  // Without a document record the printer data stays zeroed.
  if (data != nullptr) std::memcpy(printerData.data(), data->printerData, kPrinterDataSize);
  const PageItems items{devmode.data(), printerData.data()};
  // Set before any StartPage or EndPage below, because that EndPage can lead back into this
  // function, which then returns at once. It is cleared only after EndPage is done.
  if (data != nullptr) data->pageEndDrawing = 1;
  int result = 1;
  bool started = false;
  // This stamp belongs to the page still open and so must be drawn before a new page is started.
  if (info.stamp != 0) result = _PrintStamp(dc, items, info);
  if (info.stampAgain != 0) {
    if (atDocumentEnd != 0) started = StartPage(dc) > 0;
    result = _PrintStamp(dc, items, info);
  }
  if (info.headerFooter != 0) {
    // At document end the header/footer shares the page already started for the stamp, and starts
    // one only when there is none.
    if (atDocumentEnd != 0 && !started) started = StartPage(dc) > 0;
    result = _HeaderFooter(dc, items, info);
  }
  // Only a page that StartPage really opened here is ended; at an ordinary page end started stays
  // false.
  if (started) EndPage(dc);
  if (data != nullptr) data->pageEndDrawing = 0;
  return result;
}
