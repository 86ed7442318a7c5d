/*
 * Carries out the wide-character registry calls on one tree of keys held by RegistryStore. A call
 * takes the store's lock, turns the HKEY into a key plus the rights granted to that handle, checks
 * a right or walks a subkey path, and then reads or edits the key in place. Edits end by passing
 * the changed key to Touch, whose result goes back to the caller. Pointers into a key's values are
 * good only while the lock is held and the list is unchanged. The older short forms go through the
 * longer ones.
 */
#include "platform/win/registry.h"

#include "platform/win/registry_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using kvt::registry::Key;
using kvt::registry::OpenKey;
using kvt::registry::RegistryStore;
using kvt::registry::Value;

namespace {

// Null and empty names come out the same, so a lookup by null finds the unnamed default value.
// Calls that must refuse null test for it earlier.
std::u16string_view View(LPCWSTR s) { return s == nullptr ? std::u16string_view() : std::u16string_view(s); }

// A subkey path below a handle's key, followed as far as it exists.
struct PathWalk {
  OpenKey base;  // the handle's key and rights
  // Views into text owned elsewhere, so the path string must outlive the walk.
  std::vector<std::u16string_view> parts;
  std::shared_ptr<Key> key;  // the deepest key found
  size_t missing = 0;        // the number of parts not found
};

// A missing part is not an error here, because opening fails on it while creating fills it in. For
// A\B\C with only A present, the loop stops at i = 1, key is A and missing is 3 - 1 = 2. With no
// parts, key stays the handle's own key.
LONG RegistryWalk(RegistryStore& store, HKEY handle, LPCWSTR subKey, PathWalk& walk) {
  if (const LONG rc = store.Resolve(handle, walk.base); rc != ERROR_SUCCESS) return rc;
  if (!kvt::registry::SplitPath(View(subKey), walk.parts)) return ERROR_BAD_PATHNAME;
  walk.key = walk.base.key;
  size_t i = 0;
  for (; i < walk.parts.size(); ++i) {
    std::shared_ptr<Key> next = walk.key->FindSubkey(walk.parts[i]);
    if (!next) break;
    walk.key = std::move(next);
  }
  walk.missing = walk.parts.size() - i;
  return ERROR_SUCCESS;
}

// A handle on an existing key with the rights asked for, when the key allows them all.
LONG AddHandleFor(RegistryStore& store, const std::shared_ptr<Key>& key, REGSAM samDesired, PHKEY result) {
  const REGSAM wanted = kvt::registry::MapAccess(samDesired, key->allowed);
  // A bit left over is a right the key does not allow. With allowed = KEY_READ (0x20019) and
  // wanted = 0x2001B, 0x2 (KEY_SET_VALUE) is left and the call fails; nothing is granted in part.
  if ((wanted & ~key->allowed) != 0) return ERROR_ACCESS_DENIED;
  *result = store.AddHandle({key, wanted});
  return ERROR_SUCCESS;
}

// The key of a handle, checked for one right the operation needs.
LONG Use(RegistryStore& store, HKEY handle, REGSAM needed, OpenKey& open) {
  const LONG rc = store.Resolve(handle, open);
  if (rc != ERROR_SUCCESS) return rc;
  // Tests the rights fixed when the handle was opened, not the key's present allowed set, and
  // every bit in needed must be there.
  return (open.granted & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The incoming count includes the NUL, so equality is already too small: "Run" needs 4, and 3
// gives ERROR_MORE_DATA with buffer and count untouched. On success the count becomes 3.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD chars) {
  if (*chars <= name.size()) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *chars = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// The size-first data contract shared by query and enumeration.
LONG CopyData(const Value& value, LPDWORD type, LPBYTE data, LPDWORD size) {
  // Written before the size check, so the type is known even when the buffer is too small.
  if (type != nullptr) *type = value.type;
  if (size == nullptr) return ERROR_SUCCESS;
  const auto needed = static_cast<DWORD>(value.data.size());
  // Without a buffer this is a size query and succeeds.
  if (data != nullptr && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr && needed != 0) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  PathWalk walk;
  if (const LONG rc = RegistryWalk(store, hKey, lpSubKey, walk); rc != ERROR_SUCCESS) return rc;
  if (walk.missing != 0) return ERROR_FILE_NOT_FOUND;
  return AddHandleFor(store, walk.key, samDesired, phkResult);
}

LONG RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  return RegOpenKeyExW(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

// Class, options and security attributes are ignored, so REG_OPTION_VOLATILE changes nothing. The
// path and rights checks come before the first new key is linked in, so a refused call leaves the
// tree as it was.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired, LPSECURITY_ATTRIBUTES, PHKEY phkResult,
                     LPDWORD lpdwDisposition) {
  if (phkResult == nullptr || lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  PathWalk walk;
  if (const LONG rc = RegistryWalk(store, hKey, lpSubKey, walk); rc != ERROR_SUCCESS) return rc;
  if (walk.missing == 0) {
    const LONG rc = AddHandleFor(store, walk.key, samDesired, phkResult);
    if (rc == ERROR_SUCCESS && lpdwDisposition != nullptr) *lpdwDisposition = REG_OPENED_EXISTING_KEY;
    return rc;
  }
  std::shared_ptr<Key> key = walk.key;
  // If the first missing key goes directly below the handle's key, the handle must also have been
  // granted KEY_CREATE_SUB_KEY. Deeper down, only the allowed set of the existing parent counts.
  const bool throughHandle = key == walk.base.key;
  if ((key->allowed & KEY_CREATE_SUB_KEY) == 0 || (throughHandle && (walk.base.granted & KEY_CREATE_SUB_KEY) == 0))
    return ERROR_ACCESS_DENIED;
  const REGSAM wanted = kvt::registry::MapAccess(samDesired, KEY_ALL_ACCESS);
  if ((wanted & ~static_cast<REGSAM>(KEY_ALL_ACCESS)) != 0) return ERROR_ACCESS_DENIED;
  // Kept before the loop moves key downwards: this existing key is the one whose subkeys change.
  Key* changed = key.get();
  // Starts at the first missing part: 3 parts with 2 missing gives i = 1 and 2, each new key
  // becoming the parent of the next.
  for (size_t i = walk.parts.size() - walk.missing; i < walk.parts.size(); ++i) {
    auto sub = std::make_shared<Key>();
    sub->name = std::u16string(walk.parts[i]);
    // A plain pointer, since ownership runs from parent to child; a shared pointer back would form
    // a cycle and leak.
    sub->parent = key.get();
    key->subkeys.emplace(sub->name, sub);
    key = sub;
    store.Stamp(*key);
  }
  if (const LONG rc = store.Touch(*changed); rc != ERROR_SUCCESS) return rc;
  if (lpdwDisposition != nullptr) *lpdwDisposition = REG_CREATED_NEW_KEY;
  *phkResult = store.AddHandle({key, wanted});
  return ERROR_SUCCESS;
}

LONG RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  // RegCreateKeyExW refuses a null subkey, which this older form accepts.
  return RegCreateKeyExW(hKey, lpSubKey == nullptr ? u"" : lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                         MAXIMUM_ALLOWED, nullptr, phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey) {
  // Root handles are fixed constants, so closing one does nothing and it can be used again.
  if (kvt::registry::RootIndex(hKey) >= 0) return ERROR_SUCCESS;
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  return store.CloseHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY hKey) {
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  OpenKey open;
  if (const LONG rc = store.Resolve(hKey, open); rc != ERROR_SUCCESS) return rc;
  return store.WriteBack();
}

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  OpenKey open;
  if (const LONG rc = Use(store, hKey, KEY_QUERY_VALUE, open); rc != ERROR_SUCCESS) return rc;
  const Value* value = open.key->FindValue(View(lpValueName));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  return CopyData(*value, lpType, lpData, lpcbData);
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (lpData == nullptr && cbData != 0) return ERROR_NOACCESS;
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  OpenKey open;
  if (const LONG rc = Use(store, hKey, KEY_SET_VALUE, open); rc != ERROR_SUCCESS) return rc;
  Value* value = open.key->FindValue(View(lpValueName));
  // Storing what is already there changes nothing, on disk either.
  if (value != nullptr && value->type == dwType && value->data.size() == cbData &&
      std::equal(value->data.begin(), value->data.end(), lpData))
    return ERROR_SUCCESS;
  if (value == nullptr) {
    // Appending keeps values in the order they were first set. push_back may move the list, so the
    // pointer is taken only afterwards.
    open.key->values.push_back(Value{std::u16string(View(lpValueName)), REG_NONE, {}});
    value = &open.key->values.back();
  }
  value->type = dwType;
  value->data.assign(lpData, lpData + cbData);
  return store.Touch(*open.key);
}

LONG RegSetValueW(HKEY hKey, LPCWSTR lpSubKey, DWORD dwType, LPCWSTR lpData, DWORD) {
  if (dwType != REG_SZ || lpData == nullptr) return ERROR_INVALID_PARAMETER;
  HKEY key = nullptr;
  LONG rc = RegCreateKeyExW(hKey, lpSubKey == nullptr ? u"" : lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  // The size comes from the string with its NUL, and the caller's byte count is ignored: "ab" is
  // stored as (2 + 1) * 2 = 6 bytes.
  const auto size = static_cast<DWORD>((View(lpData).size() + 1) * sizeof(WCHAR));
  rc = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpData), size);
  RegCloseKey(key);
  return rc;
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  OpenKey open;
  if (const LONG rc = Use(store, hKey, KEY_SET_VALUE, open); rc != ERROR_SUCCESS) return rc;
  Value* value = open.key->FindValue(View(lpValueName));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  // Turns the pointer back into a position: for the third value the difference is 2.
  open.key->values.erase(open.key->values.begin() + (value - open.key->values.data()));
  return store.Touch(*open.key);
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  PathWalk walk;
  if (const LONG rc = RegistryWalk(store, hKey, lpSubKey, walk); rc != ERROR_SUCCESS) return rc;
  if (walk.missing != 0) return ERROR_FILE_NOT_FOUND;
  const std::shared_ptr<Key>& target = walk.key;
  Key* parent = target->parent;
  // A root has no parent and cannot be deleted. A key with subkeys is refused, or a whole branch
  // would go with it.
  if (parent == nullptr || (target->allowed & DELETE) == 0 || !target->subkeys.empty()) return ERROR_ACCESS_DENIED;
  // Open handles share ownership of the key and outlive its removal, so this mark is what tells
  // them it is gone.
  target->deleted = true;
  // walk.key still holds the key here, so the name passed to erase stays valid while its entry is
  // destroyed.
  parent->subkeys.erase(target->name);
  return store.Touch(*parent);
}

// An index is only a position in the present order. After deleting subkey 0 the former 1 becomes
// 0, so a caller that deletes while counting up skips keys.
LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                   LPDWORD lpcchClass, FILETIME* lpftLastWriteTime) {
  if (lpName == nullptr || lpcchName == nullptr) return ERROR_INVALID_PARAMETER;
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  OpenKey open;
  if (const LONG rc = Use(store, hKey, KEY_ENUMERATE_SUB_KEYS, open); rc != ERROR_SUCCESS) return rc;
  if (dwIndex >= open.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = open.key->subkeys.begin();
  std::advance(it, dwIndex);
  const Key& sub = *it->second;
  if (const LONG rc = CopyName(sub.name, lpName, lpcchName); rc != ERROR_SUCCESS) return rc;
  if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0) lpClass[0] = 0;
  if (lpcchClass != nullptr) *lpcchClass = 0;
  if (lpftLastWriteTime != nullptr) *lpftLastWriteTime = sub.lastWrite;
  return ERROR_SUCCESS;
}

LONG RegEnumKeyW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName) {
  // RegEnumKeyExW writes the name length back, and this form has no way to return it.
  DWORD chars = cchName;
  return RegEnumKeyExW(hKey, dwIndex, lpName, &chars, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                   LPBYTE lpData, LPDWORD lpcbData) {
  if (lpValueName == nullptr || lpcchValueName == nullptr || (lpData != nullptr && lpcbData == nullptr))
    return ERROR_INVALID_PARAMETER;
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  OpenKey open;
  if (const LONG rc = Use(store, hKey, KEY_QUERY_VALUE, open); rc != ERROR_SUCCESS) return rc;
  if (dwIndex >= open.key->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& value = open.key->values[dwIndex];
  // The name is done before the data. If the data buffer is then too small, the name count is
  // already replaced: "Path" in a buffer of 260 leaves 4, and a retry must set 260 again, since 4
  // has no room for the NUL.
  if (const LONG rc = CopyName(value.name, lpValueName, lpcchValueName); rc != ERROR_SUCCESS) return rc;
  return CopyData(value, lpType, lpData, lpcbData);
}

LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                      LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                      LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                      FILETIME* lpftLastWriteTime) {
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  OpenKey open;
  if (const LONG rc = Use(store, hKey, KEY_QUERY_VALUE, open); rc != ERROR_SUCCESS) return rc;
  const Key& key = *open.key;
  // Starts at 0, the answer for a key without subkeys or values. The lengths leave out the NUL, so
  // with subkeys "Run" and "Software" the answer is 8 and a name buffer needs 9.
  size_t maxSubkey = 0, maxName = 0, maxData = 0;
  for (const auto& [name, sub] : key.subkeys) maxSubkey = std::max(maxSubkey, sub->name.size());
  for (const Value& v : key.values) {
    maxName = std::max(maxName, v.name.size());
    maxData = std::max(maxData, v.data.size());
  }
  if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0) lpClass[0] = 0;
  if (lpcchClass != nullptr) *lpcchClass = 0;
  if (lpcSubKeys != nullptr) *lpcSubKeys = static_cast<DWORD>(key.subkeys.size());
  if (lpcbMaxSubKeyLen != nullptr) *lpcbMaxSubKeyLen = static_cast<DWORD>(maxSubkey);
  if (lpcbMaxClassLen != nullptr) *lpcbMaxClassLen = 0;
  if (lpcValues != nullptr) *lpcValues = static_cast<DWORD>(key.values.size());
  if (lpcbMaxValueNameLen != nullptr) *lpcbMaxValueNameLen = static_cast<DWORD>(maxName);
  if (lpcbMaxValueLen != nullptr) *lpcbMaxValueLen = static_cast<DWORD>(maxData);
  if (lpcbSecurityDescriptor != nullptr) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime != nullptr) *lpftLastWriteTime = key.lastWrite;
  return ERROR_SUCCESS;
}
