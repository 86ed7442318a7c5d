// UiComChainList: the UI code's one container, a singly linked list of records its users own, each
// under two 32-bit keys. New nodes go in front, so walks start at the newest node while an index
// counts in order of addition (index 0 is the oldest). Freeing the list frees only its nodes.
#pragma once

#include "platform/win/types.h"

// A search for key 2 with this value matches any stored key 2.
inline constexpr LONG UI_CHAIN_ANY_KEY2 = 0xFFFF;

struct UiComChainNode {
  LONG key1;
  LONG key2;
  UiComChainNode* next;  // the next older node
  void* record;
};

struct UiComChainList {
  LONG count;
  UiComChainNode* first;  // the newest node
};

// A new empty list, or null without memory.
UiComChainList* uiComChainListCreate();
// Puts a node for record in front; 0 for a null list, a null record or no memory, else 1.
BOOL uiComChainListAdd(UiComChainList* list, LONG key1, LONG key2, void* record);
// The first node from the front under key1 and key2 (or any key 2 for UI_CHAIN_ANY_KEY2); *previous
// (when given) receives the node before it, null for the first. Null when absent.
UiComChainNode* uiComChainListSearchForChainList(const UiComChainList* list, LONG key1, LONG key2,
                                                 UiComChainNode** previous);
// The record of that node, or null.
void* uiComChainListSearch(const UiComChainList* list, LONG key1, LONG key2);
// Unlinks and frees the first matching node (not its record); 1 when found, else 0.
BOOL uiComChainListDelete(UiComChainList* list, LONG key1, LONG key2);
// Frees every node and the header (no records) and clears *list; 0 for a null pointer, else 1.
BOOL uiComChainListDestroy(UiComChainList** list);
// A walk from the newest node: its record, the node after it in *next; null for an empty list. The
// next node is taken before the caller sees the record, so deleting the visited node is safe.
void* uiComChainListSeqSearchStart(const UiComChainList* list, UiComChainNode** next);
void* uiComChainListSeqSearchNext(const UiComChainNode* node, UiComChainNode** next);
// The record of the index-th node in order of addition; null for an index out of range.
void* uiComChainListGetDataByIndex(const UiComChainList* list, LONG index);
// Puts a node for record so that it becomes the index-th in order of addition (index = count adds it
// as the newest); 0 for an index outside 0 .. count, a null list or record, or no memory.
BOOL uiComChainListAddByIndex(UiComChainList* list, LONG index, LONG key1, LONG key2, void* record);
// Unlinks and frees the index-th node in order of addition (not its record); 1, or 0 out of range.
BOOL uiComChainListDeleteByIndex(UiComChainList* list, LONG index);
