/*
 * Drives windows the way a user would, by sending them messages, and reads their state back.
 * Typically an action first calls Reachable, which throws DriverError for a window a user could
 * not get at, then sends messages chosen by window class and ends with Settle, so posted messages
 * have run before the caller looks at the result. Finders turn template and control ids into
 * handles, and readers such as Lines and Selection also choose their message by class. Sheets are
 * recognised by their frame's tab control, which lets sheet helpers take either a page or the
 * frame.
 */
#include "platform/user/test_driver.h"

#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/driver_messages.h"
#include "platform/user/modal.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/tooltip.h"
#include "platform/user/window_store.h"
#include "platform/win/codepage.h"

#include <algorithm>

namespace kvt::test {
namespace {

using kvt::user::Find;
using kvt::user::Upper;

std::string Narrow(const std::u16string& text) { return kvt::codepage::ToMultiByte(text, 65001); }

// Class names compare without regard to case. A handle with no window gives false, not an error.
bool IsClass(HWND window, const char16_t* name) {
  kvt::user::Window* w = Find(window, false);
  return w != nullptr && Upper(w->windowClass->name) == Upper(name);
}

// Serves error messages, so it must cope with a dead handle. A parent is named only if it has a
// template id: an edit with id 12 in dialog 100 reads "control 12 of dialog 100 (Edit)".
std::string Describe(HWND control) {
  kvt::user::Window* w = Find(control, false);
  if (w == nullptr) return "a window that does not exist";
  std::string text = "control " + std::to_string(w->id);
  if (kvt::user::Window* parent = Find(w->parent, false); parent != nullptr && parent->templateId != 0) {
    text += " of dialog " + std::to_string(parent->templateId);
  }
  return text + " (" + Narrow(w->windowClass->name) + ")";
}

// A user can only reach a control that exists, is shown and is enabled, in a window that has not
// been closed.
void Reachable(HWND control) {
  if (!IsWindow(control)) throw DriverError("cannot drive " + Describe(control) + ": no such window");
  if (!IsWindowVisible(control)) throw DriverError("cannot drive " + Describe(control) + ": it is hidden");
  // The climb stops at the first window without WS_CHILD. For such a window GetParent would return
  // the owner, which a modal dialog normally leaves disabled, and the controls in that dialog
  // would then be refused.
  for (HWND w = control; w != nullptr; w = (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
    if (!IsWindowEnabled(w)) throw DriverError("cannot drive " + Describe(control) + ": it is disabled");
    if (kvt::user::ModalEnded(w)) throw DriverError("cannot drive " + Describe(control) + ": its window has closed");
  }
}

// Posted messages may close or destroy windows, so a handle used before this call needs checking
// before it is used again.
void Settle() { kvt::user::PumpPosted(); }

bool IsSheetFrame(HWND window) { return IsWindow(window) && GetDlgItem(window, IDC_PS_TABCONTROL) != nullptr; }

// The sheet of a frame or of one of its pages; a dialog the sheet merely owns is no page of it.
HWND FrameOf(HWND window) {
  if (IsSheetFrame(window)) return window;
  if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0) return nullptr;
  HWND parent = GetParent(window);
  if (IsSheetFrame(parent)) return parent;
  return nullptr;
}

void ClickButtonOf(HWND window, int id, const char* name) {
  HWND button = GetDlgItem(window, id);
  if (button == nullptr) throw DriverError(std::string("the window has no ") + name + " button");
  Click(button);
}

HTREEITEM TreeStep(HWND tree, HTREEITEM item, WPARAM relation) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Room for 259 characters and the terminator; a longer item text comes back cut and no longer
// equals the full text in FindTreeItem.
std::u16string TreeItemText(HWND tree, HTREEITEM item) {
  WCHAR text[260] = {};
  TVITEMW info{};
  info.mask = TVIF_TEXT;
  info.hItem = item;
  info.pszText = text;
  info.cchTextMax = 260;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
  return text;
}

// Siblings are handled by the loop and children by recursion, so a parent comes before its
// children: A holding B and C, then D, gives A, B, C, D. A null item ends each level.
void CollectTree(HWND tree, HTREEITEM item, std::vector<std::u16string>& lines) {
  for (; item != nullptr; item = TreeStep(tree, item, TVGN_NEXT)) {
    lines.push_back(TreeItemText(tree, item));
    CollectTree(tree, TreeStep(tree, item, TVGN_CHILD), lines);
  }
}

// Searches in the order CollectTree lists, so of two items with equal text the upper one is found.
// The match is exact, case included.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM item, const std::u16string& wanted) {
  for (; item != nullptr; item = TreeStep(tree, item, TVGN_NEXT)) {
    if (TreeItemText(tree, item) == wanted) return item;
    if (HTREEITEM found = FindTreeItem(tree, TreeStep(tree, item, TVGN_CHILD), wanted)) return found;
  }
  return nullptr;
}

int LineCount(HWND control) {
  if (IsClass(control, WC_LISTBOXW)) return static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0));
  if (IsClass(control, WC_TABCONTROLW)) return static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
  if (IsClass(control, WC_COMBOBOXW)) return static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
  throw DriverError(Describe(control) + " has no lines to pick");
}

}  // namespace

HWND FindDialog(int templateId) {
  const std::vector<HWND> windows = kvt::user::AllWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (Find(*it, false)->templateId == templateId) return *it;
  }
  throw DriverError("no open dialog made from template " + std::to_string(templateId));
}

HWND Control(int templateId, int controlId) {
  HWND dialog = FindDialog(templateId);
  // Looks at direct children only, so a control inside a sheet's page is found through the page's
  // own template.
  for (HWND child : Find(dialog, false)->children) {
    if (Find(child, false)->id == controlId) return child;
  }
  throw DriverError("dialog " + std::to_string(templateId) + " has no control " + std::to_string(controlId));
}

HWND SheetOf(HWND page) {
  HWND frame = FrameOf(page);
  if (frame == nullptr) throw DriverError("the window is not a property sheet or one of its pages");
  return frame;
}

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(SheetOf(sheet), PSM_GETCURRENTPAGEHWND, 0, 0)); }

void QueueDialogScript(std::function<void(HWND window)> script) { kvt::user::QueueModalScript(std::move(script)); }

size_t PendingDialogScripts() { return kvt::user::PendingModalScripts(); }

void ForgetDialogScripts() { kvt::user::ClearModalScripts(); }

void Click(HWND control) {
  Reachable(control);
  if (IsClass(control, WC_BUTTONW)) {
    // A button takes the whole click as one message; other classes get a press and release one
    // pixel inside their client area.
    SendMessageW(control, BM_CLICK, 0, 0);
  } else {
    SetFocus(control);
    SendMessageW(control, WM_LBUTTONDOWN, 0, MAKELONG(1, 1));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELONG(1, 1));
  }
  Settle();
}

void DoubleClick(HWND control) {
  Reachable(control);
  if (IsClass(control, WC_LISTBOXW)) {
    const int line = static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
    const int top = static_cast<int>(SendMessageW(control, LB_GETTOPINDEX, 0, 0));
    RECT shown{};
    // LB_GETCURSEL gives -1 when nothing is selected, and the top shown line is then used: -1 and
    // 4 give 4.
    SendMessageW(control, LB_GETITEMRECT, static_cast<WPARAM>(std::max(line, top)), reinterpret_cast<LPARAM>(&shown));
    const LPARAM at = MAKELONG(shown.left + 1, shown.top + 1);
    SendMessageW(control, WM_LBUTTONDOWN, 0, at);
    SendMessageW(control, WM_LBUTTONDBLCLK, 0, at);
  } else {
    Click(control);
    SendMessageW(control, WM_LBUTTONDBLCLK, 0, MAKELONG(1, 1));
  }
  Settle();
}

void Focus(HWND control) {
  Reachable(control);
  SetFocus(control);
  Settle();
}

void Type(HWND control, std::u16string_view text) {
  Reachable(control);
  if (GetFocus() != control) SetFocus(control);
  Settle();
  for (char16_t ch : text) {
    // VK_RETURN is 13, the carriage return an Enter key produces. Settling after each character
    // lets a handler's posted work run before the next one, as between real key presses.
    SendMessageW(control, WM_CHAR, ch == u'\n' ? VK_RETURN : ch, 1);
    Settle();
  }
}

void TypeOver(HWND control, std::u16string_view text) {
  const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  if (IsClass(control, WC_EDITW)) {
    if ((style & ES_READONLY) != 0) throw DriverError("control " + std::to_string(GetDlgCtrlID(control)) + " is read-only");
    Focus(control);
    SendMessageW(control, EM_SETSEL, 0, -1);
    // With the whole text selected, the first character typed replaces it, and a lone backspace
    // deletes it. An edit that is already empty gets no character at all when the new text is
    // empty too.
    if (text.empty() && !Text(control).empty()) return Type(control, u"\b");
    return Type(control, text);
  }
  // The low two style bits hold the combo type; CBS_DROPDOWNLIST has no edit field to empty.
  // Otherwise each old character gets one backspace, three for "abc", before the new text.
  if (IsClass(control, WC_COMBOBOXW) && (style & 3) != CBS_DROPDOWNLIST) {
    const std::u16string backspaces(Text(control).size(), u'\b');
    return Type(control, backspaces + std::u16string(text));
  }
  Type(control, text);
}

// Plays the part of a dialog's message loop: the control is asked through WM_GETDLGCODE what it
// wants, then Tab, Enter and Esc go to the dialog or to the control. Without a parent window the
// key goes to the control.
void Key(HWND control, WORD virtualKey) {
  Reachable(control);
  if (GetFocus() != control) SetFocus(control);
  const LRESULT wants = SendMessageW(control, WM_GETDLGCODE, virtualKey, 0);
  HWND dialog = GetParent(control);
  const bool dialogKey = dialog != nullptr && (wants & DLGC_WANTALLKEYS) == 0;
  // While a combo box's list is down, Enter and Esc belong to it; without this test Esc would
  // cancel the dialog instead of reaching the list.
  const bool droppedCombo = IsClass(control, WC_COMBOBOXW) && SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (dialogKey && virtualKey == VK_TAB && (wants & DLGC_WANTTAB) == 0) {
    if (HWND next = GetNextDlgTabItem(dialog, control, FALSE)) SetFocus(next);
  } else if (dialogKey && virtualKey == VK_RETURN && !droppedCombo) {
    const LRESULT defId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    // DM_GETDEFID packs the id in the low word and DC_HASDEFID in the high word. A dialog that
    // reports no default button gets IDOK.
    const WORD id = HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK;
    SendMessageW(dialog, WM_COMMAND, MAKELONG(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  } else if (dialogKey && virtualKey == VK_ESCAPE && !droppedCombo) {
    SendMessageW(dialog, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  } else {
    SendMessageW(control, WM_KEYDOWN, virtualKey, 1);
    // Keys that make characters also send them, as message translation does.
    if (virtualKey == VK_RETURN || virtualKey == VK_BACK || virtualKey == VK_SPACE || virtualKey == VK_TAB ||
        virtualKey == VK_ESCAPE) {
      // The key-down handler may have destroyed the control, hence the IsWindow test. The other
      // codes listed equal their characters, such as VK_SPACE and 32.
      if (IsWindow(control)) SendMessageW(control, WM_CHAR, virtualKey == VK_RETURN ? u'\r' : virtualKey, 1);
    }
  }
  Settle();
}

void Select(HWND control, int line, WORD keys) {
  Reachable(control);
  // LineCount throws for a class without lines, so past this point the control is a list box,
  // combo box or tab control, and the last branch below is the list box's.
  if (line < 0 || line >= LineCount(control)) {
    throw DriverError(Describe(control) + " has no line " + std::to_string(line));
  }
  if (keys != 0 && !IsClass(control, WC_LISTBOXW)) throw DriverError(Describe(control) + " takes no keys with a pick");
  if (IsClass(control, WC_COMBOBOXW)) {
    SetFocus(control);
    SendMessageW(control, kvt::user::kComboPickLine, static_cast<WPARAM>(line), 0);
  } else if (IsClass(control, WC_TABCONTROLW)) {
    SendMessageW(control, kvt::user::kTabPick, static_cast<WPARAM>(line), 0);
  } else {
    // A click on the line: scroll it into view first.
    RECT area{}, shown{};
    GetClientRect(control, &area);
    SendMessageW(control, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&shown));
    // A line that is partly cut off is also scrolled. The rectangle must be read again, because
    // scrolling moves the line and a click at the old place would hit a different one.
    if (shown.top < 0 || shown.bottom > area.bottom) {
      SendMessageW(control, LB_SETTOPINDEX, static_cast<WPARAM>(line), 0);
      SendMessageW(control, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&shown));
    }
    const LPARAM at = MAKELONG(shown.left + 1, shown.top + 1);
    SendMessageW(control, WM_LBUTTONDOWN, keys, at);
    SendMessageW(control, WM_LBUTTONUP, keys, at);
  }
  Settle();
}

// Turns the text into an index and leaves the pick to the other overload, except for trees, whose
// item is selected directly. Matching is exact, and the first of several equal lines wins.
void Select(HWND control, std::u16string_view text, WORD keys) {
  Reachable(control);
  const std::u16string wanted(text);
  if (IsClass(control, WC_TREEVIEWW)) {
    if (keys != 0) throw DriverError(Describe(control) + " takes no keys with a pick");
    HTREEITEM root = TreeStep(control, nullptr, TVGN_ROOT);
    HTREEITEM item = FindTreeItem(control, root, wanted);
    if (item == nullptr) throw DriverError(Describe(control) + " has no item \"" + Narrow(wanted) + "\"");
    SetFocus(control);
    SendMessageW(control, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    Settle();
    return;
  }
  const std::vector<std::u16string> lines = Lines(control);
  const auto at = std::find(lines.begin(), lines.end(), wanted);
  if (at == lines.end()) throw DriverError(Describe(control) + " has no line \"" + Narrow(wanted) + "\"");
  Select(control, static_cast<int>(at - lines.begin()), keys);
}

void DropAndEscape(HWND combo) {
  Reachable(combo);
  if (!IsClass(combo, WC_COMBOBOXW)) throw DriverError(Describe(combo) + " is not a combo box");
  SetFocus(combo);
  SendMessageW(combo, WM_LBUTTONDOWN, 0, MAKELONG(1, 1));
  // The key goes straight to the combo box, so no IDCANCEL is sent to the dialog from here.
  SendMessageW(combo, WM_KEYDOWN, VK_ESCAPE, 1);
  Settle();
}

void Scroll(HWND control, int pos) {
  Reachable(control);
  if (IsClass(control, TRACKBAR_CLASSW)) {
    SendMessageW(control, kvt::user::kTrackbarDragTo, static_cast<WPARAM>(pos), 0);
  } else if (IsClass(control, WC_SCROLLBARW)) {
    const UINT message = (GetWindowLongW(control, GWL_STYLE) & SBS_VERT) != 0 ? WM_VSCROLL : WM_HSCROLL;
    // A scroll bar reports to its parent, and the parent sets the new position. The end message
    // closes the gesture, for parents that act when scrolling stops. The message has room for just
    // the low 16 bits of pos.
    SendMessageW(GetParent(control), message, MAKELONG(SB_THUMBPOSITION, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(control));
    SendMessageW(GetParent(control), message, MAKELONG(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(control));
  } else {
    throw DriverError(Describe(control) + " cannot be scrolled");
  }
  Settle();
}

void Spin(HWND updown, int clicks) {
  Reachable(updown);
  if (!IsClass(updown, UPDOWN_CLASSW)) throw DriverError(Describe(updown) + " is not an up-down control");
  for (int i = 0; i < std::abs(clicks); ++i) {
    SendMessageW(updown, kvt::user::kUpDownArrow, clicks > 0 ? 1 : 0, 0);
    Settle();
  }
}

void SwitchTab(HWND window, int index) {
  HWND frame = SheetOf(window);
  // The tab control is tested for reach and range, but the change is asked of the frame, which
  // owns the pages. Nothing is checked afterwards, so a sheet that refuses to leave its page
  // raises no error here.
  Reachable(GetDlgItem(frame, IDC_PS_TABCONTROL));
  if (index < 0 || index >= static_cast<int>(SendMessageW(GetDlgItem(frame, IDC_PS_TABCONTROL), TCM_GETITEMCOUNT, 0, 0))) {
    throw DriverError("the sheet has no tab " + std::to_string(index));
  }
  SendMessageW(frame, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  Settle();
}

void HelpOn(HWND control) {
  Reachable(control);
  RECT box{};
  GetWindowRect(control, &box);
  HELPINFO info{};
  info.cbSize = sizeof(info);
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = GetDlgCtrlID(control);
  info.hItemHandle = control;
  info.MousePos = POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  SendMessageW(control, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  Settle();
}

void RightClick(HWND control) {
  Reachable(control);
  RECT box{};
  GetWindowRect(control, &box);
  // The casts keep each half within 16 bits with its sign, so a screen position left of or above
  // the origin survives the packing.
  const LPARAM at = MAKELONG(static_cast<SHORT>((box.left + box.right) / 2), static_cast<SHORT>((box.top + box.bottom) / 2));
  SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), at);
  Settle();
}

void Ok(HWND window) {
  if (HWND frame = FrameOf(window)) return ClickButtonOf(frame, IDOK, "OK");
  // A plain dialog may have a default button with another id; that one is clicked, and IDOK is
  // used when the dialog names none.
  const LRESULT defId = SendMessageW(window, DM_GETDEFID, 0, 0);
  ClickButtonOf(window, HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK, "OK");
}

void Cancel(HWND window) {
  if (HWND frame = FrameOf(window)) return ClickButtonOf(frame, IDCANCEL, "Cancel");
  if (!IsWindow(window)) throw DriverError("cannot cancel a window that does not exist");
  // Esc: the dialog hears IDCANCEL whether or not it has a Cancel button.
  SendMessageW(window, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
  Settle();
}

void Apply(HWND window) { ClickButtonOf(SheetOf(window), IDC_PS_APPLYNOW, "Apply"); }

void Help(HWND window) {
  HWND frame = FrameOf(window);
  ClickButtonOf(frame != nullptr ? frame : window, IDHELP, "Help");
}

bool Visible(HWND control) { return IsWindowVisible(control) != 0; }

bool Enabled(HWND control) { return IsWindowEnabled(control) != 0; }

UINT Checked(HWND control) { return static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)); }

std::u16string Text(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  // The extra place holds the terminator; resizing to the count really copied drops it again.
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return text;
}

std::u16string ShownText(HWND control) {
  std::u16string text = Text(control);
  if (IsClass(control, WC_EDITW)) {
    const auto mask = static_cast<char16_t>(SendMessageW(control, EM_GETPASSWORDCHAR, 0, 0));
    if (mask != 0) std::fill(text.begin(), text.end(), mask);
  }
  return text;
}

std::vector<std::u16string> Lines(HWND control) {
  std::vector<std::u16string> lines;
  if (IsClass(control, WC_TREEVIEWW)) {
    CollectTree(control, TreeStep(control, nullptr, TVGN_ROOT), lines);
    return lines;
  }
  if (IsClass(control, WC_EDITW)) {
    const int count = static_cast<int>(SendMessageW(control, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      std::u16string line(0xFFFF, u'\0');
      // EM_GETLINE takes the buffer size from its first word, and 0xFFFF is the largest a word can
      // hold. It writes no terminator, so the returned count sets the length.
      line[0] = static_cast<char16_t>(0xFFFF);
      line.resize(static_cast<size_t>(SendMessageW(control, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()))));
      lines.push_back(line);
    }
    return lines;
  }
  if (IsClass(control, WC_TABCONTROLW)) {
    const int count = LineCount(control);
    for (int i = 0; i < count; ++i) {
      WCHAR title[128] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = title;
      item.cchTextMax = static_cast<int>(std::size(title));
      SendMessageW(control, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      lines.push_back(title);
    }
    return lines;
  }
  const bool combo = IsClass(control, WC_COMBOBOXW);
  const int count = LineCount(control);
  for (int i = 0; i < count; ++i) {
    const auto length = SendMessageW(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // An owner-drawn list without strings answers with its item data instead of text, so the
    // buffer has at least sizeof(LONG_PTR) places. A failed length query gives a negative value,
    // which becomes an empty line.
    std::u16string line(static_cast<size_t>(std::max<LRESULT>(length, sizeof(LONG_PTR))) + 1, u'\0');
    SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
    lines.push_back(line);
  }
  return lines;
}

LONG_PTR ItemData(HWND control, int line) {
  if (line < 0 || line >= LineCount(control)) throw DriverError(Describe(control) + " has no line " + std::to_string(line));
  return SendMessageW(control, IsClass(control, WC_COMBOBOXW) ? CB_GETITEMDATA : LB_GETITEMDATA, static_cast<WPARAM>(line), 0);
}

int Selection(HWND control) {
  if (IsClass(control, WC_COMBOBOXW)) return static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
  if (IsClass(control, WC_LISTBOXW)) return static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
  if (IsClass(control, WC_TABCONTROLW)) return static_cast<int>(SendMessageW(control, TCM_GETCURSEL, 0, 0));
  if (IsClass(control, TRACKBAR_CLASSW)) return static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0));
  if (IsClass(control, UPDOWN_CLASSW)) return static_cast<int>(SendMessageW(control, UDM_GETPOS32, 0, 0));
  throw DriverError(Describe(control) + " has no selection");
}

HWND Focused() { return GetFocus(); }

std::vector<TooltipTool> TooltipTools(HWND window) {
  std::vector<TooltipTool> tools;
  for (HWND tooltip : kvt::user::AllWindows()) {
    if (!IsClass(tooltip, TOOLTIPS_CLASSW)) continue;
    const auto count = static_cast<WPARAM>(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    for (WPARAM i = 0; i < count; ++i) {
      TOOLINFOW info{};
      info.cbSize = sizeof info;
      if (!SendMessageW(tooltip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info))) continue;
      if (info.hwnd != window && !IsChild(window, info.hwnd)) continue;
      TooltipTool tool;
      tool.window = info.hwnd;
      tool.rect = info.rect;
      if ((info.uFlags & TTF_IDISHWND) != 0) {
        // Here uId is the control's own handle, and the control's client area replaces the
        // registered rectangle, which such a tool does not use.
        tool.control = reinterpret_cast<HWND>(info.uId);
        GetClientRect(tool.control, &tool.rect);
      }
      WCHAR text[1024] = {};
      // info still holds the window and id from the enumeration, by which TTM_GETTEXTW finds the
      // tool. For a callback tool this is the point where its window is asked for the text.
      info.lpszText = text;
      SendMessageW(tooltip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&info));
      tool.text = text;
      tools.push_back(tool);
    }
  }
  return tools;
}

std::optional<std::u16string> TooltipAt(HWND window, POINT point) {
  std::vector<HWND> tooltips;
  for (HWND candidate : kvt::user::AllWindows()) {
    if (IsClass(candidate, TOOLTIPS_CLASSW)) tooltips.push_back(candidate);
  }
  // Nearest window first, then outwards to the top-level window, so a control's own tip wins over
  // one its dialog gives. The point is mapped afresh from window at every level.
  for (HWND w = window; w != nullptr; w = (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
    POINT at = point;
    MapWindowPoints(window, w, &at, 1);
    for (HWND tooltip : tooltips) {
      if (auto text = kvt::user::TooltipTextAt(tooltip, w, at)) return text;
    }
  }
  return std::nullopt;
}

}  // namespace kvt::test
