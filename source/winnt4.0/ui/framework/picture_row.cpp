/*
 * Handles the messages of a picture row. The control is subclassed at WM_INITDIALOG and from then
 * on mainly told to repaint, because the picture is built from the current settings at paint time.
 * Palette and redisplay messages are finished in the switch; page notifications are sorted out
 * after it by their code. The ID tables decide which controls repaint on which occasion and which
 * get an icon set instead.
 */
#include "framework/picture_row.h"

#include "core/fields/cdm_item_io.h"
#include "core/util/resource_service.h"
#include "framework/dispatch.h"
#include "framework/simple_controls.h"
#include "margin_icon.h"
#include "picture_builders.h"
#include "framework/picture_control.h"
#include "picture_page_events.h"
#include "platform/user/propsheet.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr LONG kLccSample = 1282;
// Icons set from the settings rather than painted.
constexpr LONG kMarginIcons[] = {1199, 1205, 1508, 1531};
// Pictures repainted when their page shows, and those repainted when the settings change.
constexpr LONG kRepaintedAtActivation[] = {1186, 1187, 1310};
constexpr LONG kRepaintedAtRedisplay[] = {1186, 1187, 1212, 1282, 1285, 1310, 1340, 1527, 1534, 1556, 1766};

template <size_t N>
bool Among(const LONG (&ids)[N], LONG id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// An item that cannot be read counts as 0, so the icon settings are complete in every case.
LONG Number(const MsgInfo* info, DDMID id) {
  LONG value = 0;
  return cdm_ReadNumber(id, info->devmode, info->printerData, &value) ? value : 0;
}

void SetMarginIcon(const MsgInfo* info, LONG controlId) {
  if (info->devmode == nullptr) return;
  const kvt::preview::MarginIconSettings settings{Number(info, 0x1B5), Number(info, 0x10B), Number(info, 0x50B),
                                                  Number(info, 0x142)};
  kvt::preview::bmp_DrawMarginIcon(resource_get_hInstance(), info->dialog, controlId, settings);
}

void Repaint(const MsgInfo* info, LONG controlId) { kvt::preview::bmp_SendWmPaintMsg(info->dialog, controlId); }

}  // namespace

int uiBitmap(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr || info->dialog == nullptr) return 0;
  const LONG id = row->controlId;
  HWND control = GetDlgItem(info->dialog, id);
  switch (message) {
    case WM_INITDIALOG: kvt::preview::bmp_SubclassPictureControl(info->dialog, id); return 0;
    case WM_QUERYNEWPALETTE: Repaint(info, id); return 0;
    case WM_PALETTECHANGED:
      // wParam is the window that caused the palette change. Repainting that one could realize its
      // palette again and send the message round in a loop.
      if (reinterpret_cast<HWND>(wParam) != control) Repaint(info, id);
      return 0;
    case UIMSG_REDISPLAY:
      if (Among(kRepaintedAtRedisplay, id)) Repaint(info, id);
      if (Among(kMarginIcons, id)) SetMarginIcon(info, id);
      return 0;
    default: break;
  }
  const UINT code = uiNotifyCode(message, lParam);
  UiData* data = uiGetUiData(info->dialog);
  // For messages other than WM_NOTIFY the code is 0, which matches none of the branches.
  if (code == static_cast<UINT>(PSN_SETACTIVE)) {
    if (id == kLccSample && data != nullptr) kvt::preview::bmp_LccPageNotify(resource_get_hInstance(), data, code);
    if (Among(kMarginIcons, id)) SetMarginIcon(info, id);
    if (Among(kRepaintedAtActivation, id)) Repaint(info, id);
  } else if (code == static_cast<UINT>(PSN_RESET) || code == static_cast<UINT>(PSN_APPLY) ||
             code == static_cast<UINT>(PSN_KILLACTIVE)) {
    // Leaving the page, Apply and Cancel all end the sample; the next PSN_SETACTIVE notifies it
    // again.
    if (id == kLccSample && data != nullptr) kvt::preview::bmp_EndLCC(data);
  }
  return 0;
}
