#include "favourite_fixture.h"

#include "platform/spool/spooler.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_test {

void FavouritePageTest::OpenSheet(std::vector<const UiWndInfo*> windows) {
  std::u16string name = u"Page test";
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(name.data(), &all_, &all));
  ui_.printer = all_;
  MakeSheet(std::move(windows));
  area_ = uiUedAllocUserSelWorkArea();
  ASSERT_NE(area_, nullptr);
  ASSERT_TRUE(uiSetUserSelWorkArea(&ui_, area_));
}

void FavouritePageTest::TearDown() {
  if (table_ != nullptr) uiUedCloseUserSel(&ui_, table_->current.devmode);
  PageTest::TearDown();
  if (all_ != nullptr) ClosePrinter(all_);
}

}  // namespace ui_test
