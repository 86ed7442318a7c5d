/*
 * Turns YAML dialog descriptions into DialogDescription objects for LayOutDialog to place.
 * LoadDialogDescriptions hands each dialog's layout text to ParseLayout, which sorts its lines
 * into columns, groups and footer and has ParseRow and ParseControl take them apart. Nothing is
 * measured here: whether the rows fit is decided during layout. A failed check throws
 * DescriptionError out of the whole load, so no partial list is returned.
 */
#include "dialog_description.h"

#include "layout_description.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <yaml-cpp/yaml.h>

namespace resgen {
namespace {

[[noreturn]] void Fail(int32_t dialog, const std::string& what) {
  throw DescriptionError("dialog " + std::to_string(dialog) + ": " + what);
}

// Strips spaces only; a tab stays. An all-space or empty string is caught first, because substr
// throws when its start is npos.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  const size_t e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

ControlDescription ParseControl(int32_t dialog, const std::string& token) {
  ControlDescription c;
  std::string rest = Trim(token);
  // Cuts the first word off rest. With nothing left it gives an empty word, which the checks below
  // refuse as a kind or an ID.
  auto next = [&rest]() {
    const size_t space = rest.find(' ');
    std::string word = rest.substr(0, space);
    rest = space == std::string::npos ? std::string() : Trim(rest.substr(space));
    return word;
  };
  c.kind = next();
  if (c.kind == "radio*" || c.kind == "radio+") {
    c.startsGroup = c.kind == "radio*";
    c.continuesGroup = c.kind == "radio+";
    c.kind = "radio";
  }
  const auto& kinds = KnownControlKinds();
  if (std::find(kinds.begin(), kinds.end(), c.kind) == kinds.end()) Fail(dialog, "unknown control kind in \"" + token + "\"");
  const std::string id = next();
  try {
    size_t used = 0;
    // Base 0 also accepts 0x hexadecimal and, after a leading 0, octal. stoi stops at the first
    // character it cannot use, so "12a" gives used 2 against size 3 and fails.
    c.id = std::stoi(id, &used, 0);
    if (used != id.size()) throw std::invalid_argument(id);
  } catch (const std::exception&) {
    Fail(dialog, "no control ID in \"" + token + "\"");
  }
  if (!rest.empty() && rest[0] == '@') {
    const std::string size = next();
    // "@40x12" fills two fields and "@40x12+5+6" four; "@40x12+5" fills three and is refused.
    const int fields = std::sscanf(size.c_str(), "@%dx%d+%d+%d", &c.width, &c.height, &c.x, &c.y);
    c.placed = fields == 4;
    if ((fields != 2 && fields != 4) || c.width <= 0 || c.height <= 0 || c.x < 0 || c.y < 0)
      Fail(dialog, "bad size in \"" + token + "\"");
    if (c.placed != (c.kind == "marker")) Fail(dialog, "only markers, and every marker, take a place: \"" + token + "\"");
  }
  c.text = rest;
  return c;
}

RowDescription ParseRow(int32_t dialog, std::string text) {
  RowDescription row;
  if (text.rfind("> ", 0) == 0) {
    row.alignRight = true;
    text = text.substr(2);
  }
  size_t at = 0;
  while (true) {
    // Only a bar with spaces around it separates controls, so "A|B" stays one text. In "label 10
    // Name | edit 11" bar is 13 and the next control starts at 16.
    const size_t bar = text.find(" | ", at);
    row.controls.push_back(ParseControl(dialog, text.substr(at, bar == std::string::npos ? std::string::npos : bar - at)));
    if (bar == std::string::npos) break;
    at = bar + 3;
  }
  return row;
}

// Reads the layout text: one row a line; "column" starts the next column; "group ID TEXT {" opens
// a group box whose rows end at a line "}".
void ParseLayout(DialogDescription& d, const std::string& layout) {
  d.columns.emplace_back();
  // A stack of the row lists being filled, innermost last, with a column or the footer at the
  // bottom. Rows go only into the innermost list, so when it reallocates, no pointer on the stack
  // is left dangling.
  std::vector<std::vector<RowDescription>*> open{&d.columns.back()};
  std::istringstream lines(layout);
  for (std::string line; std::getline(lines, line);) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line == "column" || line == "footer") {
      if (open.size() != 1 || open.front() == &d.footer) Fail(d.id, "a " + line + " starts inside a group or the footer");
      // This may move the earlier columns, so the stack is rebuilt right after it.
      if (line == "column") d.columns.emplace_back();
      open = {line == "column" ? &d.columns.back() : &d.footer};
    } else if (line == "}") {
      if (open.size() == 1) Fail(d.id, "a } closes no group");
      open.pop_back();
    } else if (line.rfind("group ", 0) == 0 && line.back() == '{') {
      RowDescription group;
      group.isGroup = true;
      group.group = ParseControl(d.id, Trim(line.substr(0, line.size() - 1)));
      open.back()->push_back(std::move(group));
      open.push_back(&open.back()->back().rows);
    } else {
      open.back()->push_back(ParseRow(d.id, line));
    }
  }
  if (open.size() != 1) Fail(d.id, "a group is not closed");
}

}  // namespace

// A new kind for use in rows also needs an entry in KindSizes(), whose at() lookups throw without
// one, and a branch in Statement(), which otherwise writes an invisible static.
const std::vector<std::string>& KnownControlKinds() {
  static const std::vector<std::string> kinds = {
      "label", "text",   "edit",   "password", "memo", "combo",   "ecombo", "list",  "mlist", "check", "radio",
      "button", "default", "spin", "slider",   "scroll", "picture", "icon",  "group", "tree",  "tabs",   "dummy", "marker",
      "olist", "pcombo"};
  return kinds;
}

std::vector<DialogDescription> LoadDialogDescriptions(const std::vector<std::string>& paths) {
  std::vector<DialogDescription> dialogs;
  for (const std::string& path : paths) {
    ReadingDescription(path, [&] {
      const YAML::Node root = YAML::Load(ReadDescriptionFile(path));
      for (const YAML::Node& node : root["dialogs"]) {
        DialogDescription d;
        d.id = node["id"].as<int32_t>();
        d.page = node["page"] && node["page"].as<bool>();
        d.width = node["width"] ? node["width"].as<int>() : 0;
        d.title = node["title"].as<std::string>();
        ParseLayout(d, node["layout"].as<std::string>());
        if (node["columns"]) d.columnWidths = node["columns"].as<std::vector<int>>();
        if (!d.columnWidths.empty() && d.columnWidths.size() != d.columns.size()) Fail(d.id, "a width is needed for each column");
        // The list spans all paths, so an ID repeated in another file is caught too.
        for (const DialogDescription& other : dialogs)
          if (other.id == d.id) Fail(d.id, "described twice");
        dialogs.push_back(std::move(d));
      }
    });
  }
  return dialogs;
}

}  // namespace resgen
