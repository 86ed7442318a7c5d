/*
 * String work behind the form list: it splits paths, judges whether one can name a form file and
 * keeps the current path in front. No window, registry or disk is touched, so an accepted path may
 * still name a file that does not exist.
 */
#include "fax/forms/form_path_list.h"

#include <algorithm>

namespace {

constexpr size_t kShortNameChars = 8;

}  // namespace

void uiSplitFormPath(const std::u16string& path, std::u16string* folder, std::u16string* name) {
  const size_t slash = path.rfind(u'\\');
  if (folder != nullptr) *folder = slash == std::u16string::npos ? path : path.substr(0, slash);
  if (name != nullptr) {
    const std::u16string last = slash == std::u16string::npos ? path : path.substr(slash + 1);
    *name = last.substr(0, last.find(u'.'));
  }
}

BOOL uiIsErrForm(const std::u16string& path) {
  // The dots are counted over the whole path, so one in a folder name refuses the file too:
  // "C:\a.b\form.cov" has two.
  if (path.empty() || path.size() > kFormPathChars || std::count(path.begin(), path.end(), u'.') != 1) return TRUE;
  std::u16string name;
  uiSplitFormPath(path, nullptr, &name);
  return name.size() > kShortNameChars ? TRUE : FALSE;
}

std::vector<std::u16string> uiFormOpeningLines(const std::vector<std::u16string>& stored,
                                               const std::u16string& current) {
  std::vector<std::u16string> lines;
  if (!current.empty()) lines.push_back(current);
  for (const std::u16string& path : stored) {
    // Tested before each push, so a current path takes one of the ten places and the tenth other
    // path is dropped.
    if (lines.size() == kFormListMax) break;
    if (path != current) lines.push_back(path);
  }
  return lines;
}

void uiFormTakePath(std::vector<std::u16string>* lines, const std::u16string& path) {
  const auto found = std::find(lines->begin(), lines->end(), path);
  // Equality is exact, letter case included.
  if (found != lines->end()) lines->erase(found);
  lines->insert(lines->begin(), path);
  if (lines->size() > kFormListMax) lines->resize(kFormListMax);
}
