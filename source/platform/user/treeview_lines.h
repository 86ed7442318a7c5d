// The lines and +/- buttons of a tree view (TVS_HASLINES, TVS_HASBUTTONS, TVS_LINESATROOT), drawn as
// Windows draws them: dotted grey lines joining each item to its parent's column and to its next
// sibling, and a small boxed plus or minus on every item that has children.
#pragma once

#include "platform/win/types.h"

#include <vector>

namespace kvt::user {

// One shown line of a tree, as its lines and buttons need it.
struct TreeLineShape {
  int level = 0;  // 0 for a root
  bool hasChildren = false;
  bool expanded = false;
  bool firstRoot = false;    // the first line of the whole tree: no line comes from above it
  bool lastSibling = false;  // no line goes on below it
  std::vector<bool> ancestorContinues;  // per level below this one: that ancestor has a later sibling
};

// The pixels one level is indented by.
inline constexpr int kTreeIndentStep = 16;

// Where the text of a line of the level starts, from the left of the lines' area, by the tree's style:
// a column for every level that shows lines or buttons, the roots' too with TVS_LINESATROOT.
int TreeTextIndent(DWORD style, int level);

// Draws the lines and buttons of the lines shown, from the top of area, one every lineHeight pixels.
void DrawTreeLines(HDC dc, DWORD style, const RECT& area, LONG lineHeight, const std::vector<TreeLineShape>& lines);

}  // namespace kvt::user
