#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/spool/spooler.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"

namespace kvt::print {
namespace {

using SandboxPrinterTest = test::SandboxTest;

TEST_F(SandboxPrinterTest, InstallsTheModelWithItsDefaultsAndStoredPrinterData) {
  SandboxPrinter printer;
  std::string error;
  ASSERT_TRUE(InstallSandboxPrinter({}, &printer, &error)) << error;
  ASSERT_NE(printer.handle, nullptr);
  ASSERT_EQ(printer.devmode.size(), 5348u);
  ASSERT_EQ(printer.printerData.size(), 4460u);
  DEVMODEW dm;
  std::memcpy(&dm, printer.devmode.data(), sizeof(dm));
  EXPECT_EQ(dm.dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(dm.dmDriverExtra, 1320);
  EXPECT_NE(dm.dmScale, 0);
  EXPECT_NE(dm.dmPrintQuality, 0);
  EXPECT_EQ(std::u16string(dm.dmDeviceName), u"Ormix MF C4500");

  // The driver file and the model file come back from the spooler as a driver module would ask.
  DWORD needed = 0;
  GetPrinterDriverW(printer.handle, nullptr, 2, nullptr, 0, &needed);
  ASSERT_GT(needed, 0u);
  std::vector<BYTE> info(needed);
  ASSERT_TRUE(GetPrinterDriverW(printer.handle, nullptr, 2, info.data(), needed, &needed));
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
  EXPECT_NE(std::u16string(driver->pDataFile).find(u"MFC4500.DDD"), std::u16string::npos);
  CloseSandboxPrinter(&printer);
  EXPECT_EQ(printer.handle, nullptr);
}

// Every program that prints installs the printer again, while others may be loading and mapping its
// files: installing it as it is installed leaves every file in place and the registry as it was (its
// file is only ever replaced whole).
TEST_F(SandboxPrinterTest, InstallingAgainChangesNothingOnDisk) {
  const auto disk = [this] {
    std::map<std::string, std::tuple<ino_t, long, off_t>> files;  // inode, modification and size by path
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root() + "/drive_c")) {
      struct stat st {};
      ::lstat(entry.path().c_str(), &st);
      files[entry.path().string()] = {st.st_ino, st.st_mtim.tv_nsec, st.st_size};
    }
    return files;
  };
  SandboxPrinter printer;
  std::string error;
  ASSERT_TRUE(InstallSandboxPrinter({}, &printer, &error)) << error;
  CloseSandboxPrinter(&printer);
  const auto installed = disk();
  const std::string registry = test::DumpRegistry(nullptr);
  ASSERT_TRUE(InstallSandboxPrinter({}, &printer, &error)) << error;
  CloseSandboxPrinter(&printer);
  EXPECT_EQ(disk(), installed);
  EXPECT_EQ(test::DumpRegistry(nullptr), registry);
}

TEST_F(SandboxPrinterTest, AnUnknownModelFailsWithAReason) {
  SandboxPrinter printer;
  std::string error;
  SandboxPrinterOptions options;
  options.dataFile = u"NOSUCH.DDD";
  EXPECT_FALSE(InstallSandboxPrinter(options, &printer, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(printer.handle, nullptr);
}

}  // namespace
}  // namespace kvt::print
