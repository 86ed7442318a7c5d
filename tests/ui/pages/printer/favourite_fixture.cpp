#include "favourite_fixture.h"

#include "core/devmode/ddm_access.h"
#include "kvtui/dialog_picture.h"
#include "platform/spool/spooler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

LONG_PTR FavouritePageTest::StoredValue(DWORD index, DDMID id) {
  std::vector<BYTE> stored(kDevmodeLongSize);
  auto* loaded = reinterpret_cast<KVTDEVMODE*>(stored.data());
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (!LoadCurrentUserUserSel(all_, ui_.ddd, table_->current.devmode, nullptr, static_cast<int>(index), loaded, nullptr,
                              nullptr, nullptr, fav_GetCapacity(ui_.ddd)) ||
      ddm_GetValue(id, loaded, nullptr, &type, &size, &value) != DdmOk) {
    return -1;
  }
  return static_cast<LONG_PTR>(value);
}

void FavouritePageTest::ExpectGoldenPicture(HWND window, const std::string& name) {
  const std::string golden = std::string(KVT_SOURCE_DIR) + "/tests/ui/pages/printer/golden/" + name + ".png";
  const std::string made = root() + "/" + name + ".png";
  std::string error;
  ASSERT_TRUE(kvt::ui::WriteDialogPicture(window, made, &error)) << error;
  if (std::getenv("KVT_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::copy_file(made, golden, std::filesystem::copy_options::overwrite_existing);
  }
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_TRUE(bytes(made) == bytes(golden)) << made << " differs from its golden picture " << golden;
}

void FavouritePageTest::TearDown() {
  if (table_ != nullptr) uiUedCloseUserSel(&ui_, table_->current.devmode);
  PageTest::TearDown();
  if (all_ != nullptr) ClosePrinter(all_);
}

}  // namespace ui_test
