// The ANSI registry entry points: names and string data converted through the ANSI code page.
#include "platform/win/codepage.h"
#include "platform/win/registry.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

using kvt::codepage::ToMultiByte;
using kvt::codepage::ToWide;

// Room for names fetched from the W calls, so the caller's own buffer size is checked only after
// conversion.
constexpr DWORD kMaxName = 16384;  // characters with the NUL, as Windows limits value names

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// A name for the W call: null stays null.
std::optional<std::u16string> Wide(LPCSTR s) {
  if (s == nullptr) return std::nullopt;
  return ToWide(s);
}

// The pointer lives only as long as the optional. The temporaries in Ptr(Wide(x)) last until the
// end of the full expression, which covers the W call; storing the pointer would leave it
// dangling.
LPCWSTR Ptr(const std::optional<std::u16string>& s) { return s ? s->c_str() : nullptr; }

// Works by length, so the NULs inside and at the end of a REG_MULTI_SZ are part of the text. An
// odd last byte is dropped: 5 bytes give 2 characters.
std::string Narrow(const std::vector<BYTE>& utf16) {
  return ToMultiByte(std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size() / 2));
}

// Hands ANSI data to the caller with the size-first contract.
LONG GiveData(const std::vector<BYTE>& data, LPBYTE out, LPDWORD size) {
  if (size == nullptr) return ERROR_SUCCESS;
  const auto needed = static_cast<DWORD>(data.size());
  if (out != nullptr && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (out != nullptr && needed != 0) std::memcpy(out, data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

// String types change size here: a stored "ab" with its NUL goes from 6 bytes to 3, which is why
// the caller's buffer is compared only after this step.
std::vector<BYTE> AnsiData(DWORD type, std::vector<BYTE> data) {
  if (!IsStringType(type)) return data;
  const std::string text = Narrow(data);
  return std::vector<BYTE>(text.begin(), text.end());
}

// Counts bytes of the converted text, which can differ from the UTF-16 length. As in the W form,
// the count must include the NUL and stays unchanged on ERROR_MORE_DATA.
LONG GiveName(const std::u16string& name, LPSTR out, LPDWORD chars) {
  const std::string text = ToMultiByte(name);
  if (*chars <= text.size()) return ERROR_MORE_DATA;
  std::memcpy(out, text.c_str(), text.size() + 1);
  *chars = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  return RegOpenKeyExW(hKey, Ptr(Wide(lpSubKey)), ulOptions, samDesired, phkResult);
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR, DWORD dwOptions, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition) {
  return RegCreateKeyExW(hKey, Ptr(Wide(lpSubKey)), Reserved, nullptr, dwOptions, samDesired, lpSecurityAttributes,
                         phkResult, lpdwDisposition);
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
  if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
  const auto name = Wide(lpValueName);
  DWORD type = REG_NONE, size = 0;
  // The first call asks only for the UTF-16 size, the second fetches the data into a local buffer.
  // The caller's size cannot be passed on, as it counts ANSI bytes.
  LONG rc = RegQueryValueExW(hKey, Ptr(name), lpReserved, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return rc;
  std::vector<BYTE> data(size);
  rc = RegQueryValueExW(hKey, Ptr(name), lpReserved, &type, data.data(), &size);
  if (rc != ERROR_SUCCESS) return rc;
  // Each W call locks on its own, so the value may have become shorter in between.
  data.resize(size);
  if (lpType != nullptr) *lpType = type;
  return GiveData(AnsiData(type, std::move(data)), lpData, lpcbData);
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (lpData == nullptr && cbData != 0) return ERROR_NOACCESS;
  const auto name = Wide(lpValueName);
  if (!IsStringType(dwType) || cbData == 0)
    return RegSetValueExW(hKey, Ptr(name), Reserved, dwType, lpData, cbData);
  // Exactly cbData bytes are converted, so a NUL is stored only if the caller counted it: "ab"
  // with cbData 3 becomes 3 characters and 6 bytes.
  const std::u16string text = ToWide(std::string_view(reinterpret_cast<const char*>(lpData), cbData));
  return RegSetValueExW(hKey, Ptr(name), Reserved, dwType, reinterpret_cast<const BYTE*>(text.data()),
                        static_cast<DWORD>(text.size() * sizeof(char16_t)));
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) { return RegDeleteValueW(hKey, Ptr(Wide(lpValueName))); }

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) { return RegDeleteKeyW(hKey, Ptr(Wide(lpSubKey))); }

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                   LPDWORD lpcchClass, FILETIME* lpftLastWriteTime) {
  if (lpName == nullptr || lpcchName == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<char16_t> name(kMaxName);
  DWORD chars = kMaxName;
  // The class is answered below instead, since lpClass here is a char buffer.
  const LONG rc = RegEnumKeyExW(hKey, dwIndex, name.data(), &chars, lpReserved, nullptr, nullptr, lpftLastWriteTime);
  if (rc != ERROR_SUCCESS) return rc;
  if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0) lpClass[0] = '\0';
  if (lpcchClass != nullptr) *lpcchClass = 0;
  return GiveName(std::u16string(name.data(), chars), lpName, lpcchName);
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpValueName == nullptr || lpcchValueName == nullptr || (lpData != nullptr && lpcbData == nullptr))
    return ERROR_INVALID_PARAMETER;
  std::vector<char16_t> name(kMaxName);
  DWORD chars = kMaxName, type = REG_NONE, size = 0;
  LONG rc = RegEnumValueW(hKey, dwIndex, name.data(), &chars, lpReserved, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return rc;
  std::vector<BYTE> data(size);
  // The first call replaced chars with the name's length, without room for the NUL; unreset, the
  // second would fail with ERROR_MORE_DATA.
  chars = kMaxName;
  rc = RegEnumValueW(hKey, dwIndex, name.data(), &chars, lpReserved, &type, data.data(), &size);
  if (rc != ERROR_SUCCESS) return rc;
  data.resize(size);
  // A name that does not fit ends the call before type, data or data size is written.
  if (const LONG named = GiveName(std::u16string(name.data(), chars), lpValueName, lpcchValueName);
      named != ERROR_SUCCESS)
    return named;
  if (lpType != nullptr) *lpType = type;
  return GiveData(AnsiData(type, std::move(data)), lpData, lpcbData);
}
