// Entry of the devmode-access library. It has no load-time work: the item core is stateless.
#include "platform/win/types.h"
#include "win_ddm/dma_item_core.h"

KVT_DMA_API BOOL DllMain(HINSTANCE /*module*/, DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }
