/*
 * Spooler helpers that check a job's language version, find the driver directory, read a language
 * id and resize a memory block. MyGetDriverDirectory and qvLib_GetLANGID only fetch a string and
 * leave the parsing to qvLib_DriverDirectoryFromPath and qvLib_LANGIDFromText. Returned strings
 * and blocks come from GlobalAlloc, and the caller frees them.
 */
#include "winnt4.0/spool/addon/spool_utils.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/devmode/ddm_effective.h"
#include "core/util/capability.h"
#include "platform/res/resource.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/job/spl_job_context.h"

namespace {

constexpr UINT kLangIdString = 17;
constexpr DWORD kLanguageVersionItem = 0x200D;
constexpr DWORD kUnreadableValue = 0xFFFFFFFFu;
constexpr size_t kLangIdDigits = 4;

// Maps one character to one character, so positions found in the uppercase copy also hold in the
// original path.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

BOOL Qf_IsSupportFunction(SplJobContext* context, DWORD version) {
  if (context == nullptr) return FALSE;
  const DWORD job = CoreDDM_GetValueEx(context->receivedDevmode, context->printerData, kLanguageVersionItem, 0);
  // An unreadable version supports nothing.
  if (job == kUnreadableValue) return FALSE;
  return qvLib_IsSupportFuncWithVersion(job, version) ? TRUE : FALSE;
}

LPWSTR qvLib_DriverDirectoryFromPath(LPCWSTR driverPath) {
  if (driverPath == nullptr) return nullptr;
  std::u16string upper;
  for (LPCWSTR c = driverPath; *c != 0; ++c) upper += Upper(*c);
  const size_t dll = upper.find(u".DLL");
  if (dll == std::u16string::npos) return nullptr;
  const size_t slash = upper.rfind(u'\\', dll);
  if (slash == std::u16string::npos) return nullptr;
  const size_t chars = slash + 1;
  auto* directory = static_cast<LPWSTR>(GlobalAlloc(GPTR, (chars + 1) * sizeof(WCHAR)));
  if (directory == nullptr) return nullptr;
  std::memcpy(directory, driverPath, chars * sizeof(WCHAR));
  return directory;
}

LPWSTR MyGetDriverDirectory(HANDLE printer) {
  DWORD needed = 0;
  // This call is expected to fail and only reports the size needed. If it reports none, needed
  // stays 0 and the next check stops.
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  if (needed < sizeof(DRIVER_INFO_2W)) return nullptr;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) return nullptr;
  return qvLib_DriverDirectoryFromPath(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDriverPath);
}

int qvLib_LANGIDFromText(LPCWSTR text, DWORD* langId) {
  if (text == nullptr || langId == nullptr || text[0] == 0) return 0;
  DWORD value = 0;
  size_t digits = 0;
  for (; text[digits] != 0; ++digits) {
    // A fifth character or a non-digit returns 0 and leaves *langId untouched.
    if (digits == kLangIdDigits || text[digits] < u'0' || text[digits] > u'9') return 0;
    value = value * 10 + (text[digits] - u'0');
  }
  *langId = value;
  return 1;
}

int qvLib_GetLANGID(HINSTANCE resourceModule, DWORD* langId) {
  // There is room for five characters and the terminator, so an overlong text arrives with its
  // fifth character and is rejected instead of being cut to four.
  WCHAR text[kLangIdDigits + 2] = {};
  if (resourceModule == nullptr || LoadStringW(resourceModule, kLangIdString, text, kLangIdDigits + 2) <= 0) return 0;
  return qvLib_LANGIDFromText(text, langId);
}

LPVOID MEMREALLOC(LPVOID block, DWORD oldSize, DWORD newSize) {
  LPVOID grown = GlobalAlloc(GPTR, newSize);
  if (grown == nullptr) return nullptr;
  if (block != nullptr) {
    std::memcpy(grown, block, oldSize < newSize ? oldSize : newSize);
    GlobalFree(block);
  }
  return grown;
}
