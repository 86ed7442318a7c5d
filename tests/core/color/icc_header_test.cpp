/*
 * Checks the header test on memory blocks, with one result code for each kind of wrong field and
 * for blocks that are too short.
 */
#include "core/color/icc_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A header of the minimum size, zero except for the four tags; each tag must have at least four
// characters.
std::vector<BYTE> Header(const char* cls, const char* space, const char* pcs, const char* sig = "acsp") {
  std::vector<BYTE> h(kIccHeadSize, 0);
  std::memcpy(&h[kIccClassOffset], cls, 4);
  std::memcpy(&h[kIccColorSpaceOffset], space, 4);
  std::memcpy(&h[kIccPcsOffset], pcs, 4);
  std::memcpy(&h[kIccSignatureOffset], sig, 4);
  return h;
}

TEST(IccHead, ChecksInOrder) {
  struct Case {
    std::vector<BYTE> head;
    int expected;
  };
  // The row with every tag wrong expects -5, which shows that the signature is judged before
  // class, colour space and connection space.
  const Case cases[] = {
      {Header("mntr", "RGB ", "XYZ "), 0},
      {Header("scnr", "RGB ", "Lab "), 0},
      {Header("mntr", "RGB ", "Lab "), 0},  // the class/connection-space pairing is the engine's business
      {Header("prtr", "RGB ", "XYZ "), -6},
      {Header("mntr", "CMYK", "XYZ "), -6},
      {Header("mntr", "RGB ", "RGB "), -7},
      {Header("mntr", "RGB ", "XYZ ", "ascp"), -5},
      {Header("prtr", "CMYK", "RGB ", "xxxx"), -5},
      {std::vector<BYTE>(100, 0), -3},
  };
  for (const Case& c : cases) EXPECT_EQ(cil_Check_ICC_Head(c.head.data(), c.head.size()), c.expected);
  const std::vector<BYTE> good = Header("mntr", "RGB ", "XYZ ");
  // One byte below kIccHeadSize is already too short, even with correct tags. A null block gives
  // the same -3 whatever size is claimed.
  EXPECT_EQ(cil_Check_ICC_Head(good.data(), good.size() - 1), -3);
  EXPECT_EQ(cil_Check_ICC_Head(nullptr, 200), -3);
}

}  // namespace
