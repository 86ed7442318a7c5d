// Mapping tables of the table-driven code pages (single-byte and double-byte), built once from iconv.
#pragma once

#include "platform/win/codepage.h"

#include <array>
#include <vector>

namespace kvt::codepage {

// No character: an undefined byte sequence (forward) or a character the code page lacks (backward).
inline constexpr char16_t kNoChar = 0xFFFF;
inline constexpr uint16_t kNoBytes = 0xFFFF;

struct CodePageTable {
  UINT id = 0;
  bool doubleByte = false;
  BYTE defaultChar = '?';            // what WideCharToMultiByte writes for a missing character
  char16_t unicodeDefault = u'?';    // what MultiByteToWideChar gives for an undefined sequence
  std::array<bool, 256> lead{};      // lead bytes of two-byte characters
  std::array<BYTE, MAX_LEADBYTES> leadRanges{};  // as CPINFO lists them: pairs, ended by 0, 0
  std::array<char16_t, 256> single{};            // one-byte characters; kNoChar for undefined
  std::vector<char16_t> pairs;                   // [lead * 256 + trail]; empty for single-byte pages
  std::vector<uint16_t> bytes;                   // [UTF-16 unit]: one byte, or lead << 8 | trail

  // The character of a two-byte sequence, kNoChar when undefined.
  char16_t Pair(BYTE leadByte, BYTE trail) const { return pairs[leadByte * 256u + trail]; }
};

// The table of a concrete code page (not CP_ACP and friends), or null when it is not supported.
const CodePageTable* TableOf(UINT codePage);

}  // namespace kvt::codepage
