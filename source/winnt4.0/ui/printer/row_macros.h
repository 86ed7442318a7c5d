// Shorthands of the row tables of the printer variant's dialogs.
#pragma once

#include "framework/ui_description.h"

#include <iterator>

// Display items with pass mask 3.
inline constexpr SHORT UI_PRN_PASS = 3;

template <size_t N>
constexpr DWORD uiPrnItemCount(const UiDspInfo (&)[N]) {
  return static_cast<DWORD>(N);
}

// The count and list of a row's display items.
#define KVT_ITEMS(list) uiPrnItemCount(list), list
