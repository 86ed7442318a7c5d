// The description of the dialog templates (data/resources/dialogs/*.yaml): each dialog's id, title,
// kind (page or modal), optional width and column widths, and a layout text of rows, laid out by
// resgen into DIALOGEX templates.
//
// A row is one line, its controls separated by " | ":  KIND ID [@WxH] [TEXT]
// - "radio*" starts a new radio group, "radio+" joins the previous one across other controls;
// - a row that starts with "> " is aligned to the right;
// - a line "column" starts the next column, "footer" the rows across the whole width below them;
// - "group ID TEXT {" opens a group box, "}" closes it;
// - "marker ID @WxH+X+Y" is a hidden control at a fixed place (a rectangle that the page's code
//   reads, such as the swatches over a picture).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

struct ControlDescription {
  std::string kind;  // see KnownControlKinds()
  int32_t id = 0;
  int width = 0, height = 0;  // 0: the kind's own size
  std::string text;
  bool startsGroup = false;     // "radio*": the first button of a new radio group
  bool continuesGroup = false;  // "radio+": a button of the group before it, though other controls came between
  bool placed = false;       // "@WxH+X+Y": at a fixed place, outside the rows (hidden markers over a picture)
  int x = 0, y = 0;
};

struct RowDescription {
  bool alignRight = false;
  std::vector<ControlDescription> controls;
  // A group box: its own control (kind "group") and the rows inside it.
  bool isGroup = false;
  ControlDescription group;
  std::vector<RowDescription> rows;
};

struct DialogDescription {
  int32_t id = 0;
  bool page = false;  // a property page (kPageWidth x kPageHeight), else a modal dialog sized to its rows
  int width = 0;      // modal dialogs: their width (0: 260)
  std::string title;
  std::vector<std::vector<RowDescription>> columns;  // side by side; one column unless the dialog asks for more
  std::vector<RowDescription> footer;                // across the whole width, below the columns
  std::vector<int> columnWidths;              // "columns: [a, b]"; empty: equal shares
};

const std::vector<std::string>& KnownControlKinds();

// Reads every description file; throws DescriptionError naming the dialog and the row.
std::vector<DialogDescription> LoadDialogDescriptions(const std::vector<std::string>& paths);

}  // namespace resgen
