// kvtrender has no pre-configuration file: looking for one only refreshes the trace-log status, and
// every question about its entries answers none.
#include "core/preconfig/preconfig.h"
#include "core/trace/trace_log.h"

LPWSTR PreConfig_GetPreConfigFileName(CdddHandle*) {
  Logout_SetLogoutStatus();
  return nullptr;
}

PreConfigData* PreConfig_OpenFileEx(LPCWSTR, LPCWSTR) { return nullptr; }
PreConfigData* PreConfig_OpenFile(LPCWSTR, LPCWSTR, const PreConfigFuncId*, int, const PreConfigValue*, int,
                                  const PreConfigMacroId*, int) {
  return nullptr;
}
void PreConfig_CloseFileEx(PreConfigData*) {}
void PreConfig_CloseFile(PreConfigData*) {}
BOOL PreConfig_GetPropertyFlg(DDMID, const PreConfigData*, WORD*) { return FALSE; }
BOOL PreConfig_IsEnforcedProperty(DDMID, const PreConfigData*) { return FALSE; }
BOOL PreConfig_GetDefaultData(DDMID, const PreConfigData*, LONG*) { return FALSE; }
// The defaults step has nothing to apply and succeeds.
BOOL PreConfig_SetAllDataToDDM(const PreConfigData*, int, void*, void*) { return TRUE; }
LPWSTR PreConfig_GetPrCfgVersionComment(LPCWSTR, LPCWSTR) { return nullptr; }
