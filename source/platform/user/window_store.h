// The window table behind the USER functions: each window's record, the registered classes and the
// calling thread's queue of posted messages. Internal to the platform layer.
#pragma once

#include "platform/user/window.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kvt::user {

// Per-class data a control keeps in its window (the list of a list box, the range of a trackbar ...).
struct ControlState {
  virtual ~ControlState() = default;
};

struct WindowClass {
  std::u16string name;  // as registered
  WNDPROC proc = nullptr;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  bool system = false;  // a predefined class: it belongs to every module
};

struct Window {
  HWND handle = nullptr;
  const WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;
  HWND parent = nullptr;  // child windows only
  HWND owner = nullptr;   // top-level windows only
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::u16string text;
  RECT rect{};  // in the parent's client coordinates (screen coordinates for a top-level window)
  std::vector<HWND> children;
  std::vector<BYTE> extra;  // the class's window bytes (DLGWINDOWEXTRA for dialogs)
  HFONT font = nullptr;
  bool updatePending = false;
  bool erasePending = false;
  RECT updateRect{};
  bool destroying = false;
  int templateId = 0;  // the dialog template this window was made from (0: none)
  std::unique_ptr<ControlState> state;
};

// The live window behind a handle, or null (with ERROR_INVALID_WINDOW_HANDLE when report is set).
Window* Find(HWND handle, bool report = true);
// The class registered under a name (case-insensitive) for a module, or a predefined class.
const WindowClass* FindClass(const std::u16string& name, HINSTANCE instance);
// Registers the predefined classes' procedures (Button, Edit ... #32770).
void AddSystemClass(const char16_t* name, WNDPROC proc, int windowExtra = 0);

// Every live top-level window, oldest first.
std::vector<HWND> TopLevelWindows();
// Every live window, oldest first.
std::vector<HWND> AllWindows();

// The control state of a window, made on first use.
template <typename T>
T& StateOf(HWND handle) {
  Window* window = Find(handle, false);
  if (dynamic_cast<T*>(window->state.get()) == nullptr) window->state = std::make_unique<T>();
  return static_cast<T&>(*window->state);
}

// Delivers posted messages of the calling thread, oldest first, until the queue is empty.
void PumpPosted();
// Drops the calling thread's posted messages for one window (the window is gone).
void DropPosted(HWND handle);

// Upper-case form for class names and text comparisons.
std::u16string Upper(const std::u16string& text);

}  // namespace kvt::user
