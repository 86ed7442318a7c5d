/*
 * Formats text whose placeholders may carry a number from 1 to 9, so that a translated format can
 * reorder its inserts. The format is first split into pieces, then placeholders are numbered and
 * matched with arguments, and finally each piece yields its own output text. The two public
 * functions share these steps; one returns a string of any length, the other fills a caller's
 * buffer under a length limit.
 */
#include "core/util/ordered_sprintf.h"

#include <vector>

namespace {

// Literal text counts as a piece too. Once 19 exist, the rest of the format is copied as written,
// percent signs included.
constexpr size_t kTokenPieceLimit = 19;  // tokens are recognised while fewer pieces exist
constexpr int kLargestNumber = 9;

enum class PieceKind { kText, kPercent, kString, kNumber };

struct Piece {
  PieceKind kind = PieceKind::kText;
  std::u16string text;  // the characters as written
  int number = 0;       // placeholders: 0 until numbered
  bool silent = false;  // upper-case placeholder
};

// The token at format[i], or false when "%" starts none.
bool l_getFormatEscape(LPCWSTR format, size_t i, Piece& piece) {
  if (format[i] != u'%') return false;
  const char16_t next = format[i + 1];
  if (next == u'%') {
    piece = Piece{PieceKind::kPercent, u"%%", 0, false};
    return true;
  }
  int number = 0;
  size_t at = i + 1;
  // Only one digit is read: in "%12s" the 2 is no type letter, so the percent sign becomes
  // ordinary text.
  if (next >= u'1' && next <= u'9') {
    number = next - u'0';
    ++at;
  }
  const char16_t type = format[at];
  if (type != u's' && type != u'd' && type != u'S' && type != u'D') return false;
  const bool isString = type == u's' || type == u'S';
  piece = Piece{isString ? PieceKind::kString : PieceKind::kNumber, std::u16string(format + i, format + at + 1), number,
                type == u'S' || type == u'D'};
  return true;
}

std::vector<Piece> l_parseFormatString(LPCWSTR format) {
  std::vector<Piece> pieces;
  for (size_t i = 0; format[i] != u'\0';) {
    Piece token;
    if (pieces.size() < kTokenPieceLimit && l_getFormatEscape(format, i, token)) {
      // The piece holds the token as written, so its length is the distance to move on.
      i += token.text.size();
      pieces.push_back(std::move(token));
      continue;
    }
    // Neighbouring characters join one text piece, which keeps long literals from using up the
    // piece limit.
    if (pieces.empty() || pieces.back().kind != PieceKind::kText) pieces.push_back(Piece{});
    pieces.back().text.push_back(format[i++]);
  }
  return pieces;
}

std::u16string OrderedSprintfNumberText(INT value) {
  std::u16string text;
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also handles the smallest INT, whose positive value does not
  // fit an INT.
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) text.insert(text.begin(), u'-');
  return text;
}

// The text each piece adds to the output.
std::vector<std::u16string> l_makeOutputString(std::vector<Piece>& pieces, std::span<const OrderedArg> args) {
  int placeholders = 0;
  for (Piece& piece : pieces) {
    if (piece.kind != PieceKind::kString && piece.kind != PieceKind::kNumber) continue;
    // A placeholder without a number takes its position among all placeholders: in "%2s %s" the
    // second one also becomes number 2.
    if (piece.number == 0) piece.number = placeholders + 1;
    ++placeholders;
  }
  // Arguments are taken by number, then by position among the placeholders of that number.
  const OrderedArg* values[kLargestNumber + 1] = {};
  size_t next = 0;
  // For "%2d %1s" the first argument goes to %1s and the second to %2d. A repeated number uses up
  // one argument for each appearance, and the last one taken serves them all.
  for (int number = 1; number <= std::min(placeholders, kLargestNumber); ++number) {
    for (const Piece& piece : pieces) {
      const bool placeholder = piece.kind == PieceKind::kString || piece.kind == PieceKind::kNumber;
      if (!placeholder || piece.number != number) continue;
      values[number] = next < args.size() ? &args[next++] : nullptr;
    }
  }
  std::vector<std::u16string> out;
  for (const Piece& piece : pieces) {
    switch (piece.kind) {
      case PieceKind::kText:
        out.push_back(piece.text);
        break;
      case PieceKind::kPercent:
        out.push_back(u"%");
        break;
      case PieceKind::kString:
      case PieceKind::kNumber: {
        // A number beyond the count of placeholders is printed as written: "%3s" alone comes out
        // as "%3s".
        if (piece.number > placeholders) {
          out.push_back(piece.text);
          break;
        }
        // Numbers above nine lie outside the formatter's limits: such an insert stays empty.
        const OrderedArg* value = piece.number <= kLargestNumber ? values[piece.number] : nullptr;
        std::u16string insert;
        // An upper-case placeholder has used up its argument but prints nothing. A missing
        // argument, a null string or one of the wrong kind also gives an empty insert.
        if (!piece.silent && value != nullptr) {
          if (piece.kind == PieceKind::kString && value->kind == OrderedArg::Kind::kString && value->text != nullptr) {
            insert = value->text;
          } else if (piece.kind == PieceKind::kNumber && value->kind == OrderedArg::Kind::kNumber) {
            insert = OrderedSprintfNumberText(value->number);
          }
        }
        out.push_back(std::move(insert));
        break;
      }
    }
  }
  return out;
}

}  // namespace

std::u16string OrderedFormat(LPCWSTR format, std::span<const OrderedArg> args) {
  std::u16string text;
  if (format == nullptr) return text;
  std::vector<Piece> pieces = l_parseFormatString(format);
  for (const std::u16string& part : l_makeOutputString(pieces, args)) text += part;
  return text;
}

// Answers the length without the NUL. With maxLength 0 there is no limit, so the buffer must hold
// the whole text and its NUL; otherwise maxLength characters are enough. A null format writes an
// empty string.
INT OrderedVSprintf(LPWSTR output, DWORD maxLength, LPCWSTR format, std::span<const OrderedArg> args) {
  if (output == nullptr) return 0;
  std::u16string text;
  if (format != nullptr) {
    std::vector<Piece> pieces = l_parseFormatString(format);
    for (const std::u16string& part : l_makeOutputString(pieces, args)) {
      // A piece that would make the text reach the largest length is left out.
      if (maxLength != 0 && text.size() + part.size() >= maxLength) continue;
      // Pieces are dropped whole and later ones may still fit: with limit 6, the pieces "abc",
      // "defg" and "hi" give "abchi".
      text += part;
    }
  }
  text.copy(output, text.size());
  output[text.size()] = u'\0';
  return static_cast<INT>(text.size());
}
