// The letter-size preference of kvtrender: process-wide, set only by the private escape that
// carries it (1 letter size preferred, 2 no preference).
#pragma once

#include "platform/win/types.h"

// Stores 1 or 2 and answers 1; any other value answers 0 and changes nothing.
BOOL driver_put_letter_flag(WORD flag);
