// A PDEV over a recorded printer handle of the engine stand-in, driven through the driver's entries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine_hooks.h"
#include "stream_check.h"
#include "stream_reader.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::test {

class JobRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Reset();
    allocationsBefore_ = engine::LiveAllocations();
    pdev_ = Enable(Devmode());
    ASSERT_NE(pdev_, nullptr);
    surface_.dhpdev = pdev_;
    surface_.iType = STYPE_DEVICE;
  }
  void TearDown() override {
    if (pdev_ != nullptr) DrvDisablePDEV(pdev_);
    EXPECT_EQ(engine::LiveAllocations(), allocationsBefore_) << "engine blocks left behind";
  }

  // The driver's full devmode: 220 public bytes and 1320 of its own.
  static std::vector<BYTE> Devmode(SHORT scale = 100, SHORT resolution = 600) {
    std::vector<BYTE> bytes(render::kDevmodeLongSize);
    auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = render::kDriverDevmodeSize - sizeof(DEVMODEW);
    dm->dmScale = scale;
    dm->dmPrintQuality = resolution;
    dm->dmCopies = 1;
    dm->dmOrientation = 1;
    dm->dmPaperSize = 9;
    dm->dmColor = 2;
    return bytes;
  }

  static HANDLE printer() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7150)); }

  DHPDEV Enable(std::vector<BYTE> devmode) {
    ULONG gdiInfo[66] = {};
    BYTE devInfo[296] = {};
    return DrvEnablePDEV(reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, 0, nullptr, sizeof(gdiInfo), gdiInfo,
                         sizeof(devInfo), reinterpret_cast<DEVINFO*>(devInfo), reinterpret_cast<HDEV>(0x44),
                         nullptr, printer());
  }

  render::Pdev* pdev() { return render::PdevOf(pdev_); }
  SURFOBJ* surface() { return &surface_; }

  // One drawing call: the gate opens the page on the first one.
  BOOL Draw() {
    RECTL box{0, 0, 10, 10};
    return DrvBitBlt(surface(), nullptr, nullptr, nullptr, nullptr, &box, nullptr, nullptr, nullptr, nullptr, 0xCCCC);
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

  void ExpectWholeJobChecks() {
    for (const dump::KvtIssue& issue : dump::CheckStream(Output().data(), Output().size(), dump::KvtCheckScope::WholeJob))
      ADD_FAILURE() << "stream check at " << issue.offset << ": " << issue.message;
  }

  DHPDEV pdev_ = nullptr;
  SURFOBJ surface_{};
  size_t allocationsBefore_ = 0;
};

}  // namespace kvt::test
