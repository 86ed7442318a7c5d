// The driver's model of the device's glyph memory: blocks that cover the whole memory, ordered from
// the least to the most recently used, each free or holding one glyph. A glyph already in the memory
// is only shown again; a new one is placed by the rule the device expects, never moving others.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/win/types.h"

namespace kvt::render {

// Lookup and placement results.
constexpr INT kFtsOk = 0;
constexpr INT kFtsNoCache = 1;
constexpr INT kFtsNoPlace = 4;
constexpr INT kFtsMiss = 5;

constexpr DWORD kGlyphMemoryUnit = 64;

struct GlyphKey {
  WORD character;
  WORD font;  // low 16 bits of the font object's unique number
  BYTE kind;  // 17 outline, 33 bitmap
  bool operator==(const GlyphKey&) const = default;
  bool Free() const { return character == 0 && font == 0 && kind == 0; }
};

class GlyphCache {
 public:
  // totalBytes is rounded down to whole units; one free block covers it.
  explicit GlyphCache(DWORD totalBytes);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  DWORD total() const { return total_; }
  // A hit makes the glyph the most recent one: kFtsOk and its address, else kFtsMiss.
  INT Lookup(const GlyphKey& key, DWORD* address);
  // Where a glyph of `bytes` would go, without changing anything: kFtsOk or kFtsNoPlace.
  INT Estimate(DWORD bytes, DWORD* address) const;
  // Places the glyph as Estimate said and makes it the most recent one.
  INT Store(const GlyphKey& key, DWORD bytes, DWORD* address);

  // Blocks from the least recent end: {address, size, free} for tests and checks.
  struct BlockView {
    DWORD address;
    DWORD size;
    GlyphKey key;
  };
  template <class F>
  void ForEachBlock(F f) const {
    for (const Block* b = leastRecent_; b != nullptr; b = b->moreRecent) f(BlockView{b->address, b->size, b->key});
  }

 private:
  struct Block {
    DWORD address;
    DWORD size;
    GlyphKey key;
    Block* lessRecent;
    Block* moreRecent;
  };
  struct KeyHash {
    size_t operator()(const GlyphKey& k) const { return (size_t{k.character} << 24) ^ (size_t{k.font} << 8) ^ k.kind; }
  };
  struct Plan {
    Block* target = nullptr;   // the block the glyph goes into (or the start of a merge)
    DWORD mergedAddress = 0;   // the merged space of a merge plan
    DWORD mergedSize = 0;
    bool merge = false;
  };

  INT MakePlan(DWORD size, Plan* plan) const;
  Block* FirstAdjoining(DWORD address, DWORD size, const Block* except) const;
  void Unlink(Block* b);
  void LinkMostRecent(Block* b);
  void LinkLeastRecent(Block* b);
  void Forget(Block* b);

  DWORD total_;
  Block* mostRecent_ = nullptr;
  Block* leastRecent_ = nullptr;
  std::unordered_map<GlyphKey, Block*, KeyHash> index_;
};

}  // namespace kvt::render
