// Entry of the devmode-access library. It has no load-time work: the item core is stateless.
#include "win_ddm/kvtdma.h"

extern "C" int32_t DllMain(void* /*module*/, uint32_t /*reason*/, void* /*reserved*/) { return 1; }
