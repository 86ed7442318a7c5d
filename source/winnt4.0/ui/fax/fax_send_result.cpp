/*
 * Turns the recipients of the send sheet into a file and passes its path on through the devmode.
 * The steps depend on their order: check the output, write the file, put its path into the
 * devmode, register the file, copy the devmode out.
 */
#include "fax/fax_send_result.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/devmode/kvtdevmode.h"
#include "core/tempreg/temp_file_registry.h"
#include "framework/devmode_output.h"
#include "framework/nondev_ui.h"
#include "framework/ui_fax_address.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

constexpr DDMID kDdmFaxAddressPath = 0x0177;
constexpr DWORD kTempKindFaxAddress = 4;

}  // namespace

LONG ui_StoreFaxSendResult(UiLParamTbl* table, DOCUMENTPROPERTYHEADER* header) {
  auto* devmode = reinterpret_cast<KVTDEVMODE_LONG*>(table->current.devmode);
  // Tested before any file exists, so this exit has nothing to clean up.
  if (header->pdmOut == nullptr || devmode == nullptr || !ui_OutputFits(header->pdmOut, kDevmodeLongSize)) return -1;
  WCHAR path[MAX_PATH] = {};
  if (!MakeTempFileName(path, kTempFaxAddress) || !uiFaxAdr_SaveAdrInfo(path, static_cast<const UiFaxAdrInfo*>(table->current.faxAddress))) {
    // A non-empty path means the name was made and saving failed, so a partly written file is
    // removed.
    if (path[0] != u'\0') DeleteFileW(path);
    return -1;
  }
  LPCWSTR text = path;
  if (ddm_SetValue(kDdmFaxAddressPath, devmode, table->current.printerData, DdmTypeWStr,
                   static_cast<DWORD>((lstrlenW(path) + 1) * sizeof(WCHAR)), &text) != DdmOk) {
    DeleteFileW(path);
    return -1;
  }
  // Registered only once the devmode names the file; the failures above delete it themselves.
  RegFile_SetTmpFile(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(table->owner)), path, kTempKindFaxAddress);
  // Must follow ddm_SetValue, or the caller's copy would lack the path.
  std::memcpy(header->pdmOut, devmode, kDevmodeLongSize);
  return 1;
}
