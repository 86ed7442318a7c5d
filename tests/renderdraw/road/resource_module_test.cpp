// kvtrender's PDEVs hold the resource service: the driver file's string 32767 names the resource
// module in the driver directory, whose texts kvtrender then reads; the last PDEV ends the use. The
// tests write the driver file themselves, with the string 32767 each needs.
#include <gtest/gtest.h>

#include <string>

#include "core/util/resource_service.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_module.h"
#include "platform/res/pe_builder.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/ddi/driver_enable.h"

namespace kvt::test {
namespace {

constexpr UINT kResourceModuleNameString = 32767;
constexpr UINT kFormFolderText = 2;  // a text of the resource module
constexpr char16_t kFormFolderWording[] = u"The folder for registered forms cannot be created.";

class ResourceModuleTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    std::string error;
    ASSERT_TRUE(print::InstallSandboxPrinter({}, &printer_, &error)) << error;
    engine::Reset();
    engine::BindDevice(device(), printer_.handle);
    DRVENABLEDATA enable{};
    ASSERT_TRUE(DrvEnableDriver(DDI_DRIVER_VERSION_NT4, sizeof(enable), &enable));
  }
  void TearDown() override {
    engine::BindDevice(device(), nullptr);
    print::CloseSandboxPrinter(&printer_);
    SandboxTest::TearDown();
  }

  static HDEV device() { return reinterpret_cast<HDEV>(static_cast<uintptr_t>(0x52)); }

  // The driver file of the printer, a module whose string table holds string 32767 as given.
  void InstallDriverFile(const std::u16string& resourceModuleName) {
    const UINT id = kResourceModuleNameString;
    std::vector<std::u16string> block(id % 16 + 1);
    block[id % 16] = resourceModuleName;
    const BuiltPe pe = BuildPe({{{6, {}}, {static_cast<WORD>(id / 16 + 1), {}}, 0, StringBlock(block)}});
    const std::string host = root() + "/kvtrender.dll";
    WriteHostFile(host, std::string(pe.bytes.begin(), pe.bytes.end()));
    ASSERT_TRUE(InstallFile(host, EngGetDriverName(device())));
  }

  DHPDEV Enable() {
    std::vector<BYTE> devmode = printer_.devmode;
    ULONG gdiInfo[66] = {};
    BYTE devInfo[296] = {};
    return DrvEnablePDEV(reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, 0, nullptr, sizeof(gdiInfo), gdiInfo,
                         sizeof(devInfo), reinterpret_cast<DEVINFO*>(devInfo), device(), nullptr, printer_.handle);
  }

  static std::u16string Text(UINT id) {
    WCHAR text[80] = {};
    resource_LoadString(id, text, 80);
    return text;
  }

  print::SandboxPrinter printer_;
};

TEST_F(ResourceModuleTest, PdevsFindTheResourceModuleNamedByTheDriverFile) {
  InstallDriverFile(u"kvtres.vrm");
  DHPDEV first = Enable();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Text(kFormFolderText), kFormFolderWording);
  WCHAR directory[260] = {};
  ASSERT_TRUE(qvlib_GetDriverDirectory(directory, sizeof(directory)));
  EXPECT_EQ(std::u16string(directory), DriverDirectory() + u"\\");

  DHPDEV second = Enable();
  ASSERT_NE(second, nullptr);
  DrvDisablePDEV(first);
  EXPECT_EQ(Text(kFormFolderText), kFormFolderWording) << "the second PDEV still holds the service";
  DrvDisablePDEV(second);
  EXPECT_EQ(resource_get_hInstance(), nullptr) << "the last PDEV ended the use";
  EXPECT_EQ(Text(kFormFolderText), u"");
}

// Only a bare file name in the driver directory is loaded, whatever the driver file says; without a
// resource module the PDEV still works and its texts are empty.
TEST_F(ResourceModuleTest, NoNameOrANameWithAFolderGivesNoTexts) {
  const std::u16string driverDirectory = DriverDirectory();
  const std::u16string parent = driverDirectory.substr(0, driverDirectory.rfind(u'\\'));
  ASSERT_TRUE(InstallFile(KVT_BIN_DIR "/kvtres.vrm", parent + u"\\kvtres.vrm"));
  for (const std::u16string name : {u"", u"..\\kvtres.vrm"}) {
    InstallDriverFile(name);
    DHPDEV pdev = Enable();
    ASSERT_NE(pdev, nullptr);
    EXPECT_EQ(resource_get_hInstance(), nullptr);
    EXPECT_EQ(Text(kFormFolderText), u"");
    DrvDisablePDEV(pdev);
  }
}

// A PDEV needs the printer's driver file; a refused enable leaves no use of the service behind.
TEST_F(ResourceModuleTest, AMissingDriverFileFailsTheEnable) {
  ASSERT_TRUE(DeleteFileW(EngGetDriverName(device())));
  EXPECT_EQ(Enable(), nullptr);
  InstallDriverFile(u"kvtres.vrm");
  DHPDEV pdev = Enable();
  ASSERT_NE(pdev, nullptr);
  DrvDisablePDEV(pdev);
  EXPECT_EQ(resource_get_hInstance(), nullptr) << "the refused enable counted no use";
}

}  // namespace
}  // namespace kvt::test
