// The Windows services the driver modules call, as this platform layer provides them.
#pragma once

#include "platform/win/types.h"
