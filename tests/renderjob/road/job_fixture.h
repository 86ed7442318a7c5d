// A PDEV over the sandbox printer of the sample model, driven through the driver's entries; its output
// is recorded by the engine stand-in under the printer handle.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_module.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "stream_check.h"
#include "stream_reader.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/ddi/driver_enable.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::test {

// Escape codes and the items the road tests set, and what an escape answers when it refuses a call.
inline constexpr ULONG kGate = 0x1071;
inline constexpr ULONG kEscapeZpkStatus = 0x5030;
inline constexpr DWORD kItemLanguageVersion = 0x200D;
inline constexpr ULONG kRefused = static_cast<ULONG>(-1);

// An escape's answer as the signed count the caller reads.
inline LONG Signed(ULONG answer) { return static_cast<LONG>(answer); }

// Sets a numeric item of the PDEV's devmode or printer data in the width the item stores.
inline void SetItem(render::Pdev* pdev, DWORD id, DWORD value) {
  DWORD stored = 0, shown = 0;
  ASSERT_EQ(dma_GetInfo(id, &stored, &shown, nullptr, nullptr, pdev->devmode, pdev->printerData, nullptr, nullptr,
                        nullptr), 0) << std::hex << id;
  const DWORD type = shown != 0 ? shown : stored;
  DWORD bytes = 0;
  dma_GetDataSize(id, type, &bytes);
  ASSERT_EQ(dma_SetValue(id, pdev->devmode, pdev->printerData, type, bytes, &value), 0) << std::hex << id;
}

class JobRoadTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    std::string error;
    ASSERT_TRUE(print::InstallSandboxPrinter(PrinterOptions(), &printer_, &error)) << error;
    engine::Reset();
    engine::BindDevice(device(), printer_.handle);
    DRVENABLEDATA enable{};
    ASSERT_TRUE(DrvEnableDriver(DDI_DRIVER_VERSION_NT4, sizeof(enable), &enable));
    allocationsBefore_ = engine::LiveAllocations();
    pdev_ = Enable(Devmode());
    ASSERT_NE(pdev_, nullptr);
    surface_.dhpdev = pdev_;
    surface_.iType = STYPE_DEVICE;
  }
  void TearDown() override {
    if (pdev_ != nullptr) DrvDisablePDEV(pdev_);
    EXPECT_EQ(engine::LiveAllocations(), allocationsBefore_) << "engine blocks left behind";
    engine::BindDevice(device(), nullptr);
    print::CloseSandboxPrinter(&printer_);
    SandboxTest::TearDown();
  }

  // The printer the test runs on; a test fixture names another model here.
  virtual print::SandboxPrinterOptions PrinterOptions() { return {}; }

  // The model's default devmode (the driver's long form) with the scale and resolution given, in
  // colour: no page is stored to have its colours judged.
  std::vector<BYTE> Devmode(SHORT scale = 100, SHORT resolution = 600) const {
    constexpr size_t kColorModeAt = 316;  // item 0x10E: 2 colour
    std::vector<BYTE> bytes = printer_.devmode;
    bytes[kColorModeAt] = 2;
    auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
    dm->dmScale = scale;
    dm->dmPrintQuality = resolution;
    dm->dmCopies = 1;
    return bytes;
  }

  HANDLE printer() const { return printer_.handle; }
  static HDEV device() { return reinterpret_cast<HDEV>(static_cast<uintptr_t>(0x44)); }

  DHPDEV Enable(std::vector<BYTE> devmode, ULONG* gdiInfoOut = nullptr, BYTE* devInfoOut = nullptr) {
    ULONG gdiInfo[66] = {};
    BYTE devInfo[296] = {};
    DHPDEV pdev = DrvEnablePDEV(reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, 0, nullptr, sizeof(gdiInfo),
                                gdiInfo, sizeof(devInfo), reinterpret_cast<DEVINFO*>(devInfo), device(), nullptr,
                                printer());
    if (gdiInfoOut != nullptr) std::copy(std::begin(gdiInfo), std::end(gdiInfo), gdiInfoOut);
    if (devInfoOut != nullptr) std::copy(std::begin(devInfo), std::end(devInfo), devInfoOut);
    return pdev;
  }

  render::Pdev* pdev() { return render::PdevOf(pdev_); }
  SURFOBJ* surface() { return &surface_; }

  // One drawing call that leaves the page as it is: only the gate acts, opening the page on the first.
  BOOL Draw() {
    RECTL box{0, 0, 10, 10};
    return DrvBitBlt(surface(), nullptr, nullptr, nullptr, nullptr, &box, nullptr, nullptr, nullptr, nullptr, 0xAAAA);
  }

  ULONG Escape(ULONG code, const void* in, ULONG inSize, void* out = nullptr, ULONG outSize = 0) {
    return DrvEscape(surface(), code, inSize, const_cast<void*>(in), outSize, out);
  }

  const std::vector<BYTE>& Output() { return engine::RecordedOutput(printer()).bytes; }

  // The command codes of everything written, as kvtdump names them.
  std::vector<std::string> Written() {
    std::vector<dump::KvtIssue> issues;
    std::vector<std::string> codes;
    for (const auto& c : dump::SplitStream(Output().data(), Output().size(), issues)) {
      codes.push_back(dump::CodeText(c.code));
    }
    EXPECT_TRUE(issues.empty());
    return codes;
  }

  // Prints `pages` pages of one drawing each into the started document, ends it and checks the job.
  void PrintPagesAndEnd(int pages) {
    for (int page = 0; page < pages; ++page) {
      ASSERT_TRUE(DrvStartPage(surface()));
      ASSERT_TRUE(Draw());
      ASSERT_TRUE(DrvSendPage(surface()));
    }
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
    ExpectWholeJobChecks();
  }

  void ExpectWholeJobChecks() {
    for (const dump::KvtIssue& issue : dump::CheckStream(Output().data(), Output().size(), dump::KvtCheckScope::WholeJob))
      ADD_FAILURE() << "stream check at " << issue.offset << ": " << issue.message;
  }

  print::SandboxPrinter printer_;
  DHPDEV pdev_ = nullptr;
  SURFOBJ surface_{};
  size_t allocationsBefore_ = 0;
};

}  // namespace kvt::test
