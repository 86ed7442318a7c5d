// Printers: installing them in the sandbox registry, opening them with rights, and the printer and
// driver records that GetPrinterW and GetPrinterDriverW answer.
#include "platform/spool/printer_store.h"
#include "platform/spool/record_buffer.h"
#include "platform/win/module.h"
#include "platform/win/registry.h"
#include "platform/win/system.h"

namespace kvt::spool {
namespace {

// Keeps each printer as a registry key and answers the printer calls from it. InstallPrinter
// writes the key, LoadPrinter reads it back into a PrinterSetup, and OpenPrinterW puts that copy
// into a handle together with the rights asked for. Later calls on the handle use the copy, except
// that level 2 of GetPrinterW reads the default devmode and attributes again. The functions that
// change a single setting touch only the registry, and they need a printer that is already
// installed.
constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";

// The stored size is in bytes and counts the terminating null: three characters take 8 bytes.
bool WriteString(HKEY key, const char16_t* name, const std::u16string& value) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
}

// A missing value, an empty one and a failed read all give an empty string, so callers cannot tell
// them apart.
std::u16string ReadString(HKEY key, const char16_t* name) {
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
  std::u16string value(size / sizeof(WCHAR), u'\0');
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS) {
    return {};
  }
  // The second query may report fewer bytes than the first. The stored terminator is then dropped:
  // 8 bytes make 4 characters, of which 3 remain.
  value.resize(size / sizeof(WCHAR));
  while (!value.empty() && value.back() == u'\0') value.pop_back();
  return value;
}

// The printer's default devmode; an empty one removes it.
bool WriteDevmode(HKEY key, const std::vector<uint8_t>& devmode) {
  if (devmode.empty()) {
    LONG status = RegDeleteValueW(key, u"Default DevMode");
    // A value that was not there counts as removed, so a first installation without a devmode
    // succeeds, and a repeated one clears the old devmode.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  return RegSetValueExW(key, u"Default DevMode", 0, REG_BINARY, devmode.data(), static_cast<DWORD>(devmode.size())) ==
         ERROR_SUCCESS;
}

// An empty file name gives the directory with a trailing backslash, not an empty path; callers
// with an optional file must test for that themselves.
std::u16string InDriverDirectory(const std::u16string& file) { return kvt::DriverDirectory() + u"\\" + file; }

}  // namespace

void SetSpoolerError(DWORD error) { SetLastError(error); }

// The prefix already ends in a backslash. An empty name would lead to the parent of all printers,
// which is why LoadPrinter and InstallPrinter refuse it.
std::u16string PrinterKeyPath(const std::u16string& printerName) { return kPrintersKey + printerName; }

// Gives nullopt only for an empty name or a key that does not open. Values missing inside the key
// do not fail the load.
std::optional<PrinterSetup> LoadPrinter(const std::u16string& printerName) {
  if (printerName.empty()) return std::nullopt;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PrinterKeyPath(printerName).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  PrinterSetup setup;
  // The name is taken from the stored value, so it has the spelling used at installation even when
  // the caller's differs in case.
  setup.name = ReadString(key, u"Name");
  setup.port = ReadString(key, u"Port");
  setup.driverName = ReadString(key, u"Printer Driver");
  setup.driverFile = ReadString(key, u"Driver File");
  setup.dataFile = ReadString(key, u"Data File");
  setup.configFile = ReadString(key, u"Config File");
  setup.helpFile = ReadString(key, u"Help File");
  DWORD bytes = 0;
  if (RegQueryValueExW(key, u"Default DevMode", nullptr, nullptr, nullptr, &bytes) == ERROR_SUCCESS && bytes != 0) {
    setup.devmode.resize(bytes);
    if (RegQueryValueExW(key, u"Default DevMode", nullptr, nullptr, setup.devmode.data(), &bytes) != ERROR_SUCCESS) {
      // The buffer was already sized, so a failed read must empty it, or its zero bytes would pass
      // for a devmode.
      setup.devmode.clear();
    }
  }
  DWORD access = 0;
  DWORD size = sizeof access;
  if (RegQueryValueExW(key, u"Granted Access", nullptr, nullptr, reinterpret_cast<BYTE*>(&access), &size) ==
      ERROR_SUCCESS) {
    // Set only after a successful read; otherwise the default that PrinterSetup starts with
    // stands.
    setup.grantedAccess = access;
  }
  DWORD attributes = 0;
  // The previous query wrote to this variable, so the room has to be stated again.
  size = sizeof attributes;
  if (RegQueryValueExW(key, u"Attributes", nullptr, nullptr, reinterpret_cast<BYTE*>(&attributes), &size) ==
      ERROR_SUCCESS) {
    setup.attributes = attributes;
  }
  RegCloseKey(key);
  return setup;
}

// Installing over an existing printer opens its key and replaces the values, while printer data
// already under it is kept. The first failure stops the later writes but does not undo the earlier
// ones, so false can leave a partly written key.
bool InstallPrinter(const PrinterSetup& setup) {
  HKEY key = nullptr;
  if (setup.name.empty() ||
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, PrinterKeyPath(setup.name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool ok = WriteString(key, u"Name", setup.name) && WriteString(key, u"Port", setup.port) &&
            WriteString(key, u"Printer Driver", setup.driverName) &&
            WriteString(key, u"Driver File", setup.driverFile) && WriteString(key, u"Data File", setup.dataFile) &&
            WriteString(key, u"Config File", setup.configFile) && WriteString(key, u"Help File", setup.helpFile);
  DWORD access = setup.grantedAccess;
  ok = ok && RegSetValueExW(key, u"Granted Access", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&access),
                            sizeof access) == ERROR_SUCCESS;
  DWORD attributes = setup.attributes;
  ok = ok && RegSetValueExW(key, u"Attributes", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&attributes),
                            sizeof attributes) == ERROR_SUCCESS;
  ok = ok && WriteDevmode(key, setup.devmode);
  HKEY data = nullptr;
  // The printer data functions only open this subkey, so without it they would fail for a newly
  // installed printer.
  ok = ok && RegCreateKeyExW(key, u"PrinterDriverData", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &data, nullptr) ==
                 ERROR_SUCCESS;
  // Still null when an earlier step failed and the subkey was never opened.
  if (data != nullptr) RegCloseKey(data);
  RegCloseKey(key);
  return ok;
}

bool StorePrinterDevmode(const std::u16string& printerName, const std::vector<uint8_t>& devmode) {
  HKEY key = nullptr;
  // Opens instead of creating, so an unknown name fails and leaves no key with nothing but a
  // devmode in it.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PrinterKeyPath(printerName).c_str(), 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  bool ok = WriteDevmode(key, devmode);
  RegCloseKey(key);
  return ok;
}

namespace {

// One number value of an installed printer's key.
bool SetPrinterNumber(const std::u16string& printerName, LPCWSTR value, DWORD number) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PrinterKeyPath(printerName).c_str(), 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  bool ok = RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number) ==
            ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

}  // namespace

// Takes effect at the next OpenPrinterW; handles already open keep the rights they have.
bool SetPrinterAccess(const std::u16string& printerName, DWORD grantedAccess) {
  return SetPrinterNumber(printerName, u"Granted Access", grantedAccess);
}

// Open handles see the change too, because GetPrinterW at level 2 reads the attributes again.
bool SetPrinterAttributes(const std::u16string& printerName, DWORD attributes) {
  return SetPrinterNumber(printerName, u"Attributes", attributes);
}

// The caller shares ownership, so the printer record stays alive through a call even if another
// thread closes the handle meanwhile.
std::shared_ptr<PrinterHandle> FindPrinter(HANDLE handle) { return kvt::win::FindHandleAs<PrinterHandle>(handle); }

}  // namespace kvt::spool

using namespace kvt::spool;

extern "C" BOOL WINAPI OpenPrinterW(LPWSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults) {
  if (printer == nullptr || printerName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *printer = nullptr;
  std::optional<PrinterSetup> setup = LoadPrinter(printerName);
  if (!setup) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  // Without defaults, or with a desired access of 0, the caller asks for plain use.
  DWORD wanted = defaults != nullptr && defaults->DesiredAccess != 0 ? defaults->DesiredAccess : PRINTER_ACCESS_USE;
  // Standard rights (bits 16-19) go with any grant; the printer-specific ones must be granted.
  if ((wanted & 0xFFFF & ~setup->grantedAccess) != 0) {
    // If only PRINTER_ACCESS_USE (0x8) is granted, a request for 0xF000C is cut to 0xC by the mask
    // and leaves 0x4 ungranted, so the open fails.
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto object = std::make_shared<PrinterHandle>();
  object->printer = *setup;
  // Keeps what was asked for, not all that is granted: a handle opened for use cannot write
  // printer data even where administering is allowed.
  object->access = wanted;
  *printer = kvt::win::AddHandle(object);
  return TRUE;
}

extern "C" BOOL WINAPI ClosePrinter(HANDLE printer) {
  // Refuses a handle that yields no printer before CloseHandle can act on it.
  if (!FindPrinter(printer)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(printer);
}

extern "C" BOOL WINAPI GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  auto handle = FindPrinter(printer);
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const PrinterSetup& p = handle->printer;
  if (level == 1) {
    RecordBuffer<PRINTER_INFO_1W> answer(1);
    // Clears the whole record, so fields not filled below are null or 0.
    answer.Record(0) = PRINTER_INFO_1W{};
    // The text ends in a comma because its third part is left empty: printer "A" with driver "B"
    // gives "A,B,".
    std::u16string description = p.name + u"," + p.driverName + u",";
    answer.String(0, &PRINTER_INFO_1W::pDescription, &description);
    answer.String(0, &PRINTER_INFO_1W::pName, &p.name);
    return answer.Deliver(buffer, size, needed);
  }
  if (level == 2) {
    RecordBuffer<PRINTER_INFO_2W> answer(1);
    answer.Record(0) = PRINTER_INFO_2W{};
    answer.String(0, &PRINTER_INFO_2W::pPrinterName, &p.name);
    answer.String(0, &PRINTER_INFO_2W::pPortName, &p.port);
    answer.String(0, &PRINTER_INFO_2W::pDriverName, &p.driverName);
    static const std::u16string kRaw = u"RAW";
    static const std::u16string kProcessor = u"WinPrint";
    answer.String(0, &PRINTER_INFO_2W::pDatatype, &kRaw);
    answer.String(0, &PRINTER_INFO_2W::pPrintProcessor, &kProcessor);
    // The default devmode as it is now, not as it was when the handle was opened.
    std::optional<PrinterSetup> current = LoadPrinter(p.name);
    // If the printer can no longer be loaded, the devmode is empty, whereas the attributes fall
    // back to the handle's copy.
    const std::vector<uint8_t> devmode = current ? current->devmode : std::vector<uint8_t>();
    answer.Bytes(0, &PRINTER_INFO_2W::pDevMode, &devmode);
    answer.Record(0).Attributes = current ? current->attributes : p.attributes;
    return answer.Deliver(buffer, size, needed);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

extern "C" BOOL WINAPI GetPrinterDriverW(HANDLE printer, LPWSTR /*environment*/, DWORD level, LPBYTE buffer,
                                         DWORD size, LPDWORD needed) {
  auto handle = FindPrinter(printer);
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const PrinterSetup& p = handle->printer;
  static const std::u16string kEnvironment = u"Windows NT x86";
  std::u16string driverPath = InDriverDirectory(p.driverFile);
  std::u16string dataPath = InDriverDirectory(p.dataFile);
  std::u16string configPath = InDriverDirectory(p.configFile);
  if (level == 2 || level == 3) {
    // Fills the fields that both record types have under the same names. The second argument only
    // carries the type, from which the member pointers are formed.
    auto fill = [&](auto& answer, auto type) {
      using Info = decltype(type);
      answer.Record(0) = Info{};
      answer.Record(0).cVersion = 2;
      answer.String(0, &Info::pName, &p.driverName);
      answer.String(0, &Info::pEnvironment, &kEnvironment);
      answer.String(0, &Info::pDriverPath, &driverPath);
      answer.String(0, &Info::pDataFile, &dataPath);
      answer.String(0, &Info::pConfigFile, &configPath);
      return answer.Deliver(buffer, size, needed);
    };
    if (level == 2) {
      RecordBuffer<DRIVER_INFO_2W> answer(1);
      return fill(answer, DRIVER_INFO_2W{});
    }
    RecordBuffer<DRIVER_INFO_3W> answer(1);
    const std::u16string helpPath = InDriverDirectory(p.helpFile);
    // An empty help file is passed as null, since the joined path would otherwise name the bare
    // driver directory.
    answer.String(0, &DRIVER_INFO_3W::pHelpFile, p.helpFile.empty() ? nullptr : &helpPath);
    return fill(answer, DRIVER_INFO_3W{});
  }
  // Reached for every level but 2 and 3.
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
