// The engine's 28.4 fixed-point coordinates (16 units per device pixel).
#pragma once

#include "platform/win/types.h"

using FIX = LONG;

struct POINTFIX {
  FIX x;
  FIX y;
};
using PPOINTFIX = POINTFIX*;

struct RECTFX {
  FIX xLeft;
  FIX yTop;
  FIX xRight;
  FIX yBottom;
};
