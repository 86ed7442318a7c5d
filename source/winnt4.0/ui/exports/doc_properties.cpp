/*
 * Merges a caller's devmode into the printer's settings, or shows a property sheet for them, and
 * delivers the result in the caller's output block. One DOCUMENTPROPERTYHEADER carries the
 * request: ui_MakeDocumentHeader fills it and ui_DocumentPropertiesThrough sends it to the sheet
 * when DM_PROMPT is set, otherwise to SimpleDocumentProperties. That merge works in its own
 * buffers and writes the output block only at the end. A successful merge also calls the registry
 * check, which one atomic flag limits to a single run per process.
 */
#include "sheet/doc_properties.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_merge.h"
#include "core/fields/make_environment.h"
#include "core/handle/cddd_handle.h"
#include "core/store/printer_data_access.h"
#include "core/store/spl_module_value.h"
#include "core/util/codepage_util.h"
#include "core/util/resource_service.h"
#include "exports/ui_exports.h"
#include "framework/devmode_output.h"
#include "platform/user/compstui.h"
#include "platform/win/win32.h"
#include "sheet/call_compstui.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

constexpr DDMID kDdmSpecVersion = 0x0002;
constexpr DDMID kDdmSize = 0x0004;
constexpr DDMID kDdmOutputByBlockSize = 0x053D;  // the output devmode is as large as the caller's block
constexpr WORD kCheckMerge = 2;

// Set once the first merge of the process has checked the printer's spooler-side module value.
std::atomic<bool> g_registryChecked{false};

bool Passes(CdddHandle* ddd, DDMID id, const void* devmode, void* printerData) {
  return cdmCheckData(ddd, id, const_cast<void*>(devmode), printerData, kCheckMerge) == TRUE;
}

}  // namespace

void ui_CheckRegistryOnce(HANDLE printer) {
  // exchange lets exactly one thread through; others return at once and do not wait for the check
  // to finish.
  if (g_registryChecked.exchange(true)) return;
  if (CheckRegistryData(printer, resource_get_hInstance(), 8, 0) == 8) ValidateRegistryData(printer, 8);
}

LONG SimpleDocumentProperties(DOCUMENTPROPERTYHEADER* header) {
  header->cbOut = kDevmodeShortSize;
  // A size query: cbOut is already set, and the printer is not opened.
  if (header->fMode == 0 || header->pdmOut == nullptr) return static_cast<LONG>(kDevmodeShortSize);
  if ((header->fMode & (DM_UPDATE | DM_COPY)) == 0) return -1;

  CdddHandle* ddd = cddd_Open(header->hPrinter);
  if (ddd == nullptr) return -1;
  LONG result = -1;
  std::vector<BYTE> devmode(kDevmodeLongSize);
  std::vector<BYTE> printerData(kPrinterDataSize);
  DWORD size = kDevmodeLongSize;
  BOOL done = FALSE;
  PRINTER_INFO_2W* info = wNTc_MakeEnvironment(header->hPrinter, ddd, devmode.data(), &size, &done);
  if (info != nullptr && done) {
    pd_GetPrinterData(header->hPrinter, printerData.data(), ddd);  // defaults stay when it fails
    const DEVMODEW* input = header->pdmIn;
    // An input that fails the size check, or comes with DM_USER_DEFAULT, is ignored and not
    // treated as an error. The output then holds the printer's own settings.
    const bool merge = input != nullptr && (header->fMode & DM_USER_DEFAULT) == 0 &&
                       Passes(ddd, kDdmSize, input, printerData.data());
    auto* merged = reinterpret_cast<KVTDEVMODE*>(devmode.data());
    if (!merge || cdm_ModifyDevmode(ddd, merged, input, printerData.data(), header->hPrinter, kCheckMerge)) {
      // Judged from the input even when it was not merged, since it tells which devmode size the
      // caller works with.
      const bool publicOnly = input != nullptr && Passes(ddd, kDdmSpecVersion, input, printerData.data()) &&
                              Passes(ddd, kDdmSize, input, printerData.data()) && input->dmDriverExtra == 0;
      const bool blockRule = ctl_GetDDMValue(merged, printerData.data(), kDdmOutputByBlockSize, DdmTypeFlag) != 0;
      const DWORD bytes = ui_DevmodeOutputSize(blockRule, qvLib_GetGlobalSize(header->pdmOut), publicOnly);
      // Zero means the output block holds neither size; nothing is written and the result stays
      // -1.
      if (bytes != 0) {
        std::memcpy(header->pdmOut, devmode.data(), bytes);
        // Only the public part was copied, so dmDriverExtra must not announce private data that is
        // not in the block.
        if (bytes < kDevmodeShortSize) header->pdmOut->dmDriverExtra = 0;
        result = 1;
      }
    }
  }
  if (info != nullptr) GlobalFree(info);
  cddd_Close(ddd);
  // Runs after the block and ddd are released, and only when the output was written.
  if (result == 1) ui_CheckRegistryOnce(header->hPrinter);
  return result;
}

LONG ui_DocumentPropertiesThrough(HWND owner, PFNPROPSHEETUI sheet, DOCUMENTPROPERTYHEADER* header) {
  if ((header->fMode & DM_PROMPT) == 0) return SimpleDocumentProperties(header);
  DWORD sheetResult = 0;
  const LONG result = CallCompstui(owner, sheet, reinterpret_cast<LPARAM>(header), &sheetResult);
  // The sheet's own result is returned unless the call failed, so callers must expect zero as well
  // as positive values.
  return result < 0 ? -1 : static_cast<LONG>(sheetResult);
}

DOCUMENTPROPERTYHEADER ui_MakeDocumentHeader(HANDLE printer, LPWSTR name, DEVMODEW* output, DEVMODEW* input,
                                             DWORD mode) {
  DOCUMENTPROPERTYHEADER header{};
  header.cbSize = sizeof(header);
  header.hPrinter = printer;
  header.pszPrinterName = name;
  header.pdmIn = input;
  header.pdmOut = output;
  header.fMode = mode;
  return header;
}

LONG PsDocumentProperties(HWND owner, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                          DWORD mode) {
  DOCUMENTPROPERTYHEADER header = ui_MakeDocumentHeader(printer, deviceName, output, input, mode);
  return ui_DocumentPropertiesThrough(owner, &DrvDocumentPropertySheets, &header);
}
