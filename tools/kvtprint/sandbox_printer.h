// A printer in the sandbox set up as an installation would leave it: the driver file (whose strings name
// the resource module), the sample models and the resource module in the driver directory, kvtdma
// beside them, a printer whose data file is the model, its printer data stored as the printer interface
// stores it, and the model's default devmode for the application. Any program or test that plays or
// spools a job over a real printer uses it.
//
//   kvt::print::SandboxPrinter printer;
//   std::string error;
//   if (!kvt::print::InstallSandboxPrinter({}, &printer, &error)) { ... error says why ... }
//   ... printer.handle is the spooler handle to give DrvEnablePDEV and the engine ...
//   kvt::print::CloseSandboxPrinter(&printer);
//
// The sandbox is the process's own (KVT_ROOT, see platform/win/sandbox.h). Further modules a caller
// needs in the driver directory (kvtspool, say) are placed with kvt::test::InstallModule.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/devmode/kvtdevmode.h"
#include "platform/win/types.h"

namespace kvt::print {

struct SandboxPrinterOptions {
  std::u16string printerName = u"Ormix MF C4500";
  // The model's main device description, a file of the build's program folder; every .DDD file of
  // that folder is installed, so a linked file comes along.
  std::u16string dataFile = u"MFC4500.DDD";
  // A host folder to take the .DDD files from instead (a test's own compiled model); empty: the
  // program folder.
  std::string modelFolder;
  // The printer's configuration module: the printer variant, or kvtfaxui for the fax variant.
  std::u16string configModule = u"kvtprnui.dll";
  // The user-interface language: empty for the English resource module beside the programs, else the
  // program folder's language folder ("ja") whose resource module is installed instead.
  std::string language;
};

struct SandboxPrinter {
  std::u16string name;
  HANDLE handle = nullptr;        // from OpenPrinterW; closed by CloseSandboxPrinter
  std::vector<BYTE> devmode;      // 5348 bytes: the model's default devmode, long form
  std::vector<BYTE> printerData;  // 4460 bytes: the printer data as stored
};

// The build's program folder: where the set-up library, the modules and the compiled models lie.
std::filesystem::path ProgramFolder();

// Installs (or replaces) the printer and opens it. False with a one-line reason on any failure; the
// printer is then closed again.
bool InstallSandboxPrinter(const SandboxPrinterOptions& options, SandboxPrinter* printer, std::string* error);
// Stores printer data for the printer as its administrator would (what a job's printer-data settings
// change), and the job's non-device data when given, with the hidden-mark add-on's settings block
// and the fax recipients (a FaxAddressInfo block) when they are given; false with a one-line
// reason on failure.
bool StoreSandboxPrinterData(SandboxPrinter* printer, const std::vector<BYTE>& printerData, const NONDEVDAT* nonDev,
                             std::string* error, const std::vector<BYTE>& hiddenMarkSettings = {},
                             const std::vector<BYTE>& faxRecipients = {});
// What keeps the installed printer's model from being read: its file and the damage, as the data core
// names them; empty when the model opens.
std::string PrinterModelProblem(const std::u16string& printerName);
// Writes a fax address block into a new driver temporary file, as the fax send sheet leaves one for
// the document start; false with a one-line reason when it cannot be written.
bool WriteFaxAddressFile(const std::vector<BYTE>& block, std::u16string* path, std::string* error);
// Closes the printer handle (the printer stays installed in the sandbox).
void CloseSandboxPrinter(SandboxPrinter* printer);

}  // namespace kvt::print
