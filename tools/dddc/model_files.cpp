// Model files on the host file system.
#include "model_files.h"

#include <fstream>

namespace dddc {

namespace {

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw CompileError("cannot write " + path);
}

}  // namespace

void writeModelFiles(const CompiledModel& model, const std::string& folder) {
  writeFile(folder + "/" + model.main.name, model.main.bytes);
  if (!model.linked.name.empty() && !model.linked.bytes.empty()) {
    writeFile(folder + "/" + model.linked.name, model.linked.bytes);
  }
}

}  // namespace dddc
