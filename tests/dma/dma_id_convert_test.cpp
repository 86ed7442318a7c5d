/*
 * Checks the conversion between DmaID and DdmID numbers in both directions. The forward cases vary
 * the range count and the data version along with the identifier, and the reverse test feeds
 * forward results back in. In both directions 0 means that there is no counterpart.
 */
#include "win_ddm/dma_id_convert.h"

#include <gtest/gtest.h>

namespace {

// The range count and version matter as much as the identifier: 0x0501 becomes 0x2009 with
// kvtdma's ranges and version 0x5030, but stays 0x0501 with the driver modules' ranges and version
// 0x5002.
struct ToDdmCase {
  WORD dmaId;
  size_t ranges;
  WORD version;
  WORD ddmId;
};

TEST(DmaIdConvertTest, DmaIdToDdmId) {
  const size_t all = kDmaIdRangesOfKvtdma, driver = kDmaIdRangesOfDriverModules;
  const ToDdmCase cases[] = {
      {0x0001, all, 0x5030, 0x0001},
      {0x0121, all, 0x5030, 0x0728},  // exceptions inside a same-number run
      {0x0151, all, 0x5030, 0x0725},
      {0x015B, all, 0x5030, 0x0727},
      {0x017A, all, 0x5030, 0x0726},
      {0x019F, all, 0x5030, 0x072A},
      {0x01B2, all, 0x5030, 0x073D},
      {0x1001, all, 0x5030, 0x01C0},
      {0x100F, all, 0x5030, 0x01D0},
      {0x01F3, all, 0x5030, 0x0533},
      {0x01F4, all, 0x5030, 0x0537},
      {0x0229, all, 0x5030, 0x0745},
      {0x0321, all, 0x5030, 0x1101},
      {0x03A0, all, 0x5030, 0x1220},
      {0x0402, all, 0x5030, 0x0535},
      {0x041F, all, 0x5030, 0x01C9},
      {0x0442, all, 0x5030, 0x1442},
      {0x0501, all, 0x5030, 0x2009},
      {0x0587, all, 0x5030, 0x184B},
      {0x0613, all, 0x5030, 0x173C},
      {0x9005, all, 0x5030, 0x0742},
      {0x9001, driver, 0x5030, 0},        // passwords: kvtdma only
      {0x0502, all, 0x5030, 0},           // holes inside a range
      {0x05A0, all, 0x5030, 0},
      {0x01C0, all, 0x5030, 0},           // in no range
      {0x0000, all, 0x5030, 0},
      {0x01C0, driver, 0x5002, 0x01C0},   // identifiers of 0x5002 data first
      {0x0501, driver, 0x5002, 0x0501},
      {0x0533, driver, 0x5002, 0x1729},   // ... but only those of that version's table
  };
  for (const ToDdmCase& c : cases) {
    EXPECT_EQ(dma_DmaIdToDdmId(c.dmaId, c.ranges, c.version), c.ddmId)
        << std::hex << c.dmaId << " version " << c.version;
  }
}

// The way back takes no version, only the range count. Reordering the pairs can change these
// results where two DmaIDs lead to one DdmID.
TEST(DmaIdConvertTest, DdmIdToDmaIdTakesTheFirstPairInTableOrder) {
  const size_t all = kDmaIdRangesOfKvtdma;
  EXPECT_EQ(dma_DdmIdToDmaId(0x0728, all), 0x0121);
  EXPECT_EQ(dma_DdmIdToDmaId(0x0535, all), 0x0402);
  EXPECT_EQ(dma_DdmIdToDmaId(0x01C8, all), 0x040D);
  EXPECT_EQ(dma_DdmIdToDmaId(0x1427, all), 0x0427) << "the plain pair stands before the password one";
  EXPECT_EQ(dma_DdmIdToDmaId(0x1437, all), 0x0437);
  EXPECT_EQ(dma_DdmIdToDmaId(0x1601, all), 0) << "no DmaID";
  EXPECT_EQ(dma_DdmIdToDmaId(0x1041, all), 0);
  // Only identifiers that come back as themselves belong in this list; one whose DdmID stands
  // earlier under another DmaID would return as that other one.
  for (WORD dmaId : {0x0001, 0x0130, 0x01C1, 0x0201, 0x0301, 0x0381, 0x0401, 0x0511, 0x0600}) {
    EXPECT_EQ(dma_DdmIdToDmaId(dma_DmaIdToDdmId(dmaId, all, 0x5030), all), dmaId) << std::hex << dmaId;
  }
}

}  // namespace
