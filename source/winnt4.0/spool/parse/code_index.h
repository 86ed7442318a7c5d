// Finds the row of a table by its two-byte command code in one step: the index over every code is
// built from the table once, so the reader's per-command lookup makes no search.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win/types.h"

template <class Row>
class CodeIndex {
 public:
  explicit CodeIndex(std::span<const Row> rows) : rows_(rows), slots_(0x10000, 0) {
    // The first row of a code wins, as a search from the top would find it.
    for (size_t i = rows.size(); i > 0; --i) slots_[rows[i - 1].code] = static_cast<uint16_t>(i);
  }
  const Row* Find(WORD code) const {
    const uint16_t slot = slots_[code];
    return slot == 0 ? nullptr : &rows_[slot - 1u];
  }

 private:
  std::span<const Row> rows_;
  std::vector<uint16_t> slots_;  // row number + 1 by code, 0 for none
};
