// The trace-log configuration of the kernel build: "LOG=0x<hex>" in kvtpkg.cfg of the spooler's
// driver folder, read once.
#pragma once

#include <string_view>

#include "platform/win/types.h"

// The value of "LOG=0x" in the text: 1 to 8 hexadecimal digits, then the end of the text or a
// line end; 0 otherwise.
DWORD KmParseTraceConfig(std::string_view text);

// The configured value, read from the configuration file on first demand.
DWORD KmTraceConfig();
// Forgets the value so the next demand reads the file again (the pre-configuration open).
VOID KmRefreshTraceConfig();
