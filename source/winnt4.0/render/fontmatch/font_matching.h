// Choosing a device font for a TrueType font: the substitution table first, then (when the settings
// allow it) a scoring match over all device fonts by character set, face name and its aliases, pitch and
// family, italics and weight.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"
#include "winnt4.0/render/devfont/device_fonts.h"

namespace kvt::render {

// Results of the matches.
constexpr INT kMatchNone = 1;
constexpr INT kMatchFound = 2;
constexpr INT kMatchNoMemory = 3;
constexpr INT kMatchNoMetrics = 4;
constexpr INT kMatchFailure = 5;

// What is asked for, from the TrueType font's engine metrics.
struct MatchRequest {
  std::u16string face;
  BYTE charSet;
  BYTE pitchAndFamily;
  WORD weight;
  bool italic;  // in the metrics or simulated
};

// The alias tables; fontset 1 the 15-group table, 0 the 7-group table. 0 for any other value.
BOOL common_set_Fontset(DWORD fontset);
// The fontset a job sets up for a model by its capability words: 1 with the Ryobi fonts (0x800), else 0
// with the Heisei fonts (0x1000), else 1.
DWORD FontsetForCapabilities(const DWORD capabilities[2]);

// The table match: the device font the table names for `name`, chosen among equals by character set,
// italics and weight. table is the substitution table (pairs, an empty name last), or null when there is
// none: an empty name answers kMatchNone before the table is needed, any other name kMatchFailure.
INT common_selectSubstFont(const WCHAR* table, const std::u16string& name, const MatchRequest& request,
                           const std::vector<DEVFONTINFO>& fonts, ULONG* index);
// The full match for a family name (the table match with it first; without a table only the scoring).
INT common_selectDevFont(const WCHAR* table, const std::u16string& family, const MatchRequest& request,
                         const std::vector<DEVFONTINFO>& fonts, ULONG* index);

}  // namespace kvt::render
