/*
 * Works out the zoom from the document's paper to the output paper and shows it as text in a
 * control and its tooltip. uiZoomCondition handles the control's messages and has
 * local_MakeZoomConditionString build the text. The percentage in it comes from
 * uiCom_GetZoomScale, which reads a typed zoom or lets local_CalcZoomScale compare the two papers'
 * areas. The tooltip's tool has to be added at WM_INITDIALOG, before later messages give it a
 * rectangle and a text.
 */
#include "framework/ui_layout_queries.h"

#include "core/constraint/const_data.h"
#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_services.h"
#include "core/paper/define_paper.h"
#include "core/util/ordered_sprintf.h"
#include "core/util/resource_service.h"
#include "core/util/user_paper.h"
#include "framework/control_common.h"
#include "framework/simple_controls.h"
#include "framework/tooltips.h"
#include "framework/ui_accessors.h"
#include "framework/ui_data_access.h"
#include "framework/ui_item_read.h"
#include "framework/dispatch.h"
#include "platform/user/controls.h"
#include "platform/user/propsheet.h"
#include "framework/ui_text.h"
#include "platform/res/resource.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr DDMID kPaper = 8;
constexpr DDMID kUiLayoutQueriesOutputPaper = 262;
constexpr DDMID kTypedZoom = 263;
constexpr DDMID kBindingSide = 267;
constexpr DDMID kBindingMargin = 268;
constexpr DDMID kPagesPerSheetFactors = 296;
constexpr DDMID kLayoutKind = 295;
constexpr DDMID kLayout = 321;
constexpr DDMID kPrintArea = 383;
constexpr DDMID kBindingSwitch = 1283;
constexpr DDMID kZoomSwitch = 0x501;
// This is a choice of the output paper item, not the item ID 267 above.
constexpr LONG kSameAsDocument = 267;
constexpr LONG kWholePaper = 1;
constexpr LONG kPagesPerSheet = 1;
constexpr LONG kFitLayoutKind = 1;
constexpr LONG kPosterLayout = 2;
constexpr UINT kToString = 9242, kPercentString = 9243, kFitString = 9244;
constexpr int kToChars = 8, kPercentChars = 16;

// ok is only ever set to false, so several reads can share one flag that is checked once after the
// last. A failed read yields 0.
LONG UiLayoutQueriesRead(KVTDEVMODE* devmode, PrinterData* printerData, DDMID id, bool* ok) {
  LONG value = 0;
  if (!uiReadItem(devmode, printerData, id, &value)) *ok = false;
  return value;
}

// The imageable size, or with the whole paper asked for the paper's smallest size.
bool AreaOf(KVTDEVMODE* devmode, PrinterData* printerData, const DddPaperData* paper, WORD code, WORD type,
            bool wholePaper, LONG* width, LONG* height) {
  if (wholePaper) {
    *width = paper->paperLower.x;
    *height = paper->paperLower.y;
    return true;
  }
  return uiCom_GetImageableArea(devmode, printerData, paper, code, type, width, height) != FALSE;
}

// The area left beside a binding margin on one axis: when the near margin is smaller than the
// binding margin, the paper less the far margin and the binding margin.
void BesideBinding(LONG* area, LONG paper, LONG nearMargin, LONG farMargin, LONG binding) {
  // On a paper width of 2100 with margins of 50, a binding margin of 100 leaves 2100 - 50 - 100 =
  // 1950. A binding margin of 50 or less changes nothing, as the near margin already covers it.
  if (nearMargin < binding) *area = paper - farMargin - binding;
}

// Computes tenths of a percent and rounds them, halves upward: 2970 over 2100 gives 1414, then
// 1419 / 10 = 141. document must not be 0, and output must stay at or below 2147483 for the
// product to fit a LONG.
LONG Percent(LONG output, LONG document) { return (output * 1000 / document + 5) / 10; }

// The name of the item's current choice, cut before its last "(", appended to text.
bool AppendChoiceName(const MsgInfo* info, DDMID id, LPWSTR text, int textChars) {
  LONG value = 0;
  if (!uiReadItem(info->devmode, info->printerData, id, &value)) return false;
  // The lookup takes the code by address as a 16-bit value, so the LONG is narrowed first.
  const auto code = static_cast<SHORT>(value);
  LPWSTR name = nullptr;
  if (ddma_GetNameFromDDD(info->ddd->main, info->ddd->linked, id, &code, &name) != DDD_OK) return false;
  local_CutParenthesis(name);
  uiCom_StrCat_toMax(text, name, textChars);
  dddFreeBlock(name);
  return true;
}

// The settings whose choices the zoom text names: the document's paper and the paper it prints on.
constexpr DDMID kZoomTextItems[] = {kPaper, kUiLayoutQueriesOutputPaper};

bool DescribesZoomText(const MsgInfo* info) {
  return std::all_of(std::begin(kZoomTextItems), std::end(kZoomTextItems),
                     [info](DDMID id) { return uiModelDescribesItem(info->ddd, id); });
}

}  // namespace

BOOL uiCom_GetUserDefPaperSize(KVTDEVMODE* devmode, PrinterData* printerData, WORD paperCode, LONG* width,
                               LONG* length, WORD valueType) {
  if (width == nullptr || length == nullptr) return FALSE;
  DDMID widthId = 0, lengthId = 0, nameId = 0;
  const ULONG_PTR code = paperCode;
  // The paper code decides which two items hold its size; a code without such items fails here.
  if (!cdmSearchDefineId(&code, valueType, &widthId, &lengthId, &nameId, nullptr)) return FALSE;
  // The width may already be written when reading the length fails, so the outputs count only on
  // success.
  return uiReadItem(devmode, printerData, widthId, width) && uiReadItem(devmode, printerData, lengthId, length);
}

BOOL uiCom_GetImageableArea(KVTDEVMODE* devmode, PrinterData* printerData, const DddPaperData* paper, WORD paperCode,
                            WORD valueType, LONG* width, LONG* height) {
  if (paper == nullptr || width == nullptr || height == nullptr) return FALSE;
  // Any other paper has its imageable area in its record; only a user-defined one must be worked
  // out from the settings.
  if (!qvLib_IsUsrDefPaper(paperCode)) {
    *width = paper->imageableLower.x;
    *height = paper->imageableLower.y;
    return TRUE;
  }
  // The outputs first receive the full paper size, then lose both margins and are held to the
  // record's range. A width of 2000 with margins of 50 gives 1900, and a range of 900 to 1800
  // makes that 1800. The std::max keeps the upper bound from falling below the lower one, which
  // std::clamp requires.
  if (!uiCom_GetUserDefPaperSize(devmode, printerData, paperCode, width, height, valueType)) return FALSE;
  *width -= paper->marginFirst.x + paper->marginSecond.x;
  *height -= paper->marginFirst.y + paper->marginSecond.y;
  *width = std::clamp<LONG>(*width, paper->imageableLower.x, std::max(paper->imageableLower.x, paper->imageableUpper.x));
  *height =
      std::clamp<LONG>(*height, paper->imageableLower.y, std::max(paper->imageableLower.y, paper->imageableUpper.y));
  return TRUE;
}

// Takes the smaller of the two axis ratios so that the page fits both ways. For a document area of
// 2000 x 2800 and an output area of 1400 x 2000 the ratios are 70 and 71, so *percent is 70.
BOOL local_CalcZoomScale(CdddHandle* ddd, KVTDEVMODE* devmode, PrinterData* printerData, WORD paperCode,
                         WORD outputPaperCode, WORD valueType, LONG* percent) {
  if (ddd == nullptr || percent == nullptr) return FALSE;
  bool ok = true;
  const bool wholePaper = UiLayoutQueriesRead(devmode, printerData, kPrintArea, &ok) == kWholePaper;
  const LONG side = UiLayoutQueriesRead(devmode, printerData, kBindingSide, &ok);
  const bool binding = UiLayoutQueriesRead(devmode, printerData, kBindingSwitch, &ok) != 0;
  // Read only with the switch on, so that an unreadable margin can't fail a calculation that
  // doesn't use it. The factors below are treated the same way.
  const LONG bindingMargin = binding ? UiLayoutQueriesRead(devmode, printerData, kBindingMargin, &ok) : 0;
  const bool pagesPerSheet = UiLayoutQueriesRead(devmode, printerData, kLayout, &ok) == kPagesPerSheet;
  const LONG factors = pagesPerSheet ? UiLayoutQueriesRead(devmode, printerData, kPagesPerSheetFactors, &ok) : 0;
  // Each paper is fetched only if the steps before it succeeded, so either pointer may be null
  // from here on. Both reach the free calls below whatever the outcome.
  DddPaperData* paper = ok ? cdddGetPaperSizeInfo(ddd, kPaper, paperCode, nullptr, nullptr) : nullptr;
  DddPaperData* output = paper != nullptr ? cdddGetPaperSizeInfo(ddd, kUiLayoutQueriesOutputPaper, outputPaperCode, nullptr, nullptr)
                                          : nullptr;
  LONG w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  ok = output != nullptr && AreaOf(devmode, printerData, paper, paperCode, valueType, wholePaper, &w1, &h1) &&
       AreaOf(devmode, printerData, output, outputPaperCode, valueType, wholePaper, &w2, &h2);
  // The binding margin narrows the output area alone, on the one axis the side belongs to. Side 0
  // leaves the area whole.
  if (ok && binding && side != 0) {
    // A whole-paper area reaches to the edge, so zero margins make any positive binding margin
    // count in full.
    const DddPoint none{0, 0};
    const DddPoint& first = wholePaper ? none : output->marginFirst;
    const DddPoint& second = wholePaper ? none : output->marginSecond;
    const LONG paperWidth = output->paperLower.x, paperHeight = output->paperLower.y;
    // Sides 1 and 3 bind at the first edge of the width, 2 and 7 at the second; 4 and 8 bind at
    // the first edge of the height, 5 and 6 at the second.
    switch (side) {
      case 1: case 3: BesideBinding(&w2, paperWidth, first.x, second.x, bindingMargin); break;
      case 2: case 7: BesideBinding(&w2, paperWidth, second.x, first.x, bindingMargin); break;
      case 4: case 8: BesideBinding(&h2, paperHeight, first.y, second.y, bindingMargin); break;
      case 5: case 6: BesideBinding(&h2, paperHeight, second.y, first.y, bindingMargin); break;
      default: break;
    }
  }
  // The records can go only now, because first and second refer to margins inside output.
  cdddGetPaperSizeInfoFree(output);
  cdddGetPaperSizeInfoFree(paper);
  // The low byte multiplies the width and the next byte the height: 0x0102 doubles the width and
  // keeps the height. A zero byte empties the area, which the check below turns into failure.
  if (ok && pagesPerSheet) {
    w2 *= factors & 0xFF;
    h2 *= (factors >> 8) & 0xFF;
  }
  // An empty area, of either paper, makes no zoom: it would divide by zero or give none.
  if (!ok || w1 <= 0 || h1 <= 0 || w2 <= 0 || h2 <= 0) return FALSE;
  *percent = std::min(Percent(w2, w1), Percent(h2, h1));
  return TRUE;
}

BOOL uiCom_GetZoomScale(const MsgInfo* info, LONG* percent) {
  if (info == nullptr || percent == nullptr) return FALSE;
  bool ok = true;
  const LONG zoomOn = UiLayoutQueriesRead(info->devmode, info->printerData, kZoomSwitch, &ok);
  const LONG paper = UiLayoutQueriesRead(info->devmode, info->printerData, kPaper, &ok);
  const LONG output = UiLayoutQueriesRead(info->devmode, info->printerData, kUiLayoutQueriesOutputPaper, &ok);
  if (!ok) return FALSE;
  // Printing on the document's own paper is 100 percent even with the zoom switch on, so this test
  // comes before the typed zoom.
  if (output == kSameAsDocument) {
    *percent = 100;
    return TRUE;
  }
  if (zoomOn != 0) return uiReadItem(info->devmode, info->printerData, kTypedZoom, percent);
  return local_CalcZoomScale(info->ddd, info->devmode, info->printerData, static_cast<WORD>(paper),
                             static_cast<WORD>(output), DdmTypeI16, percent);
}

// Joins the document paper's name, then string 9242 and the output paper's name unless the output
// is the same as the document, and last the percentage or string 9244. After a failure text may
// hold the pieces appended so far, so it is usable only on success.
BOOL local_MakeZoomConditionString(const MsgInfo* info, LPWSTR text, int textChars) {
  if (info == nullptr || info->ddd == nullptr || text == nullptr || textChars < 1) return FALSE;
  text[0] = u'\0';
  bool ok = true;
  const LONG layoutKind = UiLayoutQueriesRead(info->devmode, info->printerData, kLayoutKind, &ok);
  const LONG layout = UiLayoutQueriesRead(info->devmode, info->printerData, kLayout, &ok);
  const LONG output = UiLayoutQueriesRead(info->devmode, info->printerData, kUiLayoutQueriesOutputPaper, &ok);
  if (!ok || !AppendChoiceName(info, kPaper, text, textChars)) return FALSE;
  const HINSTANCE module = resource_get_hInstance();
  if (output != kSameAsDocument) {
    WCHAR to[kToChars] = {};
    if (LoadStringW(module, kToString, to, kToChars) <= 0) return FALSE;
    uiCom_StrCat_toMax(text, to, textChars);
    if (!AppendChoiceName(info, kUiLayoutQueriesOutputPaper, text, textChars)) return FALSE;
  }
  WCHAR tail[kPercentChars] = {};
  if (layoutKind != kFitLayoutKind || layout == kPosterLayout) {
    if (LoadStringW(module, kFitString, tail, kPercentChars) <= 0) return FALSE;
  } else {
    WCHAR format[kPercentChars] = {};
    LONG percent = 0;
    // The zoom is worked out only where the text needs it, so a failing calculation doesn't spoil
    // the other form.
    if (LoadStringW(module, kPercentString, format, kPercentChars) <= 0 || !uiCom_GetZoomScale(info, &percent)) {
      return FALSE;
    }
    OrderedSprintf(tail, kPercentChars, format, percent);
  }
  uiCom_StrCat_toMax(text, tail, textChars);
  return TRUE;
}

int uiZoomCondition(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  const HWND dialog = info == nullptr ? nullptr : info->dialog;
  UiData* data = uiGetUiData(dialog);
  const HWND control = row == nullptr || dialog == nullptr ? nullptr : GetDlgItem(dialog, row->controlId);
  if (control == nullptr || data == nullptr) return 0;
  // The common handler sees each message first, and its result is returned whatever becomes of the
  // text.
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // A model without one of the settings the text names has no zoom to tell: the text is hidden, as
  // a setting the model lacks is.
  if (!DescribesZoomText(info)) {
    uiUpdateDisplayByConstAction(control, kActionHidden);
    return result;
  }
  HWND tooltip = nullptr;
  uiData_GetToolTip(data, info->windowKind, &tooltip);
  const auto toolId = static_cast<UINT>(row->controlId);
  if (message == WM_INITDIALOG) {
    // The tool starts without text or rectangle; both follow at the first activation or redisplay.
    data->zoomToolTip[0] = u'\0';
    uiTltp_AddTool(dialog, tooltip, toolId, TTF_SUBCLASS, u"", resource_get_hInstance());
    return result;
  }
  if (message != UIMSG_REDISPLAY && uiNotifyCode(message, lParam) != static_cast<UINT>(PSN_SETACTIVE)) return result;
  WCHAR text[UI_ZOOM_TOOLTIP_CHARS] = {};
  const bool built = local_MakeZoomConditionString(info, text, UI_ZOOM_TOOLTIP_CHARS) != FALSE;
  // If no text can be built, control and tooltip keep their earlier one, while the tool's
  // rectangle is still renewed.
  if (built) SetWindowTextW(control, text);
  RECT rect{};
  GetWindowRect(control, &rect);
  // The RECT is converted as two points, from screen coordinates, meant by the null window, to the
  // dialog's client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
  uiTltp_NewToolRect(dialog, tooltip, toolId, TTF_SUBCLASS, rect);
  if (built) {
    // Stored first, because the tooltip is given the record's field and not the local buffer,
    // which ends with this call. If the setter refuses the text, the tooltip keeps showing the
    // earlier one.
    uiData_SetZoomToolTipString(data, text);
    uiTltp_UpdateText(dialog, tooltip, toolId, TTF_SUBCLASS, data->zoomToolTip);
  }
  return result;
}
