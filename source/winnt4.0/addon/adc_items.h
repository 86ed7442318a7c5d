// The driver items the device auto-configuration makes from the device's answers (AdcItem, AdcInfo),
// and the rules that turn answers into items: option queries, tray-index conditions, the paper a tray
// reports, its orientation and paper type.
#pragma once

#include <string>
#include <vector>

#include "core/ddd/ddd_records.h"
#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// One item; a text (type 6) is a new GlobalAlloc'd UTF-16 string owned by its list.
struct AdcItem {
  DDMID id;
  WORD type;   // 1 flag, 3 u16, 4 i32, 5 u32, 6 UTF-16 text, 8 u8
  DWORD size;  // bytes; texts: characters x 2 + 2
  ULONG_PTR value;
};

struct AdcInfo {
  AdcItem* network;  // item 0x2011
  DWORD optionCount;
  AdcItem* options;
  DWORD trayCount;  // six slots per tray of the device description; unfilled slots are item 0
  AdcItem* trays;
  DWORD otherCount;
  AdcItem* others;
};

// A user-defined paper size of the printer data (0.1 mm).
struct AdcUserPaper {
  WORD paperId;
  WORD width;
  WORD length;
};

// A paper of the device description: its id and size (0.1 mm).
struct AdcPaper {
  WORD id;
  DddPoint size;
};

inline constexpr WORD kAdcPaperUnknown = 273;    // no size, or one no tray can hold
inline constexpr WORD kAdcPaperTrayFits = 275;   // a size no paper matches that the tray can hold
inline constexpr WORD kAdcPaperTypeDefault = 28;
inline constexpr DWORD kAdcTraySlots = 6;
inline constexpr LONG kMostAdcTrays = 64;

// Query flags of the device description's auto-configuration records.
enum AdcQueryFlag : WORD {
  kAdcUseIndex = 0x1,
  kAdcKeepNoValue = 0x8,
  kAdcRomVersion = 0x40,
  kAdcMemoryLevel = 0x80,
  kAdcFaxMemory = 0x100,
  kAdcPaperGroup = 0x200,
  kAdcTrayModule = 0x400,
  kAdcValueConversion = 0x800,
};
inline constexpr BYTE kAdcSpecialQuery = 129;

// True for the papers of the user-defined slots (262-266, 287-301).
bool IsUserDefinedPaper(WORD id);

// The paper a tray reports, from its dimensions in 0.001 mm: a paper of the device description the
// tray lists (exact size first, then within 1 mm), a user-defined size within 1 mm, 275 when the
// tray's limits hold it, else 273. Width and length in 0.1 mm (0 for 273 from a negative dimension).
WORD local_MatchTrayPaper(const std::vector<AdcPaper>& papers, const DddTrayData& tray,
                          const std::vector<AdcUserPaper>& users, LONG feed, LONG cross, WORD* width, WORD* length);

// The orientation a tray reports (1 portrait, 2 landscape) for its media direction and dimensions;
// feedFirst: bit 31 of the device description's first capability word.
WORD local_TrayOrientation(LONG direction, LONG feed, LONG cross, bool feedFirst);

// The paper type of a media-type text; for a user type 13-17 written "<name>(<word>)" the word goes
// to *userName.
WORD local_TrayPaperType(const std::vector<std::pair<WORD, std::u16string>>& types, const std::u16string& media,
                         std::u16string* userName);

// Whether a tray-index record's conditions hold for the option items: 1 holds, 0 does not, -1 a
// condition that cannot be judged (it ends the whole search).
int local_TrayIndexHolds(const DddTrayIndexData& record, const std::vector<AdcItem>& options);

// first x 65536 + second x 256 + third.
long long local_PackRomVersion(LONG first, LONG second, LONG third);
