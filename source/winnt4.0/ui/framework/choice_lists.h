// Choice lists of items made from the device description for one piece of work and freed with it.
#pragma once

#include "core/handle/select_item_info.h"
#include "core/ui_services/ui_data.h"

#include <map>

class ChoiceLists {
 public:
  ChoiceLists(HINSTANCE resource, const UiData* data, void* devmode, void* printerData)
      : resource_(resource), data_(data), devmode_(devmode), printerData_(printerData) {}
  ChoiceLists(const ChoiceLists&) = delete;
  ChoiceLists& operator=(const ChoiceLists&) = delete;
  ~ChoiceLists();
  // The item's list, or null when it has none.
  const CdmSelectItemInfo* Of(DDMID id);
  // The name of the choice whose device value is value (16-bit), or null.
  LPCWSTR NameOf(DDMID id, ULONG_PTR value);

 private:
  HINSTANCE resource_;
  const UiData* data_;
  void* devmode_;
  void* printerData_;
  std::map<DDMID, CdmSelectItemInfo*> lists_;
};
