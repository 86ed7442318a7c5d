/*
 * Finds the settings file and scans it for the default community. The file is opened anew on each
 * call, so an edit takes effect without a restart. A file that cannot be opened simply yields no
 * lines, which leads to the built-in value.
 */
#include "platform/addons/kvtpmc/settings.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>

namespace kvtpmc {

namespace {

// SNMP's customary read community, the value the shipped kvtpmc.conf carries too.
constexpr const char* kStandardCommunity = "public";

std::string SettingsPath() {
  if (const char* path = std::getenv("KVTPMC_CONF"); path && *path) return path;
  Dl_info info{};
  // Asks the loader which library holds this very function, so the result does not depend on the
  // working directory when the loader reports a full path.
  if (!dladdr(reinterpret_cast<void*>(&SettingsPath), &info) || !info.dli_fname) return {};
  std::string library = info.dli_fname;
  size_t slash = library.rfind('/');
  return (slash == std::string::npos ? std::string() : library.substr(0, slash + 1)) + "kvtpmc.conf";
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::string DefaultCommunity() {
  std::ifstream file(SettingsPath());
  std::string line;
  while (std::getline(file, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t equals = line.find('=');
    // Splits at the first '=' only, so the value may contain more of them; the first matching line
    // wins.
    if (equals != std::string::npos && Trim(line.substr(0, equals)) == "DefaultCommunity")
      return Trim(line.substr(equals + 1));
  }
  return kStandardCommunity;
}

}  // namespace kvtpmc
