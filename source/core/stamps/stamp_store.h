// The user's stamps of a printer: REG_BINARY values of 308 bytes under the per-user key's "Stamps"
// subkey, named by the stamp's name; filled from the model's HKLM defaults or the built-in stamps on
// first use. Results are StampResult codes.
#pragma once

#include "core/handle/cddd_handle.h"
#include "core/stamps/stamp_info.h"
#include "platform/win/types.h"

#include <string>

int _qvStamp_OpenSubKey(HKEY* key, HANDLE printer, CdddHandle* ddd);
int _qvStamp_CreateDefaultStamps(HKEY* key, HANDLE printer, CdddHandle* ddd);
// The HKLM key base followed by "Stamps" (kind 0) or "Stamps\Others" (kind 1).
int local_MakeRegName(int kind, CdddHandle* ddd, std::u16string* name);

int qvStamp_GetEntryNum(HANDLE printer, DWORD* count, CdddHandle* ddd);
int qvStamp_GetStampInfo(HANDLE printer, LPCWSTR name, StampInfo* record, BOOL builtIn, CdddHandle* ddd);
int qvStamp_GetStampList(HANDLE printer, LPWSTR buffer, DWORD* count, DWORD* size, CdddHandle* ddd);
int qvStamp_EliminationCheck(HANDLE printer, LPCWSTR name, CdddHandle* ddd);
int qvStamp_Elimination(HANDLE printer, LPCWSTR name, CdddHandle* ddd);
int qvStamp_RegistrationCheck(HANDLE printer, LPCWSTR name, CdddHandle* ddd);
int qvStamp_Registration(HANDLE printer, const StampInfo* record, CdddHandle* ddd);
int qvStamp_AdjustmentCheck(HANDLE printer, const StampInfo* record, CdddHandle* ddd);
