/*
 * Serves COM object creation from a process-wide list of class identifiers and makers, while each
 * thread keeps its own count of initialisations. A thread must raise that count before
 * CoCreateInstance looks at the list.
 */
#include "platform/user/com.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<CLSID, kvt::test::ComponentMaker>>& Components() {
  static auto* components = new std::vector<std::pair<CLSID, kvt::test::ComponentMaker>>();
  return *components;
}

thread_local int t_initCount = 0;

}  // namespace

HRESULT WINAPI CoInitialize(LPVOID) { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

// Nested calls give S_FALSE but still count, so each needs its own CoUninitialize.
HRESULT WINAPI CoInitializeEx(LPVOID, DWORD) { return t_initCount++ == 0 ? S_OK : S_FALSE; }

void WINAPI CoUninitialize() {
  if (t_initCount > 0) --t_initCount;
}

HRESULT WINAPI CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (t_initCount == 0) return CO_E_NOTINITIALIZED;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  // Makers are appended, so the earliest registration of a class wins.
  for (const auto& [registered, maker] : Components()) {
    if (registered == clsid) return maker(iid, object);
  }
  return REGDB_E_CLASSNOTREG;
}

namespace kvt::test {

void RegisterComponent(const CLSID& clsid, ComponentMaker maker) { Components().emplace_back(clsid, std::move(maker)); }

void UnregisterComponents() { Components().clear(); }

}  // namespace kvt::test
