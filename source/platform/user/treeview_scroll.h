// Tree-view messages that scroll: the first shown line and bringing an item into view (its
// ancestors expanded, the lines scrolled so that it shows).
#pragma once

#include "platform/user/controls.h"

#define TVGN_FIRSTVISIBLE 0x0005
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
