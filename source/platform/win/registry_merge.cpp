// Keys of several processes in one registry file: what this process changed since it last read the
// file is laid over the file as it is now, and the keys in memory then take the result in place, so
// that open handles keep their keys.
#include "platform/win/registry_store.h"

namespace kvt::registry {
namespace {

// Names are left out because the callers have already paired the two values by name, ignoring
// case.
bool SameValues(const Value& a, const Value& b) { return a.type == b.type && a.data == b.data; }

bool SameTime(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// The name must not be in the parent yet: emplace keeps an existing entry, and the key returned
// here would then hang outside the tree.
std::shared_ptr<Key> NewSubkey(Key& parent, const std::u16string& name) {
  auto sub = std::make_shared<Key>();
  sub->name = name;
  sub->parent = &parent;
  parent.subkeys.emplace(sub->name, sub);
  return sub;
}

}  // namespace

// The pointer leads into the values vector, so it holds only until a value is added or removed.
const Value* Key::FindValue(std::u16string_view valueName) const {
  for (const Value& v : values)
    if (text::EqualNoCase(v.name, valueName)) return &v;
  return nullptr;
}

// No key object is shared with the source, so later changes to one tree leave the other alone. The
// deleted flag is not copied: a copy starts out live.
std::shared_ptr<Key> CopyTree(const Key& key, Key* parent) {
  auto copy = std::make_shared<Key>();
  copy->name = key.name;
  copy->allowed = key.allowed;
  copy->lastWrite = key.lastWrite;
  copy->parent = parent;
  copy->values = key.values;
  for (const auto& [name, sub] : key.subkeys) copy->subkeys.emplace(name, CopyTree(*sub, copy.get()));
  return copy;
}

// Equal counts plus a match in b for each entry of a are enough, as names are unique within a key.
// The order of the values does not matter.
bool SameTree(const Key& a, const Key& b) {
  if (a.allowed != b.allowed || a.values.size() != b.values.size() || a.subkeys.size() != b.subkeys.size())
    return false;
  for (const Value& v : a.values) {
    const Value* other = b.FindValue(v.name);
    if (other == nullptr || !SameValues(v, *other)) return false;
  }
  for (const auto& [name, sub] : a.subkeys) {
    const std::shared_ptr<Key> other = b.FindSubkey(name);
    if (other == nullptr || !SameTree(*sub, *other)) return false;
  }
  return true;
}

// A three-way merge. With A=1 in base, A=2 in mine and A=1, B=5 in the file, the file ends up with
// A=2, B=5. Where both sides changed the same value, mine wins.
void LayChanges(const Key* base, const Key& mine, Key& file) {
  if (base == nullptr || base->allowed != mine.allowed) file.allowed = mine.allowed;
  if (base == nullptr || !SameTime(base->lastWrite, mine.lastWrite)) file.lastWrite = mine.lastWrite;
  for (const Value& v : mine.values) {
    const Value* was = base != nullptr ? base->FindValue(v.name) : nullptr;
    // Not changed here, so the file's state stands, even if another process has since changed or
    // deleted the value.
    if (was != nullptr && SameValues(*was, v)) continue;
    if (Value* there = file.FindValue(v.name)) {
      there->type = v.type;
      there->data = v.data;
    } else {
      file.values.push_back(v);
    }
  }
  if (base != nullptr) {
    // The walk goes over base, not over the file: a value that another process added is missing
    // from mine too, but was not deleted here and must stay.
    for (const Value& v : base->values) {
      if (mine.FindValue(v.name) != nullptr) continue;
      if (const Value* there = file.FindValue(v.name))
        file.values.erase(file.values.begin() + (there - file.values.data()));
    }
  }
  for (const auto& [name, sub] : mine.subkeys) {
    std::shared_ptr<Key> was = base != nullptr ? base->FindSubkey(name) : nullptr;
    std::shared_ptr<Key> there = file.FindSubkey(name);
    if (there == nullptr) {
      // Another process deleted the key: it stays deleted unless this process changed it.
      if (was != nullptr && SameTree(*was, *sub)) continue;
      there = NewSubkey(file, sub->name);
      // Without a base the whole subtree counts as new. Otherwise values unchanged since base
      // would be skipped and be missing from the key just made again.
      was = nullptr;
    }
    LayChanges(was.get(), *sub, *there);
  }
  if (base != nullptr) {
    // A key deleted here goes with its whole subtree, including what other processes changed below
    // it.
    for (const auto& [name, sub] : base->subkeys)
      if (mine.FindSubkey(name) == nullptr) file.subkeys.erase(name);
  }
}

// Key objects are filled in place and never swapped, since open handles share them.
void Adopt(Key& mine, const Key& file) {
  mine.allowed = file.allowed;
  mine.lastWrite = file.lastWrite;
  mine.values = file.values;
  for (auto it = mine.subkeys.begin(); it != mine.subkeys.end();) {
    if (file.FindSubkey(it->first) != nullptr) {
      ++it;
      continue;
    }
    // A handle can keep the key alive after the map lets go of it; the mark is what makes Resolve
    // answer ERROR_KEY_DELETED.
    MarkDeleted(*it->second);
    it = mine.subkeys.erase(it);
  }
  for (const auto& [name, sub] : file.subkeys) {
    std::shared_ptr<Key> own = mine.FindSubkey(name);
    if (own == nullptr) own = NewSubkey(mine, sub->name);
    Adopt(*own, *sub);
  }
}

}  // namespace kvt::registry
