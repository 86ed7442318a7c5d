// The companion libraries the device description names: their bare file names (loaded from the
// driver directory) and full paths for the data files among them.
#pragma once

#include <string>

#include "platform/win/types.h"

// Kinds of companion files of the device description.
enum CompanionKind : WORD {
  kCompanionColorData = 1,
  kCompanionColorLibrary = 4,
  kCompanionCompressLibrary = 5,
};

// The bare file name of that kind for the printer's model; empty when it names none.
std::u16string Spl_CompanionName(HANDLE printer, WORD kind);
// Driver directory + the file name of that kind; a new GlobalAlloc'd string, NULL when either is missing.
LPWSTR MakeDllFullPath(HANDLE printer, WORD kind);
