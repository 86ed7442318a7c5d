// The page objects that job output writes itself: the page direction AA that follows a page start.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"

inline constexpr DWORD kPageDirectionVersion = 0x1020006;

// The six values of AA for a page direction 1 to 4; false for any other direction.
bool PaperDirectionMatrix(DWORD direction, int16_t (&matrix)[6]);
// Writes AA for the direction: 0, or -1 for a direction outside 1 to 4 or a failed write.
int parser_OutPaperDirection(SplJobContext* context, DWORD direction);
