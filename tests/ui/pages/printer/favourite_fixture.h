// Favourites dialogs over a sheet of the colour model: the sheet's printer opened with all access
// (the favourites are the user's, below the printer's key) and the sheet's work area in its UI data.
#pragma once

#include "favourites/fav_work_area.h"
#include "page_fixture.h"

#include <string>
#include <vector>

namespace ui_test {

// The copies item, and the edit dialog: its number and template.
inline constexpr DDMID kCopies = 0x000C;
inline constexpr LONG kEditDialogNo = 36;
inline constexpr int kEditTemplate = 930;

class FavouritePageTest : public PageTest {
 protected:
  // The sheet of these windows with its work area.
  void OpenSheet(std::vector<const UiWndInfo*> windows);
  void TearDown() override;

  // An item of the favourite stored at index, as it loads; -1 when it does not load.
  LONG_PTR StoredValue(DWORD index, DDMID id);

  // The window's picture and its controls' texts against tests/ui/pages/printer/golden/<name>.png
  // and <name>.txt (KVT_UPDATE_GOLDEN=1 writes them there instead).
  void ExpectGoldenPicture(HWND window, const std::string& name);

  HANDLE all_ = nullptr;
  UserSelWorkArea* area_ = nullptr;
};

}  // namespace ui_test
