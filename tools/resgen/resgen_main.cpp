// resgen: makes generated parts of the resource module.
#include "command_line.h"
#include "dialog_layout.h"
#include "layout_description.h"
#include "layout_sketch.h"
#include "picture_set.h"
#include "tool_files.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

constexpr const char* kUsage =
    "usage: resgen layout DESCRIPTION.yaml FOLDER\n"
    "       resgen pictures DESCRIPTION.yaml FOLDER\n"
    "       resgen dialogs OUTPUT.rc DESCRIPTION.yaml...\n"
    "Makes generated parts of the resource module, every file of a run or none:\n"
    "  layout     the layout pictures (one bitmap per picture ID), the resource lines that name them\n"
    "             and the UiLayerRow tables\n"
    "  pictures   the fixed icons and bitmaps and their resource lines\n"
    "  dialogs    the dialog templates, laid out in dialog units (OUTPUT.rc - writes standard output)\n"
    "  -h, --help   this text; --version the package version\n"
    "Exit status: 0 made; 1 a description cannot be read or is wrong, or a file cannot be written;\n"
    "2 wrong command line; 128 + N ended by signal N (SIGINT,\n"
    "SIGTERM, SIGHUP, SIGPIPE), with what it made removed.\n";

constexpr kvt::cli::ToolSpec kTool{"resgen", kUsage, {}};

namespace fs = std::filesystem;
using resgen::DescriptionError;
using resgen::LayoutTable;
using resgen::LayoutPicture;

// Turns a failed Stage into an exception, so that the handler in Run ends the run before Commit.
void WriteFile(kvt::cli::OutputFiles& files, const fs::path& path, const std::string& text) {
  std::string error;
  if (!files.Stage(path.string(), text, &error)) throw std::runtime_error(error);
}

// The file names must match those MakeLayoutPictures stages in the same folder: ID 12 becomes 12
// BITMAP "FOLDER/12.bmp". The map is ordered, so the lines come out by ascending ID.
std::string ResourceLines(const std::map<uint32_t, LayoutPicture>& pictures, const fs::path& folder) {
  std::ostringstream rc;
  rc << "/* Made by tools/resgen from layout_pictures.yaml. */\n";
  for (const auto& [id, picture] : pictures) rc << id << " BITMAP \"" << (folder / (std::to_string(id) + ".bmp")).string() << "\"\n";
  return rc.str();
}

// Builds a C++ header as text: the row struct, one array for each table, then an index of the
// tables. The arrays have to come before the index, which refers to them by name. Each table name
// is written both as an identifier and as a string, so it must be a valid C++ identifier.
std::string RowTables(const std::vector<LayoutTable>& tables) {
  std::ostringstream h;
  // The row is packed to 4 + 1 + 1 + 1 + 1 = 8 bytes, and the emitted static_assert makes the
  // build stop if a field change alters that.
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
      // Six rows go on a line: rows 0, 6 and 12 start new ones. A row without a picture (ID 0)
      // gets module 0, the others 1. A position outside 0 to 255 would not compile, since braces
      // refuse to narrow a constant to uint8_t.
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
    // With fewer than eight digits the remaining bases are zero in the compiled table, because a
    // short initialiser list zero-fills the array. More than eight would not compile, which is why
    // MakeLayoutPictures refuses them beforehand.
    for (size_t i = 0; i < table.digits.size(); ++i) h << (i ? ", " : "") << table.digits[i].base;
    h << "}, " << table.firstAllowed << ", " << table.lastAllowed << "},\n";
  }
  h << "};\n\n}  // namespace kvt::ui\n";
  return h.str();
}

// Dialogs from all the descriptions are placed first and then written as a single script, so an
// error in one of them leaves nothing staged.
void MakeDialogs(const std::string& output, const std::vector<std::string>& descriptions, kvt::cli::OutputFiles& files) {
  const std::vector<resgen::DialogDescription> dialogs = resgen::LoadDialogDescriptions(descriptions);
  std::vector<resgen::PlacedDialog> placed;
  for (const resgen::DialogDescription& dialog : dialogs) placed.push_back(resgen::LayOutDialog(dialog));
  WriteFile(files, output, resgen::DialogScript(placed));
}

void MakePictures(const std::string& description, const std::string& output, kvt::cli::OutputFiles& files) {
  // The resource lines carry full paths, so they do not depend on the directory the resource
  // compiler is started from.
  const fs::path out = fs::absolute(output);
  fs::create_directories(out / "pictures");
  // WritePictures runs as an argument, so the pictures are staged before the script that names
  // them.
  WriteFile(files, out / "pictures.rc",
            resgen::WritePictures(resgen::LoadPictureSet(description), (out / "pictures").string(), files));
}

void MakeLayoutPictures(const std::string& description, const std::string& output, kvt::cli::OutputFiles& files) {
  const std::vector<LayoutTable> tables = resgen::LoadLayoutDescription(description);
  // Checked before anything is drawn, because RowTables writes the digits into an array of eight
  // bases.
  for (const LayoutTable& table : tables)
    if (table.digits.size() > 8) throw DescriptionError("table " + table.name + ": more than 8 digits");
  // Keyed by picture ID, so an ID gives one bitmap file however many table rows use it.
  const std::map<uint32_t, LayoutPicture> pictures = resgen::CollectLayoutPictures(tables);
  const fs::path out = fs::absolute(output);
  const fs::path folder = out / "layout";
  fs::create_directories(folder);
  for (const auto& [id, picture] : pictures) {
    const resgen::PictureCanvas canvas = resgen::DrawLayoutSketch(*picture.table, picture.row);
    const std::vector<uint8_t> bytes = canvas.BitmapFile();
    // Built from an iterator range, so the string keeps the bitmap's zero bytes.
    WriteFile(files, folder / (std::to_string(id) + ".bmp"), std::string(bytes.begin(), bytes.end()));
  }
  WriteFile(files, out / "layout_pictures.rc", ResourceLines(pictures, folder));
  WriteFile(files, out / "ui_layer_tables.h", RowTables(tables));
}

// Checks the operands, gathers the inputs, makes the files and commits them last. The Make
// functions report trouble by throwing, which is turned into an exit status here.
int Run(const kvt::cli::CommandLine& line) {
  const std::vector<std::string>& operands = line.operands();
  const std::string mode = operands.empty() ? "" : operands[0];
  // Layout and pictures take exactly a description and a folder after the mode. Dialogs takes an
  // output and at least one description, hence three operands or more.
  if (!((mode == "layout" || mode == "pictures") && operands.size() == 3) && !(mode == "dialogs" && operands.size() >= 3)) {
    return kvt::cli::UsageError(kTool, "takes layout, pictures or dialogs and their files");
  }
  // The descriptions are the inputs: the dialogs' script is named on the command line, the pictures'
  // files in the output folder are refused as they are staged.
  std::vector<kvt::cli::InputFile> inputs;
  // The operand order differs by mode: dialogs names its output first and its inputs from operand
  // 2 on, the others name the input first.
  if (mode == "dialogs") {
    for (size_t i = 2; i < operands.size(); ++i) inputs.push_back({"a dialog description", operands[i]});
    // A non-empty result is the message to show. The check comes before any description is read,
    // so a script named over its own input ends as a usage error.
    if (const std::string over = kvt::cli::OutputOverInput({operands[1]}, inputs); !over.empty()) {
      return kvt::cli::UsageError(kTool, over);
    }
  } else {
    inputs.push_back({"the description", operands[1]});
  }
  kvt::cli::OutputFiles files(inputs);
  try {
    // The mode was checked above, so the last branch can only be dialogs.
    if (mode == "layout") MakeLayoutPictures(operands[1], operands[2], files);
    else if (mode == "pictures") MakePictures(operands[1], operands[2], files);
    else MakeDialogs(operands[1], std::vector<std::string>(operands.begin() + 2, operands.end()), files);
  } catch (const std::exception& e) {  // DescriptionError, and what yaml-cpp throws on a malformed file
    // Returning here skips Commit, so a failure halfway does not commit the files staged before
    // it.
    return kvt::cli::Failure(kTool, e.what());
  }
  std::string error;
  // Reached only when every file has been staged, which is what makes a run produce all its files
  // or none.
  return files.Commit(&error) ? kvt::cli::kExitOk : kvt::cli::Failure(kTool, error);
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
