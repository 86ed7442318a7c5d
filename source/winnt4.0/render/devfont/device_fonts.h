// The printer's resident fonts as the engine sees them: per font record of the model one NTFM (engine
// metrics with names and simulations, kerning pairs, widths of 0..255, the KFM block and its width
// reader) and one DEVFONTINFO. Fonts offered to the engine come first in the NTFM table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ddd/ddd_file.h"
#include "platform/engine/engine_font.h"
#include "winnt4.0/render/devfont/kfm_reader.h"

namespace kvt::render {

struct DEVFONTINFO {
  std::u16string faceName;  // at most 32 characters
  BYTE pitchAndFamily;
  BYTE charSet;
  WORD weight;
  BYTE italic;
};

struct FD_KERNINGPAIR {
  WCHAR wcFirst;
  WCHAR wcSecond;
  FWORD fwdKern;
};

constexpr BYTE kCharSetShiftJis = 128;

struct Ntfm {
  DWORD deviceFontId;
  SHORT extMetrics[26];
  DWORD widthsAvailable;
  KfmFontInfo info;  // over kfm below
  WORD widths[256];
  std::vector<BYTE> metrics;  // IFIMETRICS, its names and simulations: what the engine gets
  std::vector<FD_KERNINGPAIR> kerningPairs;  // ended by an all-zero pair; empty without pairs
  std::vector<BYTE> kfm;

  IFIMETRICS* Ifi() { return reinterpret_cast<IFIMETRICS*>(metrics.data()); }
};

// Extended-metric fields used by name.
enum ExtMetric { kEmMinScale = 4, kEmCapHeight = 7, kEmXHeight = 8, kEmLowerAscent = 9, kEmSlant = 11,
                 kEmSuperscript = 12, kEmSubscript = 13, kEmSuperscriptSize = 14, kEmSubscriptSize = 15,
                 kEmUnderlineWidth = 17, kEmStrikeOutWidth = 23 };

struct DeviceFontTable {
  std::vector<std::unique_ptr<Ntfm>> ntfm;  // offered fonts first, then the others
  ULONG offered = 0;                        // the engine's font count
  std::vector<WORD> allRecords;             // 1-based record numbers, 0-ended
  std::vector<DEVFONTINFO> devInfo;         // record order
  std::vector<WORD> recordIds;              // each record's own id (its first u16), record order
  std::vector<WCHAR> substTable;            // the cached TrueType substitution table, empty until loaded
};

// Converts one KFM block into an NTFM; null for a block too short to hold its header.
std::unique_ptr<Ntfm> ConvertKfmToNtm(const BYTE* kfm, DWORD size);
// The DEVFONTINFO of a KFM block.
DEVFONTINFO GetDevfontInfo(const Ntfm& font);

// Builds the fonts of a model; null when the model has no font record or a font fails. ttList holds the
// system's TrueType names (NUL-separated, ended by an empty name) or is null.
std::unique_ptr<DeviceFontTable> EnablePDEVDeviceFonts(DddOpenFile* main, DddOpenFile* linked, const WCHAR* ttList);

// The character width for DrvQueryFontData and DrvQueryAdvanceWidths: the KFM reader's, else the
// average width.
LONG DeviceCharWidth(Ntfm& font, WORD code);

}  // namespace kvt::render
