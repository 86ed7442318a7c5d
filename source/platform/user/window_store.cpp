/*
 * Keeps the process-wide table of windows and window classes behind one mutex, and a separate
 * queue of posted messages for each thread. A window enters through AddWindow, is looked up by its
 * handle, and leaves through RetireWindow, which keeps the record in memory until
 * ForgetAllWindows. Lookups hand out raw pointers that are used after the lock is released, so
 * records sit behind unique_ptr and are freed late. The mutex isn't recursive, so code that holds
 * it must not call another function here that locks.
 */
#include "platform/user/window_store.h"

#include "platform/user/user_reset.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"

#include <map>
#include <mutex>

namespace kvt::user {
namespace {

struct Store {
  std::mutex lock;
  std::map<HWND, std::unique_ptr<Window>> windows;  // handle order is creation order
  std::vector<std::unique_ptr<Window>> retired;     // destroyed windows, kept until the next reset
  std::vector<std::unique_ptr<WindowClass>> classes;
  // Counts up by 2 (0x10010, 0x10012, ...) and isn't set back by ForgetAllWindows, so a handle
  // kept from before a reset doesn't match a newer window.
  ULONG_PTR nextHandle = 0x10010;
  bool hookRegistered = false;
};

Store& TheStore() {
  static Store* store = new Store();  // never destroyed: windows may be touched during exit
  return *store;
}

// Belongs to one thread, so the queue functions work without the store's lock.
thread_local std::deque<MSG> t_posted;

void ResetOnNewRoot() { ResetUserState(); }

// The caller holds store.lock, which protects the flag and keeps the hook from being registered
// twice.
void EnsureResetHook(Store& store) {
  if (store.hookRegistered) return;
  store.hookRegistered = true;
  kvt::sandbox::OnReset(ResetOnNewRoot);
}

}  // namespace

std::u16string Upper(const std::u16string& text) {
  std::u16string upper = text;
  for (char16_t& ch : upper) {
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
  }
  return upper;
}

Window* Find(HWND handle, bool report) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  auto it = store.windows.find(handle);
  if (it == store.windows.end()) {
    if (report) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

// The record can be found as soon as this returns, with just its handle set. The caller fills in
// the rest through the reference, which later insertions leave valid.
Window& AddWindow() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  EnsureResetHook(store);
  auto window = std::make_unique<Window>();
  window->handle = reinterpret_cast<HWND>(store.nextHandle);
  store.nextHandle += 2;
  Window& added = *window;
  store.windows.emplace(added.handle, std::move(window));
  return added;
}

// Moves the record instead of freeing it, because a window procedure further up the call stack may
// still hold a pointer to it. An unknown handle is ignored.
void RetireWindow(HWND handle) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  auto it = store.windows.find(handle);
  if (it == store.windows.end()) return;
  store.retired.push_back(std::move(it->second));
  store.windows.erase(it);
}

std::vector<HWND> TopLevelWindows() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  std::vector<HWND> result;
  for (const auto& [handle, window] : store.windows) {
    if ((window->style & WS_CHILD) == 0 && !window->destroying) result.push_back(handle);
  }
  return result;
}

std::vector<HWND> AllWindows() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  std::vector<HWND> result;
  for (const auto& [handle, window] : store.windows) {
    if (!window->destroying) result.push_back(handle);
  }
  return result;
}

const WindowClass* FindClass(const std::u16string& name, HINSTANCE instance) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  const std::u16string upper = Upper(name);
  const WindowClass* system = nullptr;
  for (const auto& windowClass : store.classes) {
    if (Upper(windowClass->name) != upper) continue;
    if (!windowClass->system && windowClass->instance == instance) return windowClass.get();
    // Remembered but not returned yet: a class that the module registered under the same name may
    // follow, and it takes precedence.
    if (windowClass->system) system = windowClass.get();
  }
  return system;
}

bool AddClass(const WindowClass& windowClass) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  EnsureResetHook(store);
  const std::u16string upper = Upper(windowClass.name);
  for (const auto& known : store.classes) {
    // System classes don't count as duplicates, so a module can register its own class under a
    // predefined name.
    if (Upper(known->name) == upper && known->instance == windowClass.instance && !known->system) return false;
  }
  store.classes.push_back(std::make_unique<WindowClass>(windowClass));
  return true;
}

bool RemoveClass(const std::u16string& name, HINSTANCE instance) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  const std::u16string upper = Upper(name);
  for (auto it = store.classes.begin(); it != store.classes.end(); ++it) {
    if (Upper((*it)->name) != upper || (*it)->system || (*it)->instance != instance) continue;
    for (const auto& [handle, window] : store.windows) {
      // Windows point straight at their class record, so erasing it would leave them with a
      // dangling pointer.
      if (window->windowClass == it->get()) return false;  // still in use
    }
    store.classes.erase(it);
    return true;
  }
  return false;
}

void AddSystemClass(const char16_t* name, WNDPROC proc, int windowExtra) {
  WindowClass windowClass;
  windowClass.name = name;
  windowClass.proc = proc;
  windowClass.windowExtra = windowExtra;
  windowClass.system = true;
  AddClass(windowClass);
}

void ForgetAllWindows() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  for (auto& [handle, window] : store.windows) store.retired.push_back(std::move(window));
  store.windows.clear();
  // Destructors of control states run here with the lock held, so they must not call Find or other
  // locking functions. Windows go before the classes they point to.
  store.retired.clear();
  std::erase_if(store.classes, [](const auto& windowClass) { return !windowClass->system; });
  t_posted.clear();
}

void Post(const MSG& msg) { t_posted.push_back(msg); }

bool TakePosted(MSG& msg) {
  if (t_posted.empty()) return false;
  msg = t_posted.front();
  t_posted.pop_front();
  return true;
}

void PutBackPosted(const MSG& msg) { t_posted.push_front(msg); }

void PumpPosted() {
  MSG msg{};
  // Each message leaves the queue before it is sent, so a handler may post more, and this same
  // loop delivers those too. Messages for windows that are gone are skipped.
  while (TakePosted(msg)) {
    if (msg.hwnd == nullptr || Find(msg.hwnd, false) != nullptr) SendMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
}

void DropPosted(HWND handle) {
  std::erase_if(t_posted, [handle](const MSG& msg) { return msg.hwnd == handle; });
}

}  // namespace kvt::user
