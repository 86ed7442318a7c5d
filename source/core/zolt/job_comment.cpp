/*
 * Collects the facts of a print job in an IJList and writes them out as prefixed comment lines.
 * Setters store a value and mark its item as set; IJ_lAppendPage adds a page, which the page
 * setters then fill. IJ_lGetComment walks the items in enum order, takes the text from makeComment
 * or makePageInfo, and keeps its position in the list so that a small buffer can be filled over
 * several calls. Its first call checks for required items and counts the pages, so the list should
 * be complete by then.
 */
#include "core/zolt/job_comment.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Value words: the value is the row number.
constexpr const char* kPdlType[] = {"UNKNOWN", "ORMIX", "POSTSCRIPT", "PCLXL"};
// Row 0 is the kind for which isLackingRequired also demands both copy counts.
constexpr const char* kJobCommentJobType[] = {"PRINT", "TELVANE", "INTERNETFAX", "FORMREGISTRATION"};
constexpr const char* kStoredType[] = {"IMMEDIATE", "SECURITY", "PROOF", "DELAY", "QUICKCOPY", "PERSONALBOX"};
constexpr const char* kDuplexType[] = {"SIMPLEX", "DUPLEX", "TUMBLE"};
// Rows 2 and 3 are written only together with a threshold.
constexpr const char* kBookletType[] = {"NOBOOKLET", "NONEDIVIDE", "AUTODIVIDE", "MANUALDIVIDE"};
constexpr const char* kPageOrder[] = {"1TON", "NTO1"};
constexpr const char* kSlipSheet[] = {"NOSLIPSHEET", "EMPTY", "COPY"};
constexpr const char* kTonerSave[] = {"OFF", "ON"};
// Row 1 is the mode that allows a COLORS field, and row 3 is kBlankMode.
constexpr const char* kColorMode[] = {"UNKNOWN", "COLOR", "MONOCHROME", "EMPTY"};

// The table size is taken from its type, so adding a word widens the accepted range by itself. A
// value beyond the table gives null, which callers must test before formatting.
template <size_t N>
const char* JobCommentWord(const char* const (&table)[N], DWORD value) {
  return value < N ? table[value] : nullptr;
}

// The order here is the order of the lines in the output. Numbering starts at 1 because resumeItem
// uses 0 for "no pass under way".
enum Item {
  kVersion = 1, kBegin, kPdl, kJob, kStored, kJobCopies, kPageCopies, kDuplex, kNup, kPoster, kBooklet,
  kOutTray, kPageOrderItem, kStaple, kPunch, kFold, kSlip, kToner, kPhysical, kLogical, kPageBegin,
  kPageInfo, kPageEnd, kEnd, kItemCount
};
enum PageField { kFieldSize, kFieldMode, kFieldColors, kFieldInTray, kFieldCount };
constexpr DWORD kBlankMode = 3;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // Longer text would be cut by vsnprintf. The PDL item is the longest, with a 10-letter language
  // and a 64-character version: 97 characters.
  char text[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace

struct IJList {
  struct IJPage {
    DWORD colorMode;
    LONG colors;
    DWORD inTray;
    char size[16];
  };

  std::vector<IJPage> pages;
  // How many page slots to add when the vector is full; 0 leaves the growth to the vector.
  DWORD growth;
  DWORD pdlType = 0;
  char pdlVersion[65] = {};
  DWORD jobType = 0, storedType = 0, jobCopies = 0, pageCopies = 0, duplexType = 0, nup = 0, poster = 0;
  DWORD bookletType = 0, bookletThreshold = 0, pageOrder = 0, slipSheet = 0, tonerSave = 0;
  DWORD logicalPages = 0, physicalPages = 0;
  const char* lineEnd = "\n";
  // Indexed by Item; an item that is not marked here gives no line.
  std::array<bool, kItemCount> set{};
  // Kept for the list, not for each page: once a field has been set on one page, it counts as set
  // for all of them.
  std::array<bool, kFieldCount> fieldSet{};
  DWORD resumeItem = 0;  // 0: the next call starts a fresh pass
  // The next line within resumeItem; it goes above 0 only while page lines are written.
  size_t resumePage = 0;
  // Set by the first IJ_lGetComment call and not cleared, so pages added later are missing from
  // PHYSICALPAGES.
  bool counted = false;
  // Flags are only ever added, so a too-long line reported once stays reported in later calls.
  DWORD status = 0;
};

namespace {
using IJPage = IJList::IJPage;
}  // namespace

// Returns null when either the list or its first page slots cannot be allocated. The caller owns
// the result and frees it with IJ_lEnd or through IJListPtr.
IJList* IJ_lInit(DWORD initialPages, DWORD growth) {
  IJList* list = new (std::nothrow) IJList;
  if (list == nullptr) return nullptr;
  try {
    list->pages.reserve(initialPages);
  } catch (const std::bad_alloc&) {
    delete list;
    return nullptr;
  }
  list->growth = growth;
  // These items need no value from the caller and so have no setter.
  list->set[kVersion] = list->set[kBegin] = list->set[kEnd] = true;
  return list;
}

void IJ_lEnd(IJList* list) { delete list; }

void IJ_lSetCRPut(IJList* list, BOOL crlf) { list->lineEnd = crlf ? "\r\n" : "\n"; }

void IJ_lSetPdlType(IJList* list, DWORD type, const char* version) {
  list->pdlType = type;
  // Copies at most 64 characters, so the caller's string need not outlive the call; null becomes
  // an empty version.
  std::snprintf(list->pdlVersion, sizeof list->pdlVersion, "%s", version != nullptr ? version : "");
  list->set[kPdl] = true;
}

// Values are stored unchecked; range tests wait until makeComment builds the text. The set mark is
// what tells a value of 0 from one that was not given.
#define KVT_IJ_SETTER(name, field, item)      \
  void name(IJList* list, DWORD value) {      \
    list->field = value;                      \
    list->set[item] = true;                   \
  }
KVT_IJ_SETTER(IJ_lSetJobType, jobType, kJob)
KVT_IJ_SETTER(IJ_lSetStoredType, storedType, kStored)
KVT_IJ_SETTER(IJ_lSetJobCopies, jobCopies, kJobCopies)
KVT_IJ_SETTER(IJ_lSetPageCopies, pageCopies, kPageCopies)
KVT_IJ_SETTER(IJ_lSetDuplexType, duplexType, kDuplex)
KVT_IJ_SETTER(IJ_lSetNUp, nup, kNup)
KVT_IJ_SETTER(IJ_lSetPoster, poster, kPoster)
KVT_IJ_SETTER(IJ_lSetPageOrder, pageOrder, kPageOrderItem)
KVT_IJ_SETTER(IJ_lSetSlipSheet, slipSheet, kSlip)
KVT_IJ_SETTER(IJ_lSetTonerSave, tonerSave, kToner)
KVT_IJ_SETTER(IJ_lSetLogicalPages, logicalPages, kLogical)
#undef KVT_IJ_SETTER

void IJ_lSetBooklet(IJList* list, DWORD type, DWORD threshold) {
  // Both values share one item, since they are written on the same line.
  list->bookletType = type;
  list->bookletThreshold = threshold;
  list->set[kBooklet] = true;
}

// The new page starts zeroed: empty size, mode 0, no colors and tray 0. With 4 slots full and
// growth 8, room is made for 12 pages. On failure no page is added and the previous one stays
// current.
BOOL IJ_lAppendPage(IJList* list) {
  try {
    if (list->pages.size() == list->pages.capacity() && list->growth > 0) {
      list->pages.reserve(list->pages.size() + list->growth);
    }
    list->pages.push_back(IJPage{});
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

// The count of pages so far, which is also the number of the current page counted from 1.
DWORD IJ_lGetIndex(const IJList* list) { return static_cast<DWORD>(list->pages.size()); }

namespace {

// Gives the last page for immediate use; the pointer does not survive an append that moves the
// vector. Without a page nothing is marked, so a page setter called before IJ_lAppendPage has no
// effect.
IJPage* Current(IJList* list, PageField field) {
  if (list->pages.empty()) return nullptr;
  list->set[kPageInfo] = true;
  list->fieldSet[field] = true;
  return &list->pages.back();
}

}  // namespace

void IJ_lSetPaperSize(IJList* list, const char* size) {
  // Keeps at most 15 characters of the size name.
  if (IJPage* page = Current(list, kFieldSize)) std::snprintf(page->size, sizeof page->size, "%s", size);
}
void IJ_lSetColorMode(IJList* list, DWORD mode) {
  if (IJPage* page = Current(list, kFieldMode)) page->colorMode = mode;
}
void IJ_lSetColors(IJList* list, LONG colors) {
  if (IJPage* page = Current(list, kFieldColors)) page->colors = colors;
}
void IJ_lSetInTray(IJList* list, DWORD tray) {
  if (IJPage* page = Current(list, kFieldInTray)) page->inTray = tray;
}

namespace {

// The text of one item ("" when its value fails its test).
std::string makeComment(const IJList& l, int item) {
  const char* w = nullptr;
  switch (item) {
    case kVersion:
      return "VERSION=1.0.0";
    case kBegin:
      return "BEGIN";
    case kPdl:
      w = JobCommentWord(kPdlType, l.pdlType);
      return w ? Format("PDLTYPE=PDL[%s]:VERSION[%s]", w, l.pdlVersion) : "";
    case kJob:
      w = JobCommentWord(kJobCommentJobType, l.jobType);
      return w ? Format("JOBTYPE=%s", w) : "";
    case kStored:
      w = JobCommentWord(kStoredType, l.storedType);
      return w ? Format("STOREDJOBTYPE=%s", w) : "";
    case kJobCopies:
      return l.jobCopies > 0 ? Format("JOBCOPIES=%u", l.jobCopies) : "";
    case kPageCopies:
      return l.pageCopies > 0 ? Format("PAGECOPIES=%u", l.pageCopies) : "";
    case kDuplex:
      w = JobCommentWord(kDuplexType, l.duplexType);
      return w ? Format("DUPLEXTYPE=%s", w) : "";
    case kNup:
      return l.nup >= 1 ? Format("NUP=%u", l.nup) : "";
    case kPoster:
      return l.poster >= 1 ? Format("POSTER=%u", l.poster) : "";
    case kBooklet:
      w = JobCommentWord(kBookletType, l.bookletType);
      if (w == nullptr) return "";
      // The first two types have no threshold. The dividing types need one above 0: type 2 with 8
      // gives "BOOKLETTYPE=TYPE[AUTODIVIDE]:THRESHOLD[8]", with 0 an empty text.
      if (l.bookletType < 2) return Format("BOOKLETTYPE=TYPE[%s]", w);
      return l.bookletThreshold > 0 ? Format("BOOKLETTYPE=TYPE[%s]:THRESHOLD[%u]", w, l.bookletThreshold) : "";
    case kPageOrderItem:
      w = JobCommentWord(kPageOrder, l.pageOrder);
      return w ? Format("PAGEORDER=%s", w) : "";
    case kSlip:
      w = JobCommentWord(kSlipSheet, l.slipSheet);
      return w ? Format("SLIPSHEET=%s", w) : "";
    case kToner:
      w = JobCommentWord(kTonerSave, l.tonerSave);
      return w ? Format("TONERSAVE=%s", w) : "";
    case kPhysical:
      return Format("PHYSICALPAGES=%u", l.physicalPages);
    case kLogical:
      return Format("LOGICALPAGES=%u", l.logicalPages);
    case kPageBegin:
      return "PAGEINFOBEGIN";
    case kPageEnd:
      return "PAGEINFOEND";
    case kEnd:
      return "END";
    default:
      return "";
  }
}

// Joins the usable fields with colons: size A4, mode 1, 4 colors and tray 2 give
// "PAGEINFO=SIZE[A4]:MODE[COLOR]:COLORS[4]:INTRAY[2]". Because the field marks are shared, a page
// whose own tray was not set shows INTRAY[0] once another page has one.
std::string makePageInfo(const IJList& l, const IJPage& p) {
  std::string fields;
  auto add = [&fields](const std::string& field) { fields += (fields.empty() ? "" : ":") + field; };
  if (l.fieldSet[kFieldSize] && p.size[0] != '\0') add(Format("SIZE[%s]", p.size));
  const char* mode = JobCommentWord(kColorMode, p.colorMode);
  if (l.fieldSet[kFieldMode] && mode != nullptr) add(Format("MODE[%s]", mode));
  // The number of colors is written only for COLOR pages; a negative count leaves it out.
  if (l.fieldSet[kFieldColors] && p.colorMode == 1 && p.colors >= 0) add(Format("COLORS[%d]", p.colors));
  if (l.fieldSet[kFieldInTray]) add(Format("INTRAY[%u]", p.inTray));
  return "PAGEINFO=" + fields;
}

bool isLackingRequired(const IJList& l) {
  const bool print = l.jobType == 0;
  // Testing the job mark first matters: jobType starts at 0, so an unset type would otherwise pass
  // for PRINT.
  if (!l.set[kPdl] || !l.set[kJob] || !l.set[kPageInfo] || !l.fieldSet[kFieldSize]) return true;
  if (print && (!l.set[kJobCopies] || !l.set[kPageCopies])) return true;
  // The shared size mark only proves that some page got a size, so each page is looked at.
  for (const IJPage& p : l.pages) {
    if (p.size[0] == '\0') return true;
  }
  return false;
}

}  // namespace

// Call repeatedly while *more is 1. A return of 0 with *more 0 means a missing argument or a line
// longer than the buffer, and status tells the latter. status may be null, the other pointers may
// not.
DWORD IJ_lGetComment(IJList* list, char* buffer, DWORD bufferSize, DWORD* more, DWORD* status) {
  if (list == nullptr || buffer == nullptr || more == nullptr) return 0;
  if (!list->counted) {
    list->counted = true;
    if (isLackingRequired(*list)) list->status |= kIJStatusLacksRequired;
    list->physicalPages = 0;
    // Blank pages are left out of the count but keep their own PAGEINFO line: modes 1, 2 and 3
    // give PHYSICALPAGES=2 and three page lines.
    for (const IJPage& p : list->pages) list->physicalPages += p.colorMode != kBlankMode ? 1 : 0;
    if (!list->pages.empty()) list->set[kPhysical] = list->set[kPageBegin] = list->set[kPageEnd] = true;
  }
  // A fresh pass; otherwise the walk goes on at the line that did not fit last time.
  if (list->resumeItem == 0) {
    list->resumeItem = kVersion;
    list->resumePage = 0;
  }
  DWORD written = 0;
  *more = 0;
  for (; list->resumeItem < kItemCount; ++list->resumeItem) {
    const int item = static_cast<int>(list->resumeItem);
    if (!list->set[item]) continue;
    const size_t lines = item == kPageInfo ? list->pages.size() : 1;
    for (; list->resumePage < lines; ++list->resumePage) {
      const std::string text = item == kPageInfo ? makePageInfo(*list, list->pages[list->resumePage])
                                                 : makeComment(*list, item);
      const std::string line = kIJLinePrefix + text + list->lineEnd;
      // Lines are not split between chunks. In a 64-byte buffer with LF endings the VERSION line
      // takes 37 bytes and BEGIN needs 29, so the first call returns 37 and the next starts with
      // BEGIN. written never passes bufferSize, so the subtraction cannot wrap.
      if (line.size() > bufferSize - written) {
        if (written == 0) {
          // A line that could never fit would otherwise be asked for again and again.
          list->status |= kIJStatusLineTooLong;
          // Gives up the pass, so a later call with a larger buffer starts again from the first
          // line.
          list->resumeItem = 0;
          if (status != nullptr) *status = list->status;
          return 0;
        }
        *more = 1;
        if (status != nullptr) *status = list->status;
        return written;
      }
      std::memcpy(buffer + written, line.data(), line.size());
      written += static_cast<DWORD>(line.size());
    }
    // The next item must start at its first line; the early return above skips this on purpose to
    // keep the position.
    list->resumePage = 0;
  }
  // The pass is complete, so a further call would write the whole comment again.
  list->resumeItem = 0;
  if (status != nullptr) *status = list->status;
  return written;
}
