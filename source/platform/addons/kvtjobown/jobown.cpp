// Stand-in of the job-owner string library. Owner and host names come from the platform's user and
// computer name; the address is a setting of the test surface (loopback by default).
#include "platform/addons/kvtjobown/jobown.h"

#include "platform/win/win32.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Holds one export name at a time; naming another replaces the first.
std::string g_refusing;
std::string g_hostAddress = "127.0.0.1";

bool Refuses(const char* function) { return g_refusing == function; }

// The size counts the terminating NUL: "@NLPP=4" has 7 characters and needs 8 bytes. When the
// buffer is too small, the text is left alone and the needed size is stored, so the caller can
// retry with a larger one. A null pointer fails without storing a size.
BOOL Answer(const std::string& value, char* text, DWORD* size) {
  if (text == nullptr || size == nullptr) return FALSE;
  const DWORD needed = static_cast<DWORD>(value.size() + 1);
  if (*size < needed) {
    *size = needed;
    return FALSE;
  }
  std::memcpy(text, value.c_str(), needed);
  *size = needed;
  return TRUE;
}

std::string Ansi(LPCWSTR text) {
  char buffer[512] = {};
  // One byte is held back from the conversion, so the zeroed buffer stays terminated even when the
  // text does not fit.
  WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
  return buffer;
}

// A failed lookup gives an empty name, and the exports then still succeed with only the prefix and
// the remaining fields.
std::string UserName() {
  WCHAR name[257];
  DWORD size = 257;
  return GetUserNameW(name, &size) ? Ansi(name) : std::string();
}

std::string HostName() {
  WCHAR name[64];
  DWORD size = 64;
  return GetComputerNameW(name, &size) ? Ansi(name) : std::string();
}

std::string Owner(WORD jobKind, const std::string& owner, WORD nup, WORD binFlag) {
  char fields[32];
  // Kind 1, nup 2 and flag 0 give "1:2:0:". Three WORDs at their largest take 18 characters, well
  // within the buffer.
  std::snprintf(fields, sizeof fields, "%u:%u:%u:", jobKind, nup, binFlag);
  // The owner field is cut so that the whole text stays inside the caller's 47 bytes.
  return "@JOAU=" + std::string(fields) + owner.substr(0, 30);
}

}  // namespace

KVT_JOBOWN_API BOOL WQGetZOLTStringOfNup(WORD code, char* text, DWORD* size, DWORD* /*extra*/) {
  if (Refuses("WQGetZOLTStringOfNup")) return FALSE;
  return Answer("@NLPP=" + std::to_string(code), text, size);
}

KVT_JOBOWN_API BOOL WQGetZOLTStringOfHostAddress(char* text, DWORD* size, DWORD* /*extra*/) {
  if (Refuses("WQGetZOLTStringOfHostAddress")) return FALSE;
  return Answer("@HOAD=" + g_hostAddress, text, size);
}

KVT_JOBOWN_API BOOL WQGetZOLTStringOfJobOwnerFromInputA(WORD jobKind, const char* owner, WORD nup, WORD binFlag,
                                                        char* text, DWORD* size, DWORD* /*extra*/) {
  // The null check must come before Owner, whose std::string parameter cannot be built from a null
  // pointer.
  if (Refuses("WQGetZOLTStringOfJobOwnerFromInputA") || owner == nullptr) return FALSE;
  return Answer(Owner(jobKind, owner, nup, binFlag), text, size);
}

KVT_JOBOWN_API BOOL WQGetZOLTStringOfJobOwnerStringFromUserHostName(WORD jobKind, WORD nup, WORD binFlag, char* text,
                                                                    DWORD* size, DWORD* /*extra*/) {
  if (Refuses("WQGetZOLTStringOfJobOwnerStringFromUserHostName")) return FALSE;
  // The joined "user@host" passes through the same 30-byte cut, so a long user name shortens the
  // host part or drops it.
  return Answer(Owner(jobKind, UserName() + "@" + HostName(), nup, binFlag), text, size);
}

KVT_JOBOWN_API BOOL WQGetZOLTStringOfHostNameEx(WORD /*kind*/, char* text, DWORD* size, DWORD /*reserved*/,
                                                DWORD* /*extra*/) {
  if (Refuses("WQGetZOLTStringOfHostNameEx")) return FALSE;
  return Answer("@CNAM=" + HostName(), text, size);
}

KVT_JOBOWN_API void kvtjobown_SetRefusing(const char* function) { g_refusing = function != nullptr ? function : ""; }

KVT_JOBOWN_API void kvtjobown_SetHostAddress(const char* address) {
  // Null restores the loopback address. The text is copied without checking its form.
  g_hostAddress = address != nullptr ? address : "127.0.0.1";
}
