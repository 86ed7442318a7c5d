/*
 * Maps handle values to shared objects in one table under one mutex. AddHandle stores a reference,
 * FindHandle gives out another, and CloseHandle drops the table's own. An object looked up just
 * before its handle is closed therefore lives until that caller lets it go.
 */
#include "platform/win/kernel_object.h"

#include "platform/win/handle.h"
#include "platform/win/system.h"

#include <unordered_map>

namespace kvt::win {
namespace {

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  uintptr_t next = 0x100;
};

HandleTable& KernelObjectTable() {
  static HandleTable* table = new HandleTable;  // never destroyed: threads may close handles at exit
  return *table;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
  HandleTable& table = KernelObjectTable();
  std::lock_guard<std::mutex> guard(table.lock);
  uintptr_t value = table.next;
  // Values run 0x100, 0x104, 0x108, so a new handle is never null.
  table.next += 4;
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
  HandleTable& table = KernelObjectTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.objects.end() ? nullptr : it->second;
}

}  // namespace kvt::win

extern "C" BOOL WINAPI CloseHandle(HANDLE object) {
  using namespace kvt::win;
  std::shared_ptr<KernelObject> released;
  {
    HandleTable& table = KernelObjectTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(object));
    if (it == table.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Moved out first, so that erasing the entry destroys only an empty pointer and no destructor
    // runs under the lock.
    released = std::move(it->second);
    table.objects.erase(it);
  }
  released.reset();  // outside the table lock: a file's close may take other locks
  return TRUE;
}
