/*
 * Checks the bookkeeping of the printer's glyph memory: where a glyph goes, which one is forgotten
 * for it and what a lookup finds. Sizes are rounded up to units of 64 bytes. Blocks are listed
 * from the least to the most recently used, and the tests compare that whole list, so both place
 * and order count. Estimate names a place without taking it; Store takes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "winnt4.0/render/text/glyph_cache.h"

namespace kvt::render {
namespace {

// The other two parts of the key stay the same, so the character alone tells glyphs apart.
GlyphKey Key(WORD c) { return {c, 7, 33}; }

struct Slot {
  DWORD address;
  DWORD size;
  WORD character;  // 0 free
};

std::vector<Slot> Blocks(const GlyphCache& cache) {
  std::vector<Slot> out;
  cache.ForEachBlock([&](const GlyphCache::BlockView& b) { out.push_back({b.address, b.size, b.key.character}); });
  return out;
}

void ExpectBlocks(const GlyphCache& cache, const std::vector<Slot>& expected) {
  const std::vector<Slot> got = Blocks(cache);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].address, expected[i].address) << "block " << i;
    EXPECT_EQ(got[i].size, expected[i].size) << "block " << i;
    EXPECT_EQ(got[i].character, expected[i].character) << "block " << i;
  }
}

// Estimate must come directly before Store, since any change in between could move the place.
DWORD Store(GlyphCache& cache, WORD c, DWORD bytes) {
  DWORD estimated = 0, stored = 0;
  EXPECT_EQ(cache.Estimate(bytes, &estimated), kFtsOk);
  EXPECT_EQ(cache.Store(Key(c), bytes, &stored), kFtsOk);
  EXPECT_EQ(estimated, stored) << "the estimate names the place the store takes";
  return stored;
}

// 319 bytes become 256. Storing splits the free block from its upper end: 40 bytes take 64 at 192,
// and the free rest keeps its position as least recent.
TEST(GlyphCache, NewGlyphsTakeTheUpperPartAndTheRestStaysLeastRecent) {
  GlyphCache cache(256 + 63);  // rounded down to whole units
  EXPECT_EQ(cache.total(), 256u);
  EXPECT_EQ(Store(cache, 'A', 40), 192u);
  EXPECT_EQ(Store(cache, 'B', 64), 128u);
  EXPECT_EQ(Store(cache, 'C', 1), 64u);
  ExpectBlocks(cache, {{0, 64, 0}, {192, 64, 'A'}, {128, 64, 'B'}, {64, 64, 'C'}});
}

TEST(GlyphCache, WithoutALargeEnoughBlockTheLeastRecentGrowsByTheBlockThatAdjoinsIt) {
  GlyphCache cache(256);
  Store(cache, 'A', 64);
  Store(cache, 'B', 64);
  Store(cache, 'C', 64);
  // C adjoins the free block 0-63 although it is the most recent: it is forgotten and D takes 0-127.
  EXPECT_EQ(Store(cache, 'D', 128), 0u);
  ExpectBlocks(cache, {{192, 64, 'A'}, {128, 64, 'B'}, {0, 128, 'D'}});
  DWORD address = 0;
  EXPECT_EQ(cache.Lookup(Key('C'), &address), kFtsMiss);
  EXPECT_EQ(cache.Lookup(Key('A'), &address), kFtsOk);
  EXPECT_EQ(address, 192u);
}

// The blocks start as A at 128, B at 64 and C at 0. The hit on A leaves the order B, C, A, so D
// takes B's place.
TEST(GlyphCache, AHitBecomesTheMostRecentAndTheLeastRecentIsReplacedFirst) {
  GlyphCache cache(192);
  Store(cache, 'A', 64);
  Store(cache, 'B', 64);
  Store(cache, 'C', 64);  // exact fit of the last free block
  DWORD address = 0;
  ASSERT_EQ(cache.Lookup(Key('A'), &address), kFtsOk);
  EXPECT_EQ(Store(cache, 'D', 64), 64u) << "B is now the least recent glyph";
  EXPECT_EQ(cache.Lookup(Key('B'), &address), kFtsMiss);
  ExpectBlocks(cache, {{0, 64, 'C'}, {128, 64, 'A'}, {64, 64, 'D'}});
}

// Adding 63 to 0xFFFFFFF0 in 32 bits would wrap to 0x2F and round down to 0, a request that seems
// to fit. A cache of 63 bytes has no whole unit at all.
TEST(GlyphCache, RequestsTheMemoryCannotHoldAreRefused) {
  GlyphCache cache(256);
  DWORD address = 0;
  EXPECT_EQ(cache.Estimate(256, &address), kFtsNoPlace) << "exactly the whole memory";
  EXPECT_EQ(cache.Estimate(0xFFFFFFF0u, &address), kFtsNoPlace) << "rounding must not wrap";
  EXPECT_EQ(cache.Store(Key('A'), 300, &address), kFtsNoPlace);
  GlyphCache none(63);
  EXPECT_EQ(none.Estimate(1, &address), kFtsNoPlace);
  ExpectBlocks(cache, {{0, 256, 0}});
}

// 97 characters of one to three units each compete for 64 units, so glyphs are forgotten all the
// time and can return with another size. Adding 1 keeps out character 0, which marks a free block.
TEST(GlyphCache, ManyGlyphsKeepTheBlocksCoveringTheMemory) {
  GlyphCache cache(64 * 64);
  for (WORD c = 1; c < 2000; ++c) {
    DWORD address = 0;
    if (cache.Lookup(Key(static_cast<WORD>(c % 97 + 1)), &address) != kFtsOk)
      Store(cache, static_cast<WORD>(c % 97 + 1), 64u * (1 + c % 3));
  }
  std::vector<bool> covered(64, false);
  for (const Slot& s : Blocks(cache)) {
    for (DWORD u = s.address / 64; u < (s.address + s.size) / 64; ++u) {
      ASSERT_FALSE(covered[u]) << "blocks overlap at unit " << u;
      covered[u] = true;
    }
  }
  // No unit was covered twice, so a count of 64 also proves that there is no gap.
  EXPECT_EQ(std::count(covered.begin(), covered.end(), true), 64);
}

}  // namespace
}  // namespace kvt::render
