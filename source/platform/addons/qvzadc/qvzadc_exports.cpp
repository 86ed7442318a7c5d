// The stand-in auto-configuration library: devices that answer what the sandbox registry scripts, and
// through kvtdevmgmt what an SNMP agent the script names reports.
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/addons/qvzadc/qvzadc.h"
#include "platform/addons/qvzadc/qvzadc_snmp.h"
#include "platform/win/win32.h"

namespace {

constexpr LONG kOk = 0;
constexpr LONG kFailed = 1;

struct Device {
  bool selected = false;
  std::string agentAddress;
  PSWContext* agent = nullptr;  // with an agent: its kvtdevmgmt session
};

// Devices made by this instance of the library.
std::mutex g_lock;
// Membership is what makes a handle valid: the entry points look a handle up here before they read
// through it, so a closed or foreign pointer is turned down without being touched. Guarded by
// g_lock.
std::set<Device*> g_devices;

// Creates the key when it is absent, so records can be written to a registry that has no script
// yet. The caller closes the key that comes back.
HKEY OpenScript() {
  HKEY key = nullptr;
  return RegCreateKeyExA(HKEY_LOCAL_MACHINE, kQvzadcTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
                 ERROR_SUCCESS
             ? key
             : nullptr;
}

// The scripted value: its type and up to 256 bytes.
bool Scripted(const std::string& name, DWORD* type, BYTE (&data)[kQvzadcStringBytes], DWORD* size) {
  HKEY key = OpenScript();
  if (key == nullptr) return false;
  *size = sizeof data;
  // Clearing the buffer first is what pads a short value with zeros up to 256 bytes.
  std::memset(data, 0, sizeof data);
  // A value longer than the buffer makes the query fail with ERROR_MORE_DATA, so it counts as not
  // found.
  const bool found = RegQueryValueExA(key, name.c_str(), nullptr, type, data, size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

// The scripted value of a key at an index: "<key>#<index>", else "<key>", which answers every index
// (as the device answers the options that are not kept per tray).
bool ScriptedKey(LPCSTR key, DWORD index, DWORD* type, BYTE (&data)[kQvzadcStringBytes], DWORD* size) {
  // The indexed name wins: for index 2 of key "K" the value "K#2" is tried first, and "K" only
  // when that is not found.
  return Scripted(std::string(key) + "#" + std::to_string(index), type, data, size) || Scripted(key, type, data, size);
}

// Only the presence of the value counts; its type and content are ignored.
bool Fails(const std::string& call) {
  DWORD type = 0, size = 0;
  BYTE data[kQvzadcStringBytes];
  return Scripted("fail:" + call, &type, data, &size);
}

void QvzadcExportsRecord(const std::string& name, DWORD type, const void* data, DWORD size) {
  HKEY key = OpenScript();
  if (key == nullptr) return;
  RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

// The caller holds g_lock and has already changed g_devices, so the recorded number includes that
// change.
void RecordOpenDevices() {
  const DWORD open = static_cast<DWORD>(g_devices.size());
  QvzadcExportsRecord("open devices", REG_DWORD, &open, sizeof open);
}

// Gives the device only when this library made it and QVZADC_SelectDevice has succeeded on it. It
// takes g_lock itself, and std::mutex is not recursive, so a caller must not already hold it.
Device* Selected(QvzadcHandle handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto* device = static_cast<Device*>(handle);
  return g_devices.count(device) != 0 && device->selected ? device : nullptr;
}

// Shared by the three numeric getters. The script comes first, and the agent is asked only for a
// key the script does not have. `flag` tells the agent to read the option as a boolean; it has no
// effect on scripted values.
LONG Number(QvzadcHandle handle, LPCSTR key, DWORD index, bool flag, DWORD* value) {
  Device* device = Selected(handle);
  if (device == nullptr || key == nullptr || value == nullptr || Fails(std::string("Get:") + key)) return kFailed;
  DWORD type = 0, size = 0;
  BYTE data[kQvzadcStringBytes];
  if (ScriptedKey(key, index, &type, data, &size)) {
    // A scripted value of another type fails the call at once; the agent is not tried instead.
    if (type != REG_DWORD) return kFailed;
    std::memcpy(value, data, sizeof *value);
    return kOk;
  }
  // An unknown key (0) and an agent failure (-1) both end as kFailed here.
  return device->agent != nullptr && QvzadcAgentNumber(device->agent, key, index, flag, value) == 1 ? kOk : kFailed;
}

}  // namespace

#define QVZADC_EXPORT extern "C" __attribute__((visibility("default")))

QVZADC_EXPORT QvzadcHandle QVZADC_OpenDevice(LPCSTR configuration7, LPCSTR configuration8, DWORD /*reserved*/) {
  if (configuration7 == nullptr || configuration8 == nullptr || Fails("OpenDevice")) return nullptr;
  std::lock_guard<std::mutex> hold(g_lock);
  auto* device = new Device;
  g_devices.insert(device);
  RecordOpenDevices();
  return device;
}

QVZADC_EXPORT LONG QVZADC_CloseDevice(QvzadcHandle handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto* device = static_cast<Device*>(handle);
  // Erasing is both the check and the removal, so closing the same handle twice fails the second
  // time before anything is read or deleted.
  if (g_devices.erase(device) == 0) return kFailed;
  QvzadcCloseAgent(device->agent);
  delete device;
  RecordOpenDevices();
  return kOk;
}

QVZADC_EXPORT LONG QVZADC_SetAttribute(QvzadcHandle handle, LPCSTR name, const void* value) {
  {
    // The lock covers only the look-up; the registry work below does not touch the device.
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_devices.count(static_cast<Device*>(handle)) == 0) return kFailed;
  }
  if (name == nullptr || value == nullptr || Fails(std::string("SetAttribute:") + name)) return kFailed;
  const std::string recorded = std::string("attribute:") + name;
  if (std::strcmp(name, "_QVZADC_EWSTryAddress") == 0) {
    const auto* text = static_cast<const char*>(value);
    // The size includes the terminator: "abc" is recorded as 4 bytes.
    QvzadcExportsRecord(recorded, REG_SZ, text, static_cast<DWORD>(strnlen(text, kQvzadcStringBytes - 1) + 1));
  } else {
    // For every other name `value` must point to a DWORD, since that many bytes are read from it.
    QvzadcExportsRecord(recorded, REG_DWORD, value, sizeof(DWORD));
  }
  return kOk;
}

QVZADC_EXPORT LONG QVZADC_SelectDevice(QvzadcHandle handle, HWND /*owner*/, LPCSTR port, LPCSTR model, LPCSTR selection) {
  if (port == nullptr || model == nullptr || selection == nullptr || Fails("SelectDevice")) return kFailed;
  std::lock_guard<std::mutex> hold(g_lock);
  auto* device = static_cast<Device*>(handle);
  if (g_devices.count(device) == 0) return kFailed;
  device->agentAddress = QvzadcScriptedAgent();
  // Selecting again keeps a session that is already open. Without a scripted agent the device
  // answers from the script alone.
  if (!device->agentAddress.empty() && device->agent == nullptr) {
    device->agent = QvzadcOpenAgent(device->agentAddress);
    if (device->agent == nullptr) return kFailed;  // the agent does not answer
  }
  // Set only after a scripted agent has answered. Until then Selected gives null and every getter
  // fails.
  device->selected = true;
  const std::string text = std::string(port) + "|" + model + "|" + selection;
  QvzadcExportsRecord("selection", REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
  return kOk;
}

// An agent's answer arrives as 0 or 1, but a scripted REG_DWORD is passed on unchanged, so a
// scripted 5 answers 5.
QVZADC_EXPORT LONG QVZADC_GetValueBoolean(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value) {
  return Number(handle, key, index, true, value);
}

QVZADC_EXPORT LONG QVZADC_GetValueInteger(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value) {
  return Number(handle, key, index, false, value);
}

// Same path as the signed getter, because both hand over the same 32 bits: an agent's -1 arrives
// as 0xFFFFFFFF.
QVZADC_EXPORT LONG QVZADC_GetValueUInteger(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value) {
  return Number(handle, key, index, false, value);
}

// Follows the same order as Number, script before agent, but a scripted string must be REG_BINARY.
// All 256 bytes are copied whatever the text's length, so the caller's buffer must be at least
// that large.
QVZADC_EXPORT LONG QVZADC_GetValueString(QvzadcHandle handle, LPCSTR key, DWORD index, char* value) {
  Device* device = Selected(handle);
  if (device == nullptr || key == nullptr || value == nullptr || Fails(std::string("Get:") + key)) return kFailed;
  DWORD type = 0, size = 0;
  BYTE data[kQvzadcStringBytes];
  if (ScriptedKey(key, index, &type, data, &size)) {
    if (type != REG_BINARY) return kFailed;
    std::memcpy(value, data, kQvzadcStringBytes);
    return kOk;
  }
  return device->agent != nullptr &&
                 QvzadcAgentString(device->agent, device->agentAddress, key, index, value) == 1
             ? kOk
             : kFailed;
}
