#include "control_report.h"

#include "platform/gdi/draw_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/images.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "platform/user/user_messages.h"
#include "platform/win/path_map.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kvt::ui {
namespace {

std::string ClassOf(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return OneLine(name);
}

LONG StyleOf(HWND window) { return static_cast<LONG>(GetWindowLongW(window, GWL_STYLE)); }

// The selected line of a list, combo box or tree; -1 when none is selected.
int SelectedLine(HWND control) {
  try {
    return kvt::test::Selection(control);
  } catch (const kvt::test::DriverError&) {
    return -1;  // a tree with nothing selected
  }
}

bool OwnerDrawn(HWND control, const std::string& cls) {
  if (cls == "ListBox") return (StyleOf(control) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  if (cls == "ComboBox") return (StyleOf(control) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
  return false;
}

// A module's icon by its number, another by its size.
std::string IconName(const kvt::test::DrawnPart& part) {
  if (const auto id = kvt::test::IconResourceId(part.icon)) return "icon " + std::to_string(*id);
  return "icon " + std::to_string(part.width) + "x" + std::to_string(part.height);
}

// A line as its owner draws it: the texts and icons drawn, in order.
std::string DrawnLine(HWND control, bool combo, int line) {
  RECT area{};
  GetClientRect(control, &area);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP surface = CreateCompatibleBitmap(screen, std::max<LONG>(area.right, 1), 64);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(dc, surface);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = combo ? ODT_COMBOBOX : ODT_LISTBOX;
  draw.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  draw.itemID = static_cast<UINT>(line);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = line == SelectedLine(control) ? ODS_SELECTED : 0;
  draw.hwndItem = control;
  draw.hDC = dc;
  draw.rcItem = RECT{0, 0, area.right, 16};
  draw.itemData = static_cast<ULONG_PTR>(kvt::test::ItemData(control, line));
  kvt::test::RecordDrawing(true);
  SendMessageW(GetParent(control), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
  kvt::test::RecordDrawing(false);
  SelectObject(dc, previous);
  DeleteObject(surface);
  DeleteDC(dc);
  std::string shown;
  for (const kvt::test::DrawnPart& part : kvt::test::DrawnParts()) {
    if (!shown.empty()) shown += " ";
    shown += part.icon != nullptr ? "[" + IconName(part) + "]" : "\"" + OneLine(part.text) + "\"";
  }
  return shown.empty() ? "(nothing drawn)" : shown;
}

// The selected lines of a list box that selects several, on a line of their own.
void PrintSelectedLines(HWND control, const std::string& cls) {
  if (cls != "ListBox" || (StyleOf(control) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) == 0) return;
  const auto count = static_cast<int>(SendMessageW(control, LB_GETSELCOUNT, 0, 0));
  std::vector<int> selected(static_cast<size_t>(std::max(count, 0)));
  if (count > 0) SendMessageW(control, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(selected.data()));
  std::printf("    selected [");
  for (size_t i = 0; i < selected.size(); ++i) std::printf("%s%d", i == 0 ? "" : ", ", selected[i]);
  std::printf("]\n");
}

// The lines a tree view shows, its closed branches' items left out, each indented two spaces a level.
void ShownTreeLines(HWND tree, HTREEITEM item, int level, std::string* out) {
  for (; item != nullptr;
       item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    WCHAR text[260] = {};
    TVITEMW info{};
    info.mask = TVIF_TEXT | TVIF_STATE;
    info.stateMask = TVIS_EXPANDED;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = 260;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    *out += std::string(out->empty() ? "" : ", ") + "\"" + std::string(static_cast<size_t>(level) * 2, ' ') + OneLine(text) + "\"";
    if ((info.state & TVIS_EXPANDED) == 0) continue;
    ShownTreeLines(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))),
                   level + 1, out);
  }
}

void PrintShownTree(HWND tree, const std::string& cls) {
  if (cls != "SysTreeView32") return;
  std::string shown;
  ShownTreeLines(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, &shown);
  std::printf("    shown [%s]\n", shown.c_str());
}

void PrintLines(HWND control, const std::string& cls) {
  const auto lines = kvt::test::Lines(control);
  std::printf(" selection %d [", SelectedLine(control));
  for (size_t i = 0; i < lines.size(); ++i) std::printf("%s\"%s\"", i == 0 ? "" : ", ", OneLine(lines[i]).c_str());
  std::printf("]\n");
  PrintSelectedLines(control, cls);
  PrintShownTree(control, cls);
  if (!OwnerDrawn(control, cls)) return;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::printf("    line %zu drawn: %s\n", i, DrawnLine(control, cls == "ComboBox", static_cast<int>(i)).c_str());
  }
}

// Every control of the window: id, class, text as shown (passwords masked), state, lines.
void PrintControls(HWND window) {
  for (HWND control = GetWindow(window, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    const std::string cls = ClassOf(control);
    std::printf("  %d %s \"%s\"%s%s", GetDlgCtrlID(control), cls.c_str(), OneLine(kvt::test::ShownText(control)).c_str(),
                kvt::test::Visible(control) ? "" : " hidden", kvt::test::Enabled(control) ? "" : " disabled");
    if (cls == "Edit" && (StyleOf(control) & ES_READONLY) != 0) std::printf(" read-only");
    if (cls == "Button") {
      const UINT checked = kvt::test::Checked(control);
      if (checked != BST_UNCHECKED) std::printf(checked == BST_CHECKED ? " checked" : " indeterminate");
    }
    if (control == GetFocus()) std::printf(" focused");
    if (cls == "ListBox" || cls == "ComboBox" || cls == "SysTreeView32") {
      PrintLines(control, cls);
      continue;
    }
    std::printf("\n");
  }
}

// The page a property sheet shows, or null for a window that is no sheet.
HWND ShownPage(HWND window) {
  try {
    return kvt::test::CurrentPage(window);
  } catch (const kvt::test::DriverError&) {
    return nullptr;
  }
}

}  // namespace

std::string OneLine(const std::u16string& text) {
  std::string line = kvt::win::ToUtf8(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

void PrintWindowState(HWND window) {
  HWND focus = GetFocus();
  if (focus != nullptr && (focus == window || IsChild(window, focus))) {
    std::printf("  focus %d %s\n", GetDlgCtrlID(focus), ClassOf(focus).c_str());
  } else {
    std::printf("  focus none\n");
  }
  PrintControls(window);
  if (HWND page = ShownPage(window)) {
    HWND tabs = GetDlgItem(window, IDC_PS_TABCONTROL);
    const LRESULT index = tabs != nullptr ? SendMessageW(tabs, TCM_GETCURSEL, 0, 0) : -1;
    std::printf("  page %ld \"%s\"\n", static_cast<long>(index), OneLine(kvt::test::Text(page)).c_str());
    PrintControls(page);
  }
}

}  // namespace kvt::ui
