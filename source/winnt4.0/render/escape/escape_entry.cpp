#include "winnt4.0/render/escape/escape_entry.h"

#include <cstring>

#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "platform/engine/engine.h"
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/ddi/driver_enable.h"
#include "winnt4.0/render/doc/fax_control.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/escape/header_footer.h"
#include "winnt4.0/render/escape/private_escapes.h"
#include "winnt4.0/render/escape/owner_text.h"
#include "winnt4.0/render/escape/page_info.h"
#include "winnt4.0/render/layout/sheet_matrix.h"
#include "winnt4.0/render/pdev/form_select.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

using kvt::stream::PageCtrl;

namespace kvt::render {

namespace {

constexpr ULONG kApplicationEscapeGate = 0x1071;
constexpr WORD kBracketIgnoring = 0x10;
constexpr WORD kBracketEnded = 0x1;
constexpr ULONG kJclHeaderFixedPart = 16;
constexpr ULONG kZpkStatusSize = 8;
constexpr ULONG kEscapeEntryAppMarginSize = 10;
constexpr DWORD kItemCopiesLocked = 0x0535;
constexpr DWORD kLetterCapability = 0x400000;
constexpr WORD kLetterFlagWithoutCapability = 2;
// Application escapes the query reports only while their gate is open.
constexpr ULONG kGatedApplicationEscapes[] = {0x1072, 0x1073, 0x1074, 0x1078};

// How an escape's input or output size must look.
enum class EscapeEntrySize { None, Any, AtLeast, Exactly, NonZero, OptionalU32 };
struct SizeRule {
  EscapeEntrySize kind;
  ULONG bytes;
  // A size that does not hold answers 0 ("not done") rather than -1 (refused).
  bool notDone = false;
  bool Holds(ULONG size, const void* data) const {
    switch (kind) {
      case EscapeEntrySize::None: return true;
      case EscapeEntrySize::Any: return size == 0 || data != nullptr;
      case EscapeEntrySize::AtLeast: return data != nullptr && size >= bytes;
      case EscapeEntrySize::Exactly: return data != nullptr && size == bytes;
      case EscapeEntrySize::NonZero: return data != nullptr && size > 0;
      case EscapeEntrySize::OptionalU32: return size == 0 || (data != nullptr && size == sizeof(DWORD));
    }
    return false;
  }
};

struct Call {
  Pdev* pdev;
  ULONG inSize;
  const BYTE* in;
  ULONG outSize;
  BYTE* out;
};

// What a set-escape does inside a bracket that began after the job was set up.
enum class InBracket { Applies, Skipped, Refused };

struct EscapeRow {
  ULONG code;
  SizeRule in;
  SizeRule out;
  InBracket bracket;
  INT (*handler)(const Call&);
};

bool JobStarted(Pdev* pdev) { return jobCtrl_isJobStarted(pdev) != 0; }
stream::KvtStream* EscapeStream(Pdev* pdev) { return &pdev->stream; }

DWORD ReadU32(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

WORD ReadU16(const BYTE* p) {
  WORD v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

// The model's copy maximum caps the request; a locked copy count refuses it.
INT SetCopyCount(const Call& c) {
  if (PdevItem(c.pdev, kItemCopiesLocked) != 0) return -1;
  DWORD copies = ReadU32(c.in);
  const DWORD maximum = static_cast<WORD>(cdddGetMaxCopies(c.pdev->ddd));
  if (maximum != 0 && copies > maximum) copies = maximum;
  if (copies == 0) copies = 1;
  // The devmode's copy field is 16 bits wide: a model without a maximum still cannot go past it.
  if (copies > 0x7FFF) copies = 0x7FFF;
  c.pdev->copies = copies;
  PublicDevmode(c.pdev)->dmCopies = static_cast<SHORT>(copies);
  if (c.out != nullptr && c.outSize >= sizeof(DWORD)) std::memcpy(c.out, &copies, sizeof(copies));
  return 1;
}

// Stamp (0x5003) or header (0x5008) drawing mode: the output reads the mode, the input sets it.
INT StampOrHeaderMode(const Call& c, bool header) {
  PageCtrl& ctrl = c.pdev->stream.pageCtrl;
  if (c.outSize == sizeof(DWORD)) {
    const DWORD mode = header ? ctrl.headerMode : c.pdev->stampMode;
    std::memcpy(c.out, &mode, sizeof(mode));
  }
  if (c.inSize != sizeof(DWORD)) return 1;
  const DWORD mode = ReadU32(c.in);
  if (!header) c.pdev->stampMode = mode;
  const bool on = mode == 1;
  const bool wasOn = (header ? ctrl.headerMode : ctrl.stampMode) != 0;
  const INT changed = header ? jobCtrl_setStampDrawMode(c.pdev, FALSE, on) : jobCtrl_setStampDrawMode(c.pdev, on, FALSE);
  // Only a real change writes a bracket command: the stream's stamp pairs must stay balanced.
  if (changed != 0) return -1;
  if (on == wasOn) return 1;
  const INT written = on ? stream::pdl_beginstamp(EscapeStream(c.pdev)) : stream::pdl_endstamp(EscapeStream(c.pdev));
  return written == 0 ? 1 : -1;
}

INT StampMode(const Call& c) { return StampOrHeaderMode(c, false); }
INT HeaderMode(const Call& c) { return StampOrHeaderMode(c, true); }

// Whether this job's drawing calls come from an EMF spooling process rather than the application's.
INT QueryEmfSpool(const Call& c) {
  const bool started = JobStarted(c.pdev);
  DWORD answer;
  INT result = 1;
  if (c.pdev->documentEventsActive != 0) {
    answer = started ? 0 : 1;
  } else {
    answer = started ? 1 : 0;
    if (!started) result = -1;
  }
  std::memcpy(c.out, &answer, sizeof(answer));
  return result;
}

// The 12-byte escape status: gate, colour-mode switch, colour mode; its last two bytes are left alone.
constexpr ULONG kEscapeStatusSize = 12;

INT GetEscapeStatus(const Call& c) {
  const EscapeState& e = c.pdev->escapeState;
  std::memcpy(c.out, &e.applicationEscapes, 4);
  std::memcpy(c.out + 4, &e.pageColorModeSwitch, 4);
  std::memcpy(c.out + 8, &e.pageColorMode, 2);
  return 1;
}

INT SetEscapeStatus(const Call& c) {
  EscapeState& e = c.pdev->escapeState;
  e.applicationEscapes = ReadU32(c.in);
  e.pageColorModeSwitch = ReadU32(c.in + 4);
  e.pageColorMode = static_cast<SHORT>(ReadU16(c.in + 8));
  return 1;
}

INT GetHeaderFooter(const Call& c) {
  HeaderFooter record;
  const INT result = ReadHeaderFooter(c.pdev, &record);
  std::memcpy(c.out, &record, sizeof(record));
  return result;
}

INT SetHeaderFooter(const Call& c) {
  HeaderFooter record;
  std::memcpy(&record, c.in, sizeof(record));
  ApplyAccountOwner(c.pdev, &record);
  return StoreHeaderFooter(c.pdev, record);
}

INT GetPageInfo(const Call& c) {
  const bool atDocumentEnd = c.inSize >= sizeof(DWORD) && ReadU32(c.in) != 0;
  const PageInfoRecord record = MakePageInfoRecord(c.pdev, atDocumentEnd);
  std::memcpy(c.out, &record, sizeof(record));
  return 1;
}

// The origin of stamps on the physical sheet: the page is opened when needed, then the sheet's matrix
// for the offset and a fresh clip.
INT SetPaperOffset(const Call& c) {
  Pdev* pdev = c.pdev;
  if ((JobFlags(pdev) & kJobLogicalPageOpen) == 0 && jobCtrl_StartPage(pdev) != 0) return -1;
  const auto x = static_cast<LONG>(ReadU32(c.in));
  const auto y = static_cast<LONG>(ReadU32(c.in + 4));
  const DWORD orientation = layout::GetOutputPaperOrient(&pdev->jobInfo, &pdev->layoutInfo);
  layout::Matrix m{};
  if (layout::SetPageMatrixPhysicalStampPaper(&m, pdev->jobInfo, pdev->layoutInfo, static_cast<float>(x),
                                              static_cast<float>(y), orientation) != 0) {
    return -1;
  }
  const FLOATOBJ matrix[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
  return stream::pdl_setcoordinate(EscapeStream(pdev), matrix) && stream::pdl_initclip(EscapeStream(pdev)) ? 1 : -1;
}

// The fax address block of a fax device's job; other devices take it without effect.
INT SetFaxAddressInfo(const Call& c) { return jobCtrl_setFaxInfo(c.pdev, c.inSize, c.in) != 0 ? -1 : 1; }

INT GetTechnology(const Call& c) {
  std::memcpy(c.out, "KVT", 4);
  return 1;
}

INT GetDevMode(const Call& c) {
  std::memcpy(c.out, c.pdev->devmode, kDevmodeLongSize);
  return 1;
}

// A devmode from outside replaces the PDEV's only when it is the driver's own and usable.
INT SetDevMode(const Call& c) {
  const auto* dm = reinterpret_cast<const DEVMODEW*>(c.in);
  if (!IsUsableDevmode(dm) || dm->dmSize + dm->dmDriverExtra != kDriverDevmodeSize) return -1;
  std::memcpy(c.pdev->devmode, c.in, kDevmodeLongSize);
  if (JobStarted(c.pdev) && stream::kvt_setdevmode(EscapeStream(c.pdev), c.pdev->devmode, kDevmodeLongSize) != 0) return -1;
  return 1;
}

// Printer data from outside must say it is a whole record.
INT SetPrinterData(const Call& c) {
  if (ReadU16(c.in) != kPrinterDataSize) return -1;
  std::memcpy(c.pdev->printerData, c.in, kPrinterDataSize);
  if (JobStarted(c.pdev) && stream::kvt_setprinterdata(EscapeStream(c.pdev), c.pdev->printerData, kPrinterDataSize) != 0) {
    return -1;
  }
  return 1;
}

INT GetIsFax(const Call& c) {
  std::memcpy(c.out, &c.pdev->isFax, sizeof(c.pdev->isFax));
  return 1;
}

INT GetPageNumber(const Call& c) {
  const DWORD pages = c.pdev->stream.pageCtrl.physicalPagesEnded;
  std::memcpy(c.out, &pages, sizeof(pages));
  return 1;
}

INT SetAppMargin(const Call& c) {
  stream::LayoutInfo& l = c.pdev->layoutInfo;
  l.applicationMarginPaper = ReadU16(c.in);
  for (int i = 0; i < 4; ++i) l.applicationMargins[i] = ReadU16(c.in + 2 + 2 * i);
  return 1;
}

INT SetStartDocFlag(const Call& c) {
  c.pdev->documentEventsActive = 1;
  return 1;
}

INT SetStatus(const Call& c) {
  WORD& bracket = c.pdev->jobInfo.escapeBracket;
  if (ReadU16(c.in) == 0) {
    const DWORD flags = JobFlags(c.pdev);
    if ((flags & kJobStarted) == 0 || (flags & kJobSetUp) != 0) bracket |= kBracketIgnoring;
  } else {
    bracket = static_cast<WORD>((bracket & ~kBracketIgnoring) | kBracketEnded);
  }
  return 1;
}

INT SetDocName(const Call& c) {
  WCHAR* name = c.pdev->jobInfo.documentName;
  const ULONG chars = c.inSize / sizeof(WCHAR);
  std::memset(name, 0, sizeof(c.pdev->jobInfo.documentName));
  for (ULONG i = 0; i < chars && i + 1 < stream::kJobInfoNameChars; ++i) {
    const WCHAR ch = static_cast<WCHAR>(ReadU16(c.in + i * sizeof(WCHAR)));
    if (ch == 0) break;
    name[i] = ch;
  }
  return 1;
}

// Prepared job headers: N entries of EscapeStream bytes, each a length and at most EscapeStream - 4 bytes of text, then N
// offsets. Every count is checked against the bytes that came before the block is passed on.
INT SetJclHeader(const Call& c) {
  const ULONG count = ReadU32(c.in);
  const ULONG entrySize = ReadU32(c.in + 4);
  if (count == 0 || count > kMaxJobHeaders || entrySize < sizeof(DWORD) || entrySize > kMaxEscapeBlock) return -1;
  const uint64_t total = (static_cast<uint64_t>(entrySize) + 4) * count + kJclHeaderFixedPart;
  if (total > c.inSize || total > kMaxEscapeBlock) return -1;
  for (ULONG i = 0; i < count; ++i) {
    const ULONG length = ReadU32(c.in + kJclHeaderFixedPart + static_cast<size_t>(i) * entrySize);
    if (length > entrySize - sizeof(DWORD)) return -1;
  }
  return stream::pdl_setJCLHeaders(EscapeStream(c.pdev), c.in, static_cast<DWORD>(total)) == 0 ? 1 : -1;
}

INT DisableFormFile(const Call& c) {
  c.pdev->jobInfo.formFileOff = ReadU32(c.in);
  return 1;
}

INT SetClientData(const Call& c) {
  std::memcpy(c.pdev->clientData, c.in, kClientDataSize);
  if (JobStarted(c.pdev) && stream::pdl_setclientdata(EscapeStream(c.pdev), c.pdev->clientData, kClientDataSize) != 0) {
    return -1;
  }
  return 1;
}

// Keeps a copy of the escape's block, capped, replacing the one kept before.
INT KeepBlock(const Call& c, EscapeBlock* block) {
  if (c.inSize > kMaxEscapeBlock) return -1;
  auto* copy = static_cast<BYTE*>(EngAllocMem(0, c.inSize, kEscapeTag));
  if (copy == nullptr) return -1;
  std::memcpy(copy, c.in, c.inSize);
  FreeEscapeBlock(block);
  *block = EscapeBlock{c.inSize, copy};
  return 1;
}

INT SetZpkData(const Call& c) {
  if (KeepBlock(c, &c.pdev->zpkData) != 1) return -1;
  if (JobStarted(c.pdev) && stream::pdl_ctrl_Set_TMData(EscapeStream(c.pdev), c.in, c.inSize) != 0) return -1;
  return 1;
}

INT SetExtZpkData(const Call& c) {
  if (KeepBlock(c, &c.pdev->extZpkData) != 1) return -1;
  if (JobStarted(c.pdev) && stream::pdl_ctrl_Set_ExtTMData(EscapeStream(c.pdev), c.in, c.inSize) != 0) return -1;
  return 1;
}

INT SetZpkJcid(const Call& c) {
  if (KeepBlock(c, &c.pdev->zpkJcid) != 1) return -1;
  if (JobStarted(c.pdev) && stream::pdl_ctrl_Set_JCIDs(EscapeStream(c.pdev), c.in, c.inSize) != 0) return -1;
  return 1;
}

INT GetZpkData(const Call& c) {
  const EscapeBlock& block = c.pdev->extZpkData;
  switch (ReadU16(c.in)) {
    case 0:
      if (c.out == nullptr || c.outSize != sizeof(DWORD)) return -1;
      std::memcpy(c.out, &block.size, sizeof(block.size));
      return 1;
    case 1:
      if (block.data == nullptr || c.out == nullptr || c.outSize != block.size) return -1;
      std::memcpy(c.out, block.data, block.size);
      return 1;
    default:
      return -1;
  }
}

INT SetZpkStatus(const Call& c) {
  c.pdev->jobInfo.zpkStatus[0] = ReadU32(c.in);
  c.pdev->jobInfo.zpkStatus[1] = ReadU32(c.in + 4);
  return 1;
}

// The letter flag changes the model's default paper; an output form that fell back to the default
// paper is settled again on the new one.
INT SetLetterFlag(const Call& c) {
  const BYTE flag = c.in[0];
  if (flag != 1 && flag != 2) return -1;
  const bool letterModel = c.pdev->ddd != nullptr && qvLib_CheckCapability_Indirect(c.pdev->ddd->main, kLetterCapability);
  const WORD before = letterModel ? driver_get_letter_flag() : kLetterFlagWithoutCapability;
  driver_put_letter_flag(flag);
  if (c.pdev->outputForm.defaultForm == 0 || before == flag) return 1;
  return SetDefaultOutputForm(c.pdev, &c.pdev->outputForm) ? 1 : -1;
}

constexpr SizeRule kEscapeEntryNone{EscapeEntrySize::None, 0};
constexpr SizeRule kU32{EscapeEntrySize::Exactly, 4};
constexpr SizeRule Exactly(ULONG n) { return {EscapeEntrySize::Exactly, n}; }
constexpr SizeRule AtLeast(ULONG n) { return {EscapeEntrySize::AtLeast, n}; }
constexpr SizeRule kNonZero{EscapeEntrySize::NonZero, 0};
constexpr SizeRule kOptionalU32{EscapeEntrySize::OptionalU32, 0};
// A query whose output is too short is not done, as the engine expects of public queries.
constexpr SizeRule kQueryOutput{EscapeEntrySize::AtLeast, 4, true};

const EscapeRow kEscapes[] = {
    {SETCOPYCOUNT, kU32, kEscapeEntryNone, InBracket::Applies, SetCopyCount},
    {GETTECHNOLOGY, kEscapeEntryNone, kQueryOutput, InBracket::Applies, GetTechnology},
    {0x5001, kOptionalU32, Exactly(sizeof(PageInfoRecord)), InBracket::Applies, GetPageInfo},
    {0x5002, kEscapeEntryNone, Exactly(kDevmodeLongSize), InBracket::Applies, GetDevMode},
    {0x5003, kOptionalU32, kOptionalU32, InBracket::Applies, StampMode},
    {0x5004, Exactly(2 * sizeof(DWORD)), kEscapeEntryNone, InBracket::Applies, SetPaperOffset},
    {0x5005, Exactly(kDevmodeLongSize), kEscapeEntryNone, InBracket::Skipped, SetDevMode},
    {0x5006, kEscapeEntryNone, Exactly(sizeof(HeaderFooter)), InBracket::Applies, GetHeaderFooter},
    {0x5007, Exactly(sizeof(HeaderFooter)), kEscapeEntryNone, InBracket::Skipped, SetHeaderFooter},
    {0x5008, kOptionalU32, kOptionalU32, InBracket::Applies, HeaderMode},
    {0x5009, kEscapeEntryNone, kQueryOutput, InBracket::Applies, GetIsFax},
    {0x500A, kEscapeEntryNone, AtLeast(4), InBracket::Applies, GetPageNumber},
    {0x500B, Exactly(kPrinterDataSize), kEscapeEntryNone, InBracket::Skipped, SetPrinterData},
    {0x5010, Exactly(kEscapeEntryAppMarginSize), kEscapeEntryNone, InBracket::Applies, SetAppMargin},
    {0x5020, kEscapeEntryNone, kEscapeEntryNone, InBracket::Applies, SetStartDocFlag},
    {0x5021, AtLeast(2), kEscapeEntryNone, InBracket::Applies, SetStatus},
    {0x5023, kNonZero, kEscapeEntryNone, InBracket::Skipped, SetDocName},
    {0x5024, {EscapeEntrySize::NonZero, 0, true}, kEscapeEntryNone, InBracket::Skipped, SetFaxAddressInfo},
    {0x5025, AtLeast(kJclHeaderFixedPart), kEscapeEntryNone, InBracket::Skipped, SetJclHeader},
    {0x5028, kEscapeEntryNone, Exactly(kEscapeStatusSize), InBracket::Applies, GetEscapeStatus},
    {0x5029, Exactly(kEscapeStatusSize), kEscapeEntryNone, InBracket::Applies, SetEscapeStatus},
    {0x502A, kEscapeEntryNone, Exactly(4), InBracket::Applies, QueryEmfSpool},
    {0x502B, kU32, kEscapeEntryNone, InBracket::Applies, DisableFormFile},
    {0x502C, Exactly(kClientDataSize), kEscapeEntryNone, InBracket::Applies, SetClientData},
    {0x502D, kNonZero, kEscapeEntryNone, InBracket::Refused, SetZpkData},
    {0x502E, Exactly(2), kEscapeEntryNone, InBracket::Applies, GetZpkData},
    {0x502F, kNonZero, kEscapeEntryNone, InBracket::Refused, SetZpkJcid},
    {0x5030, Exactly(kZpkStatusSize), kEscapeEntryNone, InBracket::Applies, SetZpkStatus},
    {0x5031, kNonZero, kEscapeEntryNone, InBracket::Refused, SetExtZpkData},
    {0x5100, AtLeast(1), kEscapeEntryNone, InBracket::Applies, SetLetterFlag},
};

const EscapeRow* FindEscape(ULONG code) {
  for (const EscapeRow& row : kEscapes) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

ULONG Answer(INT result) { return static_cast<ULONG>(result); }

}  // namespace

ULONG DDI_DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  if (surface == nullptr) return Answer(-1);
  if (escape == QUERYESCSUPPORT) {
    if (in == nullptr || inSize < sizeof(DWORD)) return Answer(-1);
    const ULONG queried = ReadU32(static_cast<const BYTE*>(in)) & 0xFFFF;
    // Only what a valid PDEV says is read here; the query itself never needs one.
    Pdev* pdev = PdevOf(surface->dhpdev);
    const bool valid = bValidatePDEV(pdev) != 0;
    if (queried == SETCOPYCOUNT) return valid && PdevItem(pdev, kItemCopiesLocked) != 0 ? 0 : kMaxCopies;
    for (ULONG gated : kGatedApplicationEscapes) {
      if (queried == gated) return valid && pdev->escapeState.applicationEscapes != 0 ? 1 : 0;
    }
    // GETTECHNOLOGY answers the code of the application escape gate, which tells the caller more.
    if (queried == GETTECHNOLOGY) return kApplicationEscapeGate;
    if (queried == kApplicationEscapeGate || queried == QUERYESCSUPPORT) return 1;
    return FindEscape(queried) != nullptr ? 1 : 0;
  }
  Pdev* pdev = PdevOf(surface->dhpdev);
  if (!bValidatePDEV(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (escape >= kPescGate && escape <= kPescLast)
    return Answer(pesc_Escape(pdev, escape, inSize, static_cast<const BYTE*>(in), outSize, static_cast<BYTE*>(out)));
  const EscapeRow* row = FindEscape(escape);
  if (row == nullptr) return 0;
  const Call call{pdev, inSize, static_cast<const BYTE*>(in), outSize, static_cast<BYTE*>(out)};
  if (row->out.notDone && !row->out.Holds(outSize, out)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (row->in.notDone && !row->in.Holds(inSize, in)) return 0;
  // An ignoring bracket answers before the sizes are looked at: a skipped escape reads nothing.
  if ((pdev->jobInfo.escapeBracket & kBracketIgnoring) != 0) {
    if (row->bracket == InBracket::Skipped) return 1;
    if (row->bracket == InBracket::Refused) return Answer(-1);
  }
  if (!row->in.Holds(inSize, in) || !row->out.Holds(outSize, out)) return Answer(-1);
  return Answer(row->handler(call));
}

}  // namespace kvt::render
