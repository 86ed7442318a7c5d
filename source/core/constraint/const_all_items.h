// The constraint pass over all items that the property pages' defaults button runs: each item's
// current value is evaluated in the defaults pass and the solutions of its matched rules are
// written. The caller repeats the pass while it answers 2; an item that keeps changing is put on
// the skip list, so a cascade of rules that never settles ends with -1 and an error box.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

struct CdmSkipListEntry {
  WORD id;
  WORD changed;
};

struct CdmSkipList {
  CdmSkipListEntry* entries;
  WORD count;
  WORD capacity;
};

// 1 settled, 2 an item was changed (call again), -1 failure or a cascade that did not settle.
// With 2, *message (may be null) receives the warning text of the rules that changed the item, or
// null when none can be made; the caller frees it.
INT cdmAllDataConstUpdate(HINSTANCE resource, CdddHandle* ddd, void* uiContext, void* devmode, void* printerData,
                          LPWSTR* message, HWND owner, CdmSkipList* skip, WORD* lastId);
