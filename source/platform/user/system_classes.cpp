/*
 * Holds the table of predefined window classes and registers it on first demand.
 * EnsureSystemClasses walks the table once per process and hands each row to AddSystemClass.
 */
#include "platform/user/system_classes.h"

#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window_store.h"

#include <mutex>

namespace kvt::user {
namespace {

LRESULT CALLBACK DialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcW(dialog, message, wParam, lParam);
}

constexpr struct {
  const char16_t* name;
  WNDPROC proc;
  // Only dialogs reserve extra window bytes, DLGWINDOWEXTRA of them; the other rows ask for none.
  int windowExtra;
} kSystemClasses[] = {
    {WC_DIALOGW, DialogClassProc, DLGWINDOWEXTRA},
    {WC_BUTTONW, ButtonProc, 0},
    {WC_EDITW, EditProc, 0},
    {WC_STATICW, StaticProc, 0},
    {WC_LISTBOXW, ListBoxProc, 0},
    {WC_COMBOBOXW, ComboBoxProc, 0},
    {WC_SCROLLBARW, ScrollBarProc, 0},
    {TRACKBAR_CLASSW, TrackbarProc, 0},
    {UPDOWN_CLASSW, UpDownProc, 0},
    {TOOLTIPS_CLASSW, TooltipProc, 0},
    {WC_TREEVIEWW, TreeViewProc, 0},
    {WC_TABCONTROLW, TabControlProc, 0},
};

}  // namespace

void EnsureSystemClasses() {
  static std::once_flag once;
  // Threads that arrive during the first call wait until the whole table is registered.
  std::call_once(once, [] {
    for (const auto& systemClass : kSystemClasses) AddSystemClass(systemClass.name, systemClass.proc, systemClass.windowExtra);
  });
}

}  // namespace kvt::user
