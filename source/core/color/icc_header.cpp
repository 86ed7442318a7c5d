/*
 * Checks the size first, then compares signatures in a fixed order and returns at the first
 * mismatch, so a profile with several faults reports only one.
 */
#include "core/color/icc_header.h"

int cil_Check_ICC_Head(const BYTE* head, size_t size) {
  if (head == nullptr || size < kIccHeadSize) return -3;
  if (IccBe32(head + kIccSignatureOffset) != IccSig("acsp")) return -5;
  const DWORD deviceClass = IccBe32(head + kIccClassOffset);
  if (IccBe32(head + kIccColorSpaceOffset) != IccSig("RGB ") ||
      (deviceClass != IccSig("mntr") && deviceClass != IccSig("scnr")))
    return -6;
  const DWORD pcs = IccBe32(head + kIccPcsOffset);
  if (pcs != IccSig("XYZ ") && pcs != IccSig("Lab ")) return -7;
  return 0;
}
