/*
 * Answers the private-profile calls without keeping a parsed file between them, so an edit made by
 * another process shows at the next read. The W and A entry points turn their pointers into
 * optional UTF-16 strings and pass them to shared helpers: Lookup for strings and name lists,
 * ProfileInt for numbers, ProfileWrite for edits. Text results go back through DeliverValue or
 * DeliverList, which fit them to the caller's buffer. One mutex covers loading and saving within
 * the process, and writers also hold a lock file shared by the sandbox.
 */
#include "platform/win/profile.h"

#include "platform/win/codepage.h"
#include "platform/win/host_file.h"
#include "platform/win/path_map.h"
#include "platform/win/profile_file.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using kvt::profile::IniFile;
using ProfileName = std::optional<std::u16string>;

// Not recursive: ProfileRead leaves the locking to its callers, which must hold this before they
// call it.
std::mutex Profileg_lock;  // one reader or writer of profile files at a time in this process

// Null becomes an empty optional, which keeps it apart from "": a null section or key asks for a
// list or a deletion, an empty one is just a name.
ProfileName ProfileFromWide(LPCWSTR s) { return s == nullptr ? ProfileName() : ProfileName(s); }
ProfileName ProfileFromAnsi(LPCSTR s) { return s == nullptr ? ProfileName() : ProfileName(kvt::codepage::ToWide(s)); }

// The host path of a profile file; a bare file name lies in the Windows folder.
std::string ProfileHostOf(const ProfileName& fileName) {
  // The fallback is itself a bare name, so a null file name ends up in the Windows folder too.
  std::u16string path = fileName.value_or(u"win.ini");
  if (path.find_first_of(u"\\/:") == std::u16string::npos) {
    WCHAR folder[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(folder, MAX_PATH);
    // Only a length below MAX_PATH means the folder was written to the buffer; a larger one would
    // make the string below read past its end.
    if (n == 0 || n >= MAX_PATH) return {};
    path = std::u16string(folder, n) + u"\\" + path;
  }
  return kvt::HostPath(path);
}

// Loads a profile file; a missing one reads as empty and sets ERROR_FILE_NOT_FOUND.
IniFile ProfileRead(const ProfileName& fileName) {
  IniFile ini;
  const std::string host = ProfileHostOf(fileName);
  // A failed Load leaves the object empty, so callers can query it without a check of their own.
  if (host.empty() || !ini.Load(host)) SetLastError(ERROR_FILE_NOT_FOUND);
  return ini;
}

// Takes off one pair only, and only when both ends match: "a" in double quotes gives a, while a
// lone quote or a mixed pair stays as it is.
std::u16string Unquoted(std::u16string value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Blanks at the front of the default are kept; only the end is trimmed.
std::u16string DefaultText(const ProfileName& def) {
  std::u16string text = def.value_or(u"");
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.pop_back();
  return text;
}

// What GetPrivateProfileString answers before it is fitted into the caller's buffer.
struct ProfileAnswer {
  bool isList = false;
  std::vector<std::u16string> items;
  std::u16string value;
};

// A null section wins over a null key. The default serves only the single-value case: a missing
// section gives an empty key list, and a key that is there with nothing after '=' answers ""
// rather than the default.
ProfileAnswer Lookup(const ProfileName& app, const ProfileName& key, const ProfileName& def, const ProfileName& fileName) {
  std::lock_guard<std::mutex> guard(Profileg_lock);
  const IniFile ini = ProfileRead(fileName);
  ProfileAnswer answer;
  if (!app) {
    answer.isList = true;
    answer.items = ini.SectionNames();
  } else if (!key) {
    answer.isList = true;
    answer.items = ini.KeyNames(*app).value_or(std::vector<std::u16string>());
  } else {
    const auto value = ini.Value(*app, *key);
    answer.value = value ? Unquoted(*value) : DefaultText(def);
  }
  return answer;
}

template <typename Ch>
DWORD DeliverValue(const std::basic_string<Ch>& value, Ch* out, DWORD size) {
  // The zero test must come first, since size - 1 is unsigned and would wrap. With size 4, "hello"
  // is stored as "hel" plus a NUL and 3 is answered.
  if (out == nullptr || size == 0) return 0;
  const size_t n = value.size() < size - 1 ? value.size() : size - 1;
  value.copy(out, n);
  out[n] = 0;
  return static_cast<DWORD>(n);
}

// Names each ended by a NUL, one more NUL at the end; a list that does not fit is cut to size - 2
// characters and ended by two NULs.
template <typename Ch>
DWORD DeliverList(const std::vector<std::basic_string<Ch>>& items, Ch* out, DWORD size) {
  if (out == nullptr || size == 0) return 0;
  std::basic_string<Ch> joined;
  for (const auto& item : items) {
    joined += item;
    joined.push_back(0);
  }
  // The names a and bc join to 5 characters with their NULs, so they need size 6 and answer 5.
  // With size 5 the first 3 characters are kept, two NULs follow and 3 is answered.
  if (joined.size() + 1 <= size) {
    joined.copy(out, joined.size());
    out[joined.size()] = 0;
    // An empty list has no name to supply the first NUL, so the second one is added here for
    // callers that walk to a double NUL.
    if (joined.empty() && size >= 2) out[1] = 0;
    return static_cast<DWORD>(joined.size());
  }
  // With room for one character, size - 2 would wrap to a huge count in the copy below.
  if (size < 2) {
    out[0] = 0;
    return 0;
  }
  joined.copy(out, size - 2);
  out[size - 2] = 0;
  out[size - 1] = 0;
  return size - 2;
}

// Converting before DeliverList makes the buffer size and the answer count bytes of the converted
// text, not UTF-16 units.
std::vector<std::string> ProfileNarrow(const std::vector<std::u16string>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(kvt::codepage::ToMultiByte(item));
  return out;
}

// Stops at the first character that is not a digit: "-12abc" gives -12 as an unsigned value,
// 4294967284, and "abc" gives 0. The sum is unsigned, so a number too large wraps modulo 2^32
// instead of overflowing a signed type.
UINT ParseInt(const std::u16string& s, INT fallback) {
  if (s.empty()) return static_cast<UINT>(fallback);
  size_t i = 0;
  const bool negative = s[0] == u'-';
  if (s[0] == u'-' || s[0] == u'+') ++i;
  uint32_t n = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) n = n * 10u + static_cast<uint32_t>(s[i] - u'0');
  return negative ? 0u - n : n;
}

UINT ProfileInt(const ProfileName& app, const ProfileName& key, INT fallback, const ProfileName& fileName) {
  // Without both names there is nothing to look up, so the file is not opened and the last error
  // stays untouched.
  if (!app || !key) return static_cast<UINT>(fallback);
  std::lock_guard<std::mutex> guard(Profileg_lock);
  const auto value = ProfileRead(fileName).Value(*app, *key);
  return value ? ParseInt(Unquoted(*value), fallback) : static_cast<UINT>(fallback);
}

// A null key deletes the section whatever the text is; a null text with a key deletes that key;
// otherwise the value is set.
BOOL ProfileWrite(const ProfileName& app, const ProfileName& key, const ProfileName& text, const ProfileName& fileName) {
  if (!app) {
    if (!key && !text) return TRUE;  // the flush request of Windows: nothing is cached here
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string host = ProfileHostOf(fileName);
  if (host.empty()) return FALSE;
  // Taken before the lock file, and both are held until return, so that load, edit and save count
  // as one step.
  std::lock_guard<std::mutex> guard(Profileg_lock);
  // Every process of the sandbox edits its profile files: one edit at a time, each on the file as the
  // last one left it.
  kvt::hostfile::ExclusiveLock writer(kvt::sandbox::Root() + "/profiles.lock");
  IniFile ini;
  // A file that cannot be loaded counts as an empty one, which is how a first write creates it;
  // the result is kept only to choose the error code below.
  const bool existed = ini.Load(host);
  bool changed = true;
  if (!key) changed = ini.DeleteSection(*app);
  else if (!text) changed = ini.DeleteKey(*app, *key);
  else ini.SetValue(*app, *key, *text);
  // Deleting what is not there succeeds without a save, so a deletion does not create a file.
  if (!changed) return TRUE;
  if (!ini.Save(host)) {
    SetLastError(existed ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName) {
  const ProfileAnswer answer = Lookup(ProfileFromWide(lpAppName), ProfileFromWide(lpKeyName), ProfileFromWide(lpDefault), ProfileFromWide(lpFileName));
  return answer.isList ? DeliverList(answer.items, lpReturnedString, nSize)
                       : DeliverValue(answer.value, lpReturnedString, nSize);
}

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName) {
  const ProfileAnswer answer = Lookup(ProfileFromAnsi(lpAppName), ProfileFromAnsi(lpKeyName), ProfileFromAnsi(lpDefault), ProfileFromAnsi(lpFileName));
  return answer.isList ? DeliverList(ProfileNarrow(answer.items), lpReturnedString, nSize)
                       : DeliverValue(kvt::codepage::ToMultiByte(answer.value), lpReturnedString, nSize);
}

UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
  return ProfileInt(ProfileFromWide(lpAppName), ProfileFromWide(lpKeyName), nDefault, ProfileFromWide(lpFileName));
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  return ProfileInt(ProfileFromAnsi(lpAppName), ProfileFromAnsi(lpKeyName), nDefault, ProfileFromAnsi(lpFileName));
}

DWORD GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  // This call has no list-the-names form, so a null section answers an empty list without reading
  // the file.
  if (lpAppName == nullptr) return DeliverList(std::vector<std::u16string>(), lpReturnedString, nSize);
  std::vector<std::u16string> lines;
  {
    // The lock covers only the load; the lines are copies, so they can be delivered after it is
    // released.
    std::lock_guard<std::mutex> guard(Profileg_lock);
    lines = ProfileRead(ProfileFromWide(lpFileName)).SectionLines(lpAppName).value_or(std::vector<std::u16string>());
  }
  return DeliverList(lines, lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName) {
  // The null section is what makes Lookup answer with the list of section names.
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName) {
  return ProfileWrite(ProfileFromWide(lpAppName), ProfileFromWide(lpKeyName), ProfileFromWide(lpString), ProfileFromWide(lpFileName));
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  return ProfileWrite(ProfileFromAnsi(lpAppName), ProfileFromAnsi(lpKeyName), ProfileFromAnsi(lpString), ProfileFromAnsi(lpFileName));
}
