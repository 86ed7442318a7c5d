/*
 * Turns dialog templates into windows with their controls, runs modal dialogs to their result, and
 * supplies the default dialog procedure and the helpers that reach controls by ID. The four
 * creation functions meet in CreateDialogFromTemplate, which builds the window hidden, stores the
 * procedure and font, adds the controls and then sends WM_INITDIALOG. Messages pass through
 * DefDlgProcW, which asks the dialog procedure first and falls back on defaults. DialogState ties
 * the parts together: EndDialog only records the result there, and RunModalDialog picks it up and
 * destroys the window. Its contents must therefore be read before the window goes.
 */
#include "platform/user/dialog.h"

#include "platform/user/dialog_internal.h"

#include "platform/gdi/gdi.h"
#include "platform/res/dialog_template.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog_units.h"
#include "platform/user/modal.h"
#include "platform/user/msgbox.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"
#include "platform/win/system.h"

#include <algorithm>
#include <string>

namespace {

struct DialogState : kvt::user::ControlState {
  kvt::user::BaseUnits base;
  bool modal = false;
  // Set by EndDialog and polled by the modal loop. It is separate from result because 0 is a
  // legitimate result.
  bool ended = false;
  INT_PTR result = 0;
  WORD defaultId = IDOK;
  HFONT font = nullptr;  // made from the template's font; the dialog deletes it when it goes
};

// The template's font (DS_SETFONT) at the screen's pixels per inch; null (the system font) without one.
HFONT MakeDialogFont(const kvt::res::DialogTemplate& dialogTemplate) {
  if (!dialogTemplate.hasFont) return nullptr;
  HDC screen = GetDC(nullptr);
  LOGFONTW font{};
  // A negative height asks for the character height without internal leading, which is what a
  // point size measures. MulDiv rounds: 8 points at 96 pixels per inch is 10.67, giving -11.
  font.lfHeight = -MulDiv(dialogTemplate.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  // A weight of 0 in the template means that none was given, so it becomes normal.
  font.lfWeight = dialogTemplate.weight != 0 ? dialogTemplate.weight : FW_NORMAL;
  font.lfItalic = dialogTemplate.italic;
  font.lfCharSet = dialogTemplate.charset;
  // Cuts a long name so that the last element of the zeroed lfFaceName stays as the terminator:
  // LF_FACESIZE is 32, so at most 31 characters are copied.
  const size_t length = std::min<size_t>(dialogTemplate.typeface.size(), LF_FACESIZE - 1);
  std::copy_n(dialogTemplate.typeface.data(), length, font.lfFaceName);
  return CreateFontIndirectW(&font);
}

DialogState& DialogOf(HWND dialog) { return kvt::user::StateOf<DialogState>(dialog); }

// A dialog window: one with the dialog slots (the dialog class, or a class made to act as one).
bool IsDialog(HWND window) {
  const kvt::user::Window* found = kvt::user::Find(window);
  return found != nullptr && found->extra.size() >= DLGWINDOWEXTRA;
}

// Messages whose dialog-procedure answer is the message's result itself, not DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  if (IsCtlColorMessage(message)) return true;
  switch (message) {
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG: return true;
    default: return false;
  }
}

}  // namespace

namespace kvt::user {

// Returns null on failure, and also when the procedure destroys the dialog during WM_INITDIALOG.
// The order matters: state and font must be in place before the controls, and the controls before
// WM_INITDIALOG, because the procedure expects to find them there.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc, LPARAM init,
                              int templateId, DialogKind kind) {
  const bool modal = kind == DialogKind::kModal;
  kvt::res::DialogTemplate dialogTemplate;
  if (!kvt::res::ParseDialogTemplate(data, size, dialogTemplate)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  const kvt::user::BaseUnits base = kvt::user::DialogFontBaseUnits(dialogTemplate.pointSize);
  // Position and size convert separately, so that equal sizes stay equal wherever they sit.
  const auto toPixels = [&base](SHORT x, SHORT y, SHORT cx, SHORT cy) {
    const RECT origin = kvt::user::DialogUnitsToPixels(RECT{x, y, 0, 0}, base);
    const RECT size = kvt::user::DialogUnitsToPixels(RECT{0, 0, cx, cy}, base);
    return RECT{origin.left, origin.top, origin.left + size.right, origin.top + size.bottom};
  };
  std::u16string className = WC_DIALOGW;
  if (dialogTemplate.windowClass.present && !dialogTemplate.windowClass.text.empty()) {
    className = dialogTemplate.windowClass.text;
  }
  // Kept hidden while it is being filled, so that the half-built dialog isn't shown. The
  // template's own WS_VISIBLE is looked at again after WM_INITDIALOG.
  DWORD style = dialogTemplate.style & ~static_cast<DWORD>(WS_VISIBLE);
  if (kind == DialogKind::kPage) {
    // A page lives inside its sheet's frame, whatever frame its template asks for.
    style = (style & ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME)) | WS_CHILD |
            DS_CONTROL;
  }
  const RECT frame = toPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
  kvt::user::EnsureSystemClasses();
  const HWND dialog = CreateWindowExW(dialogTemplate.exStyle, className.c_str(), dialogTemplate.title.c_str(), style,
                                      frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                      parent, nullptr, instance, nullptr);
  if (dialog == nullptr) return nullptr;
  kvt::user::Find(dialog, false)->templateId = templateId;
  DialogState& state = DialogOf(dialog);
  state.base = base;
  state.modal = modal;
  // Stored only after the window exists, so DefDlgProcW finds no procedure during the creation
  // messages. The first message sent from here that the procedure can see is WM_SETFONT, ahead of
  // WM_INITDIALOG.
  SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  const HFONT font = MakeDialogFont(dialogTemplate);
  // Handed to the state before the controls are made: if one of them fails, destroying the dialog
  // reaches WM_NCDESTROY, which deletes the font.
  state.font = font;
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const kvt::res::DialogControl& control : dialogTemplate.controls) {
    const RECT box = toPixels(control.x, control.y, control.cx, control.cy);
    // Control text may be a resource number instead of a string, as for an icon static. An ordinal
    // such as 101 is then passed in the pointer itself, the form MAKEINTRESOURCEW gives.
    LPCWSTR text = control.text.present && control.text.text.empty() ? MAKEINTRESOURCEW(control.text.ordinal)
                                                                      : control.text.text.c_str();
    // The control is made a child whatever its template style says, because the menu argument is
    // read as a control ID only for child windows.
    const HWND child = CreateWindowExW(
        control.exStyle, control.className.c_str(), text, (control.style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP),
        box.left, box.top, box.right - box.left, box.bottom - box.top, dialog,
        reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(control.id)), instance,
        control.creationData.empty() ? nullptr : const_cast<BYTE*>(control.creationData.data()));
    if (child == nullptr) {
      // Saved first because DestroyWindow runs further code that can replace the last error; the
      // caller should see why the control failed.
      const DWORD error = GetLastError();
      DestroyWindow(dialog);
      SetLastError(error);
      return nullptr;
    }
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The template's default push button is the dialog's default until the procedure names another.
    if (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) state.defaultId = static_cast<WORD>(control.id);
  }
  // Has to follow the loop, since the search goes through the children that now exist. It is null
  // when no control can take the focus.
  const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // A nonzero answer asks for the focus to go to the first control; zero means that the procedure
  // has placed it. The handle is checked again because the procedure may have destroyed that
  // control.
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init) != 0 && first != nullptr &&
      IsWindow(first)) {
    SetFocus(first);
  }
  // Pages are left hidden for their sheet to show. A modal dialog whose template lacks WS_VISIBLE
  // is still shown later, by RunModalDialog.
  if (IsWindow(dialog) && kind != DialogKind::kPage && (dialogTemplate.style & WS_VISIBLE) != 0) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : nullptr;
}

// On success data points at the loaded resource rather than a copy, so the caller has nothing to
// free. A false return leaves the callers to report failure without creating a window.
bool FindDialogTemplate(HINSTANCE instance, LPCWSTR name, const void*& data, size_t& size) {
  HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
  if (resource == nullptr) return false;
  data = LockResource(LoadResource(instance, resource));
  size = SizeofResource(instance, resource);
  return data != nullptr;
}

}  // namespace kvt::user

namespace {

// Passes a failed creation on as -1, so callers can hand over the result of
// CreateDialogFromTemplate unchecked. A dialog that was ended during WM_INITDIALOG still arrives
// here as a window, with its result waiting.
INT_PTR RunModalDialog(HWND dialog) {
  if (dialog == nullptr) return -1;
  // The owner is the top-level window of the one given (a page gives its sheet's frame): while the
  // dialog runs, nothing of that window takes input.
  const HWND owner = GetParent(dialog);
  // Remembers the earlier state so that an owner that was already disabled, for instance by
  // another modal dialog, isn't enabled when this one closes.
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  // The first callback tells the loop when to stop, and checks IsWindow first because the state
  // can't be reached once the window is gone. The second cancels the dialog as a press of its
  // Cancel button would. An exception is returned instead of thrown, so that the cleanup below
  // still runs.
  const std::exception_ptr error = kvt::user::RunModal(
      dialog, [dialog] { return !IsWindow(dialog) || DialogOf(dialog).ended; },
      [dialog] { SendMessageW(dialog, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL))); });
  // The result when the window was destroyed directly or the loop stopped without EndDialog.
  INT_PTR result = IDCANCEL;
  if (IsWindow(dialog)) {
    if (DialogOf(dialog).ended) result = DialogOf(dialog).result;
    // Comes after the result is read, since the state belongs to the window.
    DestroyWindow(dialog);
  }
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  // Held back until the dialog is destroyed and the owner takes input again; thrown earlier, it
  // would leave the owner disabled.
  if (error) std::rethrow_exception(error);
  return result;
}

// A template named by number, such as MAKEINTRESOURCEW(102), gives 102; one named by a string
// gives 0, as do the templates passed in memory.
int TemplateIdOf(LPCWSTR name) { return IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : 0; }

}  // namespace

INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM init) {
  const void* data = nullptr;
  size_t size = 0;
  if (!kvt::user::FindDialogTemplate(instance, templateName, data, size)) return -1;
  return RunModalDialog(kvt::user::CreateDialogFromTemplate(instance, data, size, owner, proc, init, TemplateIdOf(templateName),
                                                        kvt::user::DialogKind::kModal));
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc,
                                       LPARAM init) {
  if (dialogTemplate == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // A template in memory comes without a length, so kUnbounded is passed as its size. Its template
  // ID is 0.
  return RunModalDialog(kvt::user::CreateDialogFromTemplate(instance, dialogTemplate, kvt::user::kUnbounded, owner, proc, init, 0,
                                                        kvt::user::DialogKind::kModal));
}

// The caller owns the returned window and has to destroy it: no loop is run here, and EndDialog
// merely hides a modeless dialog.
HWND WINAPI CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init) {
  const void* data = nullptr;
  size_t size = 0;
  if (!kvt::user::FindDialogTemplate(instance, templateName, data, size)) return nullptr;
  return kvt::user::CreateDialogFromTemplate(instance, data, size, parent, proc, init, TemplateIdOf(templateName),
                                           kvt::user::DialogKind::kModeless);
}

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc,
                                       LPARAM init) {
  if (dialogTemplate == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return kvt::user::CreateDialogFromTemplate(instance, dialogTemplate, kvt::user::kUnbounded, parent, proc, init, 0,
                                           kvt::user::DialogKind::kModeless);
}

// Doesn't destroy the window. A modal dialog keeps receiving messages until its loop sees the
// flag, so code after this call can still use the controls, and a second call before then replaces
// the result.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  if (!IsDialog(dialog)) return FALSE;
  DialogState& state = DialogOf(dialog);
  state.ended = true;
  state.result = result;
  if (!state.modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT WINAPI DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  if (proc != nullptr) {
    const INT_PTR answer = proc(dialog, message, wParam, lParam);
    if (kvt::user::Find(dialog, false) == nullptr) return answer;  // gone (a dialog being destroyed is still here)
    // For most messages a nonzero answer means only "handled", and the sender gets the
    // DWLP_MSGRESULT slot. The slot isn't cleared before the call, so a procedure that returns
    // TRUE without setting it passes on whatever was stored there earlier.
    if (answer != 0) return AnswersDirectly(message) ? answer : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    if (message == WM_INITDIALOG) return FALSE;  // the procedure set the focus itself
  }
  switch (message) {
    case WM_INITDIALOG: return TRUE;  // no procedure: focus the first control
    case WM_CLOSE:
      // Posted, so WM_CLOSE returns before the procedure sees the cancel. Nothing is closed here:
      // the procedure must answer IDCANCEL, usually with EndDialog. The lParam is null when the
      // dialog has no Cancel button.
      PostMessageW(dialog, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case WM_SETFOCUS:
      // The dialog hands the focus on to its first tab stop, and keeps it when there is none.
      if (HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE)) SetFocus(first);
      return 0;
    // For the initial IDOK (1) the answer is 0x534B0001.
    case DM_GETDEFID: return MAKELONG(DialogOf(dialog).defaultId, DC_HASDEFID);
    case DM_SETDEFID: DialogOf(dialog).defaultId = static_cast<WORD>(wParam); return TRUE;
    case WM_VKEYTOITEM:
    // Tells the list box to do its own default handling of the key; 0 would be taken as item index
    // 0.
    case WM_CHARTOITEM: return -1;
    case WM_NCDESTROY:
      // Done at the window's last message, when by the usual Win32 order the controls that draw
      // with this font are already destroyed. The pointer is cleared afterwards so that it can't
      // be deleted twice.
      if (DialogOf(dialog).font != nullptr) DeleteObject(DialogOf(dialog).font);
      DialogOf(dialog).font = nullptr;
      return DefWindowProcW(dialog, message, wParam, lParam);
    case WM_ERASEBKGND: {
      // The dialog's own procedure picks its background brush.
      const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      RECT area{};
      GetClientRect(dialog, &area);
      // Without a brush nothing is painted, yet the message still counts as handled.
      if (brush != nullptr) FillRect(reinterpret_cast<HDC>(wParam), &area, brush);
      return TRUE;
    }
    default: return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

// Searches direct children only and returns the first match, so of several controls with the same
// ID only the earliest in the child list can be reached. It works for a window of another class
// too, since it doesn't ask for dialog slots.
HWND WINAPI GetDlgItem(HWND dialog, int id) {
  kvt::user::Window* window = kvt::user::Find(dialog);
  if (window == nullptr) return nullptr;
  for (HWND child : window->children) {
    if (kvt::user::Window* c = kvt::user::Find(child, false); c != nullptr && static_cast<int>(c->id) == id) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND control) { return static_cast<int>(GetWindowLongPtrW(control, GWLP_ID)); }

BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr && SetWindowTextW(control, text);
}

UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    // Leaves an empty string for a missing control, so a caller that ignores the return value
    // doesn't read an unset buffer.
    if (buffer != nullptr && size > 0) buffer[0] = u'\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(control, buffer, size));
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
  // not.
  const std::string digits = isSigned ? std::to_string(static_cast<INT>(value)) : std::to_string(value);
  // Widening one char at a time is enough, as the text holds nothing but ASCII digits and a minus
  // sign.
  const std::u16string text(digits.begin(), digits.end());
  return SetDlgItemTextW(dialog, id, text.c_str());
}

// Accepts spaces, a minus sign if signed, digits, and spaces again; other text gives 0. Since 0 is
// also a valid number, translated is what tells them apart: it starts as FALSE and turns TRUE only
// at the end.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  WCHAR buffer[64] = {};
  if (GetDlgItemTextW(dialog, id, buffer, 64) == 0) return 0;
  const WCHAR* at = buffer;
  while (*at == u' ') ++at;
  bool negative = false;
  // For an unsigned read the minus is left in place, so "-5" fails the digit test below.
  if (isSigned && *at == u'-') {
    negative = true;
    ++at;
  }
  if (*at < u'0' || *at > u'9') return 0;
  int64_t value = 0;
  for (; *at >= u'0' && *at <= u'9'; ++at) {
    value = value * 10 + (*at - u'0');
    // Checked after every digit, so value stays far from the 64-bit limit however long the text
    // is. The signed bound is 2147483648, one more than INT32_MAX, because the sign isn't applied
    // yet and "-2147483648" must pass.
    if (value > (isSigned ? INT64_C(0x80000000) : INT64_C(0xFFFFFFFF))) return 0;  // out of range
  }
  while (*at == u' ') ++at;
  if (*at != u'\0') return 0;
  if (negative) value = -value;
  // Rejects the one value that the wider bound let through without a minus, +2147483648.
  if (isSigned && value > INT32_MAX) return 0;
  if (translated != nullptr) *translated = TRUE;
  // A negative number comes back as its unsigned bits: "-5" gives 4294967291, which the caller
  // casts to int.
  return static_cast<UINT>(value);
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control reads the same as an unchecked one.
  return control == nullptr ? 0 : static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0));
}

BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check) {
  kvt::user::Window* window = kvt::user::Find(dialog);
  if (window == nullptr) return FALSE;
  // Loops over a copy, because BM_SETCHECK runs window code that could add or remove children and
  // upset an iteration over the live list.
  for (HWND child : std::vector<HWND>(window->children)) {
    const int id = GetDlgCtrlID(child);
    // Goes by ID range, not by position or WS_GROUP. If check lies outside first to last, the
    // whole range ends up unchecked.
    if (id >= first && id <= last) SendMessageW(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control also gives 0, which can't be told from a real answer of 0.
  return control == nullptr ? 0 : SendMessageW(control, message, wParam, lParam);
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  kvt::user::Window* window = kvt::user::Find(dialog);
  if (window == nullptr) return nullptr;
  std::vector<HWND> stops;
  for (HWND child : window->children) {
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    // Reads the control's own WS_VISIBLE bit rather than calling IsWindowVisible, which also
    // depends on the parents: CreateDialogFromTemplate searches while the dialog is still hidden
    // and would find no stop.
    if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0) stops.push_back(child);
  }
  if (stops.empty()) return nullptr;
  const auto at = std::find(stops.begin(), stops.end(), control);
  // Null, or a control that isn't a stop itself, starts at the front, or at the back when going
  // backwards.
  if (at == stops.end()) return previous ? stops.back() : stops.front();
  const size_t index = static_cast<size_t>(at - stops.begin());
  // Wraps at both ends. Adding the size before subtracting 1 keeps the unsigned index from going
  // below zero: with three stops, going back from 0 gives (0 + 3 - 1) % 3 = 2.
  return previous ? stops[(index + stops.size() - 1) % stops.size()] : stops[(index + 1) % stops.size()];
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  kvt::user::Window* window = kvt::user::Find(dialog);
  if (window == nullptr) return nullptr;
  const std::vector<HWND>& children = window->children;
  const auto at = std::find(children.begin(), children.end(), control);
  if (at == children.end()) return nullptr;
  // The group runs from a WS_GROUP control up to the next one.
  auto start = at;
  while (start != children.begin() && (GetWindowLongW(*start, GWL_STYLE) & WS_GROUP) == 0) --start;
  // Starts after the control, so that its own WS_GROUP style, if it opens the group, isn't taken
  // for the start of the next one.
  auto end = at + 1;
  while (end != children.end() && (GetWindowLongW(*end, GWL_STYLE) & WS_GROUP) == 0) ++end;
  const size_t count = static_cast<size_t>(end - start);
  const size_t index = static_cast<size_t>(at - start);
  // Visits the other members once, nearest first, and falls back on the control itself if none is
  // usable. In a group of four, going back from index 1 tries 0, then 3, then 2.
  for (size_t step = 1; step < count; ++step) {
    HWND candidate = *(start + static_cast<long>(previous ? (index + count - step) % count : (index + step) % count));
    if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) return candidate;
  }
  return control;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
  // The dialog check must come before DialogOf, which needs a window that carries dialog state.
  if (!IsDialog(dialog) || rect == nullptr) return FALSE;
  *rect = kvt::user::DialogUnitsToPixels(*rect, DialogOf(dialog).base);
  return TRUE;
}

// Width 8 and height 16 pack into 0x00100008. A dialog with a font of its own may have other
// units, which MapDialogRect takes from its state.
LONG WINAPI GetDialogBaseUnits() { return MAKELONG(8, 16); }  // the system font's
