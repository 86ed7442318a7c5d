/*
 * Builds a printer model from a script's model lines. The sample model's YAML source is loaded
 * once, each line's overlay is laid over that same tree in line order, and the finished tree is
 * compiled into the target folder. YAML::Node is a handle on shared data, so the merging functions
 * take nodes by value and still change the caller's tree. What yaml-cpp or the compiler throws
 * becomes the reason in *why.
 */
#include "model_overlay.h"

#include "compiler.h"
#include "model_files.h"
#include "platform/win/path_map.h"
#include "sandbox_printer.h"
#include "tool_files.h"

#include <filesystem>

namespace kvt::ui {
namespace {

// A record list: a sequence of maps that each carry an id.
bool IsRecordList(const YAML::Node& node) {
  // An empty sequence passes too, so records can be added to an empty base list, and an empty
  // overlay list leaves the base's records as they are.
  if (!node.IsSequence()) return false;
  for (const YAML::Node& entry : node) {
    if (!entry.IsMap() || !entry["id"]) return false;
  }
  return true;
}

// The record is replaced whole, its fields are not merged, so an overlay has to write it out in
// full. With base ids 1 and 2, id 2 takes over index 1 and id 5 lands at index 2. An id that is no
// number throws.
void PutRecord(YAML::Node list, const YAML::Node& record) {
  const long id = record["id"].as<long>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]["id"].as<long>() == id) {
      list[i] = record;
      return;
    }
  }
  list.push_back(record);
}

// The overlay a line carries; throws YAML::Exception for a text that is no YAML, false for one that
// is no map.
bool ReadOverlay(const SetupLine& line, const std::string& scriptFolder, YAML::Node* overlay, std::string* why) {
  const std::string text = kvt::win::ToUtf8(line.arguments[0].text);
  if (line.verb == "model") {
    *overlay = YAML::Load(text);
  } else {
    // An absolute path in the line replaces the script's folder, as operator/ does for paths.
    const std::filesystem::path path = std::filesystem::path(scriptFolder) / text;
    std::string source;
    if (!kvt::cli::ReadInput(path.string(), {"a model overlay", kvt::cli::kLargestTextSource}, &source, why)) return false;
    *overlay = YAML::Load(source);
  }
  if (!overlay->IsMap()) {
    *why = "a model overlay is a YAML map";
    return false;
  }
  return true;
}

}  // namespace

bool IsModelVerb(const std::string& verb) { return verb == "model" || verb == "model-file"; }

void OverlaySource(YAML::Node base, const YAML::Node& overlay) {
  for (const auto& entry : overlay) {
    const std::string key = entry.first.as<std::string>();
    const YAML::Node& value = entry.second;
    // A key the base lacks gives an undefined node, which fails both type tests below, so the
    // overlay's value goes in whole.
    YAML::Node current = base[key];
    if (current.IsSequence() && IsRecordList(current) && IsRecordList(value)) {
      for (const YAML::Node& record : value) PutRecord(current, record);
    } else if (current.IsMap() && value.IsMap()) {
      OverlaySource(current, value);
    } else {
      base[key] = value;
    }
  }
}

bool BuildOverlaidModel(const std::vector<SetupLine>& lines, const std::string& baseSource, const std::string& scriptFolder,
                        const std::string& folder, OverlaidModel* model, int* line, std::string* why) {
  *line = 0;
  YAML::Node source;
  bool overlaid = false;
  try {
    for (const SetupLine& setup : lines) {
      if (!IsModelVerb(setup.verb)) continue;
      *line = setup.line;
      if (!overlaid) source = YAML::LoadFile(baseSource);
      overlaid = true;
      YAML::Node overlay;
      if (!ReadOverlay(setup, scriptFolder, &overlay, why)) return false;
      OverlaySource(source, overlay);
    }
    if (!overlaid) return false;
    // *line still names the last model line here, so a compile failure is reported there whichever
    // overlay caused it.
    const dddc::CompiledModel compiled = dddc::compileModel(source, {});
    std::filesystem::create_directories(folder);
    dddc::writeModelFiles(compiled, folder);
    model->folder = folder;
    model->dataFile = kvt::win::FromUtf8(compiled.main.name);
  } catch (const std::exception& e) {  // yaml-cpp's exceptions, the compiler's CompileError, the file system's
    *why = std::string("the model does not build: ") + e.what();
    return false;
  }
  // The sample models' fax forms go with every model installed.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kvt::print::ProgramFolder(), ec)) {
    if (entry.path().extension() == ".zfd") {
      std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }
  return true;
}

}  // namespace kvt::ui
