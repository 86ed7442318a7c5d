// The layout picture's icon tooltips on a page: the sheet's record and tools made once, their texts
// and rectangles renewed from the page's settings, the record freed with the sheet.
#include "framework/layout_tooltip_hooks.h"

#include "core/util/resource_service.h"
#include "framework/choice_lists.h"
#include "framework/page_tables.h"
#include "framework/tooltips.h"
#include "framework/ui_accessors.h"
#include "framework/ui_queries.h"
#include "platform/user/window.h"
#include "preview/picture_settings.h"

#include <new>

namespace {

constexpr DWORD kCapExtendedBanner = 0x8000000;

}  // namespace

BOOL local_LayoutIconToolTipInit(MsgInfo* info) {
  UiData* data = info == nullptr ? nullptr : uiGetUiData(info->dialog);
  const HINSTANCE resource = resource_get_hInstance();
  if (data == nullptr || resource == nullptr) return FALSE;
  // The record lives in UiData, so a second page of the sheet reuses it. With nothrow a failed
  // allocation gives null, which the next line turns into FALSE.
  if (data->layoutToolTip == nullptr) data->layoutToolTip = new (std::nothrow) UiLayoutToolTip{};
  if (data->layoutToolTip == nullptr) return FALSE;
  HWND toolTip = nullptr;
  uiData_GetToolTip(data, info->windowKind, &toolTip);
  if (toolTip == nullptr) {
    toolTip = uiTltp_InitToolTip(info->dialog, UI_TOOLTIP_MAXWIDTH, resource);
    if (toolTip == nullptr) return FALSE;
    // Kept under the window kind so that later pages of that kind, and
    // local_LayoutIconToolTipUpdate, find this window instead of needing their own.
    uiData_SetToolTip(data, info->windowKind, toolTip);
  }
  return uiLayoutToolsAdd(info->dialog, toolTip, *data->layoutToolTip, resource);
}

BOOL local_LayoutIconToolTipUpdate(MsgInfo* info, LONG pictureId) {
  UiData* data = info == nullptr ? nullptr : uiGetUiData(info->dialog);
  const HINSTANCE resource = resource_get_hInstance();
  HWND toolTip = nullptr;
  HWND picture = info == nullptr ? nullptr : GetDlgItem(info->dialog, pictureId);
  // Needs an earlier local_LayoutIconToolTipInit: without its record or its tooltip window the
  // update ends with FALSE and changes no tool.
  if (data == nullptr || data->layoutToolTip == nullptr || data->ddd == nullptr || resource == nullptr ||
      picture == nullptr || !uiData_GetToolTip(data, info->windowKind, &toolTip) || toolTip == nullptr) {
    return FALSE;
  }
  kvt::preview::LayoutPreviewOption option{};
  if (kvt::preview::bmp_GetLayoutOption(kvt::preview::PictureSource{data, info->devmode, info->printerData},
                                        option) != 0) {
    return FALSE;
  }
  ChoiceLists lists(resource, data, info->devmode, info->printerData);
  // The lambda holds lists by reference, so source must not be used after lists goes out of scope.
  const UiLayoutTextSource source{resource, [&lists](DDMID id) { return lists.Of(id); }, KVT_FAX_UI ? TRUE : FALSE,
                                  uiCom_CheckCapability(data, kCapExtendedBanner)};
  if (!local_MakeIconStrings(option, source, data->layoutToolTip)) return FALSE;
  RECT area{};
  GetWindowRect(picture, &area);
  // The tools are placed in the dialog's client coordinates. A picture at screen (300, 200) in a
  // dialog whose client area starts at (250, 120) gives the corner (50, 80).
  POINT corner{area.left, area.top};
  ScreenToClient(info->dialog, &corner);
  return uiLayoutToolsUpdate(info->dialog, toolTip, corner, *data->layoutToolTip);
}

BOOL uiBitmapLayoutTTDelete(UiData* data) {
  if (data == nullptr) return TRUE;
  delete data->layoutToolTip;
  // The null lets a later set-up make a new record, and makes a second call do nothing.
  data->layoutToolTip = nullptr;
  return TRUE;
}
