/*
 * Turns the live state of a window into indented text lines, by asking its controls through
 * messages and the test driver. PrintWindowState writes the focus, then one entry per child
 * control, then the shown page of a property sheet with its tabs and controls; WriteWindowState
 * runs the same code into memory and saves the result. For owner-drawn lists, DrawnLineParts has
 * the parent window paint a line into a scratch bitmap while drawing is recorded, and DrawnLine
 * puts the recorded parts into words. Every text goes through OneLine, so a line break in it
 * cannot split an entry.
 */
#include "control_report.h"

#include "tool_files.h"

#include "platform/gdi/draw_record.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/images.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "platform/user/user_messages.h"
#include "platform/win/path_map.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace kvt::ui {

// The result is compared with exact names such as "ListBox" further down, so its spelling and case
// matter. Names are cut at 63 characters.
std::string ClassOf(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return OneLine(name);
}

namespace {

LONG StyleOf(HWND window) { return static_cast<LONG>(GetWindowLongW(window, GWL_STYLE)); }

// The selected line of a list, combo box or tree, or a tab control's selected tab; -1 when none is selected.
int SelectedLine(HWND control) {
  // The exception is caught here so that a missing selection prints as -1 and the report goes on.
  try {
    return kvt::test::Selection(control);
  } catch (const kvt::test::DriverError&) {
    return -1;  // a tree with nothing selected
  }
}

// The low style bits mean something different for each class, so the class is settled before a bit
// is tested.
bool OwnerDrawn(HWND control, const std::string& cls) {
  if (cls == "ListBox") return (StyleOf(control) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  if (cls == "ComboBox") return (StyleOf(control) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
  return false;
}

// A line as its owner draws it: the texts and icons drawn, in order.
std::string DrawnLine(HWND control, bool combo, int line) {
  std::string shown;
  // Parts of other kinds are skipped. An icon followed by a text comes out as [icon 16x16] "Name".
  for (const kvt::test::DrawnPart& part : DrawnLineParts(control, combo, line)) {
    if (part.kind != kvt::test::DrawnKind::kText && part.kind != kvt::test::DrawnKind::kIcon) continue;
    if (!shown.empty()) shown += " ";
    shown += part.kind == kvt::test::DrawnKind::kIcon ? "[" + IconName(part.icon, part.width, part.height) + "]"
                                                      : "\"" + OneLine(part.text) + "\"";
  }
  return shown.empty() ? "(nothing drawn)" : shown;
}

// The selected lines of a list box that selects several, on a line of their own.
void PrintSelectedLines(HWND control, const std::string& cls, FILE* out) {
  // Only list boxes with one of these styles support the two messages below; others answer with an
  // error.
  if (cls != "ListBox" || (StyleOf(control) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) == 0) return;
  const auto count = static_cast<int>(SendMessageW(control, LB_GETSELCOUNT, 0, 0));
  // LB_ERR is negative, so it is raised to 0 before it becomes a size. The vector must have its
  // full length before LB_GETSELITEMS, which writes up to count numbers straight into it.
  std::vector<int> selected(static_cast<size_t>(std::max(count, 0)));
  if (count > 0) SendMessageW(control, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(selected.data()));
  std::fprintf(out, "    selected [");
  for (size_t i = 0; i < selected.size(); ++i) std::fprintf(out, "%s%d", i == 0 ? "" : ", ", selected[i]);
  std::fprintf(out, "]\n");
}

// The lines a tree view shows, its closed branches' items left out, each indented two spaces a level.
void ShownTreeLines(HWND tree, HTREEITEM item, int level, std::string* out) {
  // The loop walks the siblings and the recursion goes down into children, so a parent comes
  // directly before its branch. All levels append to the same string, which is why its being empty
  // tells whether a comma is due.
  for (; item != nullptr;
       item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    WCHAR text[260] = {};
    TVITEMW info{};
    info.mask = TVIF_TEXT | TVIF_STATE;
    // Only state bits named in stateMask are reported, and the test for an open branch below
    // depends on this one.
    info.stateMask = TVIS_EXPANDED;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = 260;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    *out += std::string(out->empty() ? "" : ", ") + "\"" + std::string(static_cast<size_t>(level) * 2, ' ') + OneLine(text) + "\"";
    // Skips the children of a closed item but still moves on to its next sibling.
    if ((info.state & TVIS_EXPANDED) == 0) continue;
    ShownTreeLines(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))),
                   level + 1, out);
  }
}

void PrintShownTree(HWND tree, const std::string& cls, FILE* out) {
  if (cls != "SysTreeView32") return;
  std::string shown;
  ShownTreeLines(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, &shown);
  std::fprintf(out, "    shown [%s]\n", shown.c_str());
}

// Continues the output line PrintControls has begun and ends it itself; the details that follow go
// on lines of their own, indented by four. The drawn lines come in addition to the stored texts,
// as an owner may paint something else.
void PrintLines(HWND control, const std::string& cls, FILE* out) {
  const auto lines = kvt::test::Lines(control);
  std::fprintf(out, " selection %d [", SelectedLine(control));
  for (size_t i = 0; i < lines.size(); ++i) std::fprintf(out, "%s\"%s\"", i == 0 ? "" : ", ", OneLine(lines[i]).c_str());
  std::fprintf(out, "]\n");
  PrintSelectedLines(control, cls, out);
  PrintShownTree(control, cls, out);
  if (!OwnerDrawn(control, cls)) return;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::fprintf(out, "    line %zu drawn: %s\n", i, DrawnLine(control, cls == "ComboBox", static_cast<int>(i)).c_str());
  }
}

}  // namespace

// The size is used only when the icon has no known resource number.
std::string IconName(HICON icon, LONG width, LONG height) {
  if (const auto id = kvt::test::IconResourceId(icon)) return "icon " + std::to_string(*id);
  return "icon " + std::to_string(width) + "x" + std::to_string(height);
}

// Error answers are negative, so they and a height of 0 fall back to 16, which keeps the rectangle
// handed to the owner from being empty.
int LineHeight(HWND control, bool combo, int line) {
  const LRESULT height = SendMessageW(control, combo ? CB_GETITEMHEIGHT : LB_GETITEMHEIGHT, static_cast<WPARAM>(line), 0);
  return height > 0 ? static_cast<int>(height) : 16;
}

// Plays the part of the system asking for one line to be painted: the owner gets a WM_DRAWITEM
// with a real device context, and what it draws there is recorded. The bitmap itself is thrown
// away.
std::vector<kvt::test::DrawnPart> DrawnLineParts(HWND control, bool combo, int line) {
  RECT area{};
  GetClientRect(control, &area);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen context because a new memory context holds a monochrome 1 x 1 bitmap, and
  // a compatible one would be monochrome too. The size is at least 1 x 64, so a control without
  // width still gets a surface.
  HBITMAP surface = CreateCompatibleBitmap(screen, std::max<LONG>(area.right, 1), std::max(LineHeight(control, combo, line), 64));
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(dc, surface);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = combo ? ODT_COMBOBOX : ODT_LISTBOX;
  draw.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  draw.itemID = static_cast<UINT>(line);
  draw.itemAction = ODA_DRAWENTIRE;
  // Selection is the only state passed on; focus and disabled are not.
  draw.itemState = line == SelectedLine(control) ? ODS_SELECTED : 0;
  draw.hwndItem = control;
  draw.hDC = dc;
  draw.rcItem = RECT{0, 0, area.right, LineHeight(control, combo, line)};
  draw.itemData = static_cast<ULONG_PTR>(kvt::test::ItemData(control, line));
  // Recording covers just the message, so the set-up and clean-up calls around it are not
  // recorded. SendMessageW returns after the owner has finished, so switching off right after it
  // loses nothing.
  kvt::test::RecordDrawing(true);
  SendMessageW(GetParent(control), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
  kvt::test::RecordDrawing(false);
  // The bitmap can only be deleted once it is no longer selected into dc.
  SelectObject(dc, previous);
  DeleteObject(surface);
  DeleteDC(dc);
  return kvt::test::DrawnParts();
}

namespace {

// Every control of the window: id, class, text as shown (passwords masked), state, lines (a tab
// control's tabs).
void PrintControls(HWND window, FILE* out) {
  // Visits direct children only, in window order. Controls on a sheet's page are one level deeper,
  // which is why PrintWindowState calls this a second time for the page. A plain entry reads: 1
  // Button "OK" focused.
  for (HWND control = GetWindow(window, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    const std::string cls = ClassOf(control);
    std::fprintf(out, "  %d %s \"%s\"%s%s", GetDlgCtrlID(control), cls.c_str(), OneLine(kvt::test::ShownText(control)).c_str(),
                kvt::test::Visible(control) ? "" : " hidden", kvt::test::Enabled(control) ? "" : " disabled");
    if (cls == "Edit" && (StyleOf(control) & ES_READONLY) != 0) std::fprintf(out, " read-only");
    if (cls == "Button") {
      const UINT checked = kvt::test::Checked(control);
      // Unchecked prints nothing, so push buttons and group boxes get no mark either.
      if (checked != BST_UNCHECKED) std::fprintf(out, checked == BST_CHECKED ? " checked" : " indeterminate");
    }
    if (control == GetFocus()) std::fprintf(out, " focused");
    if (cls == "Static" && (StyleOf(control) & SS_TYPEMASK) == SS_ICON) {
      if (auto icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0))) {
        const SIZE size = kvt::gdi::IconSize(icon);
        std::fprintf(out, " [%s]", IconName(icon, size.cx, size.cy).c_str());
      }
    }
    if (cls == "ListBox" || cls == "ComboBox" || cls == "SysTreeView32" || cls == "SysTabControl32") {
      PrintLines(control, cls, out);
      // PrintLines has already ended the line; falling through would add an empty one.
      continue;
    }
    std::fprintf(out, "\n");
  }
}

// The titles of a sheet's tabs, in order.
void PrintTabTitles(HWND tabs, FILE* out) {
  // A sheet without a tab control gets no tabs line at all, as opposed to an empty pair of
  // brackets.
  if (tabs == nullptr) return;
  const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  std::fprintf(out, "  tabs [");
  for (int i = 0; i < count; ++i) {
    WCHAR title[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title;
    item.cchTextMax = 256;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    std::fprintf(out, "%s\"%s\"", i == 0 ? "" : ", ", OneLine(title).c_str());
  }
  std::fprintf(out, "]\n");
}

// The page a property sheet shows, or null for a window that is no sheet.
HWND ShownPage(HWND window) {
  // The driver throws for a window that is no sheet; the null made of it lets PrintWindowState
  // leave out the page part.
  try {
    return kvt::test::CurrentPage(window);
  } catch (const kvt::test::DriverError&) {
    return nullptr;
  }
}

}  // namespace

// Prints to standard output, with no choice of stream. A tip on a whole control shows just the
// size of its rectangle, while one for an area inside a window shows the corners.
void PrintTooltipTools(HWND window) {
  const auto tools = kvt::test::TooltipTools(window);
  if (tools.empty()) std::printf("  tips none\n");
  for (const kvt::test::TooltipTool& tool : tools) {
    const RECT& r = tool.rect;
    if (tool.control != nullptr) {
      std::printf("  tip on %d (whole, %ldx%ld): \"%s\"\n", GetDlgCtrlID(tool.control), static_cast<long>(r.right - r.left),
                  static_cast<long>(r.bottom - r.top), OneLine(tool.text).c_str());
    } else {
      // A control by its ID, a page or dialog by its title.
      const int id = GetDlgCtrlID(tool.window);
      // A control ID of 0 counts as having none, so the window's title in quotes takes its place.
      const std::string where = id != 0 ? std::to_string(id) : "\"" + OneLine(kvt::test::Text(tool.window)) + "\"";
      std::printf("  tip in %s (%ld,%ld)-(%ld,%ld): \"%s\"\n", where.c_str(), static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom), OneLine(tool.text).c_str());
    }
  }
}

// "A\r\nB" becomes A, a visible \r, a blank and B. Going byte by byte through UTF-8 is fine, as
// bytes of longer characters are never equal to a carriage return or line feed.
std::string OneLine(const std::u16string& text) {
  std::string line;
  for (const char c : kvt::win::ToUtf8(text)) {
    if (c == '\r') {
      line += "\\r";  // seen, as a script writes it
    } else {
      line += c == '\n' ? ' ' : c;
    }
  }
  return line;
}

void PrintWindowState(HWND window, FILE* out) {
  HWND focus = GetFocus();
  // The focus counts only when it is the window or lies at some depth below it, so a control on a
  // sheet's page is found while one in another window prints as none.
  if (focus != nullptr && (focus == window || IsChild(window, focus))) {
    std::fprintf(out, "  focus %d %s\n", GetDlgCtrlID(focus), ClassOf(focus).c_str());
  } else {
    std::fprintf(out, "  focus none\n");
  }
  PrintControls(window, out);
  if (HWND page = ShownPage(window)) {
    HWND tabs = GetDlgItem(window, IDC_PS_TABCONTROL);
    // The tab control's index stands for the page number, counted from 0; without a tab control it
    // is -1.
    const LRESULT index = tabs != nullptr ? SendMessageW(tabs, TCM_GETCURSEL, 0, 0) : -1;
    std::fprintf(out, "  page %ld \"%s\"\n", static_cast<long>(index), OneLine(kvt::test::Text(page)).c_str());
    PrintTabTitles(tabs, out);
    PrintControls(page, out);
  }
}

bool WriteWindowState(HWND window, const std::string& path, std::string* error) {
  char* text = nullptr;
  size_t size = 0;
  // Collecting the report in memory first means the file is written in one go, after the whole
  // state has been read.
  FILE* out = open_memstream(&text, &size);
  if (out == nullptr) {
    *error = "cannot write " + path;
    return false;
  }
  PrintWindowState(window, out);
  // text and size are dependable only after the stream is flushed or closed, so the close must
  // come before they are used.
  std::fclose(out);
  const bool written = kvt::cli::WriteOutput(path, std::string_view(text, size), error);
  // The buffer belongs to the caller of open_memstream and outlives the stream; it is freed after
  // WriteOutput, whose view points into it.
  std::free(text);
  return written;
}

}  // namespace kvt::ui
