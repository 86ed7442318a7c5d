/*
 * Parses two tab-separated texts built into the program into the model table and the set of
 * private object identifiers. Each is parsed on the first call of its accessor and kept in a
 * static, so later calls return a reference to the same data.
 */
#include "devmgmt/device_config.h"

#include <map>
#include <sstream>

namespace kvt::devmgmt {

// Texts of data/devmgmt/*.tsv, generated into the build.
extern const char* const kModelTableText;
extern const char* const kPrivateOidsText;

namespace {

// Rows "a<TAB>b"; blank lines and lines starting with '#' are left out.
std::vector<std::pair<std::string, std::string>> ReadRows(const char* text) {
  std::vector<std::pair<std::string, std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Only the first tab separates; further tabs stay in the second field. A line without a tab is
    // skipped.
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    rows.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return rows;
}

}  // namespace

const std::vector<ModelRow>& ModelTable() {
  static const std::vector<ModelRow> table = [] {
    std::vector<ModelRow> rows;
    for (auto& [prefix, name] : ReadRows(kModelTableText)) {
      // Compares with the preceding row only, so rows of one model must stand together: names A,
      // A, B give true, false, true.
      bool base = rows.empty() || rows.back().model_name != name;
      rows.push_back({prefix, name, base});
    }
    return rows;
  }();
  return table;
}

const PrivateOids& VendorOids() {
  static const PrivateOids oids = [] {
    std::map<std::string, std::string> byName;
    // When a name occurs twice, the later row wins. A name that is absent from the text yields an
    // empty string below.
    for (auto& [name, oid] : ReadRows(kPrivateOidsText)) byName[name] = oid;
    return PrivateOids{byName["NetWareSAPUnitName"], byName["FaxISDNG4Kit"],      byName["FaxLineSwitchKit"],
                       byName["FaxMaxSpeedDial"],    byName["PaperSizeGroupSetting"], byName["PaperSize8KSetting"],
                       byName["FinisherBookletInfo"]};
  }();
  return oids;
}

}  // namespace kvt::devmgmt
