// The consistency check of the resource module against what the driver's tables name: every
// control, label, help and dim-out ID of a window in that window's dialog template, every string,
// icon and bitmap ID in the module, and every format string with the inserts its callers pass.
#pragma once

#include "platform/win/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvt::rescheck {

enum class Problem { MissingTemplate, MissingControl, MissingLabel, MissingHelp, MissingDimOut, MissingString, MissingIcon, MissingBitmap, InsertMismatch };

struct Finding {
  Problem problem;
  int32_t window = 0;  // the template ID for the ID kinds of a window, else 0
  int64_t id = 0;      // the missing or mismatched ID
  std::string detail;
};

// The IDs a window's rows name; all must be controls of its template.
struct WindowIds {
  int32_t templateId = 0;
  std::vector<int32_t> controls, labels, help, dimOut;
};

// A string and the inserts its callers pass, one letter per insert in argument order: s (text),
// d (integer) or c (character). Positional strings use "%1s".."%9d"; sequential ones take plain
// printf conversions in the order given.
struct StringUse {
  UINT id = 0;
  std::string inserts;
  bool sequential = false;
};

struct Expectations {
  std::vector<WindowIds> windows;
  std::vector<StringUse> strings;
  std::vector<UINT> icons, bitmaps;
};

// Compares a string's inserts with what its callers pass; empty when they match, else what differs.
std::string CompareInserts(const std::u16string& text, const StringUse& use);

// Every finding, in the order of the expectations.
std::vector<Finding> CheckModule(HMODULE module, const Expectations& expected);

std::string Describe(const Finding& finding);

// Reads expectations from YAML: windows (template, controls, labels, help, dimout), strings (id,
// inserts, sequential), icons, bitmaps. Throws std::runtime_error on a malformed file.
Expectations LoadExpectations(const std::string& path);

}  // namespace kvt::rescheck
