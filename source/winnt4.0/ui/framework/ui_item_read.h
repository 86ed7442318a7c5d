// Reading one number item of a sheet's settings for the queries.
#pragma once

#include "core/devmode/kvtdevmode.h"

// The item's value, sign-extended for the signed types; 1 when it was read.
BOOL uiReadItem(KVTDEVMODE* devmode, PrinterData* printerData, DDMID id, LONG* value);
