// The library's entry point does nothing and reports success; everything starts at TL_CreateFaxUtl.
#include "platform/win/types.h"

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
