// A printer of the colour model with its device description open and a default long devmode.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "driver_fixture.h"
#include "favourites/fav_store.h"

#include <string>
#include <vector>

namespace kvt::test {

class FavouritesTest : public DriverTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  KVTDEVMODE* current() { return reinterpret_cast<KVTDEVMODE*>(dm()); }
  // "UserIndex" as stored up to its end mark, or empty when it is missing.
  std::vector<WORD> StoredIndex();
  // Writes a raw value below the favourites key (subkey relative to "Favorite").
  void WriteRaw(const std::u16string& subkey, const std::u16string& name, DWORD type, const void* data, DWORD bytes);
  // The long devmode of a favourite, loaded through the store.
  std::vector<BYTE> LoadDevmode(int index);
  ULONG_PTR Item(void* devmode, DDMID id);
  void SetItem(void* devmode, DDMID id, ULONG_PTR value);

  HANDLE printer_ = nullptr;
  CdddHandle* ddd_ = nullptr;
  LONG capacity_ = 0;
};

}  // namespace kvt::test
