/*
 * Runs the edit control: a window procedure over UTF-16 text held by the window, with the
 * selection, limit, undo and formatting data in a per-window EditState. Typed characters pass
 * EditTypeChar's style filters and end in ReplaceSelection, which Delete and EM_REPLACESEL share;
 * it saves the undo text, edits, moves the caret and only then notifies. Lines are not stored: the
 * line messages call LinesOf, which works them out from the current text, so a line number holds
 * only until the text, the styles or the formatting rectangle change.
 */
#include "platform/user/control_notify.h"
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"

#include <algorithm>

namespace kvt::user {
namespace {

constexpr size_t kDefaultLimit = 0x7FFFFFFE;
constexpr int kCharWidth = 6;  // the dialog font's average character width, as its base units say

// Selection ends are offsets in UTF-16 units. EM_SETSEL may store them in reverse order, so code
// that needs a range takes their minimum and maximum.
struct EditState : ControlState {
  size_t limit = kDefaultLimit;
  size_t selStart = 0;
  size_t selEnd = 0;
  bool modified = false;
  WCHAR passwordChar = 0;
  EDITWORDBREAKPROCW wordBreak = nullptr;
  bool hasFormatRect = false;
  RECT formatRect{};
  // The text before the last typed or replaced change, while it can be undone.
  bool canUndo = false;
  // The whole text is kept, not a difference, so undoing is a plain swap.
  std::u16string undoText;
};

std::u16string& EditTextOf(HWND edit) { return Find(edit, false)->text; }

bool Multiline(HWND edit) { return (StyleOf(edit) & ES_MULTILINE) != 0; }

// Callers finish the text, selection and undo state first, because a handler of these
// notifications may query the edit at once.
void Changed(HWND edit) {
  NotifyCommand(edit, EN_UPDATE);
  NotifyCommand(edit, EN_CHANGE);
}

// Replaces the selection; typed text (limited) stops at the text limit, with EN_MAXTEXT.
bool ReplaceSelection(HWND edit, std::u16string insert, bool limited) {
  EditState& state = StateOf<EditState>(edit);
  std::u16string& text = EditTextOf(edit);
  // Puts the ends in order and clamps them to the text, so the replace below stays in range even
  // if the stored selection lies past its end.
  const size_t start = std::min({state.selStart, state.selEnd, text.size()});
  const size_t end = std::min(std::max(state.selStart, state.selEnd), text.size());
  const size_t kept = text.size() - (end - start);
  // With a limit of 10, 8 characters and 3 of them selected, 5 are kept, so an insert of 7 is cut
  // to 5. Lowering the limit does not shorten existing text, so kept can exceed it; the test on
  // the next line stops the unsigned subtraction from wrapping. If nothing fits, the text,
  // selection and undo state stay as they were.
  if (limited && kept + insert.size() > state.limit) {
    insert.resize(state.limit > kept ? state.limit - kept : 0);
    NotifyCommand(edit, EN_MAXTEXT);
    if (insert.empty()) return false;
  }
  // Must precede the replace. There is one level of undo: each further change overwrites it.
  state.undoText = text;
  state.canUndo = true;
  text.replace(start, end - start, insert);
  state.selStart = state.selEnd = start + insert.size();
  state.modified = true;
  InvalidateRect(edit, nullptr, TRUE);
  Changed(edit);
  return true;
}

// Where a line of at most width characters starting at begin ends: the word-break procedure's
// answer when the edit has one, else after the last space that fits, else at the width.
size_t LineBreak(HWND edit, const std::u16string& text, size_t begin, size_t end, size_t width) {
  // A remainder that fits is taken whole, without asking the word-break procedure.
  if (end - begin <= width) return end;
  const size_t limit = begin + width;
  EditState& state = StateOf<EditState>(edit);
  if (state.wordBreak != nullptr) {
    // The procedure takes a writable pointer, so it gets a copy and cannot alter the edit's own
    // text.
    std::u16string copy = text;
    const int at = state.wordBreak(copy.data(), static_cast<int>(limit), static_cast<int>(text.size()), WB_LEFT);
    // An answer must lie after begin and no later than limit. One equal to begin would give an
    // empty line and keep LinesOf's loop from advancing, so anything outside that range becomes a
    // cut at the width.
    return (at > static_cast<int>(begin) && at <= static_cast<int>(limit)) ? static_cast<size_t>(at) : limit;
  }
  // The space stays on the line it ends: "hello world" at width 8 is scanned back from 8, finds
  // the space at 5 and returns 6, so the next line starts with "world".
  for (size_t at = limit; at > begin; --at) {
    if (text[at - 1] == u' ') return at;
  }
  // A word longer than the line is cut at the width.
  return limit;
}

// An offset and length within the text. The length leaves out the CR LF of a paragraph but counts
// the space a wrapped line ends with.
struct EditLine {
  size_t start;
  size_t length;
};

// The lines as shown: paragraphs split at CR LF, wrapped to the formatting rectangle unless the edit
// scrolls sideways.
std::vector<EditLine> LinesOf(HWND edit) {
  const std::u16string& text = EditTextOf(edit);
  // A single-line edit is one line, even if its text contains CR LF.
  if (!Multiline(edit)) return {EditLine{0, text.size()}};
  EditState& state = StateOf<EditState>(edit);
  RECT area{};
  GetClientRect(edit, &area);
  if (state.hasFormatRect) area = state.formatRect;
  const bool wrap = (StyleOf(edit) & ES_AUTOHSCROLL) == 0;
  // Whole characters per line: 120 pixels hold 20. At least 1, so that each wrapped line takes a
  // character and the loop below ends even in a window with no width.
  const size_t width = static_cast<size_t>(std::max<LONG>(1, (area.right - area.left) / kCharWidth));
  std::vector<EditLine> lines;
  size_t begin = 0;
  for (;;) {
    size_t end = text.find(u"\r\n", begin);
    const bool last = end == std::u16string::npos;
    if (last) end = text.size();
    size_t at = begin;
    // The body runs once even for an empty paragraph: "a" followed by CR LF gives the lines {0, 1}
    // and {3, 0}. The result therefore has at least one line, which EM_LINEINDEX relies on when it
    // calls front().
    do {
      const size_t stop = wrap ? LineBreak(edit, text, at, end, width) : end;
      lines.push_back(EditLine{at, stop - at});
      at = stop;
    } while (at < end);
    if (last) break;
    begin = end + 2;
  }
  return lines;
}

void EditTypeChar(HWND edit, WCHAR ch) {
  const DWORD style = StyleOf(edit);
  if ((style & ES_READONLY) != 0) return;
  EditState& state = StateOf<EditState>(edit);
  if (ch == VK_BACK) {
    // With no selection, Backspace first selects the character before the caret, so the deletion
    // goes through ReplaceSelection and can be undone. At the start of the text there is nothing
    // to do.
    if (state.selStart == state.selEnd) {
      if (state.selStart == 0) return;
      state.selStart -= 1;
    }
    ReplaceSelection(edit, u"", false);
    return;
  }
  if (ch == u'\r' || ch == u'\n') {
    if (Multiline(edit)) ReplaceSelection(edit, u"\r\n", true);
    return;
  }
  // The remaining control characters, such as Tab or those of Ctrl with a letter, are not
  // inserted.
  if (ch < u' ') return;
  // This filter and the case changes below see typed characters only; text from WM_SETTEXT or
  // EM_REPLACESEL does not pass here. Only the letters A to Z change case.
  if ((style & ES_NUMBER) != 0 && (ch < u'0' || ch > u'9')) return;
  if ((style & ES_UPPERCASE) != 0 && ch >= u'a' && ch <= u'z') ch = static_cast<WCHAR>(ch - u'a' + u'A');
  if ((style & ES_LOWERCASE) != 0 && ch >= u'A' && ch <= u'Z') ch = static_cast<WCHAR>(ch - u'A' + u'a');
  ReplaceSelection(edit, std::u16string(1, ch), true);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  EditState& state = StateOf<EditState>(edit);
  switch (message) {
    case WM_CREATE:
      if ((StyleOf(edit) & ES_PASSWORD) != 0) state.passwordChar = u'*';
      state.selStart = state.selEnd = 0;
      return 0;
    case WM_SETTEXT:
      // The default procedure stores the text, and the state is reset afterwards to match it:
      // offsets into the old text mean nothing now. Text set this way counts as unmodified, cannot
      // be undone and is not held to the limit.
      DefWindowProcW(edit, message, wParam, lParam);
      state.selStart = state.selEnd = 0;
      state.modified = false;
      state.canUndo = false;
      state.undoText.clear();
      InvalidateRect(edit, nullptr, TRUE);
      Changed(edit);
      return TRUE;
    case WM_CHAR: EditTypeChar(edit, static_cast<WCHAR>(wParam)); return 0;
    case WM_KEYDOWN: {
      const size_t size = EditTextOf(edit).size();
      if (wParam == VK_HOME) state.selStart = state.selEnd = 0;
      if (wParam == VK_END) state.selStart = state.selEnd = size;
      // The arrows move from selEnd and drop the selection; the decrement comes first, so both
      // ends get the new position.
      if (wParam == VK_LEFT && state.selEnd > 0) state.selStart = --state.selEnd;
      if (wParam == VK_RIGHT && state.selEnd < size) state.selStart = ++state.selEnd;
      if (wParam == VK_DELETE && (StyleOf(edit) & ES_READONLY) == 0) {
        // Without a selection, Delete takes the character after the caret; at the end of the text
        // the range stays empty and no notification is sent.
        if (state.selStart == state.selEnd && state.selEnd < size) ++state.selEnd;
        if (state.selStart != state.selEnd) ReplaceSelection(edit, u"", false);
      }
      return 0;
    }
    case WM_PAINT: {
      // A read-only or disabled edit takes a static's colours.
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(edit, &paint);
      const bool inert = (StyleOf(edit) & ES_READONLY) != 0 || !IsWindowEnabled(edit);
      const HBRUSH brush = AskColours(edit, dc, inert ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
      const ControlFont font(edit, dc);
      std::u16string shown = EditTextOf(edit);
      // Only the copy to be drawn is masked, one mask character per character of text; the stored
      // text stays readable to other messages.
      if (state.passwordChar != 0) std::fill(shown.begin(), shown.end(), state.passwordChar);
      DrawEditLook(edit, dc, brush, shown);
      EndPaint(edit, &paint);
      return 0;
    }
    case WM_GETDLGCODE: {
      // wParam: the key asked about. A multi-line edit keeps Enter only with ES_WANTRETURN, never Esc.
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const bool enterForDialog = wParam == VK_RETURN && (StyleOf(edit) & ES_WANTRETURN) == 0;
      if (Multiline(edit) && !enterForDialog && wParam != VK_ESCAPE) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      // Gaining focus selects the whole text, so the next typed character replaces it.
      state.selStart = 0;
      state.selEnd = EditTextOf(edit).size();
      NotifyCommand(edit, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: NotifyCommand(edit, EN_KILLFOCUS); return 0;
    case EM_GETSEL: {
      const DWORD start = static_cast<DWORD>(std::min(state.selStart, state.selEnd));
      const DWORD end = static_cast<DWORD>(std::max(state.selStart, state.selEnd));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      // The result has 16 bits for each end, so offsets beyond 65535 are capped here; the two
      // pointers receive them in full.
      return MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL: {
      const size_t size = EditTextOf(edit).size();
      const auto start = static_cast<LONG>(wParam);
      const auto end = static_cast<LONG>(lParam);
      // A start of -1 removes the selection and leaves the caret at selEnd.
      if (start == -1) {
        state.selStart = state.selEnd = std::min(state.selEnd, size);
        return 0;
      }
      state.selStart = std::min(static_cast<size_t>(std::max<LONG>(start, 0)), size);
      // A negative end means the end of the text, so 0 and -1 select everything.
      state.selEnd = end < 0 ? size : std::min(static_cast<size_t>(end), size);
      return 0;
    }
    case EM_REPLACESEL:
      // The read-only style is not tested here, so a program can still insert into an edit the
      // user cannot type in. The text limit does apply.
      if (lParam != 0) ReplaceSelection(edit, reinterpret_cast<LPCWSTR>(lParam), true);
      return 0;
    // Zero restores the default limit. Text already longer is left alone.
    case EM_LIMITTEXT: state.limit = wParam == 0 ? kDefaultLimit : static_cast<size_t>(wParam); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state.limit);
    case EM_CANUNDO: return state.canUndo ? TRUE : FALSE;
    case EM_UNDO: {
      // The undone change can itself be undone, as Windows does.
      if (!state.canUndo) return FALSE;
      std::swap(EditTextOf(edit), state.undoText);
      state.selStart = state.selEnd = EditTextOf(edit).size();
      InvalidateRect(edit, nullptr, TRUE);
      Changed(edit);
      return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
      state.canUndo = false;
      state.undoText.clear();
      return 0;
    case EM_GETMODIFY: return state.modified ? TRUE : FALSE;
    case EM_SETMODIFY: state.modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(edit);
      // The window style is the only record of this state; typing, Delete and painting read it
      // afresh each time.
      SetWindowLongW(edit, GWL_STYLE, static_cast<LONG>(wParam != 0 ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      InvalidateRect(edit, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      state.passwordChar = static_cast<WCHAR>(wParam);
      const DWORD style = StyleOf(edit);
      SetWindowLongW(edit, GWL_STYLE, static_cast<LONG>(wParam != 0 ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
      return 0;
    }
    case EM_GETPASSWORDCHAR: return state.passwordChar;
    case EM_SETWORDBREAKPROC: state.wordBreak = reinterpret_cast<EDITWORDBREAKPROCW>(lParam); return 0;
    case EM_GETWORDBREAKPROC: return reinterpret_cast<LRESULT>(state.wordBreak);
    case EM_SETRECT:
      if (lParam != 0) {
        // The rectangle is copied, so the caller's may go away. No line data needs refreshing, as
        // LinesOf reads it on each call.
        state.formatRect = *reinterpret_cast<const RECT*>(lParam);
        state.hasFormatRect = true;
      } else {
        state.hasFormatRect = false;
      }
      return 0;
    case EM_GETRECT:
      if (lParam != 0) {
        if (state.hasFormatRect) {
          *reinterpret_cast<RECT*>(lParam) = state.formatRect;
        } else {
          GetClientRect(edit, reinterpret_cast<RECT*>(lParam));
        }
      }
      return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(LinesOf(edit).size());
    case EM_LINEINDEX: {
      const std::vector<EditLine> lines = LinesOf(edit);
      const auto line = static_cast<LONG>(wParam);
      if (line == -1) return static_cast<LRESULT>(lines.front().start);
      return line >= 0 && static_cast<size_t>(line) < lines.size() ? static_cast<LRESULT>(lines[line].start) : -1;
    }
    case EM_LINEFROMCHAR: {
      const std::vector<EditLine> lines = LinesOf(edit);
      // A negative index asks about the start of the selection.
      const size_t at = static_cast<LONG>(wParam) < 0 ? std::min(state.selStart, state.selEnd) : wParam;
      for (size_t i = lines.size(); i-- > 0;) {
        if (lines[i].start <= at) return static_cast<LRESULT>(i);
      }
      return 0;
    }
    case EM_LINELENGTH: {
      const std::vector<EditLine> lines = LinesOf(edit);
      const auto at = static_cast<size_t>(static_cast<LONG>(wParam) < 0 ? 0 : wParam);
      for (size_t i = lines.size(); i-- > 0;) {
        // wParam is a character offset, not a line number: the answer is the length of the line
        // holding that character.
        if (lines[i].start <= at) return static_cast<LRESULT>(lines[i].length);
      }
      return 0;
    }
    case EM_GETLINE: {
      // The buffer's first word holds its size in characters; the line is not NUL-ended.
      const std::vector<EditLine> lines = LinesOf(edit);
      auto* buffer = reinterpret_cast<WCHAR*>(lParam);
      if (buffer == nullptr || wParam >= lines.size()) return 0;
      // Read before the copy, which overwrites this word with the line's first character.
      const size_t room = *reinterpret_cast<const WORD*>(buffer);
      const size_t count = std::min(room, lines[wParam].length);
      std::copy_n(EditTextOf(edit).data() + lines[wParam].start, count, buffer);
      return static_cast<LRESULT>(count);
    }
    default: return DefWindowProcW(edit, message, wParam, lParam);
  }
}

}  // namespace kvt::user
