// The settings of a favourite as a tree (control 1759 of the edit dialog): one branch per page, one
// line per setting ("name : value"), a "*" before every value that differs from the default, and
// the branches that hold such a difference expanded.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "core/paper/user_paper_name.h"
#include "platform/user/window.h"

#include <string>
#include <vector>

// One row of the description: a heading (string, no item), a named group (item and sub-list), a
// setting line (item, no sub-list; with a string, that string names it). A list ends with -3.
struct UserDevmodeTbl {
  LONG stringId;
  DDMID id;
  const UserDevmodeTbl* sub;
};

extern const UserDevmodeTbl UserDevmodeTbl_Root[];

// What the lines of a favourite are made from.
struct FavTreeContext {
  HINSTANCE resource;
  CdddHandle* ddd;
  KVTDEVMODE* devmode;   // the favourite's settings
  KVTDEVMODE* defaults;  // the device description's defaults
  void* printerData;
  LONG coverDialogKind;  // uiCom_GetCoverInsertDlgKind
  bool monochrome;
  SHORT unit = 0;                   // lengths in inches for UI_UNIT_INCH, else in millimetres
  bool scrambledPasswords = false;  // the model keeps passwords scrambled in their secret items
  HANDLE printer = nullptr;         // the favourite's store, for its paper margins
  int index = 0;                    // the favourite's registry index
  CdmPaperUnit paperUnit{};         // the unit a user paper's size shows in
};
// The line a setting shows: "name : value" with "*" first when it differs from the default. False
// for a line that is left out (hidden name, unknown method, unreadable item).
// Lines the stamp colour shows before its own (its red and green parts) go to *leading.
bool l_MakeFncAndItemName(const FavTreeContext& context, const UserDevmodeTbl& row, std::u16string* text,
                          bool* differs, std::vector<std::u16string>* leading = nullptr);
// A DDD name for a line: null for a hidden name ("!" first), else the part before the first LF.
bool l_RemakeDspFncAndItemName(std::u16string* name);

// Builds the tree of a favourite's settings into the tree control: deletes every item, then one
// level after the other from the root list. False when the tree cannot be filled.
BOOL uiDispFavoriteTree(HWND dialog, LONG treeId, const FavTreeContext& context);
