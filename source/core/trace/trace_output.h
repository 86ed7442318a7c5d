// How the trace log's line functions (trace_log.h) reach their output: they are shared by the
// user-mode log and the kernel build's debugger log, and each build supplies these three.
#pragma once

#include <string>

#include "platform/win/types.h"

// Whether logging is on at all.
bool trace_LogOn();
// Whether entry and exit lines are wanted as well.
bool trace_EntryExitOn();
// Writes one line; the answer is the line function's.
BOOL trace_WriteLine(const std::u16string& line);
