// The destination texts that the document monitor's job data carries: the device-box destination
// and the fax recipient's name and number, in the ANSI code page. The resource strings they use are
// handed in, so that the caller takes them from the resource module.
#pragma once

#include <string>

#include "platform/win/types.h"

// Resource strings 7-12 (strings 7 and 8 are formats taking one %u: the number of other recipients).
struct MonitorTextStrings {
  std::u16string othersLong;     // 7: after a name longer than 24 bytes
  std::u16string othersShort;    // 8
  std::u16string numberCut;      // 9: after a number cut to 25 bytes
  std::u16string numberOthers;   // 10: after a number of at most 28 bytes
  std::u16string shortDial;      // 11: ahead of a short-dial number
  std::u16string boxSeparator;   // 12: between the box item's title and the box
};

// The monitor's destination field holds 80 bytes with its terminator.
inline constexpr size_t kBoxDestinationBytes = 79;
inline constexpr size_t kRecipientNameBytes = 30;
inline constexpr size_t kRecipientNameOthersAt = 20;
inline constexpr size_t kRecipientNumberBytes = 31;
inline constexpr size_t kRecipientNumberShortBytes = 28;
inline constexpr size_t kRecipientNumberCutBytes = 25;
inline constexpr size_t kRecipientFieldBytes = 31;  // the monitor's 32-byte fields with their terminator

// ANSI of `text`, cut to at most `bytes` bytes without splitting a double-byte character.
std::string AnsiCut(const std::u16string& text, size_t bytes);

// The box item's title, string 12 and the box, at most 79 bytes.
std::string _Get_StowelBoxDestinationForJQ(const std::u16string& title, const std::u16string& box,
                                           const MonitorTextStrings& strings);

struct RecipientTexts {
  std::string name;
  std::string number;
};
// Texts of one destination out of `count`; shortDial: the destination's first flag is 1.
RecipientTexts _GetRecipNameForJQ(const std::u16string& name, const std::u16string& number, bool shortDial,
                                  DWORD count, const MonitorTextStrings& strings);
