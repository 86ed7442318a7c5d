/*
 * Adjusts the controls of the finishing dialogs by wrapping the common combo box, radio, text and
 * dummy handlers. The extra work happens when uiIsShowMessage accepts the message: the handler
 * reads the current items through the MsgInfo and changes what the control offers, says or shows.
 * Data the common handler should work with is changed before it is called, while window text,
 * visibility and enabling are changed after it. The two fold-direction handlers share
 * ShowDirection, so the frame and its radio buttons follow the same fold kind. Nothing is kept
 * here between calls.
 */
#include "printer/finishing_handlers.h"

#include "core/ddd/ddd.h"
#include "core/kernel/rendering/km_ddd_accessors.h"
#include "core/util/resource_service.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/list_control.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_device_queries.h"
#include "framework/ui_queries.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr DDMID kFinishingHandlersPaperSize = 0x0008, kFinishingHandlersOrientation = 0x0007, kFinishingHandlersDuplex = 0x0010;
constexpr DDMID kMixedOrientation = 0x0148, kFinishingHandlersOutputSide = 0x01B5, kMixedPunch = 0x0157;
constexpr DDMID kFinishingHandlersCoverSheet = 0x014C, kFinishingHandlersCoverTray = 0x014D, kCoverPaperType = 0x0184;
constexpr DDMID kFoldKind = 0x01C0, kFinishingHandlersZFoldDirection = 0x01C1, kFinishingHandlersFoldDirection = 0x01C2;
constexpr WORD kVisiblePapersInfo = 34;
constexpr LONG kFinishingHandlersLandscape = 2;

// A paper size stands in at most one of these two lists. The list decides which combination of
// orientations lowers the string number in uiMixStapleHelpStringId, and a size in neither has no
// hint.
constexpr LONG kSizesFirstFlag[] = {1, 9, 13, 258, 283};
constexpr LONG kSizesSecondFlag[] = {3, 8, 12, 257, 282};
constexpr DWORD kCapStapleHintAlternative = 0x20;
// Each is the upper id of a pair: the hint is this string or the one just below it, so 748 or 749,
// and 441 or 442.
constexpr LONG kHintAlternative = 749, kHintPlain = 442;

constexpr DWORD kCapCoverHint = UI_CAPABILITY_NUMBER + 37;
constexpr LONG kCoverHintPartner = 1573;

// The row is the result of DirectionEntry and the column is the button's position in its radio
// table.
constexpr LONG kDirectionKeys[2][2] = {{9215, 9216}, {9217, 9218}};
constexpr int kFinishingHandlersNameChars = 256;

template <size_t N>
bool FinishingHandlersContains(const LONG (&list)[N], LONG value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Folds a failed read into -1 so that callers can compare directly. A test with != therefore also
// holds for an item that cannot be read, which uiDspCovHelp relies on for its duplex test.
LONG FinishingHandlersItem(MsgInfo* info, DDMID id) {
  LONG value = -1;
  return uiCom_GetDmWordValue(info, id, &value) ? value : -1;
}

// The visible paper ids of the device description; empty when it lists none.
std::vector<WORD> VisiblePapers(CdddHandle* ddd) {
  std::vector<WORD> papers;
  if (ddd == nullptr) return papers;
  const WORD count = ddd_GetPrinterInfo_numOfItem(ddd->main, kVisiblePapersInfo);
  for (WORD i = 0; i < count; ++i) {
    WORD id = 0;
    // An entry that fails to read is left out, so the result can be shorter than count.
    if (ddd_GetPrinterInfo_orderedItem(ddd->main, kVisiblePapersInfo, sizeof id, i, &id) == DDD_OK) papers.push_back(id);
  }
  return papers;
}

// The duplex availability of the paper type with that value; -1 when it cannot be read.
LONG PaperTypeDuplex(CdddHandle* ddd, LONG paperType) {
  if (ddd == nullptr) return -1;
  const WORD value = static_cast<WORD>(paperType);
  WORD category = 0;
  void* record = nullptr;
  if (ddma_GetDataX(TRUE, ddd->main, ddd->linked, kDdmVirtualPaperType, &value, &category, &record) != DDD_OK ||
      record == nullptr) {
    return -1;
  }
  BYTE duplex = 0;
  const WORD status = ddd_GetPaperTypeDuplexAvailability(static_cast<const DddRecordHeader*>(record), &duplex);
  // The duplex value has already been copied out, so the record can be freed before the status is
  // judged, and both outcomes release it.
  ddd_Free(&record, DDD_KIND_ANY);
  return status == 0 ? duplex : -1;
}

void FinishingHandlersShowControl(HWND dialog, LONG id, bool shown) {
  if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

// The result serves both as the position in the row's item list and as the row of kDirectionKeys,
// so the dialog rows must list 0x1C1 first and 0x1C2 second.
LONG DirectionEntry(DDMID direction) { return direction == kFinishingHandlersZFoldDirection ? 0 : 1; }

// Makes the row show the entry of the current direction item; that item, or 0.
DDMID ShowDirection(MsgInfo* info, const UiControlTbl* row) {
  const DDMID direction = local_DecideDirectionID(FinishingHandlersItem(info, kFoldKind));
  if (direction != 0) uiTabSetDspPos(info->dialog, row, DirectionEntry(direction));
  return direction;
}

}  // namespace

// Combines both orientations into h: portrait gives 0 or 1, landscape 2 or 3, with the lower
// number when mixedOrientation is 1. The size list picks the h that sets the flag, and output
// sides 0 and 3 reverse it. For size 9, orientation 1, mixedOrientation 2 and output side 1, h is
// 1 and the flag is set, so the plain hint is 442 - 1 = 441; with output side 0 it is 442.
LONG uiMixStapleHelpStringId(LONG paperSize, LONG orientation, LONG mixedOrientation, LONG outputSide,
                             BOOL alternative) {
  // Items that could not be read arrive as -1. For the orientations and the paper size this ends
  // in UI_ID_NONE, while an output side of -1 just leaves the flag unreversed.
  if (orientation != 1 && orientation != kFinishingHandlersLandscape) return UI_ID_NONE;
  LONG h = orientation == kFinishingHandlersLandscape ? 3 : 1;
  if (mixedOrientation == 1) {
    h -= 1;
  } else if (mixedOrientation != 2) {
    return UI_ID_NONE;
  }
  bool flag = false;
  if (FinishingHandlersContains(kSizesFirstFlag, paperSize)) {
    flag = h == 1;
  } else if (FinishingHandlersContains(kSizesSecondFlag, paperSize)) {
    flag = h == 2;
  } else {
    return UI_ID_NONE;
  }
  if (outputSide == 0 || outputSide == 3) flag = !flag;
  return (alternative ? kHintAlternative : kHintPlain) - (flag ? 1 : 0);
}

// A failed read arrives as -1 and gets no direction, just like a kind above 4. ShowDirection takes
// 0 as the sign to leave the row's entry alone.
DDMID local_DecideDirectionID(LONG foldKind) {
  if (foldKind < 0) return 0;
  if (foldKind < 2) return kFinishingHandlersZFoldDirection;
  if (foldKind <= 4) return kFinishingHandlersFoldDirection;
  return 0;
}

int uiMixPaperSize(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The drop-down notice ends here and is not passed on to the common combo box.
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) return 0;
  if (uiIsShowMessage(message, lParam)) {
    // The marks are set before uiComboBox runs, so they are in place when it handles the show
    // message. With an empty list of visible papers, each choice is marked.
    const std::vector<WORD> visible = VisiblePapers(info->ddd);
    const CdmSelectItemInfo* select = uiTabGetSelInfoTblPtr(info, kFinishingHandlersPaperSize);
    const LONG count = cdmGetSelectItemNum(select);
    for (LONG i = 0; i < count; ++i) {
      const auto value = static_cast<WORD>(cdmGetSelectItemDevData(select, i));
      if (std::find(visible.begin(), visible.end(), value) == visible.end()) {
        uiTabSetConstInfoByAppointDdmId(info->dialog, kFinishingHandlersPaperSize, i, 1);
      }
    }
  }
  return uiComboBox(info, message, wParam, lParam, row, param);
}

int uiMixStapleHelp(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  const auto* text = static_cast<const UiTextParam*>(param);
  if (info == nullptr || text == nullptr || !uiIsShowMessage(message, lParam)) {
    return uiStaticText(info, message, wParam, lParam, row, param);
  }
  const BOOL alternative = uiCom_CheckCapability(uiGetUiData(info->dialog), kCapStapleHintAlternative);
  // The hint's string for this one display; the shared record keeps its own.
  UiTextParam shown = *text;
  if (shown.source == UI_TEXT_STRING) {
    shown.stringId = uiMixStapleHelpStringId(FinishingHandlersItem(info, kFinishingHandlersPaperSize), FinishingHandlersItem(info, kFinishingHandlersOrientation),
                                             FinishingHandlersItem(info, kMixedOrientation), FinishingHandlersItem(info, kFinishingHandlersOutputSide), alternative);
  }
  return uiStaticText(info, message, wParam, lParam, row, &shown);
}

// The common radio goes first, so the disabling below has the last word for this message. A punch
// item that cannot be read is -1, not 0, and disables nothing.
int uiMixPunchHolesNum(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void* param) {
  const int result = uiRadio(info, message, wParam, lParam, row, param);
  if (info == nullptr || row == nullptr || !uiIsShowMessage(message, lParam)) return result;
  // The holes punch only sheets of mixed sizes that are punched; a model without the switch keeps them.
  if (FinishingHandlersItem(info, kMixedPunch) == 0) EnableWindow(GetDlgItem(info->dialog, row->controlId), FALSE);
  return result;
}

int uiDspCovHelp(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                 const void* param) {
  const int result = uiHelpText(info, message, wParam, lParam, row, param);
  if (info == nullptr || row == nullptr || !uiIsShowMessage(message, lParam)) return result;
  // Without the capability the visibility stays as uiHelpText left it, and the partner control is
  // not touched.
  if (!uiCom_CheckCapability(uiGetUiData(info->dialog), kCapCoverHint)) return result;
  // Duplex and the paper type suppress the hint only when they read exactly 1; a failed read gives
  // -1 and does not.
  const bool shown = FinishingHandlersItem(info, kFinishingHandlersCoverSheet) == 1 && FinishingHandlersItem(info, kFinishingHandlersCoverTray) == 4 && FinishingHandlersItem(info, kFinishingHandlersDuplex) != 1 &&
                     PaperTypeDuplex(info->ddd, FinishingHandlersItem(info, kCoverPaperType)) != 1;
  FinishingHandlersShowControl(info->dialog, row->controlId, shown);
  FinishingHandlersShowControl(info->dialog, kCoverHintPartner, shown);
  return result;
}

int uiFprDirectionFrame(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr || row == nullptr || !uiIsShowMessage(message, lParam)) {
    return uiCtDmy(info, message, wParam, lParam, row, param);
  }
  // The entry has to be switched before uiCtDmy runs, which would otherwise handle the row with
  // the direction item of an earlier fold kind.
  const DDMID direction = ShowDirection(info, row);
  const int result = uiCtDmy(info, message, wParam, lParam, row, param);
  // Without a direction the frame's text is emptied, so the name from an earlier fold kind does
  // not linger.
  LPCWSTR name = direction == 0 ? nullptr : cdmGetSelectFuncName(uiTabGetSelInfoTblPtr(info, direction));
  SetDlgItemTextW(info->dialog, row->controlId, name == nullptr ? u"" : name);
  return result;
}

int uiFprDirection(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  if (info == nullptr || row == nullptr || !uiIsShowMessage(message, lParam)) {
    return uiRadio(info, message, wParam, lParam, row, param);
  }
  const DDMID direction = ShowDirection(info, row);
  const int result = uiRadio(info, message, wParam, lParam, row, param);
  const auto* radios = static_cast<const UiRadioTbl*>(param);
  if (direction == 0 || radios == nullptr) return result;
  const CdmSelectItemInfo* select = uiTabGetSelInfoTblPtr(info, direction);
  // The button's place in the table is also the index of its choice and of its key string, and the
  // limit of 2 matches the columns of kDirectionKeys. For fold kind 3 the direction is 0x1C2, so
  // the second button shows the name of choice 1 followed by string 9218.
  for (DWORD i = 0; i < radios->count && i < 2; ++i) {
    if (radios->controlIds[i] != row->controlId) continue;
    LPCWSTR name = cdmGetSelectItemName(select, static_cast<LONG>(i));
    // Starts zeroed, so a string absent from the resources adds nothing to the label.
    WCHAR key[kFinishingHandlersNameChars] = {};
    LoadStringW(resource_get_hInstance(), static_cast<UINT>(kDirectionKeys[DirectionEntry(direction)][i]), key,
                kFinishingHandlersNameChars);
    const std::u16string text = std::u16string(name == nullptr ? u"" : name) + key;
    SetDlgItemTextW(info->dialog, row->controlId, text.c_str());
  }
  return result;
}
