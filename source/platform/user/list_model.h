// The lines of a list box or of a combo box's list: text, item data, selection, sorting and the
// height of owner-drawn lines. Internal to the platform layer.
#pragma once

#include "platform/user/window.h"

#include <string>
#include <vector>

namespace kvt::user {

struct ListLine {
  std::u16string text;
  LONG_PTR data = 0;
  bool selected = false;  // multi-select lists
};

class ListModel {
 public:
  static constexpr int kError = -1;

  // The index of the new line; a sorted list places it by text (case-insensitive).
  int Add(const std::u16string& text, LONG_PTR data, bool sorted);
  // -1 appends; an index past the end is refused with kError.
  int Insert(int index, const std::u16string& text, LONG_PTR data);
  // The count left, or kError for a bad index.
  int Delete(int index);
  void Clear();
  int Count() const { return static_cast<int>(lines_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  ListLine& At(int index) { return lines_[static_cast<size_t>(index)]; }
  const ListLine& At(int index) const { return lines_[static_cast<size_t>(index)]; }

  // The first line after start (wrapping, -1 searches from the top) whose text begins with prefix
  // (or equals it when exact), case-insensitive; kError when none.
  int Find(int start, const std::u16string& prefix, bool exact) const;

  // Copies line index to buffer (NUL-ended): its length, or kError.
  LRESULT CopyText(int index, LPWSTR buffer) const;

  // The answers of the get-text, text-length, get-data and set-data messages of both list kinds.
  // Lines of an owner-drawn list without strings hand out their item data as their text.
  LRESULT TextMessage(int index, LPARAM buffer, bool hasStrings) const;
  LRESULT TextLengthMessage(int index, bool hasStrings) const;
  LRESULT DataMessage(int index) const { return Valid(index) ? At(index).data : kError; }
  LRESULT SetDataMessage(int index, LONG_PTR data);

  int current = -1;  // the selected line (single selection) or the caret line (multi-select)
  int top = 0;
  int itemHeight = 13;
  std::vector<int> tabStops;

 private:
  std::vector<ListLine> lines_;
};

}  // namespace kvt::user
