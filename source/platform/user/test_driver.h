// The test driver: plays the user on headless dialogs and property sheets and reads control state
// back. A control is found by the dialog template it was made from and its control ID. Every action
// refuses (DriverError) a control that is disabled or hidden, as a user could not reach it, and
// delivers posted messages afterwards as the running modal loop would.
#pragma once

#include "platform/user/window.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvt::test {

class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --- Finding -------------------------------------------------------------------------------------
// The newest open dialog or page made from template templateId.
HWND FindDialog(int templateId);
// Control controlId of that dialog.
HWND Control(int templateId, int controlId);
// The property-sheet frame a page belongs to.
HWND SheetOf(HWND page);
// The sheet's page currently shown.
HWND CurrentPage(HWND sheet);

// --- Modal windows -------------------------------------------------------------------------------
// Runs when the next modal dialog or property sheet opens (after WM_INITDIALOG and the posted
// messages), with its window; scripts are used in order, one per modal window, nested ones included.
// A modal window the script leaves open is cancelled as Esc would.
void QueueDialogScript(std::function<void(HWND window)> script);
size_t PendingDialogScripts();
// Forgets the scripts no window has taken yet (a click that was to open a window opened none).
void ForgetDialogScripts();

// --- Actions -------------------------------------------------------------------------------------
void Click(HWND control);
void DoubleClick(HWND control);
void Focus(HWND control);
// Focuses the control and types each character (WM_CHAR; '\n' is Enter).
void Type(HWND control, std::u16string_view text);
// Replaces the control's text as a user does: an edit's text is selected whole and typed over (an
// empty text deletes it), a read-only edit is refused; an editable combo box is emptied with
// Backspace first; other controls take the characters as they come.
void TypeOver(HWND control, std::u16string_view text);
// A key press on the control (focused first). The dialog keys act as the dialog manager does unless
// the control asks for them (WM_GETDLGCODE): Tab moves to the next tab stop, Enter presses the default
// button, Esc cancels; other keys reach the control as WM_KEYDOWN.
void Key(HWND control, WORD virtualKey);
// Picks a line of a list box, combo box (dropped, picked, closed) or tree view (by text for trees),
// or clicks a tab of a tab control.
// A list box's line is clicked with the keys given held (MK_CONTROL, MK_SHIFT); other controls refuse
// keys.
void Select(HWND control, int line, WORD keys = 0);
void Select(HWND control, std::u16string_view text, WORD keys = 0);
// Drops a combo box's list and closes it with Esc.
void DropAndEscape(HWND combo);
// Moves a trackbar's thumb, or a scroll bar's, to pos (the parent moves a scroll bar).
void Scroll(HWND control, int pos);
// Clicks an up-down control's arrows: up for clicks > 0, down for clicks < 0.
void Spin(HWND updown, int clicks);
// Picks tab index of the sheet that window (the frame or one of its pages) belongs to.
void SwitchTab(HWND window, int index);
// OK, Cancel, Apply and Help of a dialog (its buttons; Cancel is Esc) or of a sheet (its frame's).
// Context help as F1 (WM_HELP with the control's HELPINFO) and as a right click (WM_CONTEXTMENU at
// the control's centre); both climb to the dialog unless the control answers them.
void HelpOn(HWND control);
void RightClick(HWND control);
void Ok(HWND window);
void Cancel(HWND window);
void Apply(HWND window);
void Help(HWND window);

// --- Reading -------------------------------------------------------------------------------------
bool Visible(HWND control);
bool Enabled(HWND control);
UINT Checked(HWND control);
std::u16string Text(HWND control);
// The text as shown: a password edit shows its mask character for every character.
std::u16string ShownText(HWND control);
// The lines of a list box, combo box, tree view (depth first) or multi-line edit, or a tab control's
// tab titles.
std::vector<std::u16string> Lines(HWND control);
LONG_PTR ItemData(HWND control, int line);
// The selected line of a list box or combo box, the selected tab of a tab control (-1 for none), the
// position of a trackbar or up-down control.
int Selection(HWND control);
HWND Focused();
// The tip a tooltip control shows at point (client coordinates of window); tools registered for
// window or, with the point mapped, for its parents.
std::optional<std::u16string> TooltipAt(HWND window, POINT point);
// A tool of a tooltip control: the window it is registered for, the control it stands for as a whole
// (TTF_IDISHWND; null for a rectangle tool), its rectangle (a rectangle tool's in client coordinates of
// window, a whole control's its client area) and its tip.
struct TooltipTool {
  HWND window = nullptr;
  HWND control = nullptr;
  RECT rect{};
  std::u16string text;
};
// Every tool of every tooltip control registered for window or a window under it, control by
// control in the order the tools were added.
std::vector<TooltipTool> TooltipTools(HWND window);

}  // namespace kvt::test
