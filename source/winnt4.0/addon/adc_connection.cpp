/*
 * Opens a session with a device through the QVZADC library and reads values from it. A request
 * gathers its strings from the open device description into an AdcConfiguration; that set then
 * initialises the library stub, opens the device and selects it, and values are read through the
 * resulting handle. Whoever receives a handle must close it with QVZADC_CloseDevice. Text is
 * UTF-16 on the caller's side and CP_ACP bytes on the library's side, so it is converted here in
 * both directions.
 */
#include "winnt4.0/addon/adc_connection.h"

#include <cstring>

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"
#include "core/handle/cddd_handle.h"
#include "core/util/user_locale.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/adc_library.h"

namespace {

constexpr WORD kLibraryKind = 6;
constexpr WORD kConfiguration7Kind = 7;
constexpr WORD kConfiguration8Kind = 8;
constexpr WORD kSelectionString = 37;
constexpr char kNetworkAddressKey[] = "_QVZADC_NetworkAddress";

std::string Ansi(const std::u16string& text) {
  if (text.empty()) return {};
  // With length -1 the count includes the ending NUL, so "abc" asks for 4 bytes; the resize below
  // brings the string back to 3.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out.data(), bytes, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// A companion name of the model, which must be a bare file name.
bool CompanionName(CdddHandle* ddd, WORD kind, std::u16string* name) {
  LPWSTR text = nullptr;
  const bool read = ddd_GetDLLName(ddd->main, kind, &text) == DDD_OK && text != nullptr;
  if (read) *name = text;
  // The name is copied by now, and a block that came with a failed call is released too.
  if (text != nullptr) dddFreeBlock(text);
  return read && IsBareFileName(*name);
}

}  // namespace

bool IsBareFileName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find_first_of(u"\\/:") == std::u16string::npos;
}

bool local_ADC_MakeConfiguration(CdddHandle* ddd, LPCWSTR port, LPCWSTR model, AdcConfiguration* configuration) {
  if (ddd == nullptr || ddd->dataFile == nullptr || port == nullptr || model == nullptr || configuration == nullptr) {
    return false;
  }
  const std::u16string dataFile = ddd->dataFile;
  const size_t slash = dataFile.rfind(u'\\');
  if (slash == std::u16string::npos) return false;
  std::u16string library, name7, name8;
  // All three names are required. Because each must be bare, the library path joined below stays
  // in the folder of the data file.
  if (!CompanionName(ddd, kLibraryKind, &library) || !CompanionName(ddd, kConfiguration7Kind, &name7) ||
      !CompanionName(ddd, kConfiguration8Kind, &name8)) {
    return false;
  }
  // Filled apart from the caller's set, which is assigned only at the end and so stays unchanged
  // on failure.
  AdcConfiguration made;
  made.port = Ansi(port);
  made.model = Ansi(model);
  // The backslash is kept: C:\drv\m.dat with library a.dll gives C:\drv\a.dll.
  made.libraryPath = Ansi(dataFile.substr(0, slash + 1) + library);
  made.configuration7 = Ansi(name7);
  made.configuration8 = Ansi(name8);
  LPWSTR selection = nullptr;
  // The selection string is optional; without it the set is still made, with that field empty.
  if (ddd_GetPrinterInfo_orderedString(ddd->main, kSelectionString, 0, &selection) == DDD_OK && selection != nullptr) {
    made.selection = Ansi(selection);
  }
  if (selection != nullptr) dddFreeBlock(selection);
  *configuration = made;
  return true;
}

QvzadcHandle local_ADC_GetHandle(HWND owner, const AdcConfiguration& c, DWORD mode, LPCWSTR tryAddress) {
  // Zero means failure here, while the attribute and select calls below report success with 0.
  if (QVZADC_StubInit(c.libraryPath.c_str()) == 0) return nullptr;
  QvzadcHandle device = QVZADC_OpenDevice(c.configuration7.c_str(), c.configuration8.c_str());
  if (device == nullptr) return nullptr;
  WORD language = 0;
  // Widened to a DWORD because the attribute is passed by address; 0 stands for a language that
  // could not be had and makes the opening fail.
  const DWORD languageId = qvLib_GetLANGID(&language) ? language : 0;
  bool ready = languageId != 0 && QVZADC_SetAttribute(device, "_QVZADC_LangId", &languageId) == 0 &&
               QVZADC_SetAttribute(device, "_QVZADC_Mode", &mode) == 0;
  if (ready && mode == kAdcModeAddress && tryAddress != nullptr) {
    const std::string address = Ansi(tryAddress);
    QVZADC_SetAttribute(device, "_QVZADC_EWSTryAddress", address.c_str());  // a hint only
  }
  ready = ready && QVZADC_SelectDevice(device, owner, c.port.c_str(), c.model.c_str(), c.selection.c_str()) == 0;
  // The device is already open at this point, so a failed attribute or selection must close it
  // before null is returned.
  if (!ready) {
    QVZADC_CloseDevice(device);
    return nullptr;
  }
  return device;
}

int local_AdcGetValue(DWORD kind, QvzadcHandle device, LPCWSTR key, DWORD index, DWORD* number, LPWSTR text) {
  if (device == nullptr || key == nullptr) return 0;
  const std::string ansiKey = Ansi(key);
  switch (kind) {
    case kAdcFlag: return number != nullptr && QVZADC_GetValueBoolean(device, ansiKey.c_str(), index, number) == 0 ? 1 : 0;
    case kAdcSigned: return number != nullptr && QVZADC_GetValueInteger(device, ansiKey.c_str(), index, number) == 0 ? 1 : 0;
    case kAdcUnsigned: return number != nullptr && QVZADC_GetValueUInteger(device, ansiKey.c_str(), index, number) == 0 ? 1 : 0;
    case kAdcString: {
      if (text == nullptr) return 0;
      // One byte longer than the library's text size and zeroed, so the buffer itself always
      // starts out terminated.
      char answer[kQvzadcStringBytes + 1] = {};
      if (QVZADC_GetValueString(device, ansiKey.c_str(), index, answer) != 0) return 0;
      // The device's text must end within its 256 bytes.
      if (std::memchr(answer, 0, kQvzadcStringBytes) == nullptr) return 0;
      // The NUL is converted and counted too, so an empty answer still yields 1 character and
      // counts as read; 0 means the conversion failed.
      const int chars = MultiByteToWideChar(CP_ACP, 0, answer, -1, text, static_cast<int>(kAdcTextChars));
      return chars > 0 ? 1 : 0;
    }
    default: return 0;
  }
}

int AdcCtl_GetDeviceIPAddress(HWND owner, CdddHandle* ddd, LPCWSTR port, LPCWSTR model, LPCWSTR tryAddress,
                              LPWSTR address) {
  if (address == nullptr || tryAddress == nullptr) return 0;
  AdcConfiguration configuration;
  if (!local_ADC_MakeConfiguration(ddd, port, model, &configuration)) return 0;
  QvzadcHandle device = local_ADC_GetHandle(owner, configuration, kAdcModeAddress, tryAddress);
  if (device == nullptr) return 0;
  // The narrow key is widened character by character; the -1 leaves out the array's ending NUL.
  const std::u16string key(kNetworkAddressKey, kNetworkAddressKey + sizeof kNetworkAddressKey - 1);
  const int read = local_AdcGetValue(kAdcString, device, key.c_str(), 0, nullptr, address);
  QVZADC_CloseDevice(device);
  return read;
}
