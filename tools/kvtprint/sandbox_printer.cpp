/*
 * Builds a usable printer inside the process's own sandbox and keeps its stored settings.
 * Installation runs in a fixed order: files go into the driver directory, the spooler registers
 * the printer, the model's defaults are built and stored, and last the caller's handle is opened.
 * The spooler and the driver data core meet in these steps, so code that calls the core holds a
 * CoreSession for as long as it uses a device description. Failures come back as false plus one
 * line of text, which the innermost step that failed writes.
 */
#include "sandbox_printer.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/handle/cddd_handle.h"
#include "core/nondev/nondev_store.h"
#include "core/store/printer_data_access.h"
#include "core/tempreg/driver_temp_path.h"
#include "core/usersettings/user_setting_info.h"
#include "core_session.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/module.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

namespace kvt::print {

namespace {

constexpr char kResourceModule[] = "kvtres.vrm";
constexpr char kDriverFile[] = "kvtrender_driver_file.vrm";  // installed under the printer's driver file name

// Each byte becomes one UTF-16 unit without decoding, so the text has to be ASCII.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Returning false lets a caller record the reason and leave in one statement; a null error drops
// the text.
bool Fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what;
  return false;
}

// True when the folder holds the file, its name compared as Windows compares names.
bool HoldsFile(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (win::FoldCase(win::FromUtf8(entry.path().filename().string())) == win::FoldCase(win::FromUtf8(name))) return true;
  }
  return ec.value() != 0;  // an unreadable folder is reported when its files are installed
}

bool InstallInDriverDirectory(const std::filesystem::path& file, std::string* error) {
  const std::string name = file.filename().string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Fail(error, "no " + name + " in " + file.parent_path().string());
  if (test::InstallFile(file.string(), DriverDirectory() + u"\\" + Wide(name))) return true;
  // errno is copied first because the calls that build the message may change it.
  const int reason = errno;
  return Fail(error, "cannot install " + name + " in the driver directory " + HostPath(DriverDirectory()) + " (" +
                         std::strerror(reason) + ")");
}

// A module of the build linked into the driver directory.
bool InstallLibrary(const std::string& name, std::string* error) {
  if (test::InstallModule(name)) return true;
  const int reason = errno;
  std::error_code ec;
  // The failure is explained after the fact: for "kvtdma" a missing libkvtdma.so in the program
  // folder means it was not built, and anything else is reported with the system's reason.
  if (!std::filesystem::exists(ProgramFolder() / ("lib" + name + ".so"), ec)) return Fail(error, name + " is not built");
  return Fail(error, "cannot install " + name + " in the driver directory " + HostPath(DriverDirectory()) + " (" +
                         std::strerror(reason) + ")");
}

// A model folder holds the device descriptions and the fax forms they name.
bool InstallModelFiles(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  // ProgramFolder gives an empty path when it cannot find itself, so an empty folder is refused
  // here too.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return Fail(error, "cannot find " + folder.string());
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string extension = entry.path().extension().string();
    // Stops at the first file that cannot be installed; those already placed stay in the driver
    // directory.
    if ((extension == ".DDD" || extension == ".zfd") && !InstallInDriverDirectory(entry.path(), error)) return false;
  }
  return true;
}

// The host folder the printer's device descriptions are installed from.
std::filesystem::path ModelFolder(const SandboxPrinterOptions& options) {
  return options.modelFolder.empty() ? ProgramFolder() : std::filesystem::path(options.modelFolder);
}

bool InstallDriverFiles(const SandboxPrinterOptions& options, const std::u16string& driverFile, std::string* error) {
  const std::filesystem::path programs = ProgramFolder();
  const std::filesystem::path models = ModelFolder(options);
  // Checked before anything is installed, so a mistyped model name is reported by name and leaves
  // the driver directory untouched.
  if (!HoldsFile(models, win::ToUtf8(options.dataFile))) {
    return Fail(error, "no model file " + win::ToUtf8(options.dataFile) + " in " + models.string());
  }
  // The resource module comes from the program folder even when the models come from elsewhere:
  // language "ja" takes ja/kvtres.vrm below it.
  const std::filesystem::path resources = options.language.empty() ? programs : programs / options.language;
  if (!InstallInDriverDirectory(resources / kResourceModule, error) || !InstallModelFiles(models, error)) return false;
  // InstallInDriverDirectory keeps a file's own name, so it cannot serve here: this file has to
  // arrive under the name the printer's set-up gives for its driver file.
  if (!test::InstallFile((programs / kDriverFile).string(), DriverDirectory() + u"\\" + driverFile)) {
    const int reason = errno;
    return Fail(error, "cannot install the driver file " + win::ToUtf8(driverFile) + " from " + kDriverFile + " in " +
                           HostPath(DriverDirectory()) + " (" + std::strerror(reason) + ")");
  }
  // kvtdma, the graphics driver and the configuration modules that an application's printer DC loads.
  for (const char* module : {"kvtdma", "kvtrender", "kvtprnui", "kvtfaxui"}) {
    if (!InstallLibrary(module, error)) return false;
  }
  return true;
}

// The model's default devmode and printer data, the printer data then stored for the printer as its
// administrator would store it.
bool MakeDefaults(SandboxPrinter* printer, const std::filesystem::path& models, std::string* error) {
  CoreSession session;
  if (!session.ready()) return Fail(error, "cannot start the driver data core (kvtdma, kvtres.vrm)");
  // OpenPrinterW takes a writable string, hence the copy.
  std::u16string name = printer->name;
  // Storing printer data needs administrative access, so this short-lived handle is separate from
  // the one the caller gets later.
  PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE admin = nullptr;
  if (!OpenPrinterW(name.data(), &admin, &administer)) return Fail(error, "cannot open the printer to set it up");
  CdddHandle* ddd = cddd_Open(admin);
  if (ddd == nullptr) {
    ClosePrinter(admin);
    // A damaged model is named with what is wrong with it, by the file it was installed from.
    std::string problem = win::ToUtf8(cddd_LastOpenProblem());
    const std::string installed = win::ToUtf8(DriverDirectory()) + "\\";
    // Each driver directory prefix is swapped for the source folder. Joining with "" gives that
    // folder a trailing separator, so with models in /build the prefix before MFC4500.DDD becomes
    // "/build/". The search resumes where the last replacement began.
    for (size_t at = problem.find(installed); at != std::string::npos; at = problem.find(installed, at)) {
      problem.replace(at, installed.size(), (models / "").string());
    }
    return Fail(error, problem.empty() ? "cannot open the printer's device description" : problem);
  }
  // Both buffers get their full size first, because the core fills them through bare pointers.
  printer->devmode.assign(kDevmodeLongSize, 0);
  printer->printerData.assign(kPrinterDataSize, 0);
  bool ok = cdm_SetDefaultDevmode(ddd, printer->devmode.data(), printer->printerData.data(), printer->name.c_str()) == TRUE;
  if (!ok) {
    Fail(error, "the model's defaults cannot be built");
  } else if (pd_SetPrinterData(admin, printer->printerData.data(), ddd, TRUE) != TRUE) {
    // Fail's false becomes the result here instead of being returned, so the two closes below
    // still run.
    ok = Fail(error, "cannot store the printer data");
  }
  cddd_Close(ddd);
  ClosePrinter(admin);
  return ok;
}

}  // namespace

std::filesystem::path ProgramFolder() {
  // Looks up the loaded image that contains this very function, so the answer does not depend on
  // the working directory.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ProgramFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

bool InstallSandboxPrinter(const SandboxPrinterOptions& options, SandboxPrinter* printer, std::string* error) {
  *printer = SandboxPrinter{};
  spool::PrinterSetup setup;
  // setup.driverFile is read before the spooler sees the setup, so the installed file and the
  // registered name agree.
  if (!InstallDriverFiles(options, setup.driverFile, error)) return false;
  setup.name = options.printerName;
  setup.dataFile = options.dataFile;
  setup.configFile = options.configModule;
  if (!spool::InstallPrinter(setup)) return Fail(error, "the spooler refused the printer");
  printer->name = options.printerName;
  std::u16string name = options.printerName;
  if (!MakeDefaults(printer, ModelFolder(options), error)) return false;
  // Null defaults ask for no particular access. The handle is set in this last step, so it is
  // still null after any earlier failure.
  if (!OpenPrinterW(name.data(), &printer->handle, nullptr)) return Fail(error, "cannot open the printer");
  return true;
}

bool StoreSandboxPrinterData(SandboxPrinter* printer, const std::vector<BYTE>& printerData, const NONDEVDAT* nonDev,
                             std::string* error, const std::vector<BYTE>& hiddenMarkSettings,
                             const std::vector<BYTE>& faxRecipients) {
  // The core gets this block as a pointer without a length, so the size must be exact.
  if (printerData.size() != kPrinterDataSize) return Fail(error, "the printer data has the wrong size");
  CoreSession session;
  if (!session.ready()) return Fail(error, "cannot start the driver data core (kvtdma, kvtres.vrm)");
  std::u16string name = printer->name;
  PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE admin = nullptr;
  if (!OpenPrinterW(name.data(), &admin, &administer)) return Fail(error, "cannot open the printer to set it up");
  CdddHandle* ddd = cddd_Open(admin);
  // From here each step runs only if those before it succeeded, and all paths reach the closes
  // below. Steps already stored are not undone by a later failure.
  bool ok = ddd != nullptr && pd_SetPrinterData(admin, printerData.data(), ddd, TRUE) == TRUE;
  // The user's own part of the settings (accounting and the like) is kept for the user.
  UserSettingInfo user{};
  ok = ok && GetCurrentUserSettingInfo(admin, ddd, const_cast<BYTE*>(printerData.data()), &user) == TRUE &&
       SaveCurrentUserSettingInfo(admin, ddd, &user, 0) == TRUE;
  // The job's non-device settings are kept with the printer, where the printer interface reads them.
  const BYTE* settings = hiddenMarkSettings.empty() ? nullptr : hiddenMarkSettings.data();
  // Without nonDev the hidden-mark settings are not stored either, as they travel in the same
  // call.
  if (ok && nonDev != nullptr) {
    ok = nonDev_SaveNonDevDat(admin, ddd, nullptr, nullptr, 0, nonDev, settings,
                              static_cast<DWORD>(hiddenMarkSettings.size())) == TRUE;
  }
  // The fax recipients the printer keeps, which a fax job without a send sheet goes to.
  if (ok && !faxRecipients.empty()) {
    ok = nonDev_SaveFaxData_v1(admin, faxRecipients.data(), static_cast<DWORD>(faxRecipients.size())) == TRUE;
  }
  if (ddd != nullptr) cddd_Close(ddd);
  ClosePrinter(admin);
  if (!ok) return Fail(error, "cannot store the printer data");
  // Updated only after every step succeeded.
  printer->printerData = printerData;
  return true;
}

std::string PrinterModelProblem(const std::u16string& printerName) {
  CoreSession session;
  std::u16string name = printerName;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return "the printer cannot be opened";
  CdddHandle* ddd = cddd_Open(printer);
  ClosePrinter(printer);
  if (ddd != nullptr) {
    cddd_Close(ddd);
    return "";
  }
  const std::u16string problem = cddd_LastOpenProblem();
  // An empty answer means the model opened, so a failure without text gets a general sentence
  // instead.
  return problem.empty() ? "the printer's device description cannot be opened" : win::ToUtf8(problem);
}

bool WriteFaxAddressFile(const std::vector<BYTE>& block, std::u16string* path, std::string* error) {
  WCHAR name[MAX_PATH] = {};
  if (!drvtmp_CreateFile(name)) return Fail(error, "cannot make the fax address file");
  // The file already exists under the name just made, hence OPEN_EXISTING.
  HANDLE file = drvtmp_OpenFile(name, GENERIC_WRITE, OPEN_EXISTING);
  DWORD written = 0;
  // WriteFile can succeed with fewer bytes than asked, so the count is compared as well.
  const bool ok = file != INVALID_HANDLE_VALUE &&
                  WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
                  written == block.size();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!ok) {
    // The handle is closed before this, since Windows may refuse to delete an open file. On
    // success the file stays for the caller, and path is set only then.
    DeleteFileW(name);
    return Fail(error, "cannot write the fax address file");
  }
  *path = name;
  return true;
}

void CloseSandboxPrinter(SandboxPrinter* printer) {
  if (printer->handle != nullptr) ClosePrinter(printer->handle);
  // Clearing the handle makes a second call do nothing.
  printer->handle = nullptr;
}

}  // namespace kvt::print
