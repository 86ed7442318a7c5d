// A sorted array of the answers given so far, in reader blocks like everything the reader keeps.
#include "core/ddd/ddd_default_cache.h"

#include <cstring>

#include "core/ddd/ddd_services.h"

struct DddCachedDefault {
  WORD ddmid;
  WORD result;
  BYTE type;
  WORD size;
  void* value;  // owned by the cache; null for an empty value or a failed read
};

struct DddDefaultCache {
  // What the answers were read with.
  const DddOpenFile* linked;
  BYTE linkedOpen;
  DWORD mainFormat;
  DWORD mainVersion;
  DWORD count;
  DWORD capacity;
  DddCachedDefault* entries;  // by ddmid
};

namespace {

constexpr DWORD kFirstCachedDefaults = 64;

void FreeEntries(DddDefaultCache* cache) {
  for (DWORD n = 0; n < cache->count; ++n) dddFreeBlock(cache->entries[n].value);
  dddFreeBlock(cache->entries);
  cache->entries = nullptr;
  cache->count = cache->capacity = 0;
}

bool ReadWith(const DddDefaultCache& cache, const DddOpenFile* main, const DddOpenFile* linked) {
  return cache.linked == linked && cache.linkedOpen == linked->open && cache.mainFormat == main->formatVersion &&
         cache.mainVersion == main->packedVersion;
}

// The cache of the main file's string access, emptied when it was filled with other files.
DddDefaultCache* CacheFor(DddOpenFile* main, DddOpenFile* linked) {
  DddAccel* accel = main->accel;
  if (accel == nullptr) return nullptr;
  if (accel->defaults == nullptr) {
    accel->defaults = static_cast<DddDefaultCache*>(dddAlloc(sizeof(DddDefaultCache)));
    if (accel->defaults == nullptr) return nullptr;
  } else if (ReadWith(*accel->defaults, main, linked)) {
    return accel->defaults;
  }
  DddDefaultCache* cache = accel->defaults;
  FreeEntries(cache);
  cache->linked = linked;
  cache->linkedOpen = linked->open;
  cache->mainFormat = main->formatVersion;
  cache->mainVersion = main->packedVersion;
  return cache;
}

// Where the item's answer is, or would be inserted.
DWORD PositionOf(const DddDefaultCache& cache, WORD ddmid) {
  DWORD low = 0, high = cache.count;
  while (low < high) {
    const DWORD middle = low + (high - low) / 2;
    if (cache.entries[middle].ddmid < ddmid) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// A new value block with the bytes of a kept one.
WORD CopyValue(const DddCachedDefault& kept, void** value) {
  *value = nullptr;
  if (kept.value == nullptr) return DDD_OK;
  *value = dddAllocValue(kept.size);
  if (*value == nullptr) return DDD_ERR_MEMORY;
  std::memcpy(*value, kept.value, kept.size);
  return DDD_OK;
}

// Keeps a copy of an answer at its position; nothing is kept when memory runs short.
void Keep(DddDefaultCache* cache, DWORD at, const DddCachedDefault& answer) {
  DddCachedDefault kept = answer;
  if (CopyValue(answer, &kept.value) != DDD_OK) return;
  if (cache->count == cache->capacity) {
    const DWORD capacity = cache->capacity == 0 ? kFirstCachedDefaults : cache->capacity * 2;
    auto* grown = static_cast<DddCachedDefault*>(dddAlloc(capacity * sizeof(DddCachedDefault)));
    if (grown == nullptr) {
      dddFreeBlock(kept.value);
      return;
    }
    if (cache->count > 0) std::memcpy(grown, cache->entries, cache->count * sizeof(DddCachedDefault));
    dddFreeBlock(cache->entries);
    cache->entries = grown;
    cache->capacity = capacity;
  }
  std::memmove(cache->entries + at + 1, cache->entries + at, (cache->count - at) * sizeof(DddCachedDefault));
  cache->entries[at] = kept;
  ++cache->count;
}

}  // namespace

WORD dddCachedStoredDefault(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, DddStoredDefaultReader read,
                            void** value, BYTE* type, WORD* size) {
  DddDefaultCache* cache = CacheFor(main, linked);
  if (cache == nullptr) return read(main, linked, ddmid, value, type, size);
  const DWORD at = PositionOf(*cache, ddmid);
  if (at < cache->count && cache->entries[at].ddmid == ddmid) {
    const DddCachedDefault& kept = cache->entries[at];
    if (kept.result != DDD_OK) return kept.result;
    const WORD r = CopyValue(kept, value);
    if (r != DDD_OK) return r;
    *type = kept.type;
    *size = kept.size;
    return DDD_OK;
  }
  const WORD r = read(main, linked, ddmid, value, type, size);
  if (r == DDD_ERR_MEMORY) return r;
  DddCachedDefault answer{ddmid, r, 0, 0, nullptr};
  if (r == DDD_OK) answer = DddCachedDefault{ddmid, r, *type, *size, *value};
  Keep(cache, at, answer);
  return r;
}

void dddDropDefaultCache(DddAccel* accel) {
  if (accel == nullptr || accel->defaults == nullptr) return;
  FreeEntries(accel->defaults);
  dddFreeBlock(accel->defaults);
  accel->defaults = nullptr;
}
