// Deliberately broken variants of a compiled model, for the reader's failure tests.
#pragma once

#include <string>
#include <vector>

#include "compiler.h"

namespace dddc {

struct Damage {
  const char* name;
  const char* description;
  void (*apply)(CompiledModel& model);
};

const std::vector<Damage>& damages();
bool isDamage(const std::string& name);
// Applies the named damage; throws CompileError for an unknown name.
void applyDamage(const std::string& name, CompiledModel& model);

}  // namespace dddc
