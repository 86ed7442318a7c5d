/*
 * Answers help requests, closes help and shows the conflict messages collected for the sheet.
 * uiMsg_Help filters the messages and passes them to uiHelp, which picks the WinHelp command by
 * message and checks the control against the page's help pairs. The conflict texts live in the
 * sheet's UiData and are freed once shown.
 */
#include "framework/msg_slots.h"

#include "core/constraint/const_imageable_area.h"
#include "core/util/resource_service.h"
#include "framework/page_tables.h"
#include "framework/ui_accessors.h"
#include "platform/res/resource.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/shell_help.h"
#include "platform/user/user_messages.h"

namespace {

constexpr UINT kConstCaptionId = 265;
constexpr int kSlotCaptionChars = 128;
constexpr SHORT kMenuKeyPoint = -1;

// The first help pair whose control is `window`, or null.
const UiHelpPair* HelpPairOf(HWND dialog, const UiHelpPair* pairs, HWND window) {
  // The pair array ends at control ID 0. A null window matches nothing, although GetDlgItem also
  // gives null for a control the dialog lacks.
  for (const UiHelpPair* pair = pairs; window != nullptr && pair != nullptr && pair->controlId != 0; ++pair) {
    if (GetDlgItem(dialog, static_cast<int>(pair->controlId)) == window) return pair;
  }
  return nullptr;
}

// The dialog's child under a WM_CONTEXTMENU point: two signed 16-bit screen coordinates.
HWND ChildAt(HWND dialog, LPARAM lParam) {
  // The casts keep the sign, which screens left of or above the primary one need: lParam
  // 0xFFF60014 is x 20, y -10, while an unsigned read would give y 65526.
  POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  if (point.x == kMenuKeyPoint && point.y == kMenuKeyPoint) return nullptr;
  if (!ScreenToClient(dialog, &point)) return nullptr;
  const HWND child = ChildWindowFromPoint(dialog, point);
  // ChildWindowFromPoint returns the dialog itself for a point on its bare surface, which has no
  // help pair.
  return child == dialog ? nullptr : child;
}

}  // namespace

INT_PTR uiMsg_Help(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo*) {
  if (message != WM_NOTIFY && message != WM_HELP && message != WM_CONTEXTMENU) return 1;
  return uiHelp(dialog, message, wParam, lParam, dialogNo);
}

INT_PTR uiHelp(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo) {
  if (dialog == nullptr || dialogNo == UI_DLGNO_NONE) return 1;
  const UiControlInfo* info = uiGetControlInfoByDlgNo(dialog, dialogNo);
  LPCWSTR helpFile = uiGetHelpFileName(dialog);
  if (info == nullptr || helpFile == nullptr || *helpFile == u'\0') return 1;
  const auto pairs = reinterpret_cast<ULONG_PTR>(info->help);
  switch (message) {
    case WM_HELP: {
      const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
      const HWND item = help == nullptr ? nullptr : static_cast<HWND>(help->hItemHandle);
      // WinHelp receives the whole pair array and finds the context itself; the search here just
      // keeps controls without a pair from opening help.
      if (HelpPairOf(dialog, info->help, item) != nullptr) WinHelpW(item, helpFile, HELP_WM_HELP, pairs);
      break;
    }
    case WM_CONTEXTMENU:
      if (HelpPairOf(dialog, info->help, ChildAt(dialog, lParam)) != nullptr) {
        WinHelpW(reinterpret_cast<HWND>(wParam), helpFile, HELP_CONTEXTMENU, pairs);
      }
      break;
    case WM_NOTIFY:
      // The notification code is not looked at here, so the caller must pass on PSN_HELP alone.
      if (info->helpContext != 0) WinHelpW(dialog, helpFile, HELP_CONTEXT, info->helpContext);
      break;
    default:
      break;
  }
  return 1;
}

INT_PTR uiMsg_Destroy(HWND dialog, UINT, WPARAM, LPARAM, LONG, DspPrpInfo*) {
  if (uiGetUiData(dialog) == nullptr) return 0;
  return WinHelpW(dialog, uiGetHelpFileName(dialog), HELP_QUIT, 0) ? 0 : 1;
}

INT_PTR uiMsg_DisplayConstMsg(HWND dialog, UINT message, WPARAM, LPARAM, LONG, DspPrpInfo*) {
  if (message != UIMSG_DISPLAYCONSTMSG) return 1;
  UiData* data = uiGetUiData(dialog);
  WCHAR caption[kSlotCaptionChars] = {};
  // Leaving here keeps the texts, so a failed caption load does not lose them.
  if (data == nullptr || data->conflictTexts == nullptr ||
      LoadStringW(resource_get_hInstance(), kConstCaptionId, caption, kSlotCaptionChars) <= 0) {
    return 0;
  }
  for (LPCWSTR text : data->conflictTexts->text) {
    // The texts fill the array from the front; the first null ends them.
    if (text == nullptr) break;
    MessageBoxW(dialog, text, caption, MB_ICONWARNING);
  }
  uiComAllConstCheckDestroy(&data->conflictTexts);
  return 1;
}
