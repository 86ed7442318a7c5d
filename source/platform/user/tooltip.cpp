/*
 * Keeps a tooltip control's tools and works out their tips. TooltipProc adds, changes and lists
 * tools, each found again by its owning window and id; TooltipTextAt gives the tip for a point.
 * Both get text through TextOf, which returns a stored string, loads a resource or asks the owning
 * window at that moment. Callers must set cbSize in a tool record, since it decides whether the
 * record is accepted and whether it has an lParam.
 */
#include "platform/user/tooltip.h"

#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"

#include <algorithm>

namespace kvt::user {
namespace {

struct Tool {
  UINT flags = 0;
  HWND window = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE instance = nullptr;
  LPWSTR textArg = nullptr;  // callback marker or resource number, as given
  // Own copy of a literal string, so the caller may free its buffer; empty for a callback or
  // resource text.
  std::u16string text;
  LPARAM lParam = 0;
};

struct TooltipState : ControlState {
  std::vector<Tool> tools;
  int maxWidth = -1;
  bool active = true;
};

// The record's size names its version: the first one (40 bytes on 32-bit Windows) or this one.
bool KnownSize(const TOOLINFOW* info) {
  return info != nullptr && (info->cbSize == TTTOOLINFOW_V1_SIZE || info->cbSize == sizeof(TOOLINFOW));
}

// The shorter record ends before lParam, so touching the field there would reach past the caller's
// memory.
bool HasLParam(const TOOLINFOW* info) { return info->cbSize == sizeof(TOOLINFOW); }

void SetText(Tool& tool, const TOOLINFOW& info) {
  tool.instance = info.hinst;
  // Kept to tell the kinds of text apart: TextOf tests the value but never reads through it, as a
  // literal is copied into text below.
  tool.textArg = info.lpszText;
  tool.text.clear();
  if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW && !IS_INTRESOURCE(info.lpszText)) {
    tool.text = info.lpszText;
  }
}

// Window and id together identify a tool. The iterator is end() when nothing matches and is good
// only until tools next grows or shrinks.
std::vector<Tool>::iterator FindTool(TooltipState& state, const TOOLINFOW& info) {
  return std::find_if(state.tools.begin(), state.tools.end(),
                      [&info](const Tool& tool) { return tool.window == info.hwnd && tool.id == info.uId; });
}

// A resource number travels in the pointer itself. The zeroed buffer makes a string that cannot be
// loaded come back empty.
std::u16string LoadText(HINSTANCE instance, LPCWSTR id) {
  WCHAR buffer[1024] = {};
  LoadStringW(instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(id)), buffer, 1024);
  return buffer;
}

std::u16string TextOf(HWND tooltip, const Tool& tool) {
  if (tool.textArg == LPSTR_TEXTCALLBACKW) {
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = tooltip;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_GETDISPINFOW;
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    SendMessageW(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    // The owner may answer in szText, with a pointer, or with a resource number in its own hinst.
    // lpszText starts null, so an owner that leaves it alone is read from szText. Nothing is
    // stored, so the next query asks again.
    if (info.lpszText == nullptr) return info.szText;
    if (IS_INTRESOURCE(info.lpszText)) return LoadText(info.hinst, info.lpszText);
    return info.lpszText;
  }
  if (tool.textArg != nullptr && IS_INTRESOURCE(tool.textArg)) return LoadText(tool.instance, tool.textArg);
  return tool.text;
}

// lpszText is left as it was, so a caller's text buffer survives. cbSize must be set beforehand,
// because HasLParam reads it.
void FillInfo(const Tool& tool, TOOLINFOW& info) {
  info.uFlags = tool.flags;
  info.hwnd = tool.window;
  info.uId = tool.id;
  info.rect = tool.rect;
  info.hinst = tool.instance;
  if (HasLParam(&info)) info.lParam = tool.lParam;
}

}  // namespace

LRESULT CALLBACK TooltipProc(HWND tooltip, UINT message, WPARAM wParam, LPARAM lParam) {
  TooltipState& state = StateOf<TooltipState>(tooltip);
  auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
  switch (message) {
    case TTM_ADDTOOLW: {
      if (!KnownSize(info)) return FALSE;
      Tool tool;
      tool.flags = info->uFlags;
      tool.window = info->hwnd;
      tool.id = info->uId;
      tool.rect = info->rect;
      if (HasLParam(info)) tool.lParam = info->lParam;
      SetText(tool, *info);
      // Adding the same window and id again replaces the tool in place, keeping its position and
      // the count.
      const auto existing = FindTool(state, *info);
      if (existing != state.tools.end()) {
        *existing = tool;
      } else {
        state.tools.push_back(tool);
      }
      return TRUE;
    }
    case TTM_DELTOOLW:
      if (KnownSize(info)) {
        const auto found = FindTool(state, *info);
        if (found != state.tools.end()) state.tools.erase(found);
      }
      return 0;
    case TTM_NEWTOOLRECTW:
      if (KnownSize(info)) {
        const auto found = FindTool(state, *info);
        if (found != state.tools.end()) found->rect = info->rect;
      }
      return 0;
    case TTM_UPDATETIPTEXTW:
    case TTM_SETTOOLINFOW:
      if (KnownSize(info)) {
        const auto found = FindTool(state, *info);
        if (found != state.tools.end()) {
          if (message == TTM_SETTOOLINFOW) {
            found->flags = info->uFlags;
            found->rect = info->rect;
          }
          SetText(*found, *info);
        }
      }
      return 0;
    case TTM_GETTOOLINFOW: {
      if (!KnownSize(info)) return FALSE;
      const auto found = FindTool(state, *info);
      if (found == state.tools.end()) return FALSE;
      FillInfo(*found, *info);
      return TRUE;
    }
    case TTM_ENUMTOOLSW: {
      // wParam: the tool's position, in the order the tools were added.
      if (!KnownSize(info) || wParam >= state.tools.size()) return FALSE;
      FillInfo(state.tools[wParam], *info);
      return TRUE;
    }
    case TTM_GETTEXTW: {
      if (!KnownSize(info) || info->lpszText == nullptr) return 0;
      const auto found = FindTool(state, *info);
      const std::u16string text = found == state.tools.end() ? u"" : TextOf(tooltip, *found);
      // wParam: the buffer's size in characters; 0 means the classic 80.
      const size_t room = wParam == 0 ? 80 : wParam;
      // One place is kept for the terminator: a wParam of 0 allows 79 characters, and a room of 1
      // gives an empty string.
      const size_t count = std::min(text.size(), room - 1);
      std::copy_n(text.data(), count, info->lpszText);
      info->lpszText[count] = u'\0';
      return static_cast<LRESULT>(count);
    }
    case TTM_HITTESTW: {
      auto* hit = reinterpret_cast<TTHITTESTINFOW*>(lParam);
      if (hit == nullptr) return FALSE;
      for (const Tool& tool : state.tools) {
        if (tool.window == hit->hwnd && (tool.flags & TTF_IDISHWND) == 0 && PtInRect(&tool.rect, hit->pt)) {
          hit->ti.cbSize = sizeof(TOOLINFOW);
          FillInfo(tool, hit->ti);
          return TRUE;
        }
      }
      return FALSE;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(state.tools.size());
    case TTM_SETMAXTIPWIDTH: {
      const int old = state.maxWidth;
      state.maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return state.maxWidth;
    case TTM_ACTIVATE: state.active = wParam != 0; return 0;
    case TTM_SETDELAYTIME:
    case TTM_POP: return 0;
    default: return DefWindowProcW(tooltip, message, wParam, lParam);
  }
}

std::optional<std::u16string> TooltipTextAt(HWND tooltip, HWND window, POINT point) {
  Window* w = Find(tooltip, false);
  // The class is checked before StateOf, because the state is read as a TooltipState.
  if (w == nullptr || Upper(w->windowClass->name) != Upper(TOOLTIPS_CLASSW)) return std::nullopt;
  TooltipState& state = StateOf<TooltipState>(tooltip);
  if (!state.active) return std::nullopt;
  for (const Tool& tool : state.tools) {
    // A whole-control tool matches by its id, a window handle, whatever the point; a rectangle
    // tool also needs the point inside, where PtInRect leaves out the right and bottom edges. The
    // first match in the order added wins.
    const bool whole = (tool.flags & TTF_IDISHWND) != 0 && reinterpret_cast<HWND>(tool.id) == window;
    const bool rect = (tool.flags & TTF_IDISHWND) == 0 && tool.window == window && PtInRect(&tool.rect, point);
    if (whole || rect) return TextOf(tooltip, tool);
  }
  return std::nullopt;
}

}  // namespace kvt::user
