// The lines of the favourite's settings tree: reading an item of the favourite, its value as the
// pages name it, and the paper-margin branch. Shared by the tree builder and its line renderers.
#pragma once

#include "core/handle/select_item_info.h"
#include "favourites/fav_tree.h"
#include "platform/user/controls.h"

#include <string>

inline constexpr int kFavTreeLineChars = 256;

// Adds the line as the parent's last child; null when it cannot.
HTREEITEM fav_TreeInsert(HWND tree, HTREEITEM parent, const std::u16string& text);
// The item's choices with user-defined papers under their stored names.
CdmSelectInfoPtr fav_TreeChoices(const FavTreeContext& context, DDMID id);
bool fav_TreeRead(KVTDEVMODE* devmode, void* printerData, DDMID id, DWORD* type, ULONG_PTR* value);
std::u16string fav_TreeValueText(DWORD type, ULONG_PTR value);
// True when the favourite's value differs from the default's; false when either cannot be read.
bool fav_TreeDiffers(const FavTreeContext& context, DDMID id);
std::u16string fav_TreeLoadText(HINSTANCE resource, LONG id);
// The item's name in the device description (the handler's when it gives one); empty when none.
std::u16string fav_TreeItemName(const FavTreeContext& context, DDMID id, const CdmSelectItemInfo* choices);

// The paper-margin branch under parent, when margin printing differs from its default: every paper
// of the model with its four margins, the stored ones of the favourite or the defaults. True when a
// margin differs.
bool l_subDispPaperMargin(HWND tree, const FavTreeContext& context, HTREEITEM parent);
