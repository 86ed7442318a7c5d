/*
 * Picks the devmode size to hand out, then caps it by the caller's block.
 */
#include "framework/devmode_output.h"

#include "core/devmode/kvtdevmode.h"
#include "core/util/codepage_util.h"

DWORD ui_DevmodeOutputSize(bool blockSizeRule, SIZE_T blockSize, bool inputIsPublicOnly) {
  DWORD wanted = kDevmodeShortSize;
  if (blockSizeRule && blockSize != 0) {
    wanted = blockSize >= kDevmodeShortSize ? kDevmodeShortSize : kDevmodePublicSize;
  } else if (inputIsPublicOnly) {
    wanted = kDevmodePublicSize;
  }
  // Never past the caller's block, when its size is known.
  if (blockSize != 0 && blockSize < wanted) wanted = blockSize >= kDevmodePublicSize ? kDevmodePublicSize : 0;
  return wanted;
}

bool ui_OutputFits(const void* output, DWORD bytes) {
  const SIZE_T block = qvLib_GetGlobalSize(output);
  return block == 0 || block >= bytes;
}
