// The printer-data conversion tests' sandbox: the colour model open and its default printer-data
// record, with item reads and the conversion into a fresh record.
#pragma once

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/upgrade/printer_data_upgrade.h"
#include "driver_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class PrinterDataTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ddd_ = OpenModel(kvt::test::kColorModel);
    ASSERT_NE(ddd_, nullptr);
    std::vector<BYTE> devmode(kDevmodeLongSize);
    ASSERT_TRUE(cdm_SetDefaultDevmode(ddd_, devmode.data(), defaults_.data(), u"DummyName"));
  }
  ULONG_PTR Item(const std::vector<BYTE>& pd, WORD id) {
    DWORD type = ddm_FindItem(id)->type, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(id, nullptr, const_cast<BYTE*>(pd.data()), &type, &size, &value), DdmOk) << id;
    return value;
  }
  // stored: anything whose data() is a stored printer-data record.
  template <class Stored>
  int Convert(const Stored& stored, std::vector<BYTE>* out) {
    out->assign(kPrinterDataSize, 0);
    return CommonConvertPrinterData(stored.data(), out->data(), ddd_);
  }

  CdddHandle* ddd_ = nullptr;
  std::vector<BYTE> defaults_ = std::vector<BYTE>(kPrinterDataSize);
};

// Where an old record kept its user papers: before 0x4006 five at 896 (widths, lengths, names in
// three tables); from 0x4006 ten rows of 34 bytes at 1608.
inline DWORD OldPaperWidthAt(WORD version, DWORD n) { return version > 0x4005 ? 1608 + 34 * n : 896 + 2 * n; }
inline DWORD OldPaperLengthAt(WORD version, DWORD n) { return version > 0x4005 ? 1610 + 34 * n : 906 + 2 * n; }
inline DWORD OldPaperNameAt(WORD version, DWORD n) { return version > 0x4005 ? 1612 + 34 * n : 916 + 30 * n; }

// A stored printer-data record of an older driver: the model's defaults laid out through the item
// table up to the stated size, its key items set to the old version, and old user papers placed at
// the version's own positions. Bytes past the stated size hold a filler that must never be taken.
class LegacyPrinterData {
 public:
  LegacyPrinterData(const std::vector<BYTE>& defaults, WORD version, WORD size)
      : bytes_(kPrinterDataSize, 0xEE), version_(version) {
    std::memcpy(bytes_.data(), defaults.data(), size);
    Item(0x200A, size);
    Item(0x200C, version);
    Item(0x200B, 0x1000);  // an older driver
  }
  void Item(WORD id, DWORD value) {
    const DdmItemInfo* item = ddm_FindItem(id);
    const DWORD bytes = item->type == DdmTypeFlag ? 4 : ddm_StoredBytes(*item);
    ASSERT_EQ(ddm_SetValue(id, nullptr, bytes_.data(), item->type, bytes, &value), DdmOk) << id;
  }
  void OldPaper(DWORD n, WORD width, WORD length, const std::u16string& name) {
    std::memcpy(bytes_.data() + OldPaperWidthAt(version_, n), &width, 2);
    std::memcpy(bytes_.data() + OldPaperLengthAt(version_, n), &length, 2);
    std::memset(bytes_.data() + OldPaperNameAt(version_, n), 0, 30);
    name.copy(reinterpret_cast<char16_t*>(bytes_.data() + OldPaperNameAt(version_, n)), 14);
  }
  const BYTE* data() const { return bytes_.data(); }

 private:
  std::vector<BYTE> bytes_;
  WORD version_;
};

