/*
 * Brings a printer's stored settings up to date by reading them and writing them back. A full run
 * goes through printer data, non-device data, the job-owner value and the TrueType table in that
 * order and stops at the first failed step it checks. Nothing is rolled back, so a failed run can
 * leave earlier steps stored. Beside it stand a helper that gives a printer its identifier and one
 * that measures a fax block before it is saved.
 */
#include "exports/upgrade_printer_properties.h"

#include "core/devmode/kvtdevmode.h"
#include "core/fontsub/tt_subst_table.h"
#include "core/nondev/nondev_store.h"
#include "core/store/printer_data_access.h"
#include "core/store/prnid.h"
#include "core/util/codepage_util.h"
#include "core/util/device_kind.h"
#include "core/zolt/fax_block.h"
#include "core/zolt/fax_records.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kCapabilityJobOwnerTool = 0xFFFF002B;  // capability bit 43

// Writes "SupportJobOwnerTool": 1 when the model has the job-owner tool.
bool WriteJobOwnerToolValue(HANDLE printer, CdddHandle* ddd) {
  DWORD supported = qvLib_CheckCapability_Indirect(ddd->main, kCapabilityJobOwnerTool) ? 1 : 0;
  WCHAR name[] = u"SupportJobOwnerTool";
  return SetPrinterDataW(printer, name, REG_DWORD, reinterpret_cast<LPBYTE>(&supported), sizeof(supported)) ==
         ERROR_SUCCESS;
}

// Loads the non-device data kept in the printer data (or their defaults) and stores them back.
bool RestoreNonDeviceData(HANDLE printer, CdddHandle* ddd) {
  std::vector<BYTE> nonDev(kNonDevDatSize);
  auto* record = reinterpret_cast<NONDEVDAT*>(nonDev.data());
  BYTE* fax = nullptr;
  BYTE* settings = nullptr;
  DWORD settingsBytes = 0;
  // Defaults are tried only when loading fails; if they cannot be set either, nothing is written
  // back.
  if (!nonDev_LoadNonDevDat(printer, ddd, nullptr, &fax, record, &settings, &settingsBytes) &&
      !nonDev_SetDefaultData(printer, record)) {
    return false;
  }
  // Zero is a valid size for a printer without a fax block. A negative one stops the save, so a
  // block with a bad count is not written back.
  const LONG faxBytes = ui_FaxBlockBytes(fax);
  const bool saved = faxBytes >= 0 && nonDev_SaveNonDevDat(printer, ddd, nullptr, fax, static_cast<DWORD>(faxBytes),
                                                           record, settings, settingsBytes);
  // Both blocks belong to this function after the load and are freed whether or not the save
  // worked.
  if (fax != nullptr) GlobalFree(fax);
  if (settings != nullptr) GlobalFree(settings);
  return saved;
}

}  // namespace

LONG ui_FaxBlockBytes(const BYTE* block) {
  if (block == nullptr) return 0;
  // The size comes from the global heap, so the block must be a global allocation.
  const SIZE_T bytes = qvLib_GetGlobalSize(block);
  if (!FaxBlockIsSound(block, static_cast<DWORD>(bytes))) return -1;
  WORD count = 0;
  // Copied bytewise, because the block is plain bytes and gives no promise of alignment.
  std::memcpy(&count, block + offsetof(FaxAddressHeaderInfo, count), sizeof(count));
  // Sized by the record count, so unused space at the end of the allocation is not counted.
  return static_cast<LONG>(FaxAddressInfoSize(count));
}

void ui_EnsurePrinterId(HANDLE printer) {
  BYTE id[kPrnIdBytes] = {};
  // An existing identifier is kept, so repeated installs and upgrades do not change it.
  if (getPRNID(printer, id)) return;
  if (CreatePRNID(printer, id)) setPRNID(printer, id);
}

BOOL UpgradePrinterProperties(HANDLE printer, CdddHandle* ddd, BOOL full) {
  if (printer == nullptr || ddd == nullptr) return FALSE;
  if (!full) {
    UpgradeTrueTypeSubstTable(printer, 0, ddd);
    return TRUE;
  }
  std::vector<BYTE> printerData(kPrinterDataSize);
  // Reading and writing back is the whole step: the data is not changed in between here.
  if (!pd_GetPrinterData(printer, printerData.data(), ddd) || !pd_SetPrinterData(printer, printerData.data(), ddd, TRUE)) {
    return FALSE;
  }
  if (!RestoreNonDeviceData(printer, ddd) || !WriteJobOwnerToolValue(printer, ddd)) return FALSE;
  // Reached only when the steps above succeeded; its own result is not checked.
  UpgradeTrueTypeSubstTable(printer, 0, ddd);
  return TRUE;
}
