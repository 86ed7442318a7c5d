// resgen: makes generated parts of the resource module.
//   resgen layout DESCRIPTION.yaml FOLDER   the layout pictures (one bitmap per picture ID), the resource
//                                           lines that name them and the UiLayerRow tables
//   resgen dialogs OUTPUT.rc DESCRIPTION... the dialog templates, laid out in dialog units
//   resgen pictures DESCRIPTION.yaml FOLDER the fixed icons and bitmaps and their resource lines
#include "dialog_layout.h"
#include "layout_description.h"
#include "layout_sketch.h"
#include "picture_set.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using resgen::DescriptionError;
using resgen::LayoutTable;
using resgen::LayoutPicture;

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ResourceLines(const std::map<uint32_t, LayoutPicture>& pictures, const fs::path& folder) {
  std::ostringstream rc;
  rc << "/* Made by tools/resgen from layout_pictures.yaml. */\n";
  for (const auto& [id, picture] : pictures) rc << id << " BITMAP \"" << (folder / (std::to_string(id) + ".bmp")).string() << "\"\n";
  return rc.str();
}

std::string RowTables(const std::vector<LayoutTable>& tables) {
  std::ostringstream h;
  h << "// The layout-picture tables: made by tools/resgen from data/resources/layout_pictures.yaml.\n"
       "#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\nnamespace kvt::ui {\n\n"
       "#pragma pack(push, 1)\n"
       "// One picture of a layered preview: bitmap resource ID (0: none), position in the picture\n"
       "// control, module selector (1 or 2, both the resource module) and a reserved byte.\n"
       "struct UiLayerRow {\n  uint32_t bitmapId;\n  uint8_t x;\n  uint8_t y;\n  uint8_t module;\n  uint8_t reserved;\n};\n"
       "#pragma pack(pop)\nstatic_assert(sizeof(UiLayerRow) == 8);\n\n";
  for (const LayoutTable& table : tables) {
    h << "inline constexpr UiLayerRow " << table.name << "[" << table.rows.size() << "] = {";
    for (size_t row = 0; row < table.rows.size(); ++row) {
      const resgen::LayoutRow& r = table.rows[row];
      h << (row % 6 == 0 ? "\n    " : " ") << "{" << r.bitmapId << ", " << r.place.x << ", " << r.place.y << ", " << (r.bitmapId != 0 ? 1 : 0)
        << ", 0},";
    }
    h << "\n};\n";
  }
  h << "\n// Every table with the digit bases of its index and the picture IDs it may use.\n"
       "struct UiLayerTableInfo {\n  const char* name;\n  const UiLayerRow* rows;\n  size_t rowCount;\n"
       "  uint32_t bases[8];\n  uint32_t firstId;\n  uint32_t lastId;\n};\n\n"
       "inline constexpr UiLayerTableInfo kUiLayerTables[] = {\n";
  for (const LayoutTable& table : tables) {
    h << "    {\"" << table.name << "\", " << table.name << ", " << table.rows.size() << ", {";
    for (size_t i = 0; i < table.digits.size(); ++i) h << (i ? ", " : "") << table.digits[i].base;
    h << "}, " << table.firstAllowed << ", " << table.lastAllowed << "},\n";
  }
  h << "};\n\n}  // namespace kvt::ui\n";
  return h.str();
}

void MakeDialogs(const std::string& output, const std::vector<std::string>& descriptions) {
  const std::vector<resgen::DialogDescription> dialogs = resgen::LoadDialogDescriptions(descriptions);
  std::vector<resgen::PlacedDialog> placed;
  for (const resgen::DialogDescription& dialog : dialogs) placed.push_back(resgen::LayOutDialog(dialog));
  WriteFile(output, resgen::DialogScript(placed));
}

void MakePictures(const std::string& description, const std::string& output) {
  const fs::path out = fs::absolute(output);
  WriteFile(out / "pictures.rc", resgen::WritePictures(resgen::LoadPictureSet(description), (out / "pictures").string()));
}

void MakeLayoutPictures(const std::string& description, const std::string& output) {
    const std::vector<LayoutTable> tables = resgen::LoadLayoutDescription(description);
    for (const LayoutTable& table : tables)
      if (table.digits.size() > 8) throw DescriptionError("table " + table.name + ": more than 8 digits");
    const std::map<uint32_t, LayoutPicture> pictures = resgen::CollectLayoutPictures(tables);
    const fs::path out = fs::absolute(output);
    const fs::path folder = out / "layout";
    fs::create_directories(folder);
    for (const auto& [id, picture] : pictures) {
      const resgen::PictureCanvas canvas = resgen::DrawLayoutSketch(*picture.table, picture.row);
      const std::vector<uint8_t> bytes = canvas.BitmapFile();
      WriteFile(folder / (std::to_string(id) + ".bmp"), std::string(bytes.begin(), bytes.end()));
    }
    WriteFile(out / "layout_pictures.rc", ResourceLines(pictures, folder));
    WriteFile(out / "ui_layer_tables.h", RowTables(tables));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "layout" && argc == 4) || (mode == "pictures" && argc == 4) || (mode == "dialogs" && argc >= 4))) {
    std::fprintf(stderr,
                 "usage: resgen layout DESCRIPTION.yaml OUTPUT-FOLDER\n       resgen pictures DESCRIPTION.yaml OUTPUT-FOLDER\n"
                 "       resgen dialogs OUTPUT.rc DESCRIPTION.yaml...\n");
    return 2;
  }
  try {
    if (mode == "layout") MakeLayoutPictures(argv[2], argv[3]);
    else if (mode == "pictures") MakePictures(argv[2], argv[3]);
    else MakeDialogs(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  } catch (const std::exception& e) {  // DescriptionError, and what yaml-cpp throws on a malformed file
    std::fprintf(stderr, "resgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
