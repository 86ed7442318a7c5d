// DrvConvertDevMode as the spooler calls it: argument checks in their order, the modes, and the last
// error the caller reads after the exit trace line.
#include "core/devmode/kvtdevmode.h"
#include "platform/win/win32.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

namespace kvt::test {
namespace {

// These are item IDs for DevmodeItem and SetDevmodeItem, not version numbers.
constexpr WORD kDevDriverVersion = 0x0102;
constexpr WORD kDevStructVersion = 0x0101;

// The trace is switched on before the module is loaded and the printer installed, because
// RefusalsSetTheLastError reads the trace text at its end.
class ConvertDevModeTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    TraceOn();
    Load();
    Printer();
  }
};

// The fourth row breaks two rules at once, an unknown printer and a size of 0, and the buffer
// error shows that the size is tested first. A size one byte short, 1539, is refused and replaced
// by the 1540 required.
TEST_F(ConvertDevModeTest, RefusalsSetTheLastError) {
  std::u16string name = kUiPrinter, unknown = u"No Such Printer";
  std::vector<BYTE> output(kDevmodeShortSize);
  auto* out = reinterpret_cast<DEVMODEW*>(output.data());
  struct Case {
    const char* what;
    LPWSTR printer;
    bool withNeeded;
    LONG needed;
    DWORD mode;
    DWORD error;
    LONG neededAfter;
  } cases[] = {
      {"no name", nullptr, true, 1540, CDM_DRIVER_DEFAULT, ERROR_INVALID_PARAMETER, 1540},
      {"no needed size", name.data(), false, 0, CDM_DRIVER_DEFAULT, ERROR_INVALID_PARAMETER, 0},
      {"needed 1539", name.data(), true, 1539, CDM_DRIVER_DEFAULT, ERROR_INSUFFICIENT_BUFFER, 1540},
      {"the size is checked before the name's printer", unknown.data(), true, 0, CDM_CONVERT,
       ERROR_INSUFFICIENT_BUFFER, 1540},
      {"unknown printer", unknown.data(), true, 1540, CDM_DRIVER_DEFAULT, ERROR_INVALID_PARAMETER, 1540},
      {"mode CDM_CONVERT351", name.data(), true, 1540, CDM_CONVERT351, ERROR_INVALID_PARAMETER, 1540},
  };
  for (const Case& c : cases) {
    // The call writes through this pointer, so each row passes its own copy and the table keeps
    // its input value.
    LONG needed = c.needed;
    // Cleared so that an error left by the row before cannot satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(ui_.convertDevMode(c.printer, nullptr, out, c.withNeeded ? &needed : nullptr, c.mode)) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    if (c.withNeeded) {
      EXPECT_EQ(needed, c.neededAfter) << c.what;
    }
  }
  EXPECT_NE(TraceText().find("OUT>>DrvConvertDevMode RetValue = 0"), std::string::npos);
}

// Driver defaults, and an older devmode of this model brought to the current version.
TEST_F(ConvertDevModeTest, WritesDefaultsAndConvertsOlderDevmodes) {
  std::vector<BYTE> defaults = DefaultDevmode();
  EXPECT_EQ(DevmodeItem(defaults.data(), kDevDriverVersion), kDmDriverVersion);
  // The 220 bytes of a DEVMODEW plus these 1320 make the 1540 bytes the calls ask for.
  EXPECT_EQ(reinterpret_cast<DEVMODEW*>(defaults.data())->dmDriverExtra, 1320);

  // Only the two version items differ from the defaults, so the output can carry the current
  // versions only if the conversion wrote them.
  std::vector<BYTE> older = defaults;
  SetDevmodeItem(older.data(), kDevStructVersion, 0x5003);
  SetDevmodeItem(older.data(), kDevDriverVersion, 0x2100);
  std::vector<BYTE> output(kDevmodeShortSize);
  LONG needed = kDevmodeShortSize;
  std::u16string name = kUiPrinter;
  ASSERT_TRUE(ui_.convertDevMode(name.data(), reinterpret_cast<DEVMODEW*>(older.data()),
                                 reinterpret_cast<DEVMODEW*>(output.data()), &needed, CDM_CONVERT));
  EXPECT_EQ(needed, 1540);
  EXPECT_EQ(DevmodeItem(output.data(), kDevStructVersion), kDmStructVersion);
  EXPECT_EQ(DevmodeItem(output.data(), kDevDriverVersion), kDmDriverVersion);
}

}  // namespace
}  // namespace kvt::test
