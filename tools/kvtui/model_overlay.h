// The set-up lines that change the printer's model before the printer is installed, so that a script
// needs no model of its own:
//   model "<YAML>"        an overlay written in the line, in YAML's flow style
//   model-file "<path>"   an overlay in a YAML file (a path relative to the script's folder)
// over the source of the sample model the session names (--model colour or mono), in the order the
// lines come. An overlay is a map: a record list (conflicts, requirements, input_trays, images ...)
// replaces the base's record of each entry's id or adds the entry at the end; a map (printer_info)
// overlays key by key; anything else replaces the base's value. The result is compiled by the model
// compiler into a folder of the sandbox, with the fax forms of the sample models beside it.
#pragma once

#include "ui_script.h"

#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

namespace kvt::ui {

bool IsModelVerb(const std::string& verb);

// Lays the overlay over the base source.
void OverlaySource(YAML::Node base, const YAML::Node& overlay);

struct OverlaidModel {
  std::string folder;      // the host folder that holds the compiled model
  std::u16string dataFile;  // its main file's name
};

// Builds the model of the model lines (none: false with *line 0 and no reason). The base source is
// the sample model's in the program folder; the model goes into folder (made when missing). False
// with the line and the reason when a line's overlay cannot be read or the model does not compile.
bool BuildOverlaidModel(const std::vector<SetupLine>& lines, const std::string& baseSource, const std::string& scriptFolder,
                        const std::string& folder, OverlaidModel* model, int* line, std::string* why);

}  // namespace kvt::ui
