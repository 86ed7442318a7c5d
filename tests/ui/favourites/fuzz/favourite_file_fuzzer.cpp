// Favourite export files from outside: the bytes as the file the favourites edit dialog imports, read
// into a new favourite of the colour model's printer (base favourites made once) and removed again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "driver_sandbox.h"
#include "favourites/fav_base.h"
#include "favourites/fav_file.h"
#include "favourites/fav_margins.h"
#include "favourites/fav_store.h"
#include "platform/spool/spooler.h"
#include "platform/win/path_map.h"
#include "platform/win/win32.h"

namespace {

// The initializer builds the sandbox, the printer handle, the default settings and the base
// favourites once, and each input reuses them through the globals. An input goes to the host file
// behind kPath and is imported under one fixed index. After a successful import the entry is
// deleted, so the next input finds that index free again.
constexpr char16_t kPath[] = u"C:\\favourite.ini";
constexpr int kImportIndex = 9;

kvt::test::DriverSandbox* g_sandbox = nullptr;
HANDLE g_printer = nullptr;
std::vector<BYTE> g_current(kDevmodeLongSize), g_printerData(kPrinterDataSize);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Not deleted anywhere here: the open printer and the ddd handle are used by every later input.
  g_sandbox = new kvt::test::DriverSandbox;
  if (!g_sandbox->Start()) return 1;
  std::u16string name = kvt::test::kSandboxPrinter;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(name.data(), &g_printer, &all)) return 1;
  CdddHandle* ddd = g_sandbox->ddd;
  // Fills both global buffers, which each import later receives as the current settings.
  if (!cdm_SetDefaultDevmode(ddd, g_current.data(), g_printerData.data(), kvt::test::kSandboxPrinter)) return 1;
  const LONG capacity = fav_GetCapacity(ddd);
  // One zeroed entry more than the capacity passed on, so a list filled to capacity still ends in
  // a zero.
  std::vector<WORD> list(capacity + 1, 0);
  return CreateCurrentUserBaseSel(g_printer, ddd, kvt::test::kSandboxPrinter, list.data(), capacity) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    // The inner scope closes the stream, so the bytes are flushed before the import opens the
    // file; truncation drops the rest of a longer earlier input.
    std::ofstream file(kvt::HostPath(kPath), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<BYTE> out(kDevmodeLongSize);
  WCHAR name[kFileNameChars + 1];
  LPWSTR comment = nullptr;
  CdddHandle* ddd = g_sandbox->ddd;
  if (fav_ReadUserSelFile(g_printer, ddd, reinterpret_cast<KVTDEVMODE*>(g_current.data()), g_printerData.data(), kPath,
                          kImportIndex, reinterpret_cast<KVTDEVMODE*>(out.data()), name, &comment)) {
    GlobalFree(comment);
    // The paper margins are kept apart from the favourite's own key, so each needs its own delete
    // under the same index.
    DeleteCurrentUserUserSelPpMgn(g_printer, ddd, kImportIndex);
    DeleteCurrentUser(g_printer, ddd, fav_UserSelKey(kImportIndex).c_str());
  }
  // A refused file is an ordinary outcome, so the result is zero either way.
  return 0;
}
