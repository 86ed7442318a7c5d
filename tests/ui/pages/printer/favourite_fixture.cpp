/*
 * Gives the favourites tests a sheet whose UI data shares one printer handle and one work area
 * with the fixture. OpenSheet must run before the other helpers, which use that handle or the
 * sheet's table, and TearDown releases both.
 */
#include "favourite_fixture.h"

#include "core/devmode/ddm_access.h"
#include "kvtui/control_report.h"
#include "kvtui/dialog_picture.h"
#include "platform/spool/spooler.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {

void FavouritePageTest::OpenSheet(std::vector<const UiWndInfo*> windows) {
  std::u16string name = u"Page test";
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  // A failed assertion leaves only this function, so the caller's SetUp carries on.
  ASSERT_TRUE(OpenPrinterW(name.data(), &all_, &all));
  ui_.printer = all_;
  MakeSheet(std::move(windows));
  area_ = uiUedAllocUserSelWorkArea();
  ASSERT_NE(area_, nullptr);
  ASSERT_TRUE(uiSetUserSelWorkArea(&ui_, area_));
}

LONG_PTR FavouritePageTest::StoredValue(DWORD index, DDMID id) {
  std::vector<BYTE> stored(kDevmodeLongSize);
  auto* loaded = reinterpret_cast<KVTDEVMODE*>(stored.data());
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // The item is read only after a successful load; either failure gives -1, so a stored -1 looks
  // the same.
  if (!LoadCurrentUserUserSel(all_, ui_.ddd, table_->current.devmode, nullptr, static_cast<int>(index), loaded, nullptr,
                              nullptr, nullptr, fav_GetCapacity(ui_.ddd)) ||
      ddm_GetValue(id, loaded, nullptr, &type, &size, &value) != DdmOk) {
    return -1;
  }
  return static_cast<LONG_PTR>(value);
}

void FavouritePageTest::ExpectGoldenPicture(HWND window, const std::string& name) {
  const std::string golden = std::string(KVT_SOURCE_DIR) + "/tests/ui/pages/printer/golden/" + name;
  const std::string made = root() + "/" + name;
  std::string error;
  // Both files are written before either is compared, so a picture mismatch still leaves the text.
  ASSERT_TRUE(kvt::ui::WriteDialogPicture(window, made + ".png", &error)) << error;
  ASSERT_TRUE(kvt::ui::WriteWindowState(window, made + ".txt", &error)) << error;
  kvt::test::ExpectPictureLikeGolden(made + ".png", golden + ".png");
  kvt::test::ExpectTextLikeGolden(made + ".txt", golden + ".txt");
}

void FavouritePageTest::TearDown() {
  // The table is null when no sheet was made.
  if (table_ != nullptr) uiUedCloseUserSel(&ui_, table_->current.devmode);
  PageTest::TearDown();
  if (all_ != nullptr) ClosePrinter(all_);
}

}  // namespace ui_test
