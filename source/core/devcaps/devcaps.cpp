/*
 * Answers printer capability queries. DeviceCapabilitiesCom packs its arguments into a CapCall,
 * looks the index up in capFuncTbl and returns what that row's handler computes. A handler first
 * asks Has whether the model, devmode or printer data it needs is there, and otherwise returns a
 * fixed fallback or -1. List queries return the number of entries and write them only when output
 * is given, so a caller can ask for the count first and then pass a buffer with room for that
 * many.
 */
#include "core/devcaps/devcaps.h"

#include "core/devcaps/devcaps_lists.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/util/resource_service.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr LONG kFail = -1;
constexpr DWORD kFieldsWithoutModel = 0x1FF13;
constexpr LONG kCopiesWithoutModel = 999;
constexpr LONG kTrueTypeAnswer = 6;  // download and device substitution
constexpr LONG kOrientationAnswer = 90;

struct CapCall {
  HANDLE printer;
  WORD index;
  void* output;
  // A set of kCapHas bits saying which of the pointers below may be used.
  DWORD available;
  void* devmode;
  void* printerData;
  CdddHandle* ddd;
};

// A source counts as present only when its bit is set and its pointer is not null. With several
// flags all of them must hold: asking for devmode and printer data fails if either is missing.
bool Has(const CapCall& c, DWORD flags) {
  if ((flags & kCapHasDdd) != 0 && c.ddd == nullptr) return false;
  if ((flags & kCapHasDevmode) != 0 && c.devmode == nullptr) return false;
  if ((flags & kCapHasPrinterData) != 0 && c.printerData == nullptr) return false;
  return (c.available & flags) == flags;
}

// The value is narrowed to a LONG, so an item whose value is -1 looks the same as a failed read.
// printerData is a parameter of its own so that items read from the devmode alone can pass null.
LONG ReadItem(const CapCall& c, DDMID id, void* printerData) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, c.devmode, printerData, &type, &size, &value) != DdmOk) return kFail;
  return static_cast<LONG>(value);
}

// The fallback stands in for a missing devmode only; a read that fails with a devmode present
// still gives -1.
LONG DevmodeOr(const CapCall& c, DDMID id, LONG fallback) {
  return Has(c, kCapHasDevmode) ? ReadItem(c, id, nullptr) : fallback;
}

LONG local_DC_VERSION(const CapCall& c) { return DevmodeOr(c, 0x0002, 0x0401); }
LONG local_DC_DRIVER(const CapCall& c) { return DevmodeOr(c, 0x0102, kDmDriverVersion); }
LONG local_DC_SIZE(const CapCall& c) { return DevmodeOr(c, 0x0004, sizeof(DEVMODEW)); }
LONG local_DC_EXTRA(const CapCall& c) { return DevmodeOr(c, 0x0005, kDevmodeShortSize - sizeof(DEVMODEW)); }
LONG local_DC_TRUETYPE(const CapCall&) { return kTrueTypeAnswer; }
LONG local_DC_ORIENTATION(const CapCall&) { return kOrientationAnswer; }

// The devmode's own field mask wins, then the mask derived from the model, and the constant is
// used only when neither is available.
LONG local_DC_FIELDS(const CapCall& c) {
  if (Has(c, kCapHasDevmode)) return ReadItem(c, 0x0006, nullptr);
  if (!Has(c, kCapHasDdd)) return static_cast<LONG>(kFieldsWithoutModel);
  DWORD mask = 0;
  return cdmGetFields(c.ddd, &mask, 1) ? static_cast<LONG>(mask) : kFail;
}

LONG local_DC_COPIES(const CapCall& c) {
  return Has(c, kCapHasDdd) ? cdddGetMaxCopies(c.ddd) : kCopiesWithoutModel;
}

LONG local_DC_DUPLEX(const CapCall& c) {
  if (!Has(c, kCapHasDevmode | kCapHasPrinterData)) return kFail;
  const LONG unit = ReadItem(c, 0x1007, c.printerData);
  // Without this check the -1 of a failed read would count as nonzero and be reported as duplex
  // support.
  if (unit == kFail) return kFail;
  return unit != 0 ? 1 : 0;
}

// The answer is zero dependent files, with an empty string for a caller that passed a buffer.
LONG local_DC_FILEDEPENDENCIES(const CapCall& c) {
  if (c.output != nullptr) *static_cast<WCHAR*>(c.output) = u'\0';
  return 0;
}

LONG local_DC_PAPERxxx(const CapCall& c) {
  if (!Has(c, kCapHasAll)) return kFail;
  const WORD count = local_CountDDDPapers(c.ddd);
  if (count == 0) return kFail;
  const bool extent = c.index == DC_MINEXTENT || c.index == DC_MAXEXTENT;
  // A count query ends here, before the paper list is built. Extent queries go on, because their
  // answer is the return value and they need no buffer.
  if (c.output == nullptr && !extent) return count;
  if (!extent && resource_get_hInstance() == nullptr) return kFail;
  std::vector<CapPaperEntry> papers;
  if (!local_GetDDDPaperInfo(c.printer, c.devmode, c.printerData, c.ddd, &papers)) return kFail;
  if (extent) {
    // Picks the smallest or largest value of one dimension and keeps its low 16 bits. It starts
    // from papers.front(), so the list must not be empty.
    auto pick = [&](auto better, auto field) {
      LONG v = field(papers.front());
      for (const CapPaperEntry& p : papers) v = better(field(p), v) ? field(p) : v;
      return v & 0xFFFF;
    };
    auto width = [](const CapPaperEntry& p) { return p.width; };
    auto length = [](const CapPaperEntry& p) { return p.length; };
    const bool min = c.index == DC_MINEXTENT;
    auto better = [min](LONG a, LONG b) { return min ? a < b : a > b; };
    // Length goes in the high word and width in the low word, each chosen on its own, so they may
    // come from different papers. For 2100 x 2970 and 2159 x 2794 the minimum is width 2100 with
    // length 2794.
    return pick(better, length) * 65536 + pick(better, width);
  }
  for (size_t i = 0; i < papers.size(); ++i) {
    const CapPaperEntry& p = papers[i];
    if (c.index == DC_PAPERS) {
      static_cast<WORD*>(c.output)[i] = p.formIndex;
    } else if (c.index == DC_PAPERSIZE) {
      // Each entry is two LONGs, width first, so entry i starts 8 * i bytes into the buffer.
      const LONG pair[2] = {p.width, p.length};
      std::memcpy(static_cast<BYTE*>(c.output) + i * sizeof pair, pair, sizeof pair);
    } else {
      // Of the indexes routed here only DC_PAPERNAMES is left. Slots have a fixed width: a short
      // name is padded with zeros, and one that fills the slot has no NUL.
      WCHAR* slot = static_cast<WCHAR*>(c.output) + i * kCapPaperNameChars;
      std::memset(slot, 0, kCapPaperNameChars * sizeof(WCHAR));
      std::memcpy(slot, p.name.data(), std::min(p.name.size(), kCapPaperNameChars) * sizeof(WCHAR));
    }
  }
  return count;
}

LONG local_DC_BINxxx(const CapCall& c) {
  if (!Has(c, kCapHasAll)) return kFail;
  std::vector<CapBinEntry> bins;
  if (!local_GetDDDBinInfo(c.printer, c.ddd, c.devmode, c.printerData, &bins)) return kFail;
  // The bin list is built even for a count query, since its size is the answer; a null output only
  // skips the writing.
  for (size_t i = 0; c.output != nullptr && i < bins.size(); ++i) {
    if (c.index == DC_BINS) {
      static_cast<WORD*>(c.output)[i] = bins[i].value;
    } else {
      // A name that fills all 24 characters has no NUL.
      WCHAR* slot = static_cast<WCHAR*>(c.output) + i * kCapBinNameChars;
      std::memset(slot, 0, kCapBinNameChars * sizeof(WCHAR));
      std::memcpy(slot, bins[i].name.data(), std::min(bins[i].name.size(), kCapBinNameChars) * sizeof(WCHAR));
    }
  }
  return static_cast<LONG>(bins.size());
}

LONG local_DC_ENUMRESOLUTIONS(const CapCall& c) {
  if (!Has(c, kCapHasDdd)) return kFail;
  std::vector<std::pair<WORD, WORD>> pairs;
  if (!local_GetDDDResInfo(c.ddd, &pairs)) return kFail;
  for (size_t i = 0; c.output != nullptr && i < pairs.size(); ++i) {
    // The pairs are stored as WORDs but handed out as LONGs, so they are widened before the copy.
    const LONG pair[2] = {pairs[i].first, pairs[i].second};
    std::memcpy(static_cast<BYTE*>(c.output) + i * sizeof pair, pair, sizeof pair);
  }
  return static_cast<LONG>(pairs.size());
}

struct CapRow {
  WORD index;
  LONG (*handler)(const CapCall&);
};

// Indexes that share a handler are told apart inside it by c.index. A new index routed to the
// paper or bin handler needs its own branch there, or it is answered as a name query.
constexpr CapRow capFuncTbl[] = {
    {DC_PAPERNAMES, local_DC_PAPERxxx},       {DC_PAPERSIZE, local_DC_PAPERxxx},
    {DC_PAPERS, local_DC_PAPERxxx},           {DC_BINS, local_DC_BINxxx},
    {DC_BINNAMES, local_DC_BINxxx},           {DC_ENUMRESOLUTIONS, local_DC_ENUMRESOLUTIONS},
    {DC_TRUETYPE, local_DC_TRUETYPE},         {DC_VERSION, local_DC_VERSION},
    {DC_DRIVER, local_DC_DRIVER},             {DC_SIZE, local_DC_SIZE},
    {DC_EXTRA, local_DC_EXTRA},               {DC_FIELDS, local_DC_FIELDS},
    {DC_COPIES, local_DC_COPIES},             {DC_DUPLEX, local_DC_DUPLEX},
    {DC_ORIENTATION, local_DC_ORIENTATION},   {DC_FILEDEPENDENCIES, local_DC_FILEDEPENDENCIES},
    {DC_MINEXTENT, local_DC_PAPERxxx},        {DC_MAXEXTENT, local_DC_PAPERxxx},
};

}  // namespace

LONG DeviceCapabilitiesCom(HANDLE printer, WORD index, void* output, DWORD available, void* devmode,
                           void* printerData, CdddHandle* ddd) {
  const CapCall call{printer, index, output, available, devmode, printerData, ddd};
  for (const CapRow& row : capFuncTbl) {
    if (row.index == index) return row.handler(call);
  }
  // An index without a row gives the same -1 as a handler that failed.
  return kFail;
}
