// The registry's keys in memory, the handle table and the file they are kept in. Everything here is
// used under the store's lock (RegistryStore::Lock).
#pragma once

#include "platform/win/registry.h"
#include "platform/win/registry_flush.h"
#include "platform/win/text_case.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kvt::registry {

struct Value {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string name;
  REGSAM allowed = KEY_ALL_ACCESS;
  FILETIME lastWrite{};
  bool deleted = false;
  Key* parent = nullptr;
  std::vector<Value> values;  // in the order they were first set
  std::map<std::u16string, std::shared_ptr<Key>, text::LessNoCase> subkeys;

  Value* FindValue(std::u16string_view valueName);
  std::shared_ptr<Key> FindSubkey(std::u16string_view keyName) const;
};

inline constexpr int kRootCount = 4;

// Index 0-3 of a predefined root handle, -1 for any other handle.
int RootIndex(HKEY key);
HKEY RootHandle(int index);
const char* RootName(int index);

// The parts of a subkey path; false for a leading '\' or an empty part (one trailing '\' is allowed).
bool SplitPath(std::u16string_view path, std::vector<std::u16string_view>& parts);

struct OpenKey {
  std::shared_ptr<Key> key;
  REGSAM granted = 0;
};

class RegistryStore {
 public:
  static RegistryStore& Instance();

  std::unique_lock<std::mutex> Lock();

  // The key and rights behind a handle; ERROR_INVALID_HANDLE or ERROR_KEY_DELETED on failure.
  LONG Resolve(HKEY handle, OpenKey& out);
  HKEY AddHandle(OpenKey open);
  bool CloseHandle(HKEY handle);

  std::shared_ptr<Key> Root(int index);

  // Writes the registry file now; ERROR_CANTWRITE when it cannot be written.
  LONG Save();
  // Marks the key changed now.
  static void Stamp(Key& key);
  // Marks the key changed now. The file is written lazily, as Windows writes its registry: with the
  // first change a second or more after the last write, and at every flush point (RegFlushKey,
  // FlushRegistryFile, a change of sandbox root, the end of the process).
  LONG Touch(Key& key);
  // Writes the file when anything changed since the last write.
  LONG WriteBack();
  // WriteBack under the store's lock; a registry not yet read is left alone.
  static LONG Flush();

  std::string FilePath() const;

 private:
  RegistryStore() = default;
  void EnsureLoaded();
  void Forget();
  // WriteBack at a change of root or at exit, into the root folder the keys came from while it exists.
  void WriteBackToItsRoot();
  static void OnRootReset();
  static void OnExit();

  std::mutex mutex_;
  bool loaded_ = false;
  bool hookRegistered_ = false;
  bool changed_ = false;  // since the file was last written
  std::string path_;      // the file the keys in memory came from
  std::chrono::steady_clock::time_point lastWrite_{};
  std::shared_ptr<Key> roots_[kRootCount];
  std::map<uintptr_t, OpenKey> handles_;
  uintptr_t nextHandle_ = 0x1000;
};

// The registry file: serialises the four roots; Parse answers false for a damaged file.
std::string Serialize(const std::shared_ptr<Key> (&roots)[kRootCount]);
bool Parse(const std::string& bytes, std::shared_ptr<Key> (&roots)[kRootCount]);

// The access a request asks for, generic rights mapped to key rights.
REGSAM MapAccess(REGSAM requested, REGSAM allowed);

}  // namespace kvt::registry
