// The printer-data conversion tests' sandbox: the colour model open and its default printer-data
// record, with item reads and the conversion into a fresh record.
#pragma once

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/upgrade/printer_data_upgrade.h"
#include "driver_fixture.h"
#include "legacy_printer_data.h"

#include <gtest/gtest.h>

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
