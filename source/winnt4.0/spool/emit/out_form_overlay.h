// The form overlay object Eg: the overlay file's name in the system ANSI code page, the placement
// matrix and the overlay's mode.
#pragma once

#include "winnt4.0/spool/parse/kvt_object.h"

inline constexpr size_t kOverlayNameBytes = 256;

BOOL OutFormOverlayF(SplJobContext* context, const KvtObject* object);
