// A driver module at process attach (resource service started, kvtdma bound) in a fresh sandbox,
// with the sample models installed in the driver directory and printers that use them.
#pragma once

#include "core/handle/cddd_handle.h"
#include "support/sandbox_fixture.h"

#include <string>
#include <vector>

namespace kvt::test {

// The colour MFP (main and linked file) and the monochrome printer (main file only), with the
// resource module.
inline constexpr char16_t kColorModel[] = u"MFC4500.DDD";
inline constexpr char16_t kMonoModel[] = u"PM2200.DDD";
inline constexpr char16_t kColorPreConfig[] = u"MFC4500L.cfg";

class DriverTest : public SandboxTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs a printer on the model's data file and opens it; closed at tear-down.
  HANDLE AddPrinter(const std::u16string& name, const std::u16string& dataFile);
  // Writes a text file into the driver directory.
  void WriteDriverFile(const std::u16string& name, const std::string& text);
  // Opens the device description of a new printer on the model; closed at tear-down.
  CdddHandle* OpenModel(const std::u16string& dataFile);

  std::vector<BYTE> devmode_ = std::vector<BYTE>(5348);
  std::vector<BYTE> printerData_ = std::vector<BYTE>(4460);
  BYTE* dm() { return devmode_.data(); }
  BYTE* pd() { return printerData_.data(); }
  HMODULE driver() const { return driver_; }

 private:
  HMODULE driver_ = nullptr;
  std::vector<HANDLE> printers_;
  std::vector<CdddHandle*> handles_;
};

}  // namespace kvt::test
