// The road tests' own model: banner, cover and insert sheets come from trays of their own, and a job
// stored in a box makes none of them. Trays 1, 2 and 3 print both faces (input-bin bytes 1, 2, 5), the
// bypass tray 4 one face (byte 4).
#pragma once

#include "job_fixture.h"

namespace kvt::test {

constexpr DWORD kItemStoredJobType = 0x014E;
constexpr DWORD kItemReverseOrder = 0x0520;
constexpr DWORD kItemTraySheets = 0x0194;
constexpr DWORD kItemBackCover = 0x0195;
constexpr DWORD kItemInsertSheets = 0x0196;
constexpr DWORD kItemSheetBannerTray = 0x0197;
constexpr DWORD kItemBackCoverTray = 0x0198;
constexpr DWORD kItemInsertTray = 0x0199;
constexpr DWORD kItemBannerFromTray = 0x053C;
constexpr DWORD kItemFirstInsertSheet = 0x072A;
constexpr DWORD kItemOrientationNotice = 0x141D;
constexpr DWORD kBoxJob = 3;

class SheetsModelTest : public JobRoadTest {
 protected:
  print::SandboxPrinterOptions PrinterOptions() override {
    print::SandboxPrinterOptions options;
    options.printerName = u"Ormix Sheets Test";
    options.dataFile = u"SHEETS.DDD";
    options.modelFolder = KVT_RENDERJOB_MODEL_DIR;
    return options;
  }
};

}  // namespace kvt::test
