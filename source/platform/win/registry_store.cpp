#include "platform/win/registry_store.h"

#include "platform/win/file_record.h"
#include "platform/win/host_file.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kvt::registry {
namespace {

const char* const kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                            "HKEY_USERS"};

// A new machine's registry: HKEY_LOCAL_MACHINE always holds SOFTWARE.
void NewMachine(std::shared_ptr<Key> (&roots)[kRootCount]) {
  for (auto& root : roots) root = std::make_shared<Key>();
  auto software = std::make_shared<Key>();
  software->name = u"SOFTWARE";
  software->parent = roots[RootIndex(HKEY_LOCAL_MACHINE)].get();
  roots[RootIndex(HKEY_LOCAL_MACHINE)]->subkeys[software->name] = software;
}

void CopyRoots(const std::shared_ptr<Key> (&from)[kRootCount], std::shared_ptr<Key> (&to)[kRootCount]) {
  for (int i = 0; i < kRootCount; ++i) to[i] = CopyTree(*from[i], nullptr);
}

}  // namespace

void MarkDeleted(Key& key) {
  key.deleted = true;
  for (auto& [name, sub] : key.subkeys) MarkDeleted(*sub);
}

Value* Key::FindValue(std::u16string_view valueName) {
  for (Value& v : values)
    if (text::EqualNoCase(v.name, valueName)) return &v;
  return nullptr;
}

std::shared_ptr<Key> Key::FindSubkey(std::u16string_view keyName) const {
  auto it = subkeys.find(keyName);
  return it == subkeys.end() ? nullptr : it->second;
}

int RootIndex(HKEY key) {
  const auto raw = static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(key));
  const auto high = reinterpret_cast<ULONG_PTR>(key) >> 32;
  if (high != 0xFFFFFFFFu || raw < 0x80000000u || raw >= 0x80000000u + kRootCount) return -1;
  return static_cast<int>(raw - 0x80000000u);
}

HKEY RootHandle(int index) {
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000u + static_cast<uint32_t>(index))));
}

const char* RootName(int index) { return kRootNames[index]; }

bool SplitPath(std::u16string_view path, std::vector<std::u16string_view>& parts) {
  parts.clear();
  if (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  if (path.empty()) return true;
  size_t start = 0;
  while (true) {
    const size_t end = path.find(u'\\', start);
    const std::u16string_view part = path.substr(start, end == std::u16string_view::npos ? path.size() - start : end - start);
    if (part.empty()) return false;
    parts.push_back(part);
    if (end == std::u16string_view::npos) return true;
    start = end + 1;
  }
}

REGSAM MapAccess(REGSAM requested, REGSAM allowed) {
  REGSAM access = requested & ~static_cast<REGSAM>(KEY_WOW64_64KEY | KEY_WOW64_32KEY);
  if (access & GENERIC_READ) access |= KEY_READ;
  if (access & GENERIC_WRITE) access |= KEY_WRITE;
  if (access & GENERIC_EXECUTE) access |= KEY_EXECUTE;
  if (access & GENERIC_ALL) access |= KEY_ALL_ACCESS;
  if (access & MAXIMUM_ALLOWED) access |= allowed;
  return access & ~static_cast<REGSAM>(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED);
}

RegistryStore& RegistryStore::Instance() {
  static RegistryStore* store = new RegistryStore();  // never destroyed: modules may call in at exit
  return *store;
}

std::unique_lock<std::mutex> RegistryStore::Lock() {
  std::unique_lock<std::mutex> lock(mutex_);
  EnsureLoaded();
  return lock;
}

std::string RegistryStore::FilePath() const { return kvt::sandbox::Root() + "/registry.dat"; }

void RegistryStore::EnsureLoaded() {
  if (!hookRegistered_) {
    hookRegistered_ = true;
    kvt::sandbox::OnReset(&RegistryStore::OnRootReset);
    std::atexit(&RegistryStore::OnExit);
  }
  if (loaded_) {
    Refresh();
    return;
  }
  loaded_ = true;
  changed_ = false;
  lastWrite_ = std::chrono::steady_clock::now();
  path_ = FilePath();
  MapWrites();
  seen_ = kvt::hostfile::StampOf(path_);
  ReadFile(roots_);
  CopyRoots(roots_, base_);
}

void RegistryStore::ReadFile(std::shared_ptr<Key> (&roots)[kRootCount]) {
  std::string bytes;
  if (!kvt::hostfile::ReadAll(path_, bytes)) {
    NewMachine(roots);
    return;
  }
  if (!Parse(bytes, roots)) {
    // A damaged file is kept aside for a person to look at; the registry starts empty.
    std::fprintf(stderr, "kvt registry: %s is damaged; moved to %s.damaged, starting empty\n", path_.c_str(),
                 path_.c_str());
    std::rename(path_.c_str(), (path_ + ".damaged").c_str());
    for (auto& root : roots) root = std::make_shared<Key>();
  }
}

// The count is always read before the file's stamp, so that a write counted after it is found at a
// later call.
bool RegistryStore::MapWrites() {
  if (!writes_.Map(path_ + ".lock")) return false;
  seenWrites_ = writes_.Load();
  return true;
}

bool RegistryStore::MayHaveChanged() {
  if (!writes_.Mapped()) return true;
  const uint64_t count = writes_.Load();
  if (count == seenWrites_) return false;
  seenWrites_ = count;
  return true;
}

void RegistryStore::Refresh() {
  if (!MayHaveChanged()) return;
  kvt::hostfile::FileStamp now = kvt::hostfile::StampOf(path_);
  if (now == seen_) return;
  // The root folder has come since the count was last looked for.
  if (!writes_.Mapped() && MapWrites()) now = kvt::hostfile::StampOf(path_);
  seen_ = now;
  std::shared_ptr<Key> file[kRootCount];
  ReadFile(file);
  std::shared_ptr<Key> merged[kRootCount];
  CopyRoots(file, merged);
  if (changed_) {
    for (int i = 0; i < kRootCount; ++i) LayChanges(base_[i].get(), *roots_[i], *merged[i]);
  }
  for (int i = 0; i < kRootCount; ++i) {
    Adopt(*roots_[i], *merged[i]);
    base_[i] = std::move(file[i]);
  }
}

void RegistryStore::Forget() {
  for (auto& root : roots_) {
    if (root) MarkDeleted(*root);
    root.reset();
  }
  for (auto& root : base_) root.reset();
  seen_ = {};
  writes_.Unmap();
  seenWrites_ = 0;
  loaded_ = false;
}

void RegistryStore::WriteBackToItsRoot() {
  // A root folder that is gone (a removed sandbox) took its registry with it: it is not made again.
  std::error_code ignored;
  if (changed_ && loaded_ && std::filesystem::is_directory(std::filesystem::path(path_).parent_path(), ignored))
    Save();
  changed_ = false;
}

void RegistryStore::OnRootReset() {
  RegistryStore& store = Instance();
  std::lock_guard<std::mutex> guard(store.mutex_);
  store.WriteBackToItsRoot();
  store.Forget();
}

void RegistryStore::OnExit() {
  RegistryStore& store = Instance();
  // A thread still inside a registry call at exit keeps its change unwritten, as a crash would.
  std::unique_lock<std::mutex> lock(store.mutex_, std::try_to_lock);
  if (lock.owns_lock()) store.WriteBackToItsRoot();
}

std::shared_ptr<Key> RegistryStore::Root(int index) { return roots_[index]; }

LONG RegistryStore::Resolve(HKEY handle, OpenKey& out) {
  const int root = RootIndex(handle);
  if (root >= 0) {
    out.key = roots_[root];
    out.granted = roots_[root]->allowed;
    return ERROR_SUCCESS;
  }
  auto it = handles_.find(reinterpret_cast<uintptr_t>(handle));
  if (it == handles_.end()) return ERROR_INVALID_HANDLE;
  out = it->second;
  return out.key->deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

HKEY RegistryStore::AddHandle(OpenKey open) {
  const uintptr_t token = nextHandle_;
  nextHandle_ += 4;
  handles_[token] = std::move(open);
  return reinterpret_cast<HKEY>(token);
}

bool RegistryStore::CloseHandle(HKEY handle) { return handles_.erase(reinterpret_cast<uintptr_t>(handle)) == 1; }

LONG RegistryStore::Save() {
  if (!loaded_) return ERROR_SUCCESS;
  {
    const kvt::win::FileMaking making;
    std::error_code ignored;  // a missing root folder is made; failing that, the write reports it
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
  }
  // One writer at a time in the whole sandbox: what others wrote is read under the lock, and this
  // process's changes go over it.
  kvt::hostfile::ExclusiveLock writer(path_ + ".lock");
  Refresh();
  // Changes that came back to what the file holds (a value staged and removed again) leave it alone.
  bool same = seen_ != kvt::hostfile::FileStamp{};
  for (int i = 0; same && i < kRootCount; ++i) same = SameTree(*roots_[i], *base_[i]);
  if (same) {
    changed_ = false;
    return ERROR_SUCCESS;
  }
  if (!kvt::hostfile::ReplaceAtomically(path_, Serialize(roots_))) return ERROR_CANTWRITE;
  seen_ = kvt::hostfile::StampOf(path_);
  // The lock is held: no other writer counts between the count this process saw and its own.
  if (writes_.Mapped() || MapWrites()) seenWrites_ = writes_.Increment();
  CopyRoots(roots_, base_);
  changed_ = false;
  lastWrite_ = std::chrono::steady_clock::now();
  return ERROR_SUCCESS;
}

void RegistryStore::Stamp(Key& key) { GetSystemTimeAsFileTime(&key.lastWrite); }

LONG RegistryStore::Touch(Key& key) {
  constexpr auto kLazyWrite = std::chrono::seconds(1);
  Stamp(key);
  changed_ = true;
  return std::chrono::steady_clock::now() - lastWrite_ >= kLazyWrite ? Save() : ERROR_SUCCESS;
}

LONG RegistryStore::WriteBack() { return changed_ ? Save() : ERROR_SUCCESS; }

LONG RegistryStore::Flush() {
  RegistryStore& store = Instance();
  std::lock_guard<std::mutex> guard(store.mutex_);
  return store.WriteBack();
}

LONG FlushRegistryFile() { return RegistryStore::Flush(); }

}  // namespace kvt::registry
