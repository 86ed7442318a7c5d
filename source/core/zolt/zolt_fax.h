// The fax parts of the job header: destination attributes, the delayed-send hint and the allowance.
#pragma once

#include "core/zolt/zolt_writer.h"

#include <string>

inline constexpr DWORD kZoltFaenForm = 0x40000000;  // capability word 0: "@FAEN=" with scrambled passwords

// Printer-information item 24 x item 25 + 21 (plain) or 40 (attribute syntax); kZoltBadSize when
// either item is 0.
INT zoltFax_bufferSizeHead(DddOpenFile* main, bool attributeSyntax);
// One attribute line per selected destination.
INT local_WriteCommandFANU(ZoltWriter& w);
// Item 1800 records: the delayed-send time when item 1800 is 1, else nothing.
INT zoltFax_WriteCommandWithHint(ZoltWriter& w, const std::string& command, DDMID id);
