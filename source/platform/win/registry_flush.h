// The registry's file is written lazily. A program that lets another process read the registry (a child
// it starts, a job another process picks up) writes the changes out first.
#pragma once

#include "platform/win/types.h"

namespace kvt::registry {

// Writes the registry's changes to its file now; ERROR_CANTWRITE when the file cannot be written.
LONG FlushRegistryFile();

}  // namespace kvt::registry
