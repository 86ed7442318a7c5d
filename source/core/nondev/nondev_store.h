// Saving and loading the non-device data with the add-on settings and the fax destination list:
// in the document-property file whose path travels in the devmode, or in the printer-data values
// "N_Dev", "ZPKInfo" and "FaxSendList". Blocks handed out are new GlobalAlloc blocks.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

BOOL nonDev_SaveNonDevDat(HANDLE printer, CdddHandle* ddd, LPCWSTR filePath, const BYTE* fax, DWORD faxBytes,
                          const NONDEVDAT* nonDev, const BYTE* settings, DWORD settingsBytes);
// fax may be null when the caller does not want the fax block; on failure every out-argument is
// cleared and the target is left as it was.
BOOL nonDev_LoadNonDevDat(HANDLE printer, CdddHandle* ddd, LPCWSTR filePath, BYTE** fax, NONDEVDAT* nonDev,
                          BYTE** settings, DWORD* settingsBytes);
// The non-device data of a default long-form devmode of the printer's model.
BOOL nonDev_SetDefaultData(HANDLE printer, NONDEVDAT* nonDev);
BOOL nonDev_SaveFaxData_v1(HANDLE printer, const BYTE* fax, DWORD bytes);
BOOL nonDev_LoadFaxData_v1(HANDLE printer, BYTE** fax, DWORD* bytes);

// The document-property file. Only paths of the driver's own temporary files are accepted
// (core/tempreg/driver_temp_path.h); the file must exist and is never reached through a link.
BOOL local_SaveDocPropFile(LPCWSTR path, const BYTE* fax, DWORD faxBytes, const NONDEVDAT* nonDev, DWORD nonDevBytes,
                           const BYTE* settings, DWORD settingsBytes);
BOOL local_LoadDocPropFile(HANDLE printer, LPCWSTR path, BYTE** fax, NONDEVDAT* nonDev, BYTE** settings,
                           DWORD* settingsBytes);
