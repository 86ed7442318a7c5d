/*
 * Looks up a module name in the device description, stores it as printer data, and tests whether a
 * stored value is there. The check path warns the user when it is not, while the validate path
 * writes it anew. Both act only when flags contains 8 and otherwise report success at once.
 * Writing goes through a second handle, opened by printer name; the caller's handle just serves to
 * find that name.
 */
#include "core/store/spl_module_value.h"

#include "core/ddd/ddd_access.h"
#include "core/handle/cddd_handle.h"
#include "core/ui_services/ui_services.h"
#include "core/util/spooler_query.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <vector>

namespace {

constexpr char16_t kSplModuleValue[] = u"SPLUserModePrinterDriver";
constexpr WORD kSpoolerModuleKind = 2;
constexpr DWORD kCheckModuleValue = 8;
constexpr int kModuleValueMissing = 8;
constexpr UINT kCaptionString = 265;
constexpr int kCaptionChars = 47;
constexpr int kSplModuleValueTextChars = 511;
// The two warnings, for administrators and for other users.
constexpr UINT kAdminTexts[2] = {399, 400};
constexpr UINT kUserTexts[2] = {397, 398};

}  // namespace

LPWSTR MakeUMDllName(HANDLE printer) {
  CdddHandle* handle = cddd_Open(printer);
  if (handle == nullptr) return nullptr;
  LPWSTR name = nullptr;
  if (ddd_GetDLLName(handle->main, kSpoolerModuleKind, &name) != 0) name = nullptr;
  cddd_Close(handle);
  return name;
}

BOOL SetSPLUMName(HANDLE printer) {
  LPBYTE info = MyGetPrinter(printer, 2);
  if (info == nullptr) return FALSE;
  HANDLE full = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  BOOL opened = OpenPrinterW(reinterpret_cast<PRINTER_INFO_2W*>(info)->pPrinterName, &full, &defaults);
  // pPrinterName points into this block, so it is freed only after OpenPrinterW has used it, and
  // before the return so that both outcomes release it.
  ui_PropSheetDelete(info);
  if (!opened) return FALSE;
  BOOL ok = FALSE;
  if (LPWSTR name = MakeUMDllName(full); name != nullptr) {
    // Counts the NUL too: a name of 7 characters gives (7 + 1) * 2 = 16 bytes.
    DWORD bytes = static_cast<DWORD>((lstrlenW(name) + 1) * sizeof(WCHAR));
    ok = SetPrinterDataW(full, const_cast<LPWSTR>(kSplModuleValue), REG_SZ, reinterpret_cast<LPBYTE>(name), bytes) ==
         ERROR_SUCCESS;
    dddFreeBlock(name);
  }
  ClosePrinter(full);
  return ok;
}

BOOL store_HasSPLUMName(HANDLE printer) {
  DWORD type = 0, needed = 0;
  DWORD error = GetPrinterDataW(printer, const_cast<LPWSTR>(kSplModuleValue), &type, nullptr, 0, &needed);
  // The call without a buffer is expected to fail with ERROR_MORE_DATA and give the size; under 4
  // bytes cannot hold a character and its NUL.
  if (error != ERROR_MORE_DATA || needed < 2 * sizeof(WCHAR)) return FALSE;
  std::vector<BYTE> value(needed);
  if (GetPrinterDataW(printer, const_cast<LPWSTR>(kSplModuleValue), &type, value.data(), needed, &needed) !=
      ERROR_SUCCESS)
    return FALSE;
  // One byte of a real character may be zero ('A' is 41 00), so both bytes of the first unit are
  // tested.
  return type == REG_SZ && (value[0] != 0 || value[1] != 0);
}

int CheckRegistryData(HANDLE printer, HINSTANCE resources, DWORD flags, DWORD /*reserved*/) {
  if ((flags & kCheckModuleValue) == 0 || store_HasSPLUMName(printer)) return 0;
  WCHAR caption[kCaptionChars + 1] = {};
  LoadStringW(resources, kCaptionString, caption, kCaptionChars + 1);
  const UINT* texts = uiGetUserPermission() ? kAdminTexts : kUserTexts;
  for (int i = 0; i < 2; ++i) {
    WCHAR text[kSplModuleValueTextChars + 1] = {};
    LoadStringW(resources, texts[i], text, kSplModuleValueTextChars + 1);
    MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONWARNING);
  }
  return kModuleValueMissing;
}

BOOL ValidateRegistryData(HANDLE printer, DWORD flags) {
  if (printer == nullptr) return FALSE;
  return (flags & kCheckModuleValue) == 0 || SetSPLUMName(printer);
}
