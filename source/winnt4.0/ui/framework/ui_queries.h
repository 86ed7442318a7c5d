// What the pages ask about the device and the user: the sheet's capability bits, whether the user
// may change machine-wide settings and whether a folder exists.
#pragma once

#include "core/ui_services/ui_data.h"
#include "platform/win/types.h"

// A capability number 0xFFFF0000 + n names bit n of the two capability words (n below 64); any
// other value is a bit mask tested against word 0.
inline constexpr DWORD UI_CAPABILITY_NUMBER = 0xFFFF0000;

// Non-zero when the capability is set; 0 without UI data.
BOOL uiCom_CheckCapability(const UiData* data, DWORD capability);
// Which cover dialog the device has: 0 the simple cover sheet (capability 0x8000000 off or no UI
// data), 2 cover and insert sheets for the second finisher kind (capability bit 38), else 1.
LONG uiCom_GetCoverInsertDlgKind(const UiData* data);
// 2 for a monochrome model, 1 for a colour model, -1 when the device description cannot tell.
LONG uiCom_CheckPrinterSupportColor(CdddHandle* ddd);
// 1 when the user may write machine-wide settings: HKEY_LOCAL_MACHINE "SOFTWARE" opens for writing
// values. The probe value "WriteCheck" is never written: opening for write already tells.
BOOL uiCom_IsAdmin();
// 1 when path names an existing folder. The current directory is left alone.
BOOL uiComExistDir(LPCWSTR path);
