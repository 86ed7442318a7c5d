// A connection to the device through the auto-configuration library: the configuration set a request
// is made with, opening and selecting the device, reading one of its values, and its network address.
#pragma once

#include <string>

#include "platform/addons/qvzadc/qvzadc.h"
#include "platform/win/types.h"

struct CdddHandle;

// The six ANSI strings of one request.
struct AdcConfiguration {
  std::string port;
  std::string model;
  std::string libraryPath;  // driver directory + companion file of kind 6
  std::string configuration7;
  std::string configuration8;
  std::string selection;  // printer-information string 37
};

enum AdcMode : DWORD { kAdcModeInformation = 1, kAdcModeAddress = 2 };
// Value kinds of local_AdcGetValue.
enum AdcValueKind : DWORD { kAdcFlag = 1, kAdcSigned = 4, kAdcUnsigned = 5, kAdcString = 6 };
inline constexpr size_t kAdcTextChars = 256;

// True for a plain file name: no folder, drive or stream part, not "." or "..".
bool IsBareFileName(const std::u16string& name);

// The configuration set of the model whose device description is open; false when a companion name
// is missing or not a bare file name, or the driver directory cannot be had.
bool local_ADC_MakeConfiguration(CdddHandle* ddd, LPCWSTR port, LPCWSTR model, AdcConfiguration* configuration);

// Opens and selects the device in `mode` (mode 2 first tries `tryAddress`); the device handle, or 0.
QvzadcHandle local_ADC_GetHandle(HWND owner, const AdcConfiguration& configuration, DWORD mode, LPCWSTR tryAddress);

// One device value: a number into *number (kinds 1, 4, 5) or a text into text (kind 6, 256
// characters); 1, or 0 when the device does not answer or its text does not end within 256 bytes.
int local_AdcGetValue(DWORD kind, QvzadcHandle device, LPCWSTR key, DWORD index, DWORD* number, LPWSTR text);

// The device's network address into address (256 characters), asked with `tryAddress` first; 1 / 0.
int AdcCtl_GetDeviceIPAddress(HWND owner, CdddHandle* ddd, LPCWSTR port, LPCWSTR model, LPCWSTR tryAddress,
                              LPWSTR address);
