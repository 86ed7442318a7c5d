// Model files on the host file system.
#include "model_files.h"

#include "tool_files.h"

namespace dddc {

namespace {

std::string_view Bytes(const CompiledFile& file) {
  return {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()};
}

}  // namespace

void writeModelFiles(const CompiledModel& model, const std::string& folder) {
  // Both files or neither: a main file without its linked file would not open.
  kvt::cli::OutputFiles files;
  std::string error;
  bool written = files.Stage(folder + "/" + model.main.name, Bytes(model.main), &error);
  if (written && !model.linked.name.empty() && !model.linked.bytes.empty()) {
    written = files.Stage(folder + "/" + model.linked.name, Bytes(model.linked), &error);
  }
  if (!written || !files.Commit(&error)) throw CompileError(error);
}

}  // namespace dddc
