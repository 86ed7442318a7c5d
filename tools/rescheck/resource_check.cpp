/*
 * Compares a resource module with a YAML list of what it must hold and returns the differences as
 * findings. LoadExpectations reads and validates the list, CheckModule goes through its windows,
 * strings, icons and bitmaps in that order, and Describe turns a finding into one line of text.
 * For a string, ParseInserts extracts the inserts of the module's text and CompareInserts holds
 * them against the letters the list gives for the callers.
 */
#include "resource_check.h"

#include "platform/res/dialog_template.h"
#include "platform/res/resource.h"
#include "tool_files.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <yaml-cpp/yaml.h>

namespace kvt::rescheck {
namespace {

struct Insert {
  int position = 0;  // 1-9 for positional inserts, 0 for sequential ones
  char kind = 0;     // s, d or c
};

// Integer conversions fold into d, so a listed d matches %u and %x as well. 0 means that the
// character is no conversion.
char KindOf(char16_t conversion) {
  switch (conversion) {
    case u's': return 's';
    case u'd': case u'i': case u'u': case u'x': case u'X': return 'd';
    case u'c': return 'c';
    default: return 0;
  }
}

// The inserts of a text: "%%" is a literal; in positional texts "%Nk" (N 1-9) is an insert and a
// bare "%k" a sequential one; in sequential texts "%[flags][width][.prec][l|h]k" is an insert. Any
// other '%' stays a literal.
std::vector<Insert> ParseInserts(const std::u16string& text, bool sequential) {
  std::vector<Insert> inserts;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    // Both signs are skipped, so the second cannot start an insert: %%d is the literal text %d.
    if (i + 1 < text.size() && text[i + 1] == u'%') {
      ++i;
      continue;
    }
    size_t at = i + 1;
    // One digit only: %2s is insert 2 of kind s, but %12d stays literal because 2 is no
    // conversion. In a sequential text the digit is a width, so %5d goes on to the scan below.
    if (!sequential && at + 1 < text.size() && text[at] >= u'1' && text[at] <= u'9' && KindOf(text[at + 1]) != 0) {
      inserts.push_back({text[at] - u'0', KindOf(text[at + 1])});
      i = at + 1;
      continue;
    }
    if (!sequential) {
      // The ordered formatter knows only "%N"; a bare conversion is a sequential insert by mistake.
      if (at < text.size() && KindOf(text[at]) != 0) inserts.push_back({0, KindOf(text[at])});
      continue;
    }
    while (at < text.size() && (text[at] == u'-' || text[at] == u'+' || text[at] == u' ' || text[at] == u'#' || text[at] == u'0')) ++at;
    while (at < text.size() && ((text[at] >= u'0' && text[at] <= u'9') || text[at] == u'.')) ++at;
    while (at < text.size() && (text[at] == u'l' || text[at] == u'h')) ++at;
    // Flags, width, precision and length are passed over by now: %-10.2ls has reached its s. A
    // space is a flag, so "50% done" holds an insert of kind d. If no conversion follows, i stays
    // put and the search resumes right after this '%'.
    if (at < text.size() && KindOf(text[at]) != 0) {
      inserts.push_back({0, KindOf(text[at])});
      i = at;
    }
  }
  return inserts;
}

std::u16string StringText(HMODULE module, UINT id, bool& found) {
  LPWSTR text = nullptr;
  // With a buffer size of 0, LoadStringW hands out a pointer to the text inside the module, which
  // need not be terminated, so the returned length bounds the copy. An empty string gives 0 as
  // well and counts as not found.
  const INT length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  found = length > 0;
  return found ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

bool HasResource(HMODULE module, LPCWSTR type, UINT id) { return FindResourceW(module, MAKEINTRESOURCEW(id), type) != nullptr; }

void CheckWindow(HMODULE module, const WindowIds& window, std::vector<Finding>& findings) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(window.templateId), RT_DIALOG);
  res::DialogTemplate dialog;
  // The null test must come first, since the later calls need a found resource. Without a template
  // the window gives this single finding instead of one per listed ID.
  if (found == nullptr || !res::ParseDialogTemplate(LockResource(LoadResource(module, found)), SizeofResource(module, found), dialog)) {
    findings.push_back({Problem::MissingTemplate, window.templateId, window.templateId, "no readable dialog template"});
    return;
  }
  std::set<int32_t> ids;
  for (const res::DialogControl& control : dialog.controls) ids.insert(static_cast<int32_t>(control.id));
  auto check = [&](const std::vector<int32_t>& wanted, Problem problem) {
    for (int32_t id : wanted)
      if (ids.count(id) == 0) findings.push_back({problem, window.templateId, id, ""});
  };
  // The lists are checked apart, so an absent ID named in two of them gives two findings.
  check(window.controls, Problem::MissingControl);
  check(window.labels, Problem::MissingLabel);
  check(window.help, Problem::MissingHelp);
  check(window.dimOut, Problem::MissingDimOut);
}

std::vector<int32_t> IdList(const YAML::Node& node) {
  std::vector<int32_t> ids;
  // An absent list counts as empty.
  if (node) for (const YAML::Node& id : node) ids.push_back(id.as<int32_t>());
  return ids;
}

}  // namespace

std::string CompareInserts(const std::u16string& text, const StringUse& use) {
  const std::vector<Insert> inserts = ParseInserts(text, use.sequential);
  if (use.sequential) {
    std::string kinds;
    for (const Insert& insert : inserts) kinds += insert.kind;
    // Sequential arguments are matched by order alone, so kinds, count and order must all agree:
    // "%d of %s" gives ds, which differs from sd.
    return kinds == use.inserts ? std::string() : "the text takes \"" + kinds + "\", the callers pass \"" + use.inserts + "\"";
  }
  // Positional inserts may come in any order and repeat, but each one passed must be shown. With
  // "%2s: %1d" and the letters ds, %2 finds s at index 1 and %1 finds d at index 0, so both are
  // marked and the result is empty.
  std::vector<bool> used(use.inserts.size(), false);
  for (const Insert& insert : inserts) {
    if (insert.position == 0) return "a sequential insert in a positional text";
    const size_t index = static_cast<size_t>(insert.position - 1);
    if (index >= use.inserts.size()) return "insert %" + std::to_string(insert.position) + " is not passed";
    if (use.inserts[index] != insert.kind)
      return "insert %" + std::to_string(insert.position) + " is " + std::string(1, insert.kind) + ", the callers pass " + std::string(1, use.inserts[index]);
    used[index] = true;
  }
  for (size_t i = 0; i < used.size(); ++i)
    if (!used[i]) return "insert %" + std::to_string(i + 1) + " is passed but not shown";
  return {};
}

// Findings hold their own texts, so they remain usable after the module is freed.
std::vector<Finding> CheckModule(HMODULE module, const Expectations& expected) {
  std::vector<Finding> findings;
  for (const WindowIds& window : expected.windows) CheckWindow(module, window, findings);
  for (const StringUse& use : expected.strings) {
    bool found = false;
    const std::u16string text = StringText(module, use.id, found);
    if (!found) {
      findings.push_back({Problem::MissingString, 0, use.id, ""});
      continue;
    }
    const std::string difference = CompareInserts(text, use);
    if (!difference.empty()) findings.push_back({Problem::InsertMismatch, 0, use.id, difference});
  }
  for (UINT id : expected.icons)
    if (!HasResource(module, RT_GROUP_ICON, id)) findings.push_back({Problem::MissingIcon, 0, id, ""});
  for (UINT id : expected.bitmaps)
    if (!HasResource(module, RT_BITMAP, id)) findings.push_back({Problem::MissingBitmap, 0, id, ""});
  return findings;
}

std::string Describe(const Finding& finding) {
  // Indexed by the value of Problem, so the entries must keep the order of its enumerators.
  static const char* const kWhat[] = {"dialog template", "control", "label", "help control", "dim-out control",
                                      "string",          "icon",    "bitmap", "inserts of string"};
  std::string text = std::string(finding.problem == Problem::InsertMismatch ? "" : "missing ") + kWhat[static_cast<int>(finding.problem)] + " " +
                     std::to_string(finding.id);
  // Control 1005 missing from a help list of window 200 reads "missing help control 1005 in
  // template 200"; for a missing template the ID already names it.
  if (finding.window != 0 && finding.problem != Problem::MissingTemplate) text += " in template " + std::to_string(finding.window);
  if (!finding.detail.empty()) text += ": " + finding.detail;
  return text;
}

Expectations LoadExpectations(const std::string& path) {
  std::string text, error;
  if (!kvt::cli::ReadInput(path, {"an expectation file", kvt::cli::kLargestTextSource}, &text, &error)) throw std::runtime_error(error);
  const std::string label = kvt::cli::FileLabel(path);
  Expectations expected;
  // Conversions stay inside this block with the parsing, so a window without template or a string
  // without id also ends as a runtime_error that carries the file's label.
  try {
    const YAML::Node root = YAML::Load(text);
    for (const YAML::Node& w : root["windows"])
      expected.windows.push_back({w["template"].as<int32_t>(), IdList(w["controls"]), IdList(w["labels"]), IdList(w["help"]), IdList(w["dimout"])});
    // Without inserts a string is expected to take none; without sequential it is positional.
    for (const YAML::Node& s : root["strings"])
      expected.strings.push_back({s["id"].as<UINT>(), s["inserts"] ? s["inserts"].as<std::string>() : std::string(),
                                  s["sequential"] && s["sequential"].as<bool>()});
    for (const YAML::Node& id : root["icons"]) expected.icons.push_back(id.as<UINT>());
    for (const YAML::Node& id : root["bitmaps"]) expected.bitmaps.push_back(id.as<UINT>());
  } catch (const YAML::Exception& e) {
    throw std::runtime_error(label + ": " + e.what());
  }
  // KindOf yields no letters but s, d and c, so any other could never match and would show up as a
  // finding against the module.
  for (const StringUse& use : expected.strings)
    if (use.inserts.find_first_not_of("sdc") != std::string::npos)
      throw std::runtime_error(label + ": string " + std::to_string(use.id) + ": inserts are s, d or c");
  return expected;
}

}  // namespace kvt::rescheck
