/*
 * Links and frees the nodes of a list in which a node's place from the front is the reverse of its
 * place in order of addition. Lookups by key and by index can both yield the node together with
 * the one before it, which Unlink needs because nodes link only forward. Both add functions refuse
 * a null record, so a null record from a lookup or a walk means that no node was there.
 */
#include "framework/chain_list.h"

#include "platform/win/memory.h"

namespace {

// The wildcard works on the search side only: a node stored with key 2 0xFFFF is not found by a
// search for, say, 5.
bool KeysMatch(const UiComChainNode* node, LONG key1, LONG key2) {
  return node->key1 == key1 && (key2 == UI_CHAIN_ANY_KEY2 || node->key2 == key2);
}

// previous must be the node directly before node, or null when node is the first; another pointer
// would break the chain or drop nodes from it.
void Unlink(UiComChainList* list, UiComChainNode* node, UiComChainNode* previous) {
  if (previous == nullptr) {
    list->first = node->next;
  } else {
    previous->next = node->next;
  }
  GlobalFree(node);
  --list->count;
}

// The node at a position counted from the front (0 the newest), with the one before it.
UiComChainNode* NodeFromFront(const UiComChainList* list, LONG position, UiComChainNode** previous) {
  UiComChainNode* before = nullptr;
  UiComChainNode* node = list->first;
  for (LONG i = 0; node != nullptr && i < position; ++i) {
    before = node;
    node = node->next;
  }
  if (previous != nullptr) *previous = before;
  return node;
}

// The position from the front of the index-th node in order of addition, or -1 out of range.
LONG PositionOfIndex(const UiComChainList* list, LONG index) {
  // With three nodes, index 0 gives position 2, the last from the front, and index 2 gives
  // position 0.
  if (list == nullptr || index < 0 || list->count < 0 || list->count <= index) return -1;
  return list->count - 1 - index;
}

}  // namespace

// GPTR zeroes the block, and that already is the empty list: count 0 and first null.
UiComChainList* uiComChainListCreate() { return static_cast<UiComChainList*>(GlobalAlloc(GPTR, sizeof(UiComChainList))); }

BOOL uiComChainListAdd(UiComChainList* list, LONG key1, LONG key2, void* record) {
  if (list == nullptr || record == nullptr) return FALSE;
  auto* node = static_cast<UiComChainNode*>(GlobalAlloc(GPTR, sizeof(UiComChainNode)));
  if (node == nullptr) return FALSE;
  node->key1 = key1;
  node->key2 = key2;
  node->record = record;
  node->next = list->first;
  list->first = node;
  ++list->count;
  return TRUE;
}

BOOL uiComChainListAddByIndex(UiComChainList* list, LONG index, LONG key1, LONG key2, void* record) {
  if (list == nullptr || record == nullptr || index < 0 || index > list->count) return FALSE;
  auto* node = static_cast<UiComChainNode*>(GlobalAlloc(GPTR, sizeof(UiComChainNode)));
  if (node == nullptr) return FALSE;
  node->key1 = key1;
  node->key2 = key2;
  node->record = record;
  // The nodes in front are the count - index newer ones.
  UiComChainNode** link = &list->first;
  // link is the address of the pointer to rewrite, so the front needs no case of its own. With
  // count 3 and index 1 it moves past 2 newer nodes; with index 3 it stays at the front.
  for (LONG newer = list->count - index; newer > 0; --newer) link = &(*link)->next;
  node->next = *link;
  *link = node;
  ++list->count;
  return TRUE;
}

UiComChainNode* uiComChainListSearchForChainList(const UiComChainList* list, LONG key1, LONG key2,
                                                 UiComChainNode** previous) {
  if (previous != nullptr) *previous = nullptr;
  if (list == nullptr) return nullptr;
  UiComChainNode* before = nullptr;
  for (UiComChainNode* node = list->first; node != nullptr; before = node, node = node->next) {
    if (KeysMatch(node, key1, key2)) {
      if (previous != nullptr) *previous = before;
      return node;
    }
  }
  return nullptr;
}

void* uiComChainListSearch(const UiComChainList* list, LONG key1, LONG key2) {
  UiComChainNode* node = uiComChainListSearchForChainList(list, key1, key2, nullptr);
  return node == nullptr ? nullptr : node->record;
}

BOOL uiComChainListDelete(UiComChainList* list, LONG key1, LONG key2) {
  UiComChainNode* previous = nullptr;
  UiComChainNode* node = uiComChainListSearchForChainList(list, key1, key2, &previous);
  if (node == nullptr) return FALSE;
  Unlink(list, node, previous);
  return TRUE;
}

BOOL uiComChainListDestroy(UiComChainList** list) {
  if (list == nullptr) return FALSE;
  // A list already cleared counts as destroyed, so the call can be repeated.
  if (*list == nullptr) return TRUE;
  for (UiComChainNode* node = (*list)->first; node != nullptr;) {
    // Read before the free, since the node's memory is gone after it.
    UiComChainNode* next = node->next;
    GlobalFree(node);
    node = next;
  }
  GlobalFree(*list);
  *list = nullptr;
  return TRUE;
}

void* uiComChainListSeqSearchStart(const UiComChainList* list, UiComChainNode** next) {
  if (next != nullptr) *next = nullptr;
  if (list == nullptr) return nullptr;
  return uiComChainListSeqSearchNext(list->first, next);
}

void* uiComChainListSeqSearchNext(const UiComChainNode* node, UiComChainNode** next) {
  // A null node gives a null record and a null *next, so a caller can loop until the record is
  // null.
  if (next != nullptr) *next = node == nullptr ? nullptr : node->next;
  return node == nullptr ? nullptr : node->record;
}

void* uiComChainListGetDataByIndex(const UiComChainList* list, LONG index) {
  const LONG position = PositionOfIndex(list, index);
  if (position < 0) return nullptr;
  UiComChainNode* node = NodeFromFront(list, position, nullptr);
  return node == nullptr ? nullptr : node->record;
}

BOOL uiComChainListDeleteByIndex(UiComChainList* list, LONG index) {
  const LONG position = PositionOfIndex(list, index);
  if (position < 0) return FALSE;
  UiComChainNode* previous = nullptr;
  UiComChainNode* node = NodeFromFront(list, position, &previous);
  if (node == nullptr) return FALSE;
  Unlink(list, node, previous);
  return TRUE;
}
