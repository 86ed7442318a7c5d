// A sandbox printer on a sample model whose engine device kvtrender's kernel core opens, and a
// writer for the chunked printer data the user-mode side would have stored.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/handle/cddd_handle.h"
#include "core/kernel/rendering/km_cddd_handle.h"
#include "core/store/chunked_printer_data.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_module.h"
#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {

// SetUp works in dependency order: the model files go into the driver directory, a printer is
// installed on one of them and opened, and the printer is bound to the device before cddd_Open,
// which reaches the printer only through that binding. Derived fixtures must call this SetUp and
// TearDown from their own.
class KernelPrinterTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    engine::Reset();
    for (const char* file : {"MFC4500.DDD", "MFC4500L.DDD", "PM2200.DDD"}) {
      const std::string name = file;
      // Widening the name one char at a time is right only for ASCII file names.
      ASSERT_TRUE(InstallFile(KVT_BIN_DIR "/" + name, DriverDirectory() + u"\\" + std::u16string(name.begin(), name.end())));
    }
    spool::PrinterSetup setup;
    setup.name = u"Kernel printer";
    setup.dataFile = u"MFC4500.DDD";
    ASSERT_TRUE(spool::InstallPrinter(setup));
    std::u16string name = setup.name;
    // Full access is requested because the tests also write printer data through this handle.
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &all));
    engine::BindDevice(device(), printer_);
    ddd_ = cddd_Open(device());
    ASSERT_NE(ddd_, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when an ASSERT stopped SetUp, so ddd_ may still be null. The handle is
    // closed while its device is still bound, and the printer goes last.
    if (ddd_ != nullptr) cddd_Close(ddd_);
    engine::BindDevice(device(), nullptr);
    ClosePrinter(printer_);
    SandboxTest::TearDown();
  }

  HDEV device() { return reinterpret_cast<HDEV>(&deviceToken_); }

  // Stores bytes as the printer's chunked "PrinterData" value: the size value and 768-byte pieces.
  void StorePrinterData(const std::vector<BYTE>& record, size_t piecesWritten = SIZE_MAX) {
    // The size value always states the whole record, even when piecesWritten stops the loop early;
    // that is how a test gets a record cut short.
    DWORD size = static_cast<DWORD>(record.size());
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"PrinterDataSize"), REG_DWORD, reinterpret_cast<LPBYTE>(&size),
                              sizeof size),
              ERROR_SUCCESS);
    for (size_t done = 0, piece = 1; done < record.size() && piece <= piecesWritten; done += kChunkBytes, ++piece) {
      const std::string digits = std::to_string(piece);
      std::u16string name = u"PrinterData" + std::u16string(digits.begin(), digits.end());
      // The last piece carries only the rest. A record of 4000 bytes gives PrinterData1 to
      // PrinterData5 with 768 bytes each and PrinterData6 with 160.
      const DWORD bytes = static_cast<DWORD>(std::min<size_t>(kChunkBytes, record.size() - done));
      ASSERT_EQ(SetPrinterDataW(printer_, name.data(), REG_BINARY, const_cast<BYTE*>(record.data() + done), bytes),
                ERROR_SUCCESS);
    }
  }

  HANDLE printer_ = nullptr;
  CdddHandle* ddd_ = nullptr;

 private:
  int deviceToken_ = 0;
};

}  // namespace kvt::test
