// The timing text objects 'E''P' that the rendering driver asks for at job start, page boundaries and
// job end: a short ANSI text with the milliseconds since the job's time base.
#pragma once

#include <string>

#include "winnt4.0/spool/parse/kvt_object.h"

inline constexpr size_t kTimingTextMax = 255;

BOOL ParseTimeOut(SplJobContext* context, const KvtCommandHeader* header);
BOOL OutTimeOut(SplJobContext* context, const KvtObject* object);
// The text of a timing point (at most 255 bytes); point 1 also sets the time base.
std::string TimingText(SplJobContext* context, BYTE point);
