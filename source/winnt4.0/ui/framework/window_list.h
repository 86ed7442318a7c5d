// The windows of both builds: every page and child dialog with its dialog number, kind, template and
// the build whose sheets list it.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

#include <span>

enum class UiWindowKind {
  kRoot,   // a page of a sheet
  kTab,    // a tab of a child property sheet
  kModal,  // a modal child dialog
  kNone,   // never opened
};

enum class UiBuild { kFax = 1, kPrinter = 2, kBoth = 3 };

struct UiWindowListing {
  LONG dialogNo;
  const char* record;  // the window record's name
  UiWindowKind kind;
  DWORD faxTemplate;      // 0: none
  DWORD printerTemplate;  // 0: none
  UiBuild build;
  DDMID titleItem;  // 0: none; the window is titled by the item's name
  LONG titleString;  // -3: none; the window is titled by the string
  const char* role;
};

// Every window of both builds.
std::span<const UiWindowListing> uiWindowList();
// The template a build shows the window with, 0 for none.
DWORD uiWindowTemplate(const UiWindowListing& window, UiBuild build);
// True when the window belongs to the build (kFax or kPrinter).
bool uiWindowInBuild(const UiWindowListing& window, UiBuild build);
