// The custom handlers of the option page (dialog 6): the tray controls of the tray selected in the
// tray list, the user name of a custom paper type, the option value combo with its line-kit warning,
// the network address that a change by hand forgets, and the button that reads the configuration
// from the device.
#pragma once

#include "framework/msg_info.h"
#include "pages/device/device_handlers.h"
#include "winnt4.0/addon/adc_items.h"

KVT_UI_HANDLER(uiOptSelChange);
KVT_UI_HANDLER(uiOptPaperKindNameEditChange);
KVT_UI_HANDLER(uiOptConfigListShowChange);
KVT_UI_HANDLER(uiOptBtnGetInfoByADC);
KVT_UI_HANDLER(uiOptDispNetworkAddress);
KVT_UI_HANDLER(uiOptPrinterPicture);

// The option items of list 1046 and combo 3742, in their order.
inline constexpr DDMID kOptionItems[42] = {0x1405, 0x1003, 0x1007, 0x1103, 0x1105, 0x1001, 0x1002, 0x100C, 0x1107, 0x1422,
                                0x1004, 0x1005, 0x1006, 0x1009, 0x100A, 0x100B, 0x100D, 0x100E, 0x100F, 0x1010,
                                0x1011, 0x1012, 0x1013, 0x1014, 0x1015, 0x1016, 0x1017, 0x1018, 0x1019, 0x101A,
                                0x1426, 0x1104, 0x1106, 0x101C, 0x101D, 0x101E, 0x101F, 0x1020, 0x1108, 0x1109,
                                0x1101, 0x1102};

#if KVT_FAX_UI
// The check that the device can send faxes from the computer: entry 0's value must be non-zero and,
// when entry 1 is item 0x1003, so must its value. An empty list fails. 1 passes.
BOOL local_SupportTLvxADC(const AdcItem* entries, DWORD count);
#endif
// 1 when an entry may be written to its item: a number of a consistent type and size whose value the
// item's type holds, or a text that ends within its size and fits the item's room.
BOOL local_AdcItemFits(const AdcItem& entry, void* devmode, void* printerData);
#if KVT_FAX_UI
// The item combo 3742 shows; 1 when it shows one.
BOOL local_GetCurrOptionDdmId(MsgInfo* info, LONG controlId, DDMID* id);
// Warns (message 5023) when the combo shows the line-kit option 0x100F switched on.
void local_MsgFaxOptionLineKit(MsgInfo* info, LONG controlId);
#endif
// Writes what the device reported into the page's settings: the network item, the option and other
// items (in the fax module each list after its check; a failed check shows message 4638 and ends with
// 0, the network item staying written; the printer module takes them unchecked) and the tray items;
// then shows the address and redisplays the page. Entries that do not fit their item are left out.
BOOL local_ApplyAdcInfo(MsgInfo* info, const UiControlTbl* row, const AdcInfo& device);
