/*
 * Shows version information about the open printer in a child dialog. uiDlgVersion swaps three
 * standard handlers for its own: opening fills in the comment, painting makes the fonts and sets
 * the product and version texts, and destruction deletes the fonts. The fonts are kept per window
 * in one static map, so the paint and destroy handlers must agree on its entries. The number and
 * font-size helpers at the end work on plain values and touch no window.
 */
#include "pages/detail_dialogs/version_dialog.h"

#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"
#include "core/handle/cddd_handle.h"
#include "core/preconfig/preconfig.h"
#include "framework/button_control.h"
#include "framework/lifecycle.h"
#include "framework/msg_info_access.h"
#include "framework/page_proc.h"
#include "framework/simple_controls.h"
#include "picture_builders.h"
#include "framework/picture_control.h"
#include "platform/gdi/gdi.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr LONG kVersionDialogWindowId = 8;
constexpr LONG kProductText = 1215, kVersionText = 1213, kCommentText = 1761, kLogo = 1217;
constexpr WORD kProductItem = 38, kHeadItem = 31, kTailItem = 32;
constexpr UINT kVersionFormat = 490, kMiddleString = 384, kVersionDialogCommentLabel = 491;
constexpr UINT kProductFace = 5182, kProductSize = 5183, kVersionFace = 5185, kVersionSize = 5186;
constexpr size_t kVersionDialogFormatChars = 127, kMiddleChars = 126, kVersionDialogLabelChars = 127;
constexpr LONG kProductPoints = 18, kVersionPoints = 9;
constexpr LONG kMostPoints = 999;
constexpr int kVersionDialogSlotInit = 1, kSlotPaint = 18, kSlotDestroy = 20;
// Takes five integers, as many as VersionText passes, so this fallback cannot run out of numbers.
constexpr char16_t kDefaultFormat[] = u"%d.%d.%d.%d (%d)";

// The fonts of each open version dialog: made at its first paint, deleted when it is destroyed.
struct VersionFonts {
  // Null means not made yet, so a font that could not be created is tried again at the next paint.
  HFONT product = nullptr;
  HFONT version = nullptr;
};
// Keyed by window handle. The entry has to go when the dialog is destroyed, since Windows may
// reuse the handle and a new dialog would then find deleted fonts.
std::map<HWND, VersionFonts>& OpenDialogs() {
  static std::map<HWND, VersionFonts> fonts;
  return fonts;
}

// A missing string comes back empty, and the callers take that as the sign to use a fallback or to
// leave the text out.
std::u16string VersionDialogLoadText(UINT id, size_t maxChars) {
  std::u16string text(maxChars + 1, u'\0');
  const int n = LoadStringW(uiGetDlgHInst(nullptr), id, text.data(), static_cast<int>(maxChars + 1));
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

std::optional<std::u16string> PrinterInfoText(CdddHandle* ddd, WORD item) {
  if (ddd == nullptr) return std::nullopt;
  LPWSTR text = ddd_GetPrinterInfo_orderedString_Indirect(ddd->main, item, 0);
  if (text == nullptr) return std::nullopt;
  // The returned block belongs to this function, so it is copied and then released with
  // dddFreeBlock. An empty text still counts as present; nullopt stands for no handle or no text.
  std::u16string copy(text);
  dddFreeBlock(text);
  return copy;
}

// local_setFontInfoCommon over the base record: 12-unit Arial, weight 400.
HFONT MakeFont(HDC dc, LONG weight, LONG fallbackPoints, UINT faceId, UINT sizeId) {
  LOGFONTW font{};
  font.lfWeight = weight;
  const std::u16string face = VersionDialogLoadText(faceId, LF_FACESIZE - 1);
  const std::u16string base = face.empty() ? std::u16string(u"Arial") : face;
  // copy writes no terminator. The zero-filled record supplies it, because at most LF_FACESIZE - 1
  // characters are written.
  base.copy(font.lfFaceName, LF_FACESIZE - 1);
  font.lfHeight = uiVersionFontHeight(VersionDialogLoadText(sizeId, 15), fallbackPoints, GetDeviceCaps(dc, LOGPIXELSY));
  // The caller owns the font. It is kept in the map and deleted by uiDlgVersion_Destroy.
  return CreateFontIndirectW(&font);
}

// local_setVersionString: head, version number, middle and tail, or nothing when one is missing.
std::optional<std::u16string> VersionText(CdddHandle* ddd) {
  const auto head = PrinterInfoText(ddd, kHeadItem);
  const auto tail = PrinterInfoText(ddd, kTailItem);
  const std::u16string middle = VersionDialogLoadText(kMiddleString, kMiddleChars);
  // A null ddd leaves head empty, so the test ends before ddd->main is read.
  if (!head || !tail || middle.empty() || ddd->main == nullptr) return std::nullopt;
  const LONG numbers[] = {2, 5, 52, 1, uiVersionDataNumber(ddd->main->packedVersion)};
  std::u16string number = uiVersionFormatNumbers(VersionDialogLoadText(kVersionFormat, kVersionDialogFormatChars), numbers, kVersionDialogFormatChars);
  // An empty result covers a missing format resource, an unsupported conversion, too many
  // conversions and a text that is too long; the built-in format is used for them.
  if (number.empty()) number = uiVersionFormatNumbers(kDefaultFormat, numbers, kVersionDialogFormatChars);
  return *head + u" " + number + u"\n" + middle + u"\n\n" + *tail;
}

// local_DspSpecialComment: "label\r\ncomment", either alone, or the control hidden.
void ShowComment(HWND dialog, CdddHandle* ddd) {
  HWND control = GetDlgItem(dialog, kCommentText);
  if (control == nullptr) return;
  const std::u16string label = VersionDialogLoadText(kVersionDialogCommentLabel, kVersionDialogLabelChars);
  std::u16string comment;
  WORD status = 0;
  LPWSTR model = cdddGetModelName(ddd, &status);
  // Model, path and comment are three separate global blocks. Each is freed after its last use,
  // and the path is asked for only when there is a model name.
  if (model != nullptr) {
    LPWSTR path = PreConfig_GetPreConfigFileName(ddd);
    if (path != nullptr) {
      if (LPWSTR text = PreConfig_GetPrCfgVersionComment(model, path); text != nullptr) {
        comment = text;
        GlobalFree(text);
      }
      GlobalFree(path);
    }
    GlobalFree(model);
  }
  if (label.empty() && comment.empty()) {
    ShowWindow(control, SW_HIDE);
    return;
  }
  const std::u16string shown = label.empty() ? comment : comment.empty() ? label : label + u"\r\n" + comment;
  SetWindowTextW(control, shown.c_str());
}

INT_PTR uiDlgVersion_InitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                                DspPrpInfo* prp) {
  // The standard opening runs first and its result is what the dialog manager gets. The comment is
  // filled in here because it does not change while the dialog is open; the two texts with their
  // own fonts wait for the first paint.
  const INT_PTR result = uiMsg_InitDialogChildDlg(dialog, message, wParam, lParam, dialogNo, prp);
  const UiData* ui = uiGetUiData(dialog);
  if (ui != nullptr && ui->ddd != nullptr) ShowComment(dialog, ui->ddd);
  return result;
}

INT_PTR uiDlgVersion_PaintDialog(HWND dialog, UINT, WPARAM, LPARAM, LONG, DspPrpInfo*) {
  const UiData* ui = uiGetUiData(dialog);
  // This exit comes before BeginPaint, so no EndPaint is owed. After BeginPaint there is no early
  // return, which keeps the two calls paired.
  if (ui == nullptr || ui->ddd == nullptr) return 0;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(dialog, &paint);
  // The first paint creates the entry with null fonts. References into a std::map stay valid when
  // other entries are added or removed, so this one can be held through the calls below.
  VersionFonts& fonts = OpenDialogs()[dialog];
  // The font height depends on the device's pixels per inch, so the font waits for a device
  // context. Later paints reuse it. At 96 pixels per inch the fallback of 18 points gives a height
  // of -24.
  if (fonts.product == nullptr && dc != nullptr) fonts.product = MakeFont(dc, 700, kProductPoints, kProductFace, kProductSize);
  if (fonts.product != nullptr) {
    if (const auto product = PrinterInfoText(ui->ddd, kProductItem)) {
      // WM_SETFONT does not hand the font over to the control, so the handle has to be kept and
      // deleted by this dialog.
      SendDlgItemMessageW(dialog, kProductText, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.product), TRUE);
      SetDlgItemTextW(dialog, kProductText, product->c_str());
    }
  }
  if (fonts.version == nullptr && dc != nullptr) fonts.version = MakeFont(dc, 400, kVersionPoints, kVersionFace, kVersionSize);
  if (fonts.version != nullptr) {
    if (const auto version = VersionText(ui->ddd)) {
      SendDlgItemMessageW(dialog, kVersionText, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.version), TRUE);
      SetDlgItemTextW(dialog, kVersionText, version->c_str());
    }
  }
  EndPaint(dialog, &paint);
  return 1;
}

INT_PTR uiDlgVersion_Destroy(HWND dialog, UINT, WPARAM, LPARAM, LONG, DspPrpInfo*) {
  auto& open = OpenDialogs();
  // A dialog that was never painted has no entry. find leaves the map as it is, where the index
  // operator would add an empty one.
  if (auto found = open.find(dialog); found != open.end()) {
    if (found->second.product != nullptr) DeleteObject(found->second.product);
    if (found->second.version != nullptr) DeleteObject(found->second.version);
    open.erase(found);
  }
  return 1;
}

// The model logo's picture control (uiBitmap): subclassed at opening, repainted when shown.
int VersionLogo(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr) return 0;
  // Subclassing stands before the repaint, so a message that meets both conditions paints through
  // the subclassed control.
  if (message == WM_INITDIALOG) kvt::preview::bmp_SubclassPictureControl(info->dialog, row->controlId);
  if (uiIsShowMessage(message, lParam)) kvt::preview::bmp_SendWmPaintMsg(info->dialog, row->controlId);
  return 0;
}

constexpr LONG kDocumentFromDescription = UI_ID_NONE;
const UiButtonParam ButtonURLJump = {UI_BTN_OPENDOC, &kDocumentFromDescription, 0};
constexpr UiDspInfo kWebSite[] = {{0x900D, UI_PASS_ACTIVATION | UI_PASS_CHANGE}};
// The logo row has no setting behind it (no display entries), so its work is done by VersionLogo
// alone.
const UiControlTbl UiIdTblVersion[] = {
    {1353, 1, kWebSite, UI_CTL_BUTTON, 0, nullptr, &ButtonURLJump, UI_ID_NONE, 9154, nullptr},
    {kLogo, 0, nullptr, UI_CTL_PICTURE, 0, VersionLogo, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};
constexpr UiHelpPair kVersionHelp[] = {{0, 0}};

}  // namespace

const UiControlInfo uiCtlInfoVersion = {UiIdTblVersion, static_cast<WORD>(std::size(UiIdTblVersion)), 0, 9999,
                                        kVersionHelp, nullptr, 0};

INT_PTR CALLBACK uiDlgVersion(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UiMsgFunc function = nullptr;
  int slot = -1;
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, UI_WND_CHILDDLG, &function, &slot)) return FALSE;
  // The replacements are tried in turn for the slot of the current message; a failing one ends the
  // handling with FALSE.
  if (!uiMsg_ReplaceMsgFnc(uiDlgVersion_InitDialog, kVersionDialogSlotInit, &function, slot) ||
      !uiMsg_ReplaceMsgFnc(uiDlgVersion_PaintDialog, kSlotPaint, &function, slot) ||
      !uiMsg_ReplaceMsgFnc(uiDlgVersion_Destroy, kSlotDestroy, &function, slot)) {
    return FALSE;
  }
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, kVersionDialogWindowId, UI_WND_CHILDDLG, function);
}

// For example "%d.%d (%u)" with 2, 5 and -1 gives "2.5 (4294967295)". Numbers left over are
// ignored. An empty format also gives an empty text, so a caller cannot tell it from a failure.
std::u16string uiVersionFormatNumbers(std::u16string_view format, std::span<const LONG> numbers, size_t maxChars) {
  std::u16string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') {
      out += format[i];
    } else if (i + 1 < format.size() && format[i + 1] == u'%') {
      out += u'%';
      ++i;
    } else {
      size_t at = i + 1;
      // "%ld" and "%d" read the same value because LONG has 32 bits. A percent sign at the very
      // end, or one followed by a width such as "%02d", makes the whole result empty.
      if (at < format.size() && format[at] == u'l') ++at;
      if (at >= format.size() || (format[at] != u'd' && format[at] != u'i' && format[at] != u'u')) return {};
      if (next >= numbers.size()) return {};
      const LONG n = numbers[next++];
      const std::string digits = format[at] == u'u' ? std::to_string(static_cast<DWORD>(n)) : std::to_string(n);
      out.append(digits.begin(), digits.end());
      // Leaves i on the conversion letter; the loop's own step then moves past it.
      i = at;
    }
    // A text that grows too long is given up as a whole and not cut, so no half number is shown.
    if (out.size() > maxChars) return {};
  }
  return out;
}

// 0x020504D2 has major 2 and minor 5 and gives 1234; 0x03000010 gives the full 50331664. A major
// number of 128 or more sets the sign bit, so the result is negative.
LONG uiVersionDataNumber(DWORD packedVersion) {
  const DWORD major = packedVersion >> 24, minor = (packedVersion >> 16) & 0xFF;
  if (major == 2 && minor == 5) return static_cast<LONG>(packedVersion & 0xFFFF);
  return static_cast<LONG>(packedVersion);
}

LONG uiVersionFontHeight(std::u16string_view sizeText, LONG fallbackPoints, int pixelsPerInch) {
  // At most three digits are read, so the number never leaves its range.
  LONG points = 0;
  const bool digits = !sizeText.empty() && sizeText.size() <= 3 &&
                      std::all_of(sizeText.begin(), sizeText.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  // Text that is not purely digits is replaced by an empty view, which leaves points at 0. "012"
  // reads as 12, while "0", "12pt" and "1234" end at the fallback.
  for (char16_t c : digits ? sizeText : std::u16string_view()) points = points * 10 + (c - u'0');
  if (!digits || points < 1 || points > kMostPoints) points = fallbackPoints;
  // A negative height asks GDI for the character height without internal leading. MulDiv rounds to
  // the nearest: 10 points at 96 pixels per inch is 13.33 and gives -13.
  return -MulDiv(points, pixelsPerInch, 72);
}
