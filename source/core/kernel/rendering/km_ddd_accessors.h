// What the rendering side reads of device-description records: tray and paper arguments of the
// page description language, duplex availability and font metrics sizes. Status accessors answer 0
// with their output, or 1 (nothing written) for a record of another category or an older file.
#pragma once

#include "core/ddd/ddd.h"

// The u16 language argument of an input-tray record.
WORD ddd_GetTrayKVTArg(const DddRecordHeader* record, WORD* argument);
// The duplex byte of an input or output tray record of a file of format 0x200 or later.
WORD ddd_GetTrayDuplexAvailability(const DddRecordHeader* record, BYTE* duplex);
// The portrait argument of a paper record; 0 for another record.
WORD ddd_GetPortraitArg(const DddRecordHeader* record);
// For a paper record of a file of format 0x200 or later: its duplex byte and its duplex size limits.
WORD ddd_GetPaperDuplexAvailability(const DddRecordHeader* record, BYTE* duplex, const DddPoint** lower,
                                    const DddPoint** upper);
// The duplex byte of a paper-type record of a file of format 0x200 or later.
WORD ddd_GetPaperTypeDuplexAvailability(const DddRecordHeader* record, BYTE* duplex);
// The size of a font record's metrics block; 0 for another record.
DWORD ddd_GetKFMSize(const DddRecordHeader* record);
