// The state of one header being written, shared by the record walker and the code-built commands.
#pragma once

#include "core/zolt/zolt.h"

#include <string>
#include <string_view>

inline constexpr DWORD kZoltAttributeSyntax = 0x40000;  // capability word 0: "@PJL SET JOBATTR=" lines
inline constexpr char kZoltJobAttr[] = "@PJL SET JOBATTR=";
inline constexpr char kZoltUniversalExit[] = "\x1b%-12345X";
inline constexpr char kZoltDelimiter = '\n';

struct ZoltCutState {
  DWORD hasValue;
  std::u16string lastCommand;
  std::u16string lastAttributeKey;
  DWORD flags;  // bit 0: form-registration cut mode
};

struct ZoltWriter {
  ZoltHeadInput* input;
  DddOpenFile* main;
  DddOpenFile* linked;
  HMODULE jobOwnerLibrary;  // loaded on first use, freed when the header is done
  DWORD caps[2];
  bool attributeSyntax;
  char* buffer;
  DWORD size;
  DWORD used;
  ZoltCutState cut;

  bool Cap(DWORD mask) const { return (caps[0] & mask) != 0; }
};

// Appends text when it fits the rest of the buffer: its length, or kZoltNoRoom with nothing written.
INT zoltOut_Append(ZoltWriter& w, std::string_view text);
// A library or built text in the header's syntax: '@PJL SET JOBATTR="T"' or T.
std::string zoltOut_Wrap(const ZoltWriter& w, std::string_view text);
// A printer-information number (element 0, the item's own width); 0 when absent.
DWORD zoltPrinterInfoNumber(DddOpenFile* file, WORD item);
