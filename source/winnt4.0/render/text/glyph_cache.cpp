/*
 * Models the device's glyph memory as blocks that together cover it without gaps, chained by
 * recency of use and indexed by glyph key. MakePlan alone decides where a glyph goes, so Estimate
 * can announce an address and Store then reaches the same one, provided no Lookup hit or Store
 * comes between them to change the order. The chain owns the blocks; the index only points at
 * those that hold a glyph, so its entry must go before a block is reused or deleted.
 */
#include "winnt4.0/render/text/glyph_cache.h"

namespace kvt::render {

namespace {
// 65 becomes 128 and 64 stays 64. The sum is made in 64 bits; a count above 0xFFFFFFC0 comes out
// as 0, which MakePlan refuses.
DWORD RoundUpUnit(DWORD bytes) {
  return static_cast<DWORD>((static_cast<ULONGLONG>(bytes) + kGlyphMemoryUnit - 1) / kGlyphMemoryUnit *
                            kGlyphMemoryUnit);
}
}  // namespace

GlyphCache::GlyphCache(DWORD totalBytes) : total_(totalBytes / kGlyphMemoryUnit * kGlyphMemoryUnit) {
  LinkMostRecent(new Block{0, total_, {}, nullptr, nullptr});
}

GlyphCache::~GlyphCache() {
  while (leastRecent_ != nullptr) {
    Block* b = leastRecent_;
    Unlink(b);
    delete b;
  }
}

// The address is written only on a hit, and the hit also delays the block's reuse.
INT GlyphCache::Lookup(const GlyphKey& key, DWORD* address) {
  auto found = index_.find(key);
  if (found == index_.end()) return kFtsMiss;
  Block* b = found->second;
  Unlink(b);
  LinkMostRecent(b);
  *address = b->address;
  return kFtsOk;
}

GlyphCache::Block* GlyphCache::FirstAdjoining(DWORD address, DWORD size, const Block* except) const {
  for (Block* b = leastRecent_; b != nullptr; b = b->moreRecent) {
    if (b != except && (b->address + b->size == address || b->address == address + size)) return b;
  }
  return nullptr;
}

// Takes the first block from the least recent end that is large enough, whether free or holding a
// glyph. A size equal to the whole memory is refused too.
INT GlyphCache::MakePlan(DWORD size, Plan* plan) const {
  if (size == 0 || size >= total_) return kFtsNoPlace;
  for (Block* b = leastRecent_; b != nullptr; b = b->moreRecent) {
    if (b->size >= size) {
      plan->target = b;
      return kFtsOk;
    }
  }
  // No block is large enough: grow the least recent one with the blocks that adjoin it.
  const Block* start = leastRecent_;
  DWORD lo = start->address, bytes = start->size;
  // Only simulates the merge that Store carries out later. If the least recent block is 64 bytes
  // at 128 and its first neighbour 64 bytes at 64, a 128-byte glyph gets address 64.
  while (bytes < size) {
    const Block* next = FirstAdjoining(lo, bytes, start);
    if (next == nullptr) return kFtsNoPlace;
    if (next->address < lo) lo = next->address;
    bytes += next->size;
  }
  plan->target = leastRecent_;
  plan->merge = true;
  plan->mergedAddress = lo;
  plan->mergedSize = bytes;
  return kFtsOk;
}

INT GlyphCache::Estimate(DWORD bytes, DWORD* address) const {
  const DWORD size = RoundUpUnit(bytes);
  Plan plan;
  const INT r = MakePlan(size, &plan);
  if (r != kFtsOk) return r;
  *address = plan.merge ? plan.mergedAddress : plan.target->address + plan.target->size - size;
  return kFtsOk;
}

// The key should be one that Lookup has missed, since the index keeps a single block per key.
INT GlyphCache::Store(const GlyphKey& key, DWORD bytes, DWORD* address) {
  const DWORD size = RoundUpUnit(bytes);
  Plan plan;
  const INT r = MakePlan(size, &plan);
  if (r != kFtsOk) return r;
  Block* b = plan.target;
  if (!b->key.Free()) index_.erase(b->key);
  Unlink(b);
  if (plan.merge) {
    // Repeats MakePlan's search in the same order, so a neighbour is found each time and the span
    // matches the plan.
    while (b->size < size) {
      Block* next = FirstAdjoining(b->address, b->size, b);
      if (next->address < b->address) b->address = next->address;
      b->size += next->size;
      Forget(next);
    }
    // The glyph takes the lower part; the rest stays free.
    if (b->size > size) LinkLeastRecent(new Block{b->address + size, b->size - size, {}, nullptr, nullptr});
  } else if (b->size > size) {
    // The glyph takes the upper part; the lower rest becomes the least recent free block.
    LinkLeastRecent(new Block{b->address, b->size - size, {}, nullptr, nullptr});
    // Moves only after the rest has taken the old address. For 128 bytes in a block of 4096 at 0,
    // the rest keeps 0 to 3967 and the glyph gets 3968.
    b->address += b->size - size;
  }
  b->size = size;
  b->key = key;
  LinkMostRecent(b);
  index_[key] = b;
  *address = b->address;
  return kFtsOk;
}

void GlyphCache::Forget(Block* b) {
  if (!b->key.Free()) index_.erase(b->key);
  Unlink(b);
  delete b;
}

// A missing neighbour means that b is at an end of the chain, so the end pointer is changed
// instead.
void GlyphCache::Unlink(Block* b) {
  (b->lessRecent != nullptr ? b->lessRecent->moreRecent : leastRecent_) = b->moreRecent;
  (b->moreRecent != nullptr ? b->moreRecent->lessRecent : mostRecent_) = b->lessRecent;
  b->lessRecent = b->moreRecent = nullptr;
}

void GlyphCache::LinkMostRecent(Block* b) {
  b->lessRecent = mostRecent_;
  b->moreRecent = nullptr;
  (mostRecent_ != nullptr ? mostRecent_->moreRecent : leastRecent_) = b;
  mostRecent_ = b;
}

void GlyphCache::LinkLeastRecent(Block* b) {
  b->moreRecent = leastRecent_;
  b->lessRecent = nullptr;
  (leastRecent_ != nullptr ? leastRecent_->lessRecent : mostRecent_) = b;
  leastRecent_ = b;
}

}  // namespace kvt::render
