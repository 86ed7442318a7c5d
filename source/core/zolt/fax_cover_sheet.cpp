/*
 * Turns one destination record, the sheet's title and comment and the sender's settings into
 * positioned text lines. GetCoverSheetInfo walks the layout table kRows in order: RowText picks
 * each row's text, which is converted to ANSI, split by MakeStringList if the row takes several
 * lines, and placed as CoverSheetLine entries in UTF-16. Wrapping, shrinking and right alignment
 * all count ANSI bytes, one byte standing for half the character size in width. A row without text
 * takes no entry.
 */
#include "core/zolt/fax_cover_sheet.h"

#include "core/util/resource_service.h"
#include "core/zolt/zolt_text.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

// table and kind together choose the text in RowText, except that kind 1 is a fixed label in
// whichever table it stands. x0 serves language 0 and x1 the other values; with alignRight 1 they
// give the right edge of the text, not its start.
struct CoverRow {
  BYTE table;
  BYTE kind;
  WORD string0, string1;  // resource strings of the Japanese sheet (item 1804 = 0) / the Western one
  BYTE alignRight;
  SHORT size;
  SHORT x0, x1;
  SHORT y;
  // Read only when maxLines is above 1; a single-line row is not wrapped at this width.
  SHORT maxBytes;
  SHORT maxLines;
  SHORT step;
  bool variant0Only;
};

// The maxLines values add up to 40, which is kCoverSheetMaxLines. A row or line added here needs
// that limit raised as well, or the last lines of the comment are dropped.
constexpr CoverRow kRows[] = {
    {1, 1, 1774, 1775, 1, 100, 1750, 1750, 518, 0, 1, 0, false},
    {1, 0, 0, 0, 1, 100, 1397, 1715, 518, 0, 1, 0, false},
    {2, 1, 1776, 1777, 0, 110, 350, 350, 680, 0, 1, 0, false},
    {2, 2, 0, 0, 0, 145, 680, 680, 669, 40, 1, 0, false},
    {2, 3, 0, 0, 0, 120, 1708, 1708, 676, 0, 1, 0, true},
    {2, 4, 0, 0, 0, 90, 680, 680, 762, 40, 2, 40, false},
    {2, 5, 0, 0, 1, 90, 1750, 1750, 762, 0, 1, 0, true},
    {2, 7, 1778, 1779, 0, 90, 350, 350, 870, 0, 1, 0, false},
    {2, 8, 0, 0, 0, 120, 680, 680, 864, 100, 1, 0, false},
    {3, 1, 1780, 1781, 0, 110, 350, 350, 1021, 0, 1, 0, false},
    {3, 2, 0, 0, 0, 145, 680, 680, 1010, 40, 1, 0, false},
    {3, 4, 0, 0, 0, 90, 680, 680, 1101, 40, 5, 40, false},
    {3, 1, 1782, 1783, 0, 90, 350, 350, 1335, 0, 1, 0, false},
    {3, 6, 0, 0, 0, 140, 680, 680, 1323, 30, 1, 0, false},
    {3, 1, 1784, 1785, 0, 90, 350, 350, 1418, 0, 1, 0, false},
    {3, 8, 0, 0, 0, 140, 680, 680, 1406, 30, 1, 0, false},
    {4, 1, 1786, 1787, 0, 100, 350, 350, 1650, 0, 1, 0, false},
    {4, 9, 0, 0, 0, 130, 680, 680, 1640, 40, 1, 0, false},
    {4, 1, 1788, 1789, 0, 90, 350, 350, 1744, 0, 1, 0, false},
    {4, 10, 0, 0, 0, 110, 680, 680, 1744, 40, 16, 49, false},
};
constexpr size_t kLineBytes = 127;
constexpr size_t kResourceChars = 50;

std::u16string Resource(WORD id) {
  WCHAR text[kResourceChars + 1] = {};
  if (LoadStringW(resource_get_hInstance(), id, text, kResourceChars + 1) <= 0) return u"";
  return text;
}

// The records are packed and may lie at any address, so the field is copied out before it is read.
// The scan stops at N, so a field filled to its end without a terminator is still read correctly.
template <size_t N>
std::u16string Field(const WCHAR (&field)[N]) {
  WCHAR copy[N];
  std::memcpy(copy, field, sizeof copy);
  size_t n = 0;
  while (n < N && copy[n] != u'\0') ++n;
  return std::u16string(copy, n);
}

std::u16string RowText(const CoverRow& row, const FaxAddressData& d, const std::u16string& title,
                       const std::u16string& comment, const CoverSheetSource& s) {
  const bool shortDial = d.numberKind == 1;
  // Labels are answered before the table switch, so the kind 1 label of table 2 stays even when
  // oneAddressee is 1.
  if (row.kind == 1) return Resource(s.language == 0 ? row.string0 : row.string1);
  switch (row.table) {
    case 1:
      return s.sendCount;
    case 2:
      if (s.oneAddressee == 1 && row.kind != 2) return u"";
      switch (row.kind) {
        case 2:
          return s.oneAddressee == 1 ? s.commonAddressee : Field(d.name);
        case 3:
          return s.nameHonorific == 1 ? Resource(1770) : s.nameHonorific == 2 ? Resource(1771) : u"";
        case 4:
          return Field(d.company);
        case 5:
          return s.companyHonorific == 1 ? Resource(1772) : s.companyHonorific == 2 ? Resource(1773) : u"";
        case 7:
          // Unlike a kind 1 label, this one disappears together with the number it belongs to.
          return shortDial ? u"" : Resource(s.language == 0 ? row.string0 : row.string1);
        case 8: {
          if (shortDial) return u"";
          std::u16string prefix;
          // Line kind 2 takes textA and 1 takes textB; with another line kind the number goes out
          // without a prefix.
          if (s.outsideLine == 1 && d.lineKind == 2) prefix = Field(s.lineKit.textA);
          if (s.outsideLine == 1 && d.lineKind == 1) prefix = Field(s.lineKit.textB);
          return prefix + Field(d.number);
        }
        default:
          return u"";
      }
    case 3:
      return row.kind == 2 ? s.fromName : row.kind == 4 ? s.fromCompany : row.kind == 6 ? s.fromPhone : s.fromFax;
    default:
      return row.kind == 9 ? title : comment;
  }
}

// The text's lines in ANSI: CR LF ends a line, a character that would pass maxBytes starts a new one.
std::vector<std::string> MakeStringList(const std::string& ansi, size_t maxBytes, size_t maxLines) {
  std::vector<std::string> lines(1);
  // Runs until one line more than allowed has been started, which is enough to know that the rest
  // can be dropped; the surplus line is cut off below.
  for (size_t i = 0; i < ansi.size() && lines.size() <= maxLines;) {
    if (ansi.compare(i, 2, "\r\n") == 0) {
      lines.emplace_back();
      i += 2;
      continue;
    }
    // A double-byte character is kept whole: with maxBytes 40 and 39 bytes on the line, it moves
    // to the next line. A lead byte at the very end of the text counts as one byte.
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(ansi[i])) && i + 1 < ansi.size() ? 2 : 1;
    if (maxBytes > 0 && lines.back().size() + step > maxBytes) lines.emplace_back();
    lines.back().append(ansi, i, step);
    i += step;
  }
  if (lines.size() > maxLines) lines.resize(maxLines);
  return lines;
}

}  // namespace

BOOL GetCoverSheetInfo(const FaxAddressData* destination, const std::u16string& title, const std::u16string& comment,
                       const CoverSheetSource* source, CoverSheetLine* lines, int* count) {
  if (destination == nullptr || source == nullptr || lines == nullptr || count == nullptr) return FALSE;
  *count = 0;
  for (const CoverRow& row : kRows) {
    if (row.variant0Only && source->language != 0) continue;
    std::string ansi;
    // A failed conversion ends the call, with *count at the number of lines placed so far.
    if (!zoltText_ToAnsi(RowText(row, *destination, title, comment, *source), &ansi)) return FALSE;
    if (ansi.empty()) continue;
    const std::vector<std::string> split =
        row.maxLines > 1 ? MakeStringList(ansi, static_cast<size_t>(row.maxBytes), static_cast<size_t>(row.maxLines))
                         : std::vector<std::string>{ansi};
    SHORT size = row.size;
    // Shrinks a long text to fit 107 mm: 107 / bytes is the width of one byte, twice that the
    // character size in mm, and 28.346 converts mm to tenths of a point. 52 bytes give 116, 100
    // bytes give 60. This covers both kind 8 rows, in tables 2 and 3.
    if (row.kind == 8 && ansi.size() >= 52) {
      size = static_cast<SHORT>(107.0 / static_cast<double>(ansi.size()) * 2 * 28.34645669291339);
    }
    // k also counts empty lines, which are skipped below, so a blank line in the comment still
    // leaves its vertical gap.
    for (size_t k = 0; k < split.size() && *count < kCoverSheetMaxLines; ++k) {
      const std::string line = zoltUtil_CutStr(split[k], kLineBytes);
      if (line.empty()) continue;
      CoverSheetLine& out = lines[*count];
      // Also supplies the terminator: MultiByteToWideChar is given an explicit length and adds
      // none.
      out = {};
      const SHORT x = source->language == 0 ? row.x0 : row.x1;
      // Moves x left by the estimated text width in tenths of a millimetre. Size 100 is 10 points
      // or 3.528 mm, so 10 bytes are 17.6 mm wide, and x 1750 becomes 1574.
      out.x = row.alignRight == 1
                  ? static_cast<SHORT>(x - static_cast<int>(row.size * 0.1 * 0.35277777777777775 *
                                                            (static_cast<double>(line.size()) * 0.5) * 10))
                  : x;
      out.y = static_cast<SHORT>(row.y + static_cast<int>(k) * row.step);
      out.size = size;
      out.fontKind = 1;
      MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), out.text, 128);
      ++*count;
    }
  }
  return TRUE;
}
