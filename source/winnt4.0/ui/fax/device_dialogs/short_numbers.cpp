/*
 * Checks the comma-separated relay numbers in one pass, with a look at the following character
 * where a mark's place matters. It keeps two counters, the length of the current entry and the
 * commas so far, and stops at the first broken rule.
 */
#include "fax/device_dialogs/short_numbers.h"

namespace {

constexpr int kMostCommas = 19;  // 20 entries
constexpr int kMostEntryChars = 2;

}  // namespace

// \"12,#5,*\" passes: two plain characters, then # with a digit after it, then a lone *. \"123\"
// fails at 3, when the entry already holds two characters.
ShortNumberScan uiScanShortNumbers(LPCWSTR text) {
  if (text == nullptr) return ShortNumberScan::kAccepted;
  int inEntry = 0;  // characters of the current entry
  int commas = 0;
  for (LPCWSTR p = text; *p != u'\0'; ++p) {
    const WCHAR next = p[1];  // the end's NUL when p is the last character
    switch (*p) {
      case u',':
        // A comma needs an entry before it, so \",1\" and \"1,,2\" are refused.
        if (inEntry == 0) return ShortNumberScan::kBadEntry;
        // The 20th comma would open a 21st entry.
        if (++commas > kMostCommas) return ShortNumberScan::kTooMany;
        inEntry = 0;
        continue;
      case u'#':
        // # may only open an entry and needs a partner that is not 0, # or *: \"#5\" passes,
        // \"5#\" and \"#0\" do not.
        if (inEntry != 0 || next == u'\0' || next == u'#' || next == u'*' || next == u',' || next == u'0')
          return ShortNumberScan::kBadEntry;
        inEntry = 1;
        continue;
      case u'*':
        // * must be the entry's last character, except in \"**\": \"1*\" passes, \"*1\" does not.
        if (next != u'\0' && next != u',' && next != u'*') return ShortNumberScan::kBadEntry;
        break;
      case u'0':
        // A leading 0 needs another character that is not 0: \"01\" passes, \"0\" and \"00\" do
        // not. As a second character, as in \"10\", it counts like any other.
        if (inEntry == 0) {
          if (next == u'\0' || next == u',' || next == u'0') return ShortNumberScan::kBadEntry;
          inEntry = 1;
          continue;
        }
        break;
      default:
        break;
    }
    if (inEntry == kMostEntryChars) return ShortNumberScan::kBadEntry;
    ++inEntry;
  }
  return ShortNumberScan::kAccepted;
}
