/*
 * Answers the Windows resource calls from the tables of loaded modules. A resource handle is the
 * address of a ResourceEntry in its module's table: finding returns that address, and loading and
 * sizing check it against the module before reading it. LoadResource gives the entry's own bytes
 * without copying, and LockResource returns the same pointer. The string calls use the same search
 * to get a block of sixteen strings, walk to the wanted one, then copy, convert or point to it.
 */
#include "platform/res/resource.h"

#include "platform/res/module_registry.h"
#include "platform/win/codepage.h"
#include "platform/win/system.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using kvt::res::FindModule;
using kvt::res::ModuleResources;
using kvt::res::ResourceEntry;
using kvt::res::ResourceKey;

constexpr WORD kStringType = 6;
constexpr UINT kStringsPerBlock = 16;

const ResourceEntry* ToEntry(HRSRC resource) { return reinterpret_cast<const ResourceEntry*>(resource); }

HRSRC FindResourceEntry(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  const ModuleResources* resources = FindModule(module);
  if (resources == nullptr || resources->entries().empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  if (type == nullptr || name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const ResourceKey typeKey = ResourceKey::FromArgument(type);
  const ResourceKey nameKey = ResourceKey::FromArgument(name);
  if (const ResourceEntry* entry = resources->table().Find(typeKey, nameKey, language)) {
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
  }
  // Works out which part was missing. The second search uses language 0, which accepts any
  // language, so null there means the name itself is absent; otherwise only the language failed.
  if (!resources->table().HasType(typeKey)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  } else if (resources->table().Find(typeKey, nameKey, 0) == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  } else {
    SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
  }
  return nullptr;
}

// The entry behind a resource handle, checked to be one that this module handed out.
const ResourceEntry* CheckedEntry(HMODULE module, HRSRC resource) {
  const ModuleResources* resources = FindModule(module);
  // ToEntry only casts; this code reads nothing through the pointer until Owns has accepted it.
  if (resource == nullptr || resources == nullptr || !resources->Owns(ToEntry(resource))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return ToEntry(resource);
}

// Finds string id in its block: the characters (not NUL-ended) and their count; false when the
// block or the string is missing. A block shorter than its strings claim is read no further.
bool FindString(HINSTANCE module, UINT id, const BYTE*& chars, WORD& length) {
  // Blocks are numbered from 1: id 100 is in block 100 / 16 + 1 = 7, at index 100 % 16 = 4. Only
  // the low 16 bits of id count, so the block is at most 4096.
  const WORD block = static_cast<WORD>((id & 0xFFFF) / kStringsPerBlock + 1);
  HRSRC found = FindResourceEntry(module, MAKEINTRESOURCEW(kStringType), MAKEINTRESOURCEW(block), 0);
  if (found == nullptr) return false;
  const ResourceEntry* entry = ToEntry(found);
  // Strings are handed out in place as UTF-16: a block at an odd address is damaged.
  if (reinterpret_cast<uintptr_t>(entry->data) % alignof(WCHAR) != 0) return false;
  size_t at = 0;
  for (UINT index = 0;; ++index) {
    // Testing for 2 bytes first keeps the unsigned size - 2 from wrapping.
    if (entry->size < 2 || at > entry->size - 2) return false;
    std::memcpy(&length, entry->data + at, 2);
    at += 2;
    if (length > (entry->size - at) / 2) return false;
    if (index == id % kStringsPerBlock) {
      chars = entry->data + at;
      // An empty string counts as missing. After a false answer chars and length may hold
      // leftovers, so callers go by the result.
      return length != 0;
    }
    at += static_cast<size_t>(length) * 2;
  }
}

}  // namespace

extern "C" {

HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) { return FindResourceEntry(module, type, name, 0); }

HRSRC WINAPI FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  return FindResourceEntry(module, type, name, language);
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource) {
  const ResourceEntry* entry = CheckedEntry(module, resource);
  return entry == nullptr ? nullptr : const_cast<BYTE*>(entry->data);
}

LPVOID WINAPI LockResource(HGLOBAL data) { return data; }

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource) {
  const ResourceEntry* entry = CheckedEntry(module, resource);
  return entry == nullptr ? 0 : entry->size;
}

BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

INT WINAPI LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, INT size) {
  if (buffer == nullptr || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BYTE* chars = nullptr;
  WORD length = 0;
  const bool found = FindString(module, id, chars, length);
  if (size == 0) {
    // The caller asked for the string in place: buffer is really an LPCWSTR*.
    const WCHAR* where = found ? reinterpret_cast<const WCHAR*>(chars) : nullptr;
    // Writes a whole pointer, so buffer must have room for one; a missing string stores null.
    std::memcpy(buffer, &where, sizeof(where));
    return found ? length : 0;
  }
  // One place is kept for the NUL: length 10 with size 5 copies 4, and size 1 gives just the empty
  // string.
  const INT copied = found ? std::min<INT>(length, size - 1) : 0;
  if (copied > 0) std::memcpy(buffer, chars, static_cast<size_t>(copied) * sizeof(WCHAR));
  buffer[copied] = u'\0';
  return copied;
}

INT WINAPI LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, INT size) {
  if (buffer == nullptr || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Set first so that the later returns of 0 leave an empty string.
  buffer[0] = '\0';
  const BYTE* chars = nullptr;
  WORD length = 0;
  if (!FindString(module, id, chars, length)) return 0;
  std::vector<WCHAR> text(length);
  std::memcpy(text.data(), chars, static_cast<size_t>(length) * sizeof(WCHAR));
  // The first call measures, the second converts. With an explicit length the output carries no
  // NUL, so one is added at the end.
  const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return 0;
  std::vector<char> converted(static_cast<size_t>(needed));
  WideCharToMultiByte(CP_ACP, 0, text.data(), length, converted.data(), needed, nullptr, nullptr);
  // Cut to the buffer without splitting a double-byte character.
  INT copied = 0;
  // Take a single-byte character followed by a double-byte one. With size 3 the limit is 2 bytes,
  // 1 + 2 does not fit and the answer is 1; with size 4 all 3 bytes are copied. A lead byte at the
  // very end counts as one byte, so copied cannot pass needed.
  while (copied < needed) {
    const INT step = (IsDBCSLeadByte(static_cast<BYTE>(converted[copied])) && copied + 1 < needed) ? 2 : 1;
    if (copied + step > size - 1) break;
    copied += step;
  }
  std::memcpy(buffer, converted.data(), static_cast<size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}

}  // extern "C"
