// Paper margins between a saved entry's storage order and the order of the devmode's margin items,
// which depends on the devmode's orientation.
#pragma once

#include "platform/win/types.h"

// Direction 1 turns the devmode's order into storage order, 2 the reverse. 1 ok, 0 when the
// orientation cannot be read or is neither portrait nor landscape.
BOOL local_PpMgnTranslate(void* devmode, void* printerData, int direction, const LONG source[4], LONG out[4]);
