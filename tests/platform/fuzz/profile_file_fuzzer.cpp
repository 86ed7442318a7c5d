// Profile (INI) files from arbitrary bytes, read in code page 1252 or 932 (the first byte chooses):
// every section, key and value is looked up, one value set and one key and section removed, and the
// file written back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/profile_file.h"

namespace {

std::string TempPath() {
  static const std::string path = "/tmp/kvt-profile-fuzz-" + std::to_string(getpid()) + ".ini";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static UINT current = 0;
  const UINT codePage = (data[0] & 1) != 0 ? 932 : 1252;
  if (codePage != current) kvt::test::SetAnsiCodePage(current = codePage);
  FILE* f = std::fopen(TempPath().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  kvt::profile::IniFile ini;
  if (!ini.Load(TempPath())) return 0;
  const auto sections = ini.SectionNames();
  for (const std::u16string& section : sections) {
    ini.SectionLines(section);
    if (auto keys = ini.KeyNames(section)) {
      for (const std::u16string& key : *keys) ini.Value(section, key);
    }
  }
  if (!sections.empty()) {
    ini.SetValue(sections.front(), u"FuzzKey", u"value");
    if (auto keys = ini.KeyNames(sections.front()); keys && !keys->empty()) ini.DeleteKey(sections.front(), keys->front());
    ini.DeleteSection(sections.back());
  }
  ini.Save(TempPath());
  return 0;
}
