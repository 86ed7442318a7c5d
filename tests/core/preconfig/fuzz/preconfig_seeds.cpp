// Seeds for the pre-configuration file target: files written line by line with the profile API, as
// kvtui's set-up lines write the model's file: every key in its three forms, every kind of value, the
// macros and the comment, in the section every model falls back to and in the colour model's own.
//   preconfig_fuzzer_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/path_map.h"
#include "platform/win/profile.h"
#include "platform/win/sandbox.h"

namespace {

struct SeedFile {
  const char* name;
  const char16_t* section;
  std::vector<const char16_t*> lines;  // "<key>=<value>"
};

const SeedFile kFiles[] = {
    {"forms.cfg", u"default",
     {u"duplex.enforced=on", u"staple.display=dimout", u"ColorMode.default=gray", u"SECURE_PRINT=on", u"COMMENT=seed one"}},
    {"values.cfg", u"default",
     {u"JobType.enforced=secure_print", u"punch.display=hide", u"banner.default=off", u"MONOCOLOR_PRINT=on",
      u"AccountMode.enforced=1", u"popup_admin.display=show", u"popup_user.default=true"}},
    {"macros.cfg", u"default",
     {u"font_subst.enforced=false", u"fonttype.display=dimout", u"Special1.default=3", u"USE_SPECIAL1=on", u"LOG=on"}},
    {"model.cfg", u"Ormix MF-C4500",
     {u"duplex.default=on", u"ColorMode.enforced=auto_color", u"JobType.display=dimout", u"COMMENT=the model's own"}},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: preconfig_fuzzer_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(folder);
  std::string root = (std::filesystem::temp_directory_path() / "preconfig_seeds.XXXXXX").string();
  if (mkdtemp(root.data()) == nullptr) return 1;
  kvt::sandbox::SetRoot(root);
  for (const SeedFile& file : kFiles) {
    const std::u16string path = u"C:\\" + kvt::win::FromUtf8(file.name);
    for (const char16_t* line : file.lines) {
      const std::u16string text = line;
      const size_t equals = text.find(u'=');
      if (!WritePrivateProfileStringW(file.section, text.substr(0, equals).c_str(), text.substr(equals + 1).c_str(),
                                      path.c_str())) {
        std::fprintf(stderr, "preconfig_fuzzer_seeds: %s cannot be written\n", file.name);
        return 1;
      }
    }
    std::ifstream in(kvt::HostPath(path), std::ios::binary);
    std::ofstream(folder / file.name, std::ios::binary) << in.rdbuf();
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
