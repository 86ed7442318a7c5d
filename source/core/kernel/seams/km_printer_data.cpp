// The printer data of kvtrender: the stored record as it is when it belongs to this driver version,
// converted when it belongs to another, the model's defaults otherwise. The kernel build merges no
// per-user settings, makes no printer identifier, applies no pre-configuration and stores nothing.
#include <cstring>
#include <vector>

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/store/chunked_printer_read.h"
#include "core/store/printer_data_access.h"
#include "core/upgrade/printer_data_upgrade.h"

namespace {

constexpr char16_t kDefaultPrinterName[] = u"DummyName";
constexpr int kLongDevmode = 2;  // any kind but 1

// A conversion that fails leaves its output half written: it goes to a scratch record and reaches
// the caller only when it succeeded.
bool StoredRecord(HANDLE printer, BYTE* out, CdddHandle* ddd) {
  std::vector<BYTE> record;
  if (!store_ReadPrinterDataRecord(printer, &record)) return false;
  if (reinterpret_cast<const PrinterData*>(record.data())->wDriverVersion == kDmDriverVersion) {
    std::memcpy(out, record.data(), kPrinterDataSize);
    return true;
  }
  std::vector<BYTE> converted(kPrinterDataSize, 0);
  if (CommonConvertPrinterData(record.data(), converted.data(), ddd) == -1) return false;
  std::memcpy(out, converted.data(), kPrinterDataSize);
  return true;
}

}  // namespace

BOOL pd_GetPrinterData(HANDLE printer, BYTE* printerData, CdddHandle* ddd) {
  if (printerData == nullptr || ddd == nullptr) return FALSE;
  if (StoredRecord(printer, printerData, ddd)) return TRUE;
  KVTDEVMODE* devmode = dmCreateKVTDEVMODE(kLongDevmode);
  if (devmode == nullptr) return FALSE;
  const BOOL ok = cdm_SetDefaultDevmode(ddd, devmode, printerData, kDefaultPrinterName) == TRUE;
  dmDeleteKVTDEVMODE(devmode);
  return ok;
}

BOOL pd_SetPrinterData(HANDLE, const BYTE*, CdddHandle*, BOOL) { return FALSE; }
