// What the device-options page shows of the auto-configuration: the device's web page, the user
// paper slots and user paper-type names, the tray items, the test whether a change touches what the
// device reported, and the cutting of row texts.
#pragma once

#include <string>

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

struct CdddHandle;

// User-defined paper slot i (1-20): paper id, width, length and name items.
struct ConfigUserDefSize {
  WORD paperId;
  DDMID widthItem;
  DDMID lengthItem;
  DDMID nameItem;
};
struct ConfigNaming {
  WORD paperType;
  DDMID nameItem;
};
inline constexpr DWORD kUserDefSizeSlots = 20;
extern const ConfigUserDefSize kConfigUserDefSize[kUserDefSizeSlots];
extern const ConfigNaming kConfigNaming[5];

// "http://<address>/" for a host name or an IPv4 literal, "http://[<address>]/" for an IPv6 literal;
// false (url untouched) for anything else: paths, blanks, schemes, texts over 253 characters.
bool uiAdcDsp_MakeEWSUrl(LPCWSTR address, std::u16string* url);

// Opens a web page; true when the browser was started. The printer interface passes ShellExecuteW's
// "open" of the URL (success above 32).
using AdcWebPageOpener = bool (*)(LPCWSTR url);
// The opener the printer interface passes: ShellExecuteW's "open" of the URL, shown normally.
bool uiAdcDsp_ShellOpen(LPCWSTR url);
// The device's web page: the device is asked for its address (the stored one tried first), and the
// page opens only for an address uiAdcDsp_MakeEWSUrl accepts; 1 when it opened, else 0.
int uiAdcDsp_OpenDeviceWebPage(HWND owner, CdddHandle* ddd, LPCWSTR port, LPCWSTR model, LPCWSTR storedAddress,
                               AdcWebPageOpener open);
// The sheet's button: the stored address (printer-data item 0x2011) and the model (devmode item
// 0x103) of the sheet's settings, then uiAdcDsp_OpenDeviceWebPage; 1 when the page opened, else 0.
int uiAdcDsp_DispEWSWindow(HWND owner, CdddHandle* ddd, LPCWSTR port, void* devmode, void* printerData,
                           AdcWebPageOpener open);

// *slot 0 with every output null: 20 stored in *slot and 1. Slots 1-20: the slot's paper id and its
// width, length and name (at most nameChars characters with the NUL) from the printer data; 1, or 0
// for another slot or an item that cannot be read.
int uiAdcDsp_GetUserDefSizeData(DWORD* slot, void* printerData, WORD* paperId, DWORD* width, DWORD* length,
                                LPWSTR name, DWORD nameChars);
// The tray's paper-size, orientation and paper-type items; 1 / 0.
int uiAdcDsp_GetTraySettingFuncId(WORD trayId, DDMID* paperSize, DDMID* orientation, DDMID* paperType);
// The name item of a user paper type (13-17); 1 / 0.
int uiAdcDsp_GetPaperTypeNameFuncId(WORD paperType, DDMID* nameItem);
// 1 when any item of the 0-ended list is one the device query fills.
int uiAdcDsp_SearchChangedId(const DDMID* items);
// The text, cut to `limit` characters with `mark` (string 477) ending it when it is longer; a mark
// that is not shorter than the limit is left out of the cut.
std::u16string local_CutDspString(const std::u16string& text, size_t limit, const std::u16string& mark);
