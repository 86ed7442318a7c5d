// The relay short-number list of the communication settings: entries of one or two characters
// separated by commas, at most 20 entries.
#pragma once

#include "platform/win/types.h"

enum class ShortNumberScan {
  kAccepted,
  kBadEntry,    // an entry breaks the rules (message 5012)
  kTooMany,     // more than 20 entries (message 5013)
};

// Scans the list character by character; never reads past the text's end.
ShortNumberScan uiScanShortNumbers(LPCWSTR text);
