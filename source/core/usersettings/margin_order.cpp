// The two orders of the four paper margins: the stored one and the callers'. Kept apart from the
// store so that kvtdma carries the translation without the registry code.
#include "core/usersettings/paper_margin.h"

namespace {

// Index in storage order of each caller margin, by kind.
const int* Permutation(int kind) {
  static constexpr int kSwap34[4] = {0, 1, 3, 2};
  static constexpr int kSwapPairs[4] = {2, 3, 0, 1};
  if (kind == kMgnKindSwap34) return kSwap34;
  if (kind == kMgnKindSwapPairs) return kSwapPairs;
  return nullptr;
}

}  // namespace

bool PpMgn_IsMarginKind(int kind) { return Permutation(kind) != nullptr; }

int PpMgn_TranslateMargin(int direction, int kind, LONG storage[4], LONG caller[4]) {
  const int* order = Permutation(kind);
  if (order == nullptr || (direction != kMgnToStorage && direction != kMgnToCaller)) return kMgnBadKind;
  LONG from[4];
  for (int i = 0; i < 4; ++i) from[i] = direction == kMgnToStorage ? caller[i] : storage[i];
  // Both permutations are their own inverse, so one table serves both directions.
  for (int i = 0; i < 4; ++i) (direction == kMgnToStorage ? storage : caller)[order[i]] = from[i];
  return kMgnOk;
}

