// Writes a compiled model's files into a folder.
#pragma once

#include <string>

#include "compiler.h"

namespace dddc {

// Writes the main file and, when it has bytes, the linked file; throws CompileError on failure.
void writeModelFiles(const CompiledModel& model, const std::string& folder);

}  // namespace dddc
