/*
 * Allocates, sizes, copies and clears devmode blocks; the kind given must match the one the block
 * was created with, since nothing in the block is consulted.
 */
#include "core/devmode/kvtdevmode.h"

#include "platform/win/memory.h"

#include <cstring>

KVTDEVMODE* dmCreateKVTDEVMODE(int kind) {
  return static_cast<KVTDEVMODE*>(GlobalAlloc(GPTR, dmGetSizeKVTDEVMODE(kind)));
}

void dmDeleteKVTDEVMODE(KVTDEVMODE* devmode) {
  if (devmode != nullptr) GlobalFree(devmode);
}

DWORD dmGetSizeKVTDEVMODE(int kind) { return kind == kDevmodeKindShort ? kDevmodeShortSize : kDevmodeLongSize; }

// Both blocks must hold the full size of kind and must not overlap, as memcpy requires.
void dmCopyKVTDEVMODE(KVTDEVMODE* destination, const KVTDEVMODE* source, int kind) {
  std::memcpy(destination, source, dmGetSizeKVTDEVMODE(kind));
}

int dmZeroClearKVTDEVMODE(KVTDEVMODE* devmode, int kind) {
  std::memset(devmode, 0, dmGetSizeKVTDEVMODE(kind));
  return 0;
}

BYTE* cdm_GetPrivateDataAddr(KVTDEVMODE* devmode) {
  return devmode != nullptr ? reinterpret_cast<BYTE*>(devmode) + kDevmodePublicSize : nullptr;
}

DWORD cdm_GetExtraSize() { return kDevmodeExtraSize; }
