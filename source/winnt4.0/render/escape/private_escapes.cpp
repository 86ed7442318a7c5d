/*
 * Answers the private escapes by which an application queries or changes how its job prints.
 * pesc_Escape sends each code to its handler; direct images, page colour and layout work only
 * after Gate has set applicationEscapes and PDL_pesc_getFuncInfo finds a row for the function. The
 * handlers leave their choices in the PDEV's EscapeState. pesc_ctl_forceDevMode later writes these
 * to the devmode items after saving the old values, and pesc_ctl_restoreDevMode puts the old
 * values back.
 */
#include "winnt4.0/render/escape/private_escapes.h"

#include <cstring>

#include "core/ddd/ddd.h"
#include "platform/engine/engine.h"
#include "core/handle/cddd_handle.h"
#include "winnt4.0/render/doc/paper_records.h"
#include "winnt4.0/render/escape/direct_image.h"
#include "winnt4.0/render/escape/escape_entry.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

namespace kvt::render {

namespace {

constexpr DWORD kOldestVersion = 0x1010501;
constexpr DWORD kNewestVersion = 0x1020007;
constexpr DWORD kItemNewerEscapes = 0x0534;
constexpr DWORD kItemLayoutFlag = 0x1007;
constexpr WORD kPrinterInfoColorDevice = 5;
constexpr DWORD kColorDevice = 2;
constexpr WORD kFunctionDirectImage = 0x1102;
constexpr DWORD kItemNoDirectImages = 0x0535;
constexpr WORD kFunctionPageColor = 0x1103;
constexpr WORD kFunctionLayout = 0x1104;
constexpr DWORD kLayoutBitsNeedingFlag = 0xC;
constexpr DWORD kIdentification = 0x5254564B;  // "KVTR"
constexpr ULONG kGateInputSize = 8;
constexpr ULONG kFunctionInfoSize = 18;
constexpr ULONG kMaxHiddenMark = 0x10000;

// The functions of this driver, in search order.
constexpr PescFuncInfo kFunctions[] = {
    {0x1101, 0x1071, 0x1010501, 0x8F, 0xFF00, 0xFF00}, {0x1102, 0x1072, 0x1010701, 0x30, 0, 0},
    {0x1102, 0x1072, 0x1010601, 0x10, 0, 0},           {0x1102, 0x1072, 0x1010501, 0, 0, 0},
    {0x1103, 0x1073, 0x1010601, 0x1F, 0, 0},
    {0x1104, 0x1074, 0x1010501, 0x31F, 0x8B, 0},       {0x1108, 0x1078, 0x1010501, 1, 0, 0},
    {0x1105, 0x1075, 0x1010501, 0, 0, 0},              {0x1106, 0x1077, 0x1010501, 0, 0, 0},
    {0x1107, 0x1077, 0x1010501, 0, 0, 0},
};

// Forced layout slots and the items they stand for.
enum Slot { kNup, kNupOrder, kNupOrientation, kLayoutKind, kPosterSize, kDuplex, kSlots };
// Indexed by Slot, so both lists must keep the same order; forced and saved use the same indexes.
constexpr DWORD kSlotItems[kSlots] = {0x0127, 0x0108, 0x0126, 0x0141, 0x0128, 0x0010};
constexpr DWORD kPrivateEscapesItemColorMode = 0x010E;
// Marks a slot the application left alone. Zero cannot serve, because 0 is itself a value that may
// be forced.
constexpr WORD kNotForced = 0xFFFF;

// Built byte by byte, so the caller's buffer needs no alignment.
WORD ReadLe16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD ReadLe32(const BYTE* p) { return static_cast<DWORD>(ReadLe16(p)) | (static_cast<DWORD>(ReadLe16(p + 2)) << 16); }
void PrivateEscapesPutU16(BYTE* p, WORD v) { std::memcpy(p, &v, 2); }
void PutU32(BYTE* p, DWORD v) { std::memcpy(p, &v, 4); }

EscapeState& State(Pdev* pdev) { return pdev->escapeState; }

// Unless the item is set the job counts as the oldest version, which hides rows such as 0x1103
// that need 0x1010601.
DWORD EscapeVersion(Pdev* pdev) {
  return PdevItem(pdev, kItemNewerEscapes) != 0 ? GetPdlVersion(pdev) : kOldestVersion;
}

bool ColorDevice(Pdev* pdev) {
  return pdev->ddd != nullptr &&
         ddd_GetPrinterInfo_orderedItem_Indirect(pdev->ddd->main, kPrinterInfoColorDevice, 1, 0) == kColorDevice;
}

bool Available(Pdev* pdev, WORD function) {
  return State(pdev).applicationEscapes != 0 && PDL_pesc_getFuncInfo(pdev, function, nullptr) == 0;
}

// The input starts with its own size, 8, followed by the sub-command at offset 4 and, for
// sub-command 3, the function number at offset 6.
INT Gate(Pdev* pdev, ULONG inSize, const BYTE* in, ULONG outSize, BYTE* out) {
  if (in == nullptr) return -1;
  if (inSize < kGateInputSize || ReadLe32(in) != kGateInputSize) return -4;
  switch (ReadLe16(in + 4)) {
    case 1:
      State(pdev).applicationEscapes = 1;
      return 1;
    case 2:
      State(pdev).applicationEscapes = 0;
      return 1;
    case 3: {
      if (out == nullptr) return -1;
      // The answer is 18 bytes: only an output that holds them gets them.
      if (outSize < kFunctionInfoSize || (outSize != kFunctionInfoSize && ReadLe32(out) != kFunctionInfoSize)) return -4;
      PescFuncInfo row{};
      if (PDL_pesc_getFuncInfo(pdev, ReadLe16(in + 6), &row) != 0) return -3;
      // Writing starts at offset 4, so the size field at the front stays as the caller left it.
      PrivateEscapesPutU16(out + 4, row.escape);
      PutU32(out + 6, row.w1);
      PutU32(out + 10, row.w2);
      PutU32(out + 14, row.w3);
      return 1;
    }
    case 0x6585:
      if (out == nullptr || outSize < 4) return -1;
      PutU32(out, kIdentification);
      return 1;
    default:
      return -2;
  }
}

INT PageColorMode(Pdev* pdev, ULONG inSize, const BYTE* in) {
  if (!Available(pdev, kFunctionPageColor)) return 0;
  if (in == nullptr || inSize < 2) return -1;
  EscapeState& e = State(pdev);
  const bool docStarted = (PdevFlags(pdev) & kPdevDocStarted) != 0;
  switch (ReadLe16(in)) {
    case 0x1201:
    case 0x1202:
      // The switch is fixed once the document has started, while the mode itself may still change
      // from page to page.
      if (docStarted) return -6;
      e.pageColorModeSwitch = ReadLe16(in) == 0x1201 ? 1 : 0;
      // Switching on starts from mode 0, so a mode from an earlier use does not carry over.
      if (e.pageColorModeSwitch != 0) e.pageColorMode = 0;
      return 1;
    case 0x1203:
    case 0x1204:
    case 0x1205:
      if (e.pageColorModeSwitch == 0) return -6;
      // 0x1203 gives 1, 0x1204 gives 2 and 0x1205 gives 0.
      e.pageColorMode = static_cast<SHORT>(ReadLe16(in) == 0x1205 ? 0 : ReadLe16(in) - 0x1202);
      return 1;
    default:
      return -3;
  }
}

INT Layout(Pdev* pdev, ULONG inSize, const BYTE* in, ULONG outSize, BYTE* out) {
  if (!Available(pdev, kFunctionLayout)) return 0;
  if (in == nullptr) return -1;
  if (inSize < kGateInputSize || ReadLe32(in) != kGateInputSize) return -4;
  WORD* forced = State(pdev).forced;
  const WORD value = ReadLe16(in + 6);
  const DEVMODEW* dm = PublicDevmode(pdev);
  switch (ReadLe16(in + 4)) {
    case 0x1301:
      if (out == nullptr || outSize < 2) return -4;
      // Any devmode value other than 2 or 3 is reported as 0x1311.
      PrivateEscapesPutU16(out, dm->dmDuplex == 2 ? 0x1312 : dm->dmDuplex == 3 ? 0x1313 : 0x1311);
      return 1;
    case 0x1302:
      if (value == 0x1314) {
        forced[kDuplex] = kNotForced;
      } else if (value == 0x1311) {
        forced[kDuplex] = 1;
      } else if (value == 0x1312 || value == 0x1313) {
        // Forcing either two-sided mode needs a devmode that declares its duplex field; 0x1311 and
        // the release 0x1314 do not.
        if ((dm->dmFields & DM_DUPLEX) == 0) return -6;
        // 0x1312 becomes 2 and 0x1313 becomes 3, the same numbers the query above reads from
        // dmDuplex.
        forced[kDuplex] = static_cast<WORD>(value - 0x1310);
      } else {
        return -5;
      }
      return 1;
    case 0x1303:
      if (out == nullptr || outSize < 2) return -4;
      // A non-zero layout kind is reported as 0 instead of the N-up count.
      PrivateEscapesPutU16(out, PdevItem(pdev, kSlotItems[kLayoutKind]) != 0 ? 0 : static_cast<WORD>(PdevItem(pdev, kSlotItems[kNup])));
      return 1;
    case 0x1304:
      if (value == 0) {
        // Releases the five slots from kNup to kPosterSize, which relies on their order in Slot; a
        // forced duplex value stays.
        for (int slot = kNup; slot <= kPosterSize; ++slot) forced[slot] = kNotForced;
        return 1;
      }
      if (value != 1 && value != 2 && value != 4 && value != 8 && value != 16 && value != 32) return -5;
      forced[kNup] = value;
      // The order value follows the count: 1 gives 0, 2 gives 1, and 4 to 32 give 3.
      forced[kNupOrder] = value == 1 ? 0 : value == 2 ? 1 : 3;
      forced[kNupOrientation] = 1;
      forced[kLayoutKind] = kNotForced;
      forced[kPosterSize] = 0;
      return 1;
    default:
      return -3;
  }
}

// Extended hidden-mark data: u32 n, then n bytes.
INT HiddenMark(Pdev* pdev, ULONG inSize, const BYTE* in) {
  if (in == nullptr || inSize < 4) return -1;
  const DWORD count = ReadLe32(in);
  // Counted without wrapping: the data must fit the limit and lie within the input.
  if (count > kMaxHiddenMark - 4 || count > inSize - 4) return -4;
  EscapeBlock& block = pdev->extZpkData;
  // A block of the same size is reused and just overwritten; another size needs a new allocation.
  if (block.data == nullptr || block.size != count) {
    FreeEscapeBlock(&block);
    // An empty mark still gets one byte, so its data pointer is not null.
    auto* copy = static_cast<BYTE*>(EngAllocMem(0, count != 0 ? count : 1, kEscapeTag));
    if (copy == nullptr) return -1;
    block = EscapeBlock{count, copy};
  }
  std::memcpy(block.data, in + 4, count);
  return 1;
}

}  // namespace

// A null out makes this a pure availability check, which is how Available uses it.
INT PDL_pesc_getFuncInfo(Pdev* pdev, WORD function, PescFuncInfo* out) {
  const DWORD version = EscapeVersion(pdev);
  if (version < kOldestVersion || version > kNewestVersion) return -1;
  if (function == kFunctionDirectImage && PdevEffective(pdev, kItemNoDirectImages) != 0) return -1;
  for (const PescFuncInfo& row : kFunctions) {
    // The first row that fits wins, so a function's rows must run from the highest version down.
    // For 0x1102 at version 0x1010601 the first row is passed over and the second, with w1 0x10,
    // is taken.
    if (row.function != function || version < row.lowestVersion) continue;
    if (function == kFunctionPageColor && !ColorDevice(pdev)) continue;
    if (out != nullptr) {
      *out = row;
      // Only the caller's copy changes: 0x31F without the bits 0xC is 0x313.
      if (function == kFunctionLayout && PdevItem(pdev, kItemLayoutFlag) == 0) out->w1 &= ~kLayoutBitsNeedingFlag;
    }
    return 0;
  }
  return -1;
}

INT pesc_Escape(Pdev* pdev, ULONG escape, ULONG inSize, const BYTE* in, ULONG outSize, BYTE* out) {
  switch (escape) {
    case kPescGate:
      return Gate(pdev, inSize, in, outSize, out);
    case 0x1072:
      if (in == nullptr) return -1;
      return Available(pdev, kFunctionDirectImage) ? pesc_ctlfc_DirectBlt(pdev, inSize, in) : 0;
    case 0x1073:
      return PageColorMode(pdev, inSize, in);
    case 0x1074:
      return Layout(pdev, inSize, in, outSize, out);
    case kPescLast:
      return HiddenMark(pdev, inSize, in);
    default:
      return 0;
  }
}

void pesc_ctl_forceDevMode(Pdev* pdev) {
  EscapeState& e = State(pdev);
  // A second call first puts the job's own values back; otherwise the forced values would be saved
  // as if they were the job's.
  if (e.devmodeForced != 0) pesc_ctl_restoreDevMode(pdev);
  // Every slot is saved before any is forced, so that the restore can write them all back without
  // knowing which were forced.
  for (int slot = 0; slot < kSlots; ++slot) e.saved[slot] = static_cast<WORD>(PdevItem(pdev, kSlotItems[slot]));
  // The colour mode sits one place past the slots, so saved needs kSlots + 1 entries.
  e.saved[kSlots] = static_cast<WORD>(PdevItem(pdev, kPrivateEscapesItemColorMode));
  for (int slot = 0; slot < kSlots; ++slot)
    if (e.forced[slot] != kNotForced) SetPdevItem(pdev, kSlotItems[slot], e.forced[slot]);
  if (e.pageColorModeSwitch != 0) SetPdevItem(pdev, kPrivateEscapesItemColorMode, 0);
  e.devmodeForced = 1;
}

void pesc_ctl_restoreDevMode(Pdev* pdev) {
  EscapeState& e = State(pdev);
  // Without a preceding force the saved values mean nothing, so nothing is written.
  if (e.devmodeForced == 0) return;
  for (int slot = 0; slot < kSlots; ++slot) SetPdevItem(pdev, kSlotItems[slot], e.saved[slot]);
  SetPdevItem(pdev, kPrivateEscapesItemColorMode, e.saved[kSlots]);
  e.devmodeForced = 0;
}

}  // namespace kvt::render
