// The built-in forms of the forms database, in DMPAPER order.
#pragma once

#include <span>

#include "platform/win/types.h"

namespace kvt::spool {

struct BuiltinForm {
  const char16_t* name;
  LONG width;   // thousandths of a millimetre
  LONG length;
};

// Form i (0-based) is DMPAPER i + 1.
std::span<const BuiltinForm> BuiltinForms();

}  // namespace kvt::spool
