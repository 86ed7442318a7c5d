// Constraint tests as a property sheet meets them: a window with the sheet's UI data over a printer
// of the colour model, scripted message boxes, and a model that also names the layout, poster-tile
// and zoom items.
#pragma once

#include "constraint_fixture.h"
#include "core/ui_services/ui_data.h"
#include "framework/lparam_table.h"
#include "framework/ui_description.h"

#include <string>
#include <vector>

namespace constraint_test {

// The colour source with the layout, poster-tile, zoom-flag and zoom items, so that texts can name them.
YAML::Node PosterSource();

class SheetTest : public ConstraintTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stamps are registered until the store holds count of them, the six built-in ones included; 32
  // fill it.
  void StoreStamps(DWORD count);
  // A 2 x 2 poster of A4 on A4 at the zoom.
  void Poster(LONG zoom);
  // A message box text of ASCII characters, as a narrow string.
  static std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

  // The page of the edit rows; shown once ui_.shownDialogNo names it.
  static constexpr LONG kEditPage = 7;

  HWND window_ = nullptr;  // a page keeping the sheet's table
  HANDLE printer_ = nullptr;
  UiData ui_{};
  UiLParamTbl* table_ = nullptr;
};

}  // namespace constraint_test
