// The registry's keys in memory, the handle table and the file they are kept in. Everything here is
// used under the store's lock (RegistryStore::Lock).
#pragma once

#include "platform/win/host_file.h"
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
  const Value* FindValue(std::u16string_view valueName) const;
  std::shared_ptr<Key> FindSubkey(std::u16string_view keyName) const;
};

// Marks a key and every key below it deleted: handles on them answer ERROR_KEY_DELETED.
void MarkDeleted(Key& key);
// A copy of a key and everything below it, hung below parent.
std::shared_ptr<Key> CopyTree(const Key& key, Key* parent);
// Whether two trees hold the same values, rights and subkeys (times aside).
bool SameTree(const Key& a, const Key& b);
// Lays what changed from base (null: the key is new) to mine over the file's key: values set or
// deleted, subkeys made or deleted, rights; the rest of the file's key stays.
void LayChanges(const Key* base, const Key& mine, Key& file);
// Makes mine hold what the file's key holds, keeping the key objects that handles point to; keys no
// longer there are marked deleted.
void Adopt(Key& mine, const Key& file);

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

  // Writes the registry file now, this process's changes laid over what other processes wrote
  // meanwhile; ERROR_CANTWRITE when it cannot be written.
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
  // Reads the file into roots: a new machine's registry when there is none, an empty one (the damaged
  // file set aside) when it cannot be parsed.
  void ReadFile(std::shared_ptr<Key> (&roots)[kRootCount]);
  // When another process replaced the file since this one last read or wrote it, the keys in memory
  // become the file's with this process's unwritten changes laid over them.
  void Refresh();
  // Maps the writers' count, kept in the lock file, and takes it as seen; false when the lock file
  // cannot be had (its folder is missing).
  bool MapWrites();
  // Whether the file may have been replaced since it was last seen: always while the writers' count
  // is not mapped.
  bool MayHaveChanged();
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
  // The file's keys as this process last read or wrote them, and that version's stamp: what roots_
  // holds beyond them are this process's unwritten changes.
  std::shared_ptr<Key> base_[kRootCount];
  kvt::hostfile::FileStamp seen_{};
  // The writes to the file, counted by every writer in its lock file, and the count last seen.
  kvt::hostfile::SharedCount writes_;
  uint64_t seenWrites_ = 0;
  std::map<uintptr_t, OpenKey> handles_;
  uintptr_t nextHandle_ = 0x1000;
};

// The registry file: serialises the four roots; Parse answers false for a damaged file.
std::string Serialize(const std::shared_ptr<Key> (&roots)[kRootCount]);
bool Parse(const std::string& bytes, std::shared_ptr<Key> (&roots)[kRootCount]);

// The access a request asks for, generic rights mapped to key rights.
REGSAM MapAccess(REGSAM requested, REGSAM allowed);

}  // namespace kvt::registry
