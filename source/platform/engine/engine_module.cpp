// Engine modules over the platform's files and resource reader; device files and printer data over
// the spooler stand-in.
#include "platform/engine/engine_module.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/engine_hooks.h"
#include "platform/res/pe_image.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

namespace kvt::engine {
namespace {

// Loads whole files as modules and finds resources in them, and tells a driver which files belong
// to a device's printer. A module handle is the EngineModule pointer itself, so EngFreeModule also
// ends the bytes EngMapModule handed out. The device half is separate: BindDevice must enter a
// device in g_devices before the two name functions can answer for it, and they share g_deviceLock
// with it.
struct EngineModule {
  std::vector<BYTE> bytes;
  bool resourcesRead = false;
  bool resourcesDamaged = false;
  res::ResourceTable resources;
};

// The strings live here because callers get pointers into them. A later name query for the same
// device, or a new BindDevice, may replace them.
struct DeviceFiles {
  HANDLE printer = nullptr;
  std::u16string dataFile;
  std::u16string driverFile;
};

std::mutex g_deviceLock;
std::map<HDEV, DeviceFiles> g_devices;

// Reads the driver record of the device's printer into its kept strings.
DeviceFiles* DriverFiles(HDEV device) {
  // The caller must hold g_deviceLock, since this reads the map and rewrites the entry.
  auto it = g_devices.find(device);
  if (it == g_devices.end() || it->second.printer == nullptr) return nullptr;
  DWORD needed = 0;
  // The first call offers no buffer and just learns the size; the second fills a buffer of that
  // size.
  GetPrinterDriverW(it->second.printer, nullptr, 3, nullptr, 0, &needed);
  if (needed == 0) return nullptr;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverW(it->second.printer, nullptr, 3, buffer.data(), needed, &needed)) return nullptr;
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  // The record's strings lie in the local buffer, so they are copied before it goes away.
  it->second.dataFile = info->pDataFile != nullptr ? info->pDataFile : u"";
  it->second.driverFile = info->pDriverPath != nullptr ? info->pDriverPath : u"";
  return &it->second;
}

}  // namespace

void BindDevice(HDEV device, HANDLE printer) {
  std::lock_guard<std::mutex> guard(g_deviceLock);
  if (printer == nullptr)
    g_devices.erase(device);
  else
    g_devices[device] = DeviceFiles{printer, {}, {}};
}

}  // namespace kvt::engine

using kvt::engine::EngineModule;

HANDLE EngLoadModule(LPWSTR path) {
  if (path == nullptr) return nullptr;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // Held by unique_ptr until the read has succeeded, so a failed load frees it.
  auto module = std::make_unique<EngineModule>();
  const DWORD size = GetFileSize(file, nullptr);
  bool ok = size != INVALID_FILE_SIZE;
  if (ok) {
    module->bytes.resize(size);
    DWORD read = 0;
    // An empty file is a valid module and skips the read; fewer bytes than the file's size count
    // as failure.
    ok = size == 0 || (ReadFile(file, module->bytes.data(), size, &read, nullptr) && read == size);
  }
  CloseHandle(file);
  return ok ? static_cast<HANDLE>(module.release()) : nullptr;
}

PVOID EngMapModule(HANDLE module, PULONG size) {
  if (module == nullptr) return nullptr;
  auto* m = static_cast<EngineModule*>(module);
  if (size != nullptr) *size = static_cast<ULONG>(m->bytes.size());
  return m->bytes.data();
}

VOID EngFreeModule(HANDLE module) { delete static_cast<EngineModule*>(module); }

PVOID EngFindResource(HANDLE module, int name, int type, PULONG size) {
  // Cleared first, so each failing path leaves a size of 0.
  if (size != nullptr) *size = 0;
  if (module == nullptr) return nullptr;
  auto* m = static_cast<EngineModule*>(module);
  // The image is parsed at the first lookup and the outcome kept, so a damaged one is not parsed
  // again.
  if (!m->resourcesRead) {
    std::string reason;
    std::vector<kvt::res::ResourceEntry> entries;
    m->resourcesDamaged = !kvt::res::ReadPeResources(m->bytes.data(), m->bytes.size(), entries, reason);
    m->resources = kvt::res::ResourceTable(std::move(entries));
    m->resourcesRead = true;
  }
  if (m->resourcesDamaged) return nullptr;
  const auto* entry = m->resources.Find(kvt::res::ResourceKey::FromId(static_cast<WORD>(type)),
                                          kvt::res::ResourceKey::FromId(static_cast<WORD>(name)), 0);
  if (entry == nullptr) return nullptr;
  if (size != nullptr) *size = entry->size;
  return const_cast<BYTE*>(entry->data);
}

DWORD EngGetPrinterData(HANDLE printer, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD size, LPDWORD needed) {
  return GetPrinterDataW(printer, valueName, type, data, size, needed);
}

LPWSTR EngGetPrinterDataFileName(HDEV device) {
  std::lock_guard<std::mutex> guard(kvt::engine::g_deviceLock);
  auto* files = kvt::engine::DriverFiles(device);
  // An empty name is answered as null, the same as an unbound device.
  return files != nullptr && !files->dataFile.empty() ? files->dataFile.data() : nullptr;
}

LPWSTR EngGetDriverName(HDEV device) {
  std::lock_guard<std::mutex> guard(kvt::engine::g_deviceLock);
  auto* files = kvt::engine::DriverFiles(device);
  return files != nullptr && !files->driverFile.empty() ? files->driverFile.data() : nullptr;
}
