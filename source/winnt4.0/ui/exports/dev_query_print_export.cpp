// DevQueryPrintEx: the spooler asks before a job prints whether its devmode is this driver's.
#include "core/fields/cdm_merge.h"
#include "core/trace/trace_log.h"
#include "core/util/resource_service.h"
#include "exports/dqp_sprintf.h"
#include "exports/ui_exports.h"

namespace {

constexpr char16_t kInvalidDevmodeText[] = u"Invalid DEVMODE structure.";

BOOL QueryPrint(DEVQUERYPRINT_INFO* info) {
  if (info == nullptr) return FALSE;
  // A job without a devmode has nothing to refuse and may print. A null info is refused above
  // without any error text.
  if (info->pDevMode == nullptr || wNTc_IsDevmodeOurs(info->pDevMode)) return TRUE;
  // The text has 26 characters and no '%', so cchNeeded becomes 27 with the NUL, even if
  // pszErrorStr is too short and receives only part of it.
  DQPsprintf(driver_get_hInstance(), info->pszErrorStr, info->cchErrorStr, &info->cchNeeded, kInvalidDevmodeText);
  return FALSE;
}

}  // namespace

BOOL WINAPI DevQueryPrintEx(DEVQUERYPRINT_INFO* info) {
  Logout_InDDIFunctionTraceLog(u"DevQueryPrintEx");
  const BOOL result = QueryPrint(info);
  Logout_OutDDIFunctionTraceLog(u"DevQueryPrintEx RetValue = %d", result);
  return result;
}
