// Lays the described dialogs out in dialog units and writes them as DIALOGEX resource statements.
// Rows run top to bottom, controls left to right; nothing overlaps and everything stays inside the
// dialog (property pages are all kPageWidth x kPageHeight and fail the build when their rows do not fit);
// a control ID other than -1 stands once in a dialog.
#pragma once

#include "dialog_description.h"

#include <string>
#include <vector>

namespace resgen {

// The size of every property page: as wide and high as the paper page's settings and its layout
// picture need side by side.
constexpr int kPageWidth = 300, kPageHeight = 236;

struct PlacedControl {
  ControlDescription described;
  int x = 0, y = 0, width = 0, height = 0;  // the visible rectangle
  int templateHeight = 0;                   // combo boxes: with their drop-down list
  bool firstOfGroup = false;                // radio buttons: starts a group
  bool insideRadioGroup = false;            // other controls between buttons of one group: start none
};

struct PlacedDialog {
  const DialogDescription* described = nullptr;
  int width = 0, height = 0;
  std::vector<PlacedControl> controls;
};

PlacedDialog LayOutDialog(const DialogDescription& dialog);

std::string DialogScript(const std::vector<PlacedDialog>& dialogs);

}  // namespace resgen
