// The registry's test surface: rights per key and a readable dump of the tree.
#include "platform/win/codepage.h"
#include "platform/win/registry.h"
#include "platform/win/registry_store.h"

#include <cstdio>

namespace {

using kvt::registry::Key;
using kvt::registry::RegistryStore;
using kvt::registry::Value;

std::string Utf8(std::u16string_view s) { return kvt::codepage::ToMultiByte(s, CP_UTF8); }

const char* TypeName(DWORD type) {
  switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    default: return "REG_TYPE";
  }
}

// The separator depends on whether anything has been written yet, so the bytes 1 and 171 give "01
// AB" and empty data gives an empty string. Four chars of buffer hold the space, two digits and
// the terminator.
std::string Hex(const std::vector<BYTE>& data) {
  std::string out;
  char buf[4];
  for (BYTE b : data) {
    std::snprintf(buf, sizeof(buf), out.empty() ? "%02X" : " %02X", b);
    out += buf;
  }
  return out;
}

// A readable form is used only when the data's length fits the type. A REG_DWORD of three bytes,
// or a string with an odd byte count, falls through to plain hex, so malformed values still show
// up in the dump.
std::string Describe(const Value& v) {
  std::string out = std::string(TypeName(v.type)) + " ";
  if (v.type == REG_DWORD && v.data.size() == 4) {
    char buf[16];
    // The lowest byte comes first: 78 56 34 12 shows as 0x12345678. The top byte is cast before
    // its shift because a BYTE promotes to int, where a set high bit would land in the sign.
    std::snprintf(buf, sizeof(buf), "0x%08X", v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<unsigned>(v.data[3]) << 24);
    return out + buf;
  }
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ || v.type == REG_MULTI_SZ) && v.data.size() % 2 == 0) {
    std::u16string_view text(reinterpret_cast<const char16_t*>(v.data.data()), v.data.size() / 2);
    std::string shown;
    // Zeros are spelled out as \0, so terminators, and the lack of one, can be seen in the dump.
    for (char16_t c : text) shown += c == 0 ? std::string("\\0") : Utf8(std::u16string_view(&c, 1));
    return out + "\"" + shown + "\"";
  }
  return out + Hex(v.data);
}

// Values come out in their stored order and subkeys in the map's case-blind order. Each name is
// printed as its key spells it.
void DumpKey(const Key& key, const std::string& path, std::string& out) {
  out += path + "\n";
  for (const Value& v : key.values) out += "  \"" + Utf8(v.name) + "\" = " + Describe(v) + "\n";
  for (const auto& [name, sub] : key.subkeys) DumpKey(*sub, path + "\\" + Utf8(sub->name), out);
}

}  // namespace

namespace kvt::test {

// An empty path names the root itself, whose rights are then set. A handle that is not a
// predefined root, or a malformed path, answers false before the store is touched.
bool SetRegistryKeyRights(HKEY root, const std::u16string& path, REGSAM allowed) {
  const int index = kvt::registry::RootIndex(root);
  std::vector<std::u16string_view> parts;
  if (index < 0 || !kvt::registry::SplitPath(path, parts)) return false;
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  std::shared_ptr<Key> key = store.Root(index);
  for (std::u16string_view part : parts) {
    auto it = key->subkeys.find(part);
    if (it == key->subkeys.end()) {
      auto sub = std::make_shared<Key>();
      sub->name = std::u16string(part);
      // The parent's map owns the child; the pointer back is a plain one, so that the two do not
      // keep each other alive.
      sub->parent = key.get();
      RegistryStore::Stamp(*sub);
      it = key->subkeys.emplace(sub->name, sub).first;
    }
    key = it->second;
  }
  key->allowed = allowed;
  return store.Save() == ERROR_SUCCESS;
}

// A null root dumps all the roots. Any handle other than a predefined one has index -1, matches no
// root and gives an empty string.
std::string DumpRegistry(HKEY root) {
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  std::string out;
  for (int i = 0; i < kvt::registry::kRootCount; ++i)
    if (root == nullptr || kvt::registry::RootIndex(root) == i) DumpKey(*store.Root(i), kvt::registry::RootName(i), out);
  return out;
}

std::string RegistryFilePath() {
  RegistryStore& store = RegistryStore::Instance();
  auto lock = store.Lock();
  return store.FilePath();
}

}  // namespace kvt::test
