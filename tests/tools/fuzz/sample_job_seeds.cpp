// Seeds for the document-property file and favourite file targets from the sample jobs' devmodes
// (each written by kvtdm with the job's settings): for each devmode, the document-property file the
// printer interface keeps for a document (its non-device part; the fax job's with its destinations)
// and the favourite export file the favourites dialog writes for it, as the driver's own code writes
// them on the colour model's printer.
//   sample_job_seeds CORPUS_ROOT JOB.dm ...
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/nondev/nondev_store.h"
#include "core/tempreg/driver_temp_path.h"
#include "core/zolt/fax_records.h"
#include "driver_sandbox.h"
#include "favourites/fav_base.h"
#include "favourites/fav_file.h"
#include "favourites/fav_store.h"
#include "platform/spool/spooler.h"
#include "platform/win/codepage.h"
#include "platform/win/path_map.h"
#include "platform/win/win32.h"

namespace {

namespace fs = std::filesystem;

std::string HostBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Seed(const fs::path& corpus, const char* target, const std::string& name, const std::string& bytes) {
  fs::create_directories(corpus / target);
  std::ofstream(corpus / target / name, std::ios::binary) << bytes;
}

template <size_t N>
void CopyText(const char16_t* text, WCHAR (&field)[N]) {
  std::char_traits<char16_t>::copy(field, text, std::min(N - 1, std::char_traits<char16_t>::length(text)));
}

// The destinations of the fax sample job as the send sheet keeps them.
std::vector<BYTE> FaxDestinations() {
  const char16_t* rows[][3] = {{u"0311112222", u"Ann Lee", u"Lee Trading"},
                               {u"0622223333", u"Bo Mori", u"Mori Works"},
                               {u"0433334444", u"Cy Dale", u"Dale and Sons"}};
  std::vector<BYTE> block(FaxAddressInfoSize(std::size(rows)));
  FaxAddressHeaderInfo header{};
  CopyText(kFaxAddressTag, header.tag);
  header.count = static_cast<WORD>(std::size(rows));
  CopyText(u"Quarterly figures", header.title);
  CopyText(u"Two pages follow", header.comment);
  std::memcpy(block.data(), &header, sizeof header);
  for (WORD i = 0; i < header.count; ++i) {
    FaxAddressData record{};
    CopyText(rows[i][0], record.number);
    CopyText(rows[i][1], record.name);
    CopyText(rows[i][2], record.company);
    std::memcpy(block.data() + FaxAddressInfoSize(i), &record, sizeof record);
  }
  return block;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sample_job_seeds CORPUS_ROOT JOB.dm ...\n");
    return 2;
  }
  const fs::path corpus = fs::absolute(argv[1]);
  kvt::test::DriverSandbox sandbox;
  HANDLE printer = nullptr;
  std::u16string printerName = kvt::test::kSandboxPrinter;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  std::vector<BYTE> current(kDevmodeLongSize), printerData(kPrinterDataSize);
  WCHAR docProp[MAX_PATH] = {};
  if (!sandbox.Start() || !OpenPrinterW(printerName.data(), &printer, &all) || !drvtmp_CreateFile(docProp) ||
      !cdm_SetDefaultDevmode(sandbox.ddd, current.data(), printerData.data(), kvt::test::kSandboxPrinter)) {
    std::fprintf(stderr, "sample_job_seeds: the driver sandbox cannot be set up\n");
    return 1;
  }
  // The favourites a file is written against: the printer's base favourites, as a sheet makes them.
  const LONG capacity = fav_GetCapacity(sandbox.ddd);
  std::vector<WORD> list(capacity + 1, 0);
  if (!CreateCurrentUserBaseSel(printer, sandbox.ddd, kvt::test::kSandboxPrinter, list.data(), capacity)) {
    std::fprintf(stderr, "sample_job_seeds: the base favourites cannot be made\n");
    return 1;
  }
  const std::vector<BYTE> fax = FaxDestinations();
  constexpr char16_t kExport[] = u"C:\\favourite.ini";
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string name = fs::path(argv[i]).stem().string();
    std::vector<BYTE> devmode(kDevmodeLongSize);
    const std::string bytes = HostBytes(argv[i]);
    std::memcpy(devmode.data(), bytes.data(), std::min(bytes.size(), devmode.size()));
    if (bytes.size() != kDevmodeLongSize) {
      std::fprintf(stderr, "sample_job_seeds: %s is no long devmode\n", argv[i]);
      return 1;
    }
    const auto* nonDev = reinterpret_cast<const NONDEVDAT*>(devmode.data() + kDevmodeShortSize);
    const bool faxJob = name.rfind("fax", 0) == 0;
    if (nonDev_SaveNonDevDat(printer, sandbox.ddd, docProp, faxJob ? fax.data() : nullptr,
                             faxJob ? static_cast<DWORD>(fax.size()) : 0, nonDev, nullptr, 0)) {
      Seed(corpus, "docprop_file_fuzzer", name + ".dpf", HostBytes(kvt::HostPath(docProp)));
      ++written;
    }
    const std::u16string favourite = kvt::win::FromUtf8(name).substr(0, kFileNameChars);
    if (fav_WriteUserSelFile(printer, sandbox.ddd, reinterpret_cast<KVTDEVMODE*>(current.data()), printerData.data(),
                             reinterpret_cast<KVTDEVMODE*>(devmode.data()), 1, favourite.c_str(),
                             u"The settings of a sample job", kExport)) {
      Seed(corpus, "favourite_file_fuzzer", name + ".ini", HostBytes(kvt::HostPath(kExport)));
      ++written;
    }
  }
  ClosePrinter(printer);
  std::printf("sample_job_seeds: %d seeds\n", written);
  return written > 0 ? 0 : 1;
}
