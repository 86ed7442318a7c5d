/*
 * Tests a capability, given as a mask or a bit number, against two words, and compares version
 * numbers.
 */
#include "core/util/capability.h"

BOOL qvLib_CheckCapability(const DWORD words[2], DWORD capability) {
  if (words == nullptr) return FALSE;
  // A mask with several bits passes when any one of them is set.
  if (capability < kCapabilityNumberBase) return (words[0] & capability) != 0;
  const DWORD number = capability - kCapabilityNumberBase;
  if (number < 32) return (words[0] >> number) & 1u;
  // For example 0xFFFF0022 is number 34, bit 2 of word 1.
  if (number < 64) return (words[1] >> (number - 32)) & 1u;
  return FALSE;
}

BOOL qvLib_IsSupportFuncWithVersion(DWORD version, DWORD required) { return version >= required; }
