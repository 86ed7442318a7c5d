// Positional message formatting: message texts come from the resource module and name their
// inserts by number ("%2s owns %1s"), so translations can reorder them.
//
// Tokens: "%1s".."%9s" string insert n, "%1d".."%9d" number insert n, "%s"/"%d" the next number
// (1 + the placeholders before it), upper-case forms ("%S", "%2D" ...) consume their argument and
// print nothing, "%%" is "%"; any other "%" is text. A placeholder numbered above the count of
// placeholders is printed as written. The arguments are typed and counted: an insert with no
// argument, or of the other kind, prints nothing.
#pragma once

#include "platform/win/types.h"

#include <span>
#include <string>
#include <type_traits>

// One insert: a UTF-16 string or a 32-bit signed number.
struct OrderedArg {
  enum class Kind { kString, kNumber };
  Kind kind;
  LPCWSTR text = nullptr;
  INT number = 0;

  OrderedArg(LPCWSTR value) : kind(Kind::kString), text(value) {}  // NOLINT: inserts convert implicitly
  OrderedArg(LPWSTR value) : kind(Kind::kString), text(value) {}   // NOLINT
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
  OrderedArg(T value) : kind(Kind::kNumber), number(static_cast<INT>(value)) {}  // NOLINT
};

// Formats into output. maxLength (characters, with the NUL) bounds the output: a piece that would
// make the text reach maxLength characters is left out and later pieces are still tried; 0 means
// the caller's buffer is large enough. The output always ends with a NUL. Answers its length.
INT OrderedVSprintf(LPWSTR output, DWORD maxLength, LPCWSTR format, std::span<const OrderedArg> args);

template <typename... Args>
INT OrderedSprintf(LPWSTR output, DWORD maxLength, LPCWSTR format, Args... args) {
  const OrderedArg list[] = {OrderedArg(args)..., OrderedArg(0)};
  return OrderedVSprintf(output, maxLength, format, std::span<const OrderedArg>(list, sizeof...(Args)));
}

// The formatted text without a length bound.
std::u16string OrderedFormat(LPCWSTR format, std::span<const OrderedArg> args);
