// The system TrueType list file "kvtttlist.tmp" in the system directory: u32 n (little-endian), then
// n bytes of NUL-ended UTF-16 full names of the system's TrueType faces, each once, in enumeration
// order, and one more NUL. Made at every load of a printer-interface module and written when it
// differs from the file's content; read by the renderer.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <unordered_set>
#include <vector>

inline constexpr DWORD kSysTTListLargest = 0x100000;  // more than 1 MiB of names: nothing is written

// The collected faces of one enumeration (the work block's font list).
struct UiFontInfo {
  HDC dc = nullptr;  // the desktop's device context, held while the faces are enumerated
  std::vector<std::u16string> names;
  std::unordered_set<std::u16string> seen;  // each full name once
  bool outOfMemory = false;
};

// Writes the list file unless it already holds this list; 1 only when it holds the list completely.
BOOL SetSystemTrueTypeFontList(UiFontInfo* work);
// "\\?\" + system directory + "\kvtttlist.tmp", or empty when the system directory is unknown.
std::u16string GetSysTTFListFileName();
void uiFreeFontInfo(UiFontInfo* work);
// Collects the full name of every TrueType face of the system's TrueType families, each once, in
// enumeration order, on the desktop's device context; 1, or 0 when memory ran out (what was
// collected is kept) or the desktop has no device context.
BOOL uiEnumTrueTypeFaces(UiFontInfo* work);
// The file's bytes for a list of names; empty when the names exceed the limit.
std::vector<BYTE> systt_Layout(const std::vector<std::u16string>& names);
