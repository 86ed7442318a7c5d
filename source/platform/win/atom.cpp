/*
 * Maps names to 16-bit atoms in one process-wide table under a mutex. Both exported functions
 * first pass the name through AtomName, which sets the last error for an unusable one, and then
 * ask the table. Entries aren't removed, so an atom stays valid for the life of the process.
 */
#include "platform/win/atom.h"

#include "platform/win/system.h"
#include "platform/win/text_case.h"

#include <map>
#include <mutex>
#include <string>

namespace {

constexpr ATOM kFirstStringAtom = 0xC000;

struct Entry {
  ATOM atom;
  DWORD count;
};

class AtomTable {
 public:
  ATOM Add(std::u16string_view name) {
    std::lock_guard<std::mutex> guard(lock_);
    if (const auto it = entries_.find(name); it != entries_.end()) {
      ++it->second.count;
      return it->second.atom;
    }
    if (next_ == 0) return 0;  // every string atom is taken
    const ATOM atom = next_;
    // After 0xFFFF the cast wraps to 0, which marks the table as full: 0x10000 - 0xC000 = 16384
    // names fit.
    next_ = static_cast<ATOM>(next_ + 1);
    entries_.emplace(std::u16string(name), Entry{atom, 1});
    return atom;
  }
  ATOM Find(std::u16string_view name) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = entries_.find(name);
    return it != entries_.end() ? it->second.atom : 0;
  }

 private:
  std::mutex lock_;
  // The ordering ignores case, so the first spelling added stays as the key.
  std::map<std::u16string, Entry, kvt::text::LessNoCase> entries_;
  ATOM next_ = kFirstStringAtom;
};

AtomTable& Table() {
  static AtomTable table;
  return table;
}

// The name as the table keys it, or empty (with the last error set) when no atom can have it.
std::u16string_view AtomName(LPCWSTR name) {
  const std::u16string_view text = name != nullptr ? std::u16string_view(name) : std::u16string_view();
  if (text.empty() || text.size() > kAtomNameLargest) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  return text;
}

}  // namespace

extern "C" {

ATOM WINAPI AddAtomW(LPCWSTR name) {
  const std::u16string_view text = AtomName(name);
  return text.empty() ? 0 : Table().Add(text);
}

ATOM WINAPI FindAtomW(LPCWSTR name) {
  const std::u16string_view text = AtomName(name);
  return text.empty() ? 0 : Table().Find(text);
}

}  // extern "C"
