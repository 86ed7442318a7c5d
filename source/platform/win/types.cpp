// The platform layer's base types are header-only; this unit keeps the library non-empty until the
// services join it.
#include "platform/win/types.h"
