/*
 * Looks up the icon that belongs to a favourite's select-list item and passes it with the name to
 * the shared owner-draw routine.
 */
#include "favourites/fav_line.h"

#include "core/handle/select_item_info.h"
#include "core/util/resource_service.h"
#include "favourites/fav_store.h"
#include "framework/list_line.h"
#include "framework/list_param.h"

namespace {
// The favourites' own list record: each line its favourite's mark and name.
const UiLbCbParam Lbcb_FvLst = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_CONST_ICON, nullptr, nullptr, nullptr, 0};
}  // namespace

BOOL fav_DrawFavoriteLine(const DRAWITEMSTRUCT& draw, int index, CdddHandle* ddd, DWORD selectNumber, LPCWSTR text) {
  const CdmSelectInfoPtr choices(
      cdmCreateSelectItemInfo(resource_get_hInstance(), ddd, kFavoriteSelectList, nullptr, nullptr, nullptr));
  const LONG count = choices ? cdmGetSelectItemNum(choices.get()) : 0;
  // A number equal to the count already falls back to item 0: with 12 items, 11 is the last one
  // taken as it is. Without a list the count is 0.
  const LONG item = static_cast<LONG>(selectNumber) < count ? static_cast<LONG>(selectNumber) : 0;
  const HICON icon = choices ? cdmGetIconHandle(choices.get(), item) : nullptr;
  const LcbxLine line{Lbcb_FvLst.flags, index, text, reinterpret_cast<ULONG_PTR>(icon), nullptr, nullptr,
                      nullptr, nullptr, nullptr};
  return Lcbx_OwnerDrawItem(draw, line);
}
