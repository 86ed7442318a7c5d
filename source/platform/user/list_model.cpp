/*
 * Holds a list's lines and keeps the current index on the same line as others are inserted or
 * deleted around it. Searching and sorted insertion ignore case by comparing Upper forms. A bad
 * index yields kError and changes nothing.
 */
#include "platform/user/list_model.h"

#include "platform/user/window_store.h"

#include <algorithm>

namespace kvt::user {

int ListModel::Add(const std::u16string& text, LONG_PTR data, bool sorted) {
  size_t at = lines_.size();
  if (sorted) {
    const std::u16string key = Upper(text);
    // Equal texts go after those already there: adding "b" to "a", "B", "c" gives index 2. The
    // search needs the existing lines to be in this order already.
    at = static_cast<size_t>(std::upper_bound(lines_.begin(), lines_.end(), key,
                                              [](const std::u16string& k, const ListLine& line) { return k < Upper(line.text); }) -
                             lines_.begin());
  }
  return Insert(static_cast<int>(at), text, data);
}

int ListModel::Insert(int index, const std::u16string& text, LONG_PTR data) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return kError;
  lines_.insert(lines_.begin() + index, ListLine{text, data, false});
  if (current >= index) ++current;
  return index;
}

int ListModel::Delete(int index) {
  if (!Valid(index)) return kError;
  lines_.erase(lines_.begin() + index);
  if (current == index) {
    // Deleting the current line leaves none current instead of choosing a neighbour.
    current = -1;
  } else if (current > index) {
    --current;
  }
  // Keeps top on an existing line, or at 0 once the list is empty.
  top = std::min(top, std::max(0, Count() - 1));
  return Count();
}

void ListModel::Clear() {
  lines_.clear();
  current = -1;
  top = 0;
}

int ListModel::Find(int start, const std::u16string& prefix, bool exact) const {
  const int count = Count();
  if (count == 0) return kError;
  const std::u16string key = Upper(prefix);
  // With 5 lines and start 3, the order is 4, 0, 1, 2, 3: the start line is tried last, so it is
  // found again if it alone matches.
  const int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    const std::u16string line = Upper(lines_[static_cast<size_t>(index)].text);
    if (exact ? line == key : line.compare(0, key.size(), key) == 0) return index;
  }
  return kError;
}

LRESULT ListModel::CopyText(int index, LPWSTR buffer) const {
  if (!Valid(index)) return kError;
  const std::u16string& text = At(index).text;
  // A null buffer asks for the length only. Otherwise the caller must provide room for the text
  // and its closing NUL.
  if (buffer != nullptr) {
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
  }
  return static_cast<LRESULT>(text.size());
}

LRESULT ListModel::TextMessage(int index, LPARAM buffer, bool hasStrings) const {
  if (hasStrings) return CopyText(index, reinterpret_cast<LPWSTR>(buffer));
  if (!Valid(index)) return kError;
  if (buffer != 0) *reinterpret_cast<LONG_PTR*>(buffer) = At(index).data;
  return sizeof(LONG_PTR);
}

LRESULT ListModel::TextLengthMessage(int index, bool hasStrings) const {
  if (hasStrings) return CopyText(index, nullptr);
  return Valid(index) ? static_cast<LRESULT>(sizeof(LONG_PTR)) : kError;
}

LRESULT ListModel::SetDataMessage(int index, LONG_PTR data) {
  if (!Valid(index)) return kError;
  At(index).data = data;
  return TRUE;
}

}  // namespace kvt::user
