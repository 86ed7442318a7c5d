// The job-owner string library: an outside library (device-description library name 3) that makes
// the N-up, host and job-owner attribute texts. Loaded from the driver directory on first use in a
// header; every function is bound at each call.
#pragma once

#include "core/zolt/zolt_writer.h"

#include <string>

inline constexpr WORD kZoltJobOwnerLibraryKind = 3;

// Each gives the library's text, or kZoltLibraryFailed when the library or the function is missing,
// refuses, or answers a text that breaks the character rules.
INT local_WQGetZOLTStringOfNup(ZoltWriter& w, WORD code, std::string* text);
INT local_WQGetZOLTStringOfHostAddress(ZoltWriter& w, std::string* text);
INT local_WQGetZOLTStringOfJobOwnerFromInputA(ZoltWriter& w, WORD jobKind, const std::string& owner, WORD nup,
                                              WORD binFlag, std::string* text);
INT local_WQGetZOLTStringOfJobOwnerStringFromUserHostName(ZoltWriter& w, WORD jobKind, WORD nup, WORD binFlag,
                                                          std::string* text);
INT local_WQGetZOLTStringOfHostNameEx(ZoltWriter& w, std::string* text);
