/*
 * Builds select lists on first request and keeps them by item until the object goes, so a pointer
 * handed out stays good that long. A failed creation is kept as null too and is not tried again.
 */
#include "framework/choice_lists.h"

#include "core/devmode/ddm_items.h"
#include "framework/page_tables.h"

ChoiceLists::~ChoiceLists() {
  for (auto& [id, list] : lists_) cdmSelectInfoFree(list);
}

const CdmSelectItemInfo* ChoiceLists::Of(DDMID id) {
  auto found = lists_.find(id);
  if (found != lists_.end()) return found->second;
  CdmSelectItemInfo* list =
      cdmCreateSelectItemInfo(resource_, data_->ddd, id, devmode_, printerData_, nullptr, data_->printer);
  lists_[id] = list;
  return list;
}

LPCWSTR ChoiceLists::NameOf(DDMID id, ULONG_PTR value) {
  const CdmSelectItemInfo* list = Of(id);
  const LONG choice = list == nullptr ? -1 : uiSelectSearchSelPos(list, &value, DdmTypeU16);
  return choice < 0 ? nullptr : cdmGetSelectItemName(list, choice);
}
