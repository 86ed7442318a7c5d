// The resources of one module, as a flat list of {type, name, language, data}: what the resource
// functions search. Data pointers point into bytes that the owning module keeps alive.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

namespace kvt::res {

// A resource type or name: a 16-bit identifier, or a string (kept upper-case, as resource
// compilers store names and as lookups compare them).
struct ResourceKey {
  WORD id = 0;
  std::u16string name;

  bool IsId() const { return name.empty(); }
  static ResourceKey FromId(WORD id) { return ResourceKey{id, {}}; }
  // From a Windows type or name argument: MAKEINTRESOURCE, "#123" or a string.
  static ResourceKey FromArgument(LPCWSTR argument);
  bool operator==(const ResourceKey& other) const { return id == other.id && name == other.name; }
  bool operator<(const ResourceKey& other) const { return id != other.id ? id < other.id : name < other.name; }
};

struct ResourceEntry {
  ResourceKey type;
  ResourceKey name;
  WORD language = 0;
  const BYTE* data = nullptr;
  DWORD size = 0;
};

// A module's entries in stored order, with an index by type and name made once when the module's
// resources are read: a lookup costs a binary search, not a walk over every resource.
class ResourceTable {
 public:
  ResourceTable() = default;
  explicit ResourceTable(std::vector<ResourceEntry> entries);

  const std::vector<ResourceEntry>& entries() const { return entries_; }
  // Language choice when no language is asked for (0): neutral first, then the first one stored.
  // With a language: that language, then its primary language with the neutral sub-language, then
  // neutral.
  const ResourceEntry* Find(const ResourceKey& type, const ResourceKey& name, WORD language) const;
  // True when at least one entry of the type exists (to tell a missing type from a missing name).
  bool HasType(const ResourceKey& type) const;

 private:
  std::vector<ResourceEntry> entries_;
  std::vector<size_t> byKey_;  // positions in entries_, by type, then name, then position
};

// Upper-cases ASCII letters, as resource names compare case-insensitively.
std::u16string UpperName(std::u16string name);

}  // namespace kvt::res
