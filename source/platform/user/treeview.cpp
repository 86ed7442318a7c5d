/*
 * Keeps a tree view's items and selection and handles its messages, keys, mouse and painting.
 * Items live in a map keyed by handle, while the root and child lists hold handles alone, so an
 * insert or delete must update both. ShownItems flattens the expanded branches into a list of
 * lines; painting, hit testing, key moves and scrolling index that list, and building it also
 * pulls the top line back into range. Select and UserExpands ask the parent before a change and
 * report it afterwards, whereas TVM_EXPAND and deletion change the state without notifying.
 */
#include "platform/user/control_notify.h"
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/treeview_lines.h"
#include "platform/user/treeview_scroll.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialog.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_store.h"

#include <algorithm>
#include <map>

namespace kvt::user {
namespace {

struct TreeNode {
  HTREEITEM parent = nullptr;  // null: a root line
  std::vector<HTREEITEM> children;
  std::u16string text;
  LPARAM lParam = 0;
  UINT state = 0;
  int image = 0;
  int selectedImage = 0;
  int childrenFlag = 0;
};

struct TreeState : ControlState {
  std::map<HTREEITEM, TreeNode> nodes;
  std::vector<HTREEITEM> roots;
  HTREEITEM selected = nullptr;
  // The next handle to give out. It only counts up, so a deleted item's handle is not given to a
  // later item and a stale one finds no node.
  ULONG_PTR next = 0x100;
  // An index into the list ShownItems builds, not a handle; closing or deleting branches can leave
  // it past the end until ShownItems clamps it.
  size_t top = 0;  // the shown line at the top of the control
};

// Null for an unknown handle, and for the null handle too, since handles start at 0x100. The
// pointer survives inserts and erases of other nodes, as std::map does not move its elements.
TreeNode* NodeOf(TreeState& state, HTREEITEM item) {
  auto it = state.nodes.find(item);
  return it == state.nodes.end() ? nullptr : &it->second;
}

// A null parent means the root list. Any other parent must be a known handle: operator[] would
// otherwise add an empty node for it and so raise TVM_GETCOUNT.
std::vector<HTREEITEM>& SiblingsOf(TreeState& state, HTREEITEM parent) {
  return parent == nullptr ? state.roots : state.nodes[parent].children;
}

void ApplyItem(TreeNode& node, const TVITEMW& item) {
  // LPSTR_TEXTCALLBACKW is a marker value and not a string, so it must not be read; the old text
  // stays.
  if ((item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr && item.pszText != LPSTR_TEXTCALLBACKW) node.text = item.pszText;
  if ((item.mask & TVIF_PARAM) != 0) node.lParam = item.lParam;
  // Only the bits in stateMask change: state 0x20 with mask and value 0x02 becomes 0x22.
  if ((item.mask & TVIF_STATE) != 0) node.state = (node.state & ~item.stateMask) | (item.state & item.stateMask);
  if ((item.mask & TVIF_IMAGE) != 0) node.image = item.iImage;
  if ((item.mask & TVIF_SELECTEDIMAGE) != 0) node.selectedImage = item.iSelectedImage;
  if ((item.mask & TVIF_CHILDREN) != 0) node.childrenFlag = item.cChildren;
}

void FillItem(HTREEITEM handle, const TreeNode& node, TVITEMW& item) {
  item.hItem = handle;
  if ((item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
    // One place is kept for the terminator: with cchTextMax 5, "Folder" comes back as "Fold".
    const size_t count = std::min(node.text.size(), static_cast<size_t>(item.cchTextMax - 1));
    std::copy_n(node.text.data(), count, item.pszText);
    item.pszText[count] = u'\0';
  }
  if ((item.mask & TVIF_PARAM) != 0) item.lParam = node.lParam;
  if ((item.mask & TVIF_STATE) != 0) item.state = node.state & item.stateMask;
  if ((item.mask & TVIF_IMAGE) != 0) item.iImage = node.image;
  if ((item.mask & TVIF_SELECTEDIMAGE) != 0) item.iSelectedImage = node.selectedImage;
  // A non-zero flag wins over the real list, so an item can claim children before any are
  // inserted.
  if ((item.mask & TVIF_CHILDREN) != 0) item.cChildren = node.childrenFlag != 0 ? node.childrenFlag : !node.children.empty();
}

// Returns null for an unknown parent, before a handle is used up. The node enters the map before
// its handle enters the sibling list, because the sorted insert reads the new text back through
// the map.
HTREEITEM TreeviewInsert(TreeState& state, const TVINSERTSTRUCTW& insert) {
  const HTREEITEM parent = (insert.hParent == TVI_ROOT || insert.hParent == nullptr) ? nullptr : insert.hParent;
  if (parent != nullptr && NodeOf(state, parent) == nullptr) return nullptr;
  const auto handle = reinterpret_cast<HTREEITEM>(state.next++);
  TreeNode node;
  node.parent = parent;
  ApplyItem(node, insert.item);
  state.nodes.emplace(handle, node);
  std::vector<HTREEITEM>& siblings = SiblingsOf(state, parent);
  // The end is the default, so an hInsertAfter that is not among the siblings appends the item.
  auto at = siblings.end();
  if (insert.hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (insert.hInsertAfter == TVI_SORT) {
    at = std::find_if(siblings.begin(), siblings.end(), [&](HTREEITEM other) {
      // Stops at the first sibling whose text compares greater, so an equal text goes after those
      // already there: B inserted into A, B, C lands before C.
      return Upper(state.nodes[other].text) > Upper(state.nodes[handle].text);
    });
  } else if (insert.hInsertAfter != TVI_LAST) {
    const auto after = std::find(siblings.begin(), siblings.end(), insert.hInsertAfter);
    if (after != siblings.end()) at = after + 1;
  }
  siblings.insert(at, handle);
  return handle;
}

// Removes the whole branch: children first, then the handle from its sibling list, then the node.
// The node must go last, since its parent field finds that list.
void TreeviewDelete(TreeState& state, HTREEITEM item) {
  TreeNode* node = NodeOf(state, item);
  if (node == nullptr) return;
  // Loops over a copy because each recursive call erases the child from node->children.
  for (HTREEITEM child : std::vector<HTREEITEM>(node->children)) TreeviewDelete(state, child);
  std::erase(SiblingsOf(state, node->parent), item);
  if (state.selected == item) state.selected = nullptr;
  state.nodes.erase(item);
}

HTREEITEM Neighbour(TreeState& state, HTREEITEM item, int step) {
  TreeNode* node = NodeOf(state, item);
  if (node == nullptr) return nullptr;
  const std::vector<HTREEITEM>& siblings = SiblingsOf(state, node->parent);
  const auto at = std::find(siblings.begin(), siblings.end(), item);
  const auto index = (at - siblings.begin()) + step;
  return index >= 0 && index < static_cast<long>(siblings.size()) ? siblings[static_cast<size_t>(index)] : nullptr;
}

// TVN_SELCHANGINGW may refuse (non-zero); TVN_SELCHANGEDW reports the change.
BOOL Select(HWND tree, TreeState& state, HTREEITEM item, UINT action) {
  // Null is allowed and clears the selection; selecting the current item again succeeds without
  // notifying the parent.
  if (item != nullptr && NodeOf(state, item) == nullptr) return FALSE;
  if (item == state.selected) return TRUE;
  NMTREEVIEWW change{};
  change.action = action;
  change.itemOld.hItem = state.selected;
  change.itemNew.hItem = item;
  if (TreeNode* old = NodeOf(state, state.selected)) change.itemOld.lParam = old->lParam;
  if (TreeNode* now = NodeOf(state, item)) change.itemNew.lParam = now->lParam;
  // Asked before anything changes, so a refusal leaves the old selection and its TVIS_SELECTED bit
  // as they were.
  if (NotifyHeader(tree, change.hdr, TVN_SELCHANGINGW) != 0) return FALSE;
  // Looked up again rather than kept from above, since the parent's handler may have deleted the
  // node.
  if (TreeNode* old = NodeOf(state, state.selected)) old->state &= ~static_cast<UINT>(TVIS_SELECTED);
  state.selected = item;
  if (TreeNode* now = NodeOf(state, item)) now->state |= TVIS_SELECTED;
  InvalidateRect(tree, nullptr, TRUE);
  NotifyHeader(tree, change.hdr, TVN_SELCHANGEDW);
  return TRUE;
}

// The items shown, in line order: each item, then the children of an expanded one, one level further
// in, each with the shape of its lines.
struct ShownItem {
  HTREEITEM item;
  TreeLineShape shape;
};
// The size of continuing is the current depth, and each entry tells whether the ancestor at that
// level has a later sibling. For an expanded root A followed by B, a child of A gets level 1 and
// ancestorContinues {true}. Each shape keeps its own copy, so the pop below does not change it.
void ShownItems(TreeState& state, const std::vector<HTREEITEM>& items, std::vector<bool>& continuing,
                std::vector<ShownItem>& out) {
  for (size_t i = 0; i < items.size(); ++i) {
    const TreeNode& node = state.nodes[items[i]];
    TreeLineShape shape;
    shape.level = static_cast<int>(continuing.size());
    shape.hasChildren = !node.children.empty() || node.childrenFlag == 1;
    shape.expanded = (node.state & TVIS_EXPANDED) != 0;
    shape.firstRoot = out.empty();
    shape.lastSibling = i + 1 == items.size();
    shape.ancestorContinues = continuing;
    out.push_back({items[i], shape});
    if (!shape.expanded) continue;
    continuing.push_back(!shape.lastSibling);
    ShownItems(state, node.children, continuing, out);
    continuing.pop_back();
  }
}

// Clamps state.top as well, so call it before using top as an index: with top 9 and 4 lines left,
// top becomes 3; with no lines it becomes 0.
std::vector<ShownItem> ShownItems(TreeState& state) {
  std::vector<ShownItem> shown;
  std::vector<bool> continuing;
  ShownItems(state, state.roots, continuing, shown);
  state.top = std::min(state.top, shown.empty() ? 0 : shown.size() - 1);
  return shown;
}

// How many whole lines the control shows in its font (at least one).
size_t VisibleLines(HWND tree) {
  HDC dc = GetDC(tree);
  LONG height = 0;
  {
    const ControlFont font(tree, dc);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    height = metrics.tmHeight;
  }
  ReleaseDC(tree, dc);
  RECT area{};
  GetClientRect(tree, &area);
  const LONG inside = area.bottom - area.top - 4;  // within the sunken edge
  // With 204 pixels of client height and 16-pixel text, 200 / 16 gives 12 lines; a partly shown
  // line is not counted.
  return height <= 0 || inside < height ? 1 : static_cast<size_t>(inside / height);
}

// Expands the item's ancestors and scrolls its line into view: non-zero when it scrolled and
// expanded nothing.
LRESULT EnsureVisible(HWND tree, TreeState& state, HTREEITEM item) {
  TreeNode* node = NodeOf(state, item);
  if (node == nullptr) return FALSE;
  bool expanded = false;
  // Every ancestor is opened, since one closed ancestor would keep the line out of the shown list.
  // That must happen before ShownItems, so that the search below finds the item.
  for (TreeNode* up = NodeOf(state, node->parent); up != nullptr; up = NodeOf(state, up->parent)) {
    expanded = expanded || (up->state & TVIS_EXPANDED) == 0;
    up->state |= TVIS_EXPANDED;
  }
  const std::vector<ShownItem> shown = ShownItems(state);
  const auto at = std::find_if(shown.begin(), shown.end(), [&](const ShownItem& line) { return line.item == item; });
  const auto line = static_cast<size_t>(at - shown.begin());
  const size_t visible = VisibleLines(tree), before = state.top;
  if (line < state.top) state.top = line;
  if (line >= state.top + visible) state.top = line - visible + 1;
  if (expanded || state.top != before) InvalidateRect(tree, nullptr, TRUE);
  return !expanded && state.top != before;
}

// A user's opening or closing of a branch, asked of the parent first (TVN_ITEMEXPANDINGW may refuse
// with non-zero) and reported after (TVN_ITEMEXPANDEDW); an item without children does not open.
void UserExpands(HWND tree, TreeState& state, HTREEITEM item, bool open) {
  TreeNode* node = NodeOf(state, item);
  if (node == nullptr || node->children.empty() || ((node->state & TVIS_EXPANDED) != 0) == open) return;
  NMTREEVIEWW change{};
  change.action = open ? TVE_EXPAND : TVE_COLLAPSE;
  change.itemNew.hItem = item;
  change.itemNew.state = node->state;
  change.itemNew.lParam = node->lParam;
  if (NotifyHeader(tree, change.hdr, TVN_ITEMEXPANDINGW) != 0) return;
  // The parent's handler may have deleted the item, so the node is fetched again before it is
  // written.
  node = NodeOf(state, item);
  if (node == nullptr) return;
  node->state = open ? (node->state | TVIS_EXPANDED) : (node->state & ~static_cast<UINT>(TVIS_EXPANDED));
  InvalidateRect(tree, nullptr, TRUE);
  change.itemNew.state = node->state;
  NotifyHeader(tree, change.hdr, TVN_ITEMEXPANDEDW);
}

// The shown line under a point of the client area, or null.
HTREEITEM ItemAt(HWND tree, TreeState& state, LPARAM point) {
  HDC dc = GetDC(tree);
  TEXTMETRICW metrics{};
  {
    const ControlFont font(tree, dc);
    GetTextMetricsW(dc, &metrics);
  }
  ReleaseDC(tree, dc);
  // The cast to SHORT keeps points above the client area negative, and they count as the first
  // shown line.
  const LONG y = std::max<LONG>(static_cast<SHORT>(HIWORD(point)) - 2, 0);  // the sunken edge counts as the first line's
  const std::vector<ShownItem> shown = ShownItems(state);
  if (metrics.tmHeight <= 0) return nullptr;
  // With 16-pixel lines, a point at 37 gives y 35, and 35 / 16 adds 2 to top, which ShownItems has
  // just clamped.
  const size_t line = state.top + static_cast<size_t>(y / metrics.tmHeight);
  return line < shown.size() ? shown[line].item : nullptr;
}

// The keys of a tree view: Up and Down, Home and End move along the shown lines; Right opens the
// selected branch or goes to its first child; Left closes it or goes to the parent; + and - open and
// close it.
void TreeKey(HWND tree, TreeState& state, WPARAM key) {
  const std::vector<ShownItem> shown = ShownItems(state);
  if (shown.empty()) return;
  const auto at = std::find_if(shown.begin(), shown.end(), [&](const ShownItem& line) { return line.item == state.selected; });
  const size_t line = at == shown.end() ? 0 : static_cast<size_t>(at - shown.begin());
  TreeNode* node = NodeOf(state, state.selected);
  HTREEITEM target = nullptr;
  switch (key) {
    case VK_UP: target = shown[line == 0 ? 0 : line - 1].item; break;
    case VK_DOWN: target = shown[std::min(line + 1, shown.size() - 1)].item; break;
    case VK_HOME: target = shown.front().item; break;
    case VK_END: target = shown.back().item; break;
    case VK_RIGHT:
      if (node != nullptr && !node->children.empty() && (node->state & TVIS_EXPANDED) == 0) return UserExpands(tree, state, state.selected, true);
      if (node != nullptr && !node->children.empty()) target = node->children.front();
      break;
    case VK_LEFT:
      if (node != nullptr && (node->state & TVIS_EXPANDED) != 0) return UserExpands(tree, state, state.selected, false);
      // For a root the parent is null, so nothing is selected and the key has no effect.
      if (node != nullptr) target = node->parent;
      break;
    case VK_ADD: return UserExpands(tree, state, state.selected, true);
    case VK_SUBTRACT: return UserExpands(tree, state, state.selected, false);
    default: return;
  }
  if (target != nullptr && Select(tree, state, target, TVC_BYKEYBOARD)) EnsureVisible(tree, state, target);
}

}  // namespace

LRESULT CALLBACK TreeViewProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
  TreeState& state = StateOf<TreeState>(tree);
  // Read from lParam for every message, but a handle only in those that pass one; elsewhere lParam
  // may hold a pointer or a point.
  const auto item = reinterpret_cast<HTREEITEM>(lParam);
  switch (message) {
    case TVM_INSERTITEMW:
      return lParam == 0 ? 0 : reinterpret_cast<LRESULT>(TreeviewInsert(state, *reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)));
    case TVM_DELETEITEM:
      if (item == TVI_ROOT || item == nullptr) {
        for (HTREEITEM root : std::vector<HTREEITEM>(state.roots)) TreeviewDelete(state, root);
        return TRUE;
      }
      if (NodeOf(state, item) == nullptr) return FALSE;
      TreeviewDelete(state, item);
      return TRUE;
    case TVM_GETCOUNT: return static_cast<LRESULT>(state.nodes.size());
    case TVM_EXPAND: {
      TreeNode* node = NodeOf(state, item);
      if (node == nullptr) return FALSE;
      // The mask drops extra flags and leaves TVE_COLLAPSE (1), TVE_EXPAND (2) or TVE_TOGGLE (3).
      const UINT how = static_cast<UINT>(wParam) & TVE_TOGGLE;
      const bool expand = how == TVE_EXPAND || (how == TVE_TOGGLE && (node->state & TVIS_EXPANDED) == 0);
      node->state = expand ? (node->state | TVIS_EXPANDED) : (node->state & ~static_cast<UINT>(TVIS_EXPANDED));
      return TRUE;
    }
    case TVM_GETNEXTITEM: {
      switch (wParam) {
        case TVGN_ROOT: return reinterpret_cast<LRESULT>(state.roots.empty() ? nullptr : state.roots.front());
        case TVGN_CARET: return reinterpret_cast<LRESULT>(state.selected);
        case TVGN_FIRSTVISIBLE: {
          const std::vector<ShownItem> shown = ShownItems(state);
          return reinterpret_cast<LRESULT>(shown.empty() ? nullptr : shown[state.top].item);
        }
        case TVGN_NEXT: return reinterpret_cast<LRESULT>(Neighbour(state, item, 1));
        case TVGN_PREVIOUS: return reinterpret_cast<LRESULT>(Neighbour(state, item, -1));
        case TVGN_PARENT: {
          TreeNode* node = NodeOf(state, item);
          return reinterpret_cast<LRESULT>(node == nullptr ? nullptr : node->parent);
        }
        case TVGN_CHILD: {
          // Null or TVI_ROOT stands for the unseen root, whose first child is the first root line.
          if (item == nullptr || item == TVI_ROOT) return reinterpret_cast<LRESULT>(state.roots.empty() ? nullptr : state.roots.front());
          TreeNode* node = NodeOf(state, item);
          return reinterpret_cast<LRESULT>(node == nullptr || node->children.empty() ? nullptr : node->children.front());
        }
        default: return 0;
      }
    }
    case TVM_ENSUREVISIBLE: return EnsureVisible(tree, state, item);
    case TVM_SELECTITEM:
      return wParam == TVGN_CARET ? Select(tree, state, item, static_cast<UINT>(TVC_UNKNOWN)) : FALSE;
    case TVM_GETITEMW: {
      auto* out = reinterpret_cast<TVITEMW*>(lParam);
      TreeNode* node = out == nullptr ? nullptr : NodeOf(state, out->hItem);
      if (node == nullptr) return FALSE;
      FillItem(out->hItem, *node, *out);
      return TRUE;
    }
    case TVM_SETITEMW: {
      const auto* in = reinterpret_cast<const TVITEMW*>(lParam);
      TreeNode* node = in == nullptr ? nullptr : NodeOf(state, in->hItem);
      if (node == nullptr) return FALSE;
      ApplyItem(*node, *in);
      InvalidateRect(tree, nullptr, TRUE);
      return TRUE;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: TreeKey(tree, state, wParam); return 0;
    case WM_LBUTTONDOWN:
      SetFocus(tree);
      if (HTREEITEM under = ItemAt(tree, state, lParam)) Select(tree, state, under, TVC_BYMOUSE);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (HTREEITEM under = ItemAt(tree, state, lParam)) {
        const TreeNode* node = NodeOf(state, under);
        UserExpands(tree, state, under, node != nullptr && (node->state & TVIS_EXPANDED) == 0);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(tree, &paint);
      std::vector<FieldLine> lines;
      std::vector<TreeLineShape> shapes;
      const std::vector<ShownItem> shown = ShownItems(state);
      const auto style = static_cast<DWORD>(GetWindowLongW(tree, GWL_STYLE));
      // lines and shapes are filled together, so entry i of both describes shown line top + i.
      for (size_t line = state.top; line < shown.size(); ++line) {
        lines.push_back({state.nodes[shown[line].item].text, shown[line].item == state.selected,
                         TreeTextIndent(style, shown[line].shape.level)});
        shapes.push_back(shown[line].shape);
      }
      const ControlFont font(tree, dc);
      SetTextColor(dc, kTextColour);
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      const FieldRows rows{static_cast<int>(state.top), static_cast<int>(shown.size()), metrics.tmHeight};
      DrawFieldLook(tree, dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), lines, rows);
      DrawTreeLines(dc, style, FieldLinesArea(tree, rows), metrics.tmHeight, shapes);
      EndPaint(tree, &paint);
      return 0;
    }
    default: return DefWindowProcW(tree, message, wParam, lParam);
  }
}

}  // namespace kvt::user
