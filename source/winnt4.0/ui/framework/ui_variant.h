// Which of the two printer-interface modules this build is: kvtfaxui (KVT_FAX_UI 1) or kvtprnui.
#pragma once

#include "core/trace/trace_log.h"

inline constexpr bool kFaxVariant = KVT_FAX_UI != 0;
inline constexpr TraceLogFile kUiTraceFile = kFaxVariant ? TraceLogFile::kFaxUi : TraceLogFile::kPrnUi;
