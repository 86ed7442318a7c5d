/*
 * Gives a test its own sandbox printer for the Japanese model, tied to one fixed device handle.
 * SetUp only installs and binds the printer; EnablePdev then passes that same handle and the
 * printer's devmode to the driver. The font lookup asks the driver through the PDEV, so it has to
 * come after EnablePdev.
 */
#include "japanese_printer.h"

#include <gtest/gtest.h>

#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_module.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/ddi/driver_enable.h"

namespace kvt::test {
namespace {

const HDEV kDevice = reinterpret_cast<HDEV>(static_cast<uintptr_t>(0x4A504E));

}  // namespace

print::SandboxPrinterOptions JapanesePrinterOptions() {
  print::SandboxPrinterOptions options;
  options.printerName = u"Ormix P-J3000";
  options.dataFile = u"PJ3000.DDD";
  return options;
}

void JapanesePdevTest::SetUp() {
  SandboxTest::SetUp();
  engine::Reset();
  std::string error;
  ASSERT_TRUE(print::InstallSandboxPrinter(JapanesePrinterOptions(), &printer_, &error)) << error;
  engine::BindDevice(kDevice, printer_.handle);
}

void JapanesePdevTest::TearDown() {
  // The PDEV was opened on the printer's handle, so it goes first, then the binding, then the
  // printer itself.
  DisablePdev();
  engine::BindDevice(kDevice, nullptr);
  print::CloseSandboxPrinter(&printer_);
  SandboxTest::TearDown();
}

DHPDEV JapanesePdevTest::EnablePdev() {
  DRVENABLEDATA enable{};
  EXPECT_TRUE(DrvEnableDriver(0x20000, sizeof enable, &enable));
  ULONG gdiInfo[66] = {};
  BYTE devInfo[296] = {};
  pdev_ = DrvEnablePDEV(reinterpret_cast<DEVMODEW*>(printer_.devmode.data()), nullptr, 0, nullptr, sizeof gdiInfo,
                        gdiInfo, sizeof devInfo, reinterpret_cast<DEVINFO*>(devInfo), kDevice, nullptr,
                        printer_.handle);
  return pdev_;
}

void JapanesePdevTest::DisablePdev() {
  if (pdev_ != nullptr) DrvDisablePDEV(pdev_);
  pdev_ = nullptr;
}

ULONG JapanesePdevTest::FaceIndex(const std::u16string& face) {
  // Font indexes start at 1, which leaves 0 free for "not found"; the driver's null answer ends
  // the loop.
  for (ULONG index = 1;; ++index) {
    ULONG_PTR id = 0;
    const auto* ifi = static_cast<const IFIMETRICS*>(DrvQueryFont(pdev_, 0, index, &id));
    if (ifi == nullptr) return 0;
    if (face == IfiFaceName(ifi)) return index;
  }
}

}  // namespace kvt::test
