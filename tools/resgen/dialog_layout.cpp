#include "dialog_layout.h"

#include "layout_description.h"
#include "text_measure.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace resgen {
namespace {

constexpr int kModalWidth = 260;
constexpr int kMargin = 7, kGap = 4, kRowGap = 3, kColumnGap = 6;
constexpr int kGroupTop = 11, kGroupSide = 6, kGroupBottom = 5;
constexpr int kDropDownHeight = 80;
constexpr int kFillMinimum = 20, kShrunkMinimum = 30;
constexpr int kFieldMaximum = 160;  // an edit or combo box that takes the rest of its row, at most

struct KindSize {
  int width;   // 0: fills what the row leaves
  int height;
  bool textSized;  // width follows the text
};

const std::map<std::string, KindSize>& KindSizes() {
  static const std::map<std::string, KindSize> sizes = {
      {"label", {0, 8, true}},    {"text", {0, 16, false}},  {"edit", {50, 14, false}},  {"password", {50, 14, false}},
      {"memo", {0, 36, false}},   {"combo", {110, 14, false}}, {"ecombo", {110, 14, false}}, {"pcombo", {110, 20, false}}, {"list", {0, 44, false}}, {"mlist", {0, 44, false}}, {"olist", {0, 44, false}},
      {"check", {14, 10, true}},  {"radio", {14, 10, true}}, {"button", {8, 14, true}},  {"default", {8, 14, true}},
      {"spin", {10, 14, false}},  {"slider", {100, 15, false}}, {"scroll", {100, 10, false}}, {"picture", {60, 40, false}},
      {"icon", {20, 20, false}},  {"tree", {0, 60, false}},  {"tabs", {0, 14, false}},  {"dummy", {1, 1, false}}, {"marker", {1, 1, false}}};
  return sizes;
}

bool Fills(const ControlDescription& c) {
  const KindSize& k = KindSizes().at(c.kind);
  return c.width == 0 && k.width == 0 && !k.textSized;
}

// The width a control's own text needs (0 for controls without text of their own).
int TextWidth(const ControlDescription& c) {
  const KindSize& k = KindSizes().at(c.kind);
  if (!k.textSized) return 0;
  return k.width + TextUnits(c.text) + 2;
}

int NaturalWidth(const ControlDescription& c) {
  if (c.width != 0) return c.width;
  const KindSize& k = KindSizes().at(c.kind);
  if (!k.textSized) return k.width;
  return (c.kind == "button" || c.kind == "default") ? std::max(TextWidth(c), 50) : TextWidth(c);
}

// Sized controls without text of their own may be narrowed to fit a row.
bool Shrinks(const ControlDescription& c) {
  return c.width == 0 && !KindSizes().at(c.kind).textSized && KindSizes().at(c.kind).width > kShrunkMinimum;
}

// Dummies (IDs without a visible control) and markers take no room in the rows.
bool OutOfFlow(const ControlDescription& c) { return c.kind == "dummy" || c.kind == "marker"; }

bool IsCombo(const ControlDescription& c) { return c.kind == "combo" || c.kind == "ecombo" || c.kind == "pcombo"; }

// A row that starts with a label for the controls after it; the labels of such rows in one column or
// group share one width, so that the controls after them line up.
bool LeadingLabel(const RowDescription& row) {
  return !row.isGroup && !row.alignRight && row.controls.size() >= 2 && row.controls[0].kind == "label" && row.controls[0].width == 0;
}

int NaturalHeight(const ControlDescription& c) { return c.height != 0 ? c.height : KindSizes().at(c.kind).height; }

class Layout {
 public:
  explicit Layout(const DialogDescription& d) : dialog_(d) {}

  // Lays out the rows in a column from (x, y) of the given width; returns the y below them.
  int Rows(const std::vector<RowDescription>& rows, int x, int y, int width) {
    int labelWidth = 0;
    for (const RowDescription& row : rows)
      if (LeadingLabel(row)) labelWidth = std::max(labelWidth, NaturalWidth(row.controls[0]));
    for (const RowDescription& row : rows) {
      y = row.isGroup ? Group(row, x, y, width) : Row(row, x, y, width, LeadingLabel(row) ? labelWidth : 0);
      y += kRowGap;
    }
    return y - (rows.empty() ? 0 : kRowGap);
  }

  std::vector<PlacedControl> controls;

 private:
  int Group(const RowDescription& row, int x, int y, int width) {
    const size_t at = controls.size();
    controls.push_back(PlacedControl{row.group, x, y, width, 0, 0, false});
    const int bottom = Rows(row.rows, x + kGroupSide, y + kGroupTop, width - 2 * kGroupSide) + kGroupBottom;
    controls[at].height = controls[at].templateHeight = bottom - y;
    return bottom;
  }

  // Lays out one row; labelWidth, when not 0, is the width of its leading label.
  int Row(const RowDescription& row, int x, int y, int width, int labelWidth) {
    std::vector<int> widths;
    int fixed = 0, shown = 0;
    // An edit or combo box of no given width after a label, as the row's last control, takes the rest
    // of the row (up to kFieldMaximum), so that the fields of a form end at one edge.
    size_t lastShown = row.controls.size(), inFlow = 0;
    for (size_t i = 0; i < row.controls.size(); ++i) {
      if (OutOfFlow(row.controls[i])) continue;
      lastShown = i;
      ++inFlow;
    }
    // A label, check box or radio button alone on its row takes the whole row: the driver may give it
    // a longer text than the template's (an item's name from the model, a range after it).
    const auto alone = [&](const ControlDescription& c) {
      return inFlow == 1 && c.width == 0 && !row.alignRight && (c.kind == "label" || c.kind == "check" || c.kind == "radio");
    };
    const auto fills = [&](size_t i) {
      const ControlDescription& c = row.controls[i];
      const bool field = c.kind == "edit" || c.kind == "password" || IsCombo(c);
      return Fills(c) || alone(c) || (labelWidth != 0 && i == lastShown && i > 0 && field && c.width == 0);
    };
    int fillCount = 0;
    for (size_t i = 0; i < row.controls.size(); ++i) {
      const ControlDescription& c = row.controls[i];
      if (c.width != 0 && c.width < TextWidth(c)) Fail(row, "control " + std::to_string(c.id) + " is too narrow for its text");
      if (OutOfFlow(c)) {
        widths.push_back(1);
        continue;
      }
      ++shown;
      widths.push_back(labelWidth != 0 && widths.empty() ? labelWidth : fills(i) ? 0 : NaturalWidth(c));
      fixed += widths.back();
      fillCount += fills(i) ? 1 : 0;
    }
    const int gaps = std::max(shown - 1, 0) * kGap;
    const int room = width - gaps - fillCount * kFillMinimum;
    if (fixed > room) {
      // Too wide: controls without text (edits, lists, combos) give up width first, down to a
      // minimum; texts are never cut.
      int shrinkable = 0;
      for (size_t i = 0; i < widths.size(); ++i)
        if (Shrinks(row.controls[i])) shrinkable += widths[i] - kShrunkMinimum;
      const int excess = fixed - room;
      if (excess > shrinkable) Fail(row, "its controls need " + std::to_string(fixed + gaps) + " of " + std::to_string(width) + " units of width");
      fixed = 0;
      for (size_t i = 0; i < widths.size(); ++i) {
        if (Shrinks(row.controls[i])) widths[i] -= (widths[i] - kShrunkMinimum) * excess / shrinkable + 1;
        if (!OutOfFlow(row.controls[i])) fixed += widths[i];
      }
    }
    const int fillWidth = fillCount > 0 ? (width - gaps - fixed) / fillCount : 0;
    for (const ControlDescription& c : row.controls) {
      if (alone(c) && TextWidth(c) > fillWidth) Fail(row, "its text needs " + std::to_string(TextWidth(c)) + " of " + std::to_string(fillWidth) + " units of width");
    }
    int height = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
      if (OutOfFlow(row.controls[i])) continue;
      if (widths[i] == 0) widths[i] = Fills(row.controls[i]) || alone(row.controls[i]) ? fillWidth : std::min(fillWidth, kFieldMaximum);
      height = std::max(height, NaturalHeight(row.controls[i]));
    }
    int total = gaps;
    for (size_t i = 0; i < widths.size(); ++i)
      if (!OutOfFlow(row.controls[i])) total += widths[i];
    int pen = row.alignRight ? x + width - total : x;
    for (size_t i = 0; i < row.controls.size(); ++i) {
      const ControlDescription& c = row.controls[i];
      // Dummies take no room at all: they carry an ID for the code and are never seen.
      PlacedControl p{c, c.x, c.y, c.placed ? c.width : 0, c.placed ? c.height : 0, c.placed ? c.height : 0, false};
      if (!OutOfFlow(c)) {
        p.x = pen;
        p.width = widths[i];
        p.height = NaturalHeight(c);
        p.y = y + (height - p.height) / 2;
        p.templateHeight = IsCombo(c) ? kDropDownHeight : p.height;
        pen += widths[i] + kGap;
      }
      controls.push_back(p);
    }
    return y + height;
  }

  [[noreturn]] void Fail(const RowDescription& row, const std::string& what) const {
    const std::string first = row.controls.empty() ? std::string() : std::to_string(row.controls.front().id);
    throw DescriptionError("dialog " + std::to_string(dialog_.id) + ", row of control " + first + ": " + what);
  }

  const DialogDescription& dialog_;
};

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

std::string Statement(const PlacedControl& p) {
  const ControlDescription& c = p.described;
  std::ostringstream s;
  const std::string rect = std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.width) + ", " +
                           std::to_string(p.templateHeight);
  const std::string id = std::to_string(c.id);
  auto control = [&](const std::string& text, const char* cls, const std::string& style) {
    s << "    CONTROL " << Quoted(text) << ", " << id << ", \"" << cls << "\", " << style << ", " << rect;
  };
  if (c.kind == "label" || c.kind == "text") {
    s << "    LTEXT " << Quoted(c.text) << ", " << id << ", " << rect << (p.insideRadioGroup ? ", SS_LEFT | NOT WS_GROUP" : "");
  }
  else if (c.kind == "edit") s << "    EDITTEXT " << id << ", " << rect << ", ES_AUTOHSCROLL";
  else if (c.kind == "password") s << "    EDITTEXT " << id << ", " << rect << ", ES_AUTOHSCROLL | ES_PASSWORD";
  else if (c.kind == "memo") s << "    EDITTEXT " << id << ", " << rect << ", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL";
  else if (c.kind == "combo" || c.kind == "pcombo") s << "    COMBOBOX " << id << ", " << rect << ", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP";
  // An editable combo box shows its lines as text, as its edit does: the system draws them.
  else if (c.kind == "ecombo") s << "    COMBOBOX " << id << ", " << rect << ", CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP";
  else if (c.kind == "list") s << "    LISTBOX " << id << ", " << rect << ", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP";
  else if (c.kind == "mlist") s << "    LISTBOX " << id << ", " << rect << ", LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_USETABSTOPS | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP";
  else if (c.kind == "olist") s << "    LISTBOX " << id << ", " << rect << ", LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP";
  else if (c.kind == "check") control(c.text, "Button", "BS_AUTOCHECKBOX | WS_TABSTOP");
  else if (c.kind == "radio") control(c.text, "Button", p.firstOfGroup ? "BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP" : "BS_AUTORADIOBUTTON");
  else if (c.kind == "button") s << "    PUSHBUTTON " << Quoted(c.text) << ", " << id << ", " << rect;
  else if (c.kind == "default") s << "    DEFPUSHBUTTON " << Quoted(c.text) << ", " << id << ", " << rect;
  else if (c.kind == "spin") control("", "msctls_updown32", "UDS_ARROWKEYS | UDS_NOTHOUSANDS");
  else if (c.kind == "slider") control("", "msctls_trackbar32", "TBS_AUTOTICKS | WS_TABSTOP");
  else if (c.kind == "scroll") control("", "ScrollBar", "SBS_HORZ");
  else if (c.kind == "picture") control("", "Static", "SS_LEFT");
  else if (c.kind == "icon") control("", "Static", "SS_ICON");
  else if (c.kind == "group") s << "    GROUPBOX " << Quoted(c.text) << ", " << id << ", " << rect;
  else if (c.kind == "tabs") control("", "SysTabControl32", "WS_TABSTOP");
  else if (c.kind == "tree") control("", "SysTreeView32", "TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP");
  else control("", "Static", "SS_LEFT | NOT WS_VISIBLE");  // dummy or marker: an ID the code names, never shown
  return s.str();
}

}  // namespace

PlacedDialog LayOutDialog(const DialogDescription& dialog) {
  PlacedDialog placed;
  placed.described = &dialog;
  placed.width = dialog.page ? kPageWidth : (dialog.width != 0 ? dialog.width : kModalWidth);
  Layout layout(dialog);
  const int columns = static_cast<int>(dialog.columns.size());
  const int content = placed.width - 2 * kMargin - (columns - 1) * kColumnGap;
  std::vector<int> widths(static_cast<size_t>(columns), content / columns);
  if (!dialog.columnWidths.empty()) widths = dialog.columnWidths;
  int sum = 0;
  for (int w : widths) sum += w;
  if (sum > content) throw DescriptionError("dialog " + std::to_string(dialog.id) + ": its columns need " + std::to_string(sum) + " of " + std::to_string(content) + " units of width");
  int bottom = kMargin;
  int left = kMargin;
  for (int i = 0; i < columns; ++i) {
    bottom = std::max(bottom, layout.Rows(dialog.columns[static_cast<size_t>(i)], left, kMargin, widths[static_cast<size_t>(i)]));
    left += widths[static_cast<size_t>(i)] + kColumnGap;
  }
  if (!dialog.footer.empty()) bottom = layout.Rows(dialog.footer, kMargin, bottom + kRowGap + kGap, placed.width - 2 * kMargin);
  placed.height = dialog.page ? kPageHeight : bottom + kMargin;
  if (bottom + kMargin > placed.height)
    throw DescriptionError("dialog " + std::to_string(dialog.id) + ": its rows need " + std::to_string(bottom + kMargin) + " of " +
                           std::to_string(placed.height) + " units of height");
  placed.controls = std::move(layout.controls);
  std::set<int32_t> ids;
  for (const PlacedControl& p : placed.controls)
    if (p.described.id != -1 && !ids.insert(p.described.id).second)
      throw DescriptionError("dialog " + std::to_string(dialog.id) + ": control " + std::to_string(p.described.id) + " twice");
  bool previousRadio = false;
  size_t lastRadio = placed.controls.size();
  for (size_t i = 0; i < placed.controls.size(); ++i) {
    PlacedControl& p = placed.controls[i];
    if (p.described.kind != "radio") {
      previousRadio = false;
      continue;
    }
    p.firstOfGroup = (!previousRadio && !p.described.continuesGroup) || p.described.startsGroup;
    // A button that joins the group across other controls: they must not start a group of their own,
    // as a label does by default, or the group would end before the button.
    if (p.described.continuesGroup && lastRadio < i) {
      for (size_t j = lastRadio + 1; j < i; ++j) placed.controls[j].insideRadioGroup = true;
    }
    previousRadio = true;
    lastRadio = i;
  }
  return placed;
}

std::string DialogScript(const std::vector<PlacedDialog>& dialogs) {
  std::ostringstream rc;
  rc << "/* Made by tools/resgen from the dialog descriptions in data/resources/dialogs. */\n";
  for (const PlacedDialog& d : dialogs) {
    rc << "\n" << d.described->id << " DIALOGEX 0, 0, " << d.width << ", " << d.height << "\n";
    rc << (d.described->page ? "STYLE DS_SETFONT | DS_CONTROL | WS_CHILD | WS_CAPTION\n"
                        : "STYLE DS_SETFONT | DS_MODALFRAME | DS_CONTEXTHELP | WS_POPUP | WS_CAPTION | WS_SYSMENU\n");
    rc << "CAPTION " << Quoted(d.described->title) << "\nFONT 8, \"MS Shell Dlg\", 400, 0, 1\nBEGIN\n";
    for (const PlacedControl& p : d.controls) rc << Statement(p) << "\n";
    rc << "END\n";
  }
  return rc.str();
}

}  // namespace resgen
