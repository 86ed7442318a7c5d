// The code-built block at the "%" record (N-up, host address, job owner, host name) and the booklet
// sheet attribute before it.
#include "core/zolt/zolt_commands.h"

#include "core/util/capability.h"
#include "core/zolt/zolt_item.h"
#include "core/zolt/zolt_jobowner.h"
#include "core/zolt/zolt_text.h"
#include "platform/win/win32.h"

#include <optional>

namespace {

constexpr DWORD kZoltHardcodeCapNlpp = 0x4;
constexpr DWORD kZoltHardcodeCapHoad = 0x8;
constexpr DWORD kCapInputBinFromSource = 0x10;
constexpr DWORD kZoltHardcodeCapCnam = 0x200000;
constexpr DWORD kCapAccountingPage = 0x2000000;
constexpr DWORD kBoxPrintCapability = kCapabilityNumberBase + 42;
constexpr char kZoltHardcodeUnknownUser[] = "UnknownUser";

struct CodePair {
  LONG from;
  WORD to;
};
// Keyed by item 296 and consulted for layout 1 only; a value missing here falls through to
// kNupCodes.
constexpr CodePair kBookletNup[] = {{0x202, 8}, {0x303, 10}, {0x404, 11}};
constexpr CodePair kNupCodes[] = {{1, 0}, {2, 1}, {4, 2}, {8, 4}, {16, 6}, {32, 12}};
constexpr CodePair kBinFlags[] = {{7, 0}, {1, 1}, {3, 2}, {265, 3}, {266, 4}, {267, 5}, {2, 6}, {257, 7}};

template <size_t N>
std::optional<WORD> Lookup(const CodePair (&table)[N], LONG value) {
  for (const CodePair& p : table) {
    if (p.from == value) return p.to;
  }
  return std::nullopt;
}

// The count returned includes the delimiter.
INT WriteLine(ZoltWriter& w, const std::string& text) { return zoltOut_Append(w, zoltOut_Wrap(w, text) + kZoltDelimiter); }

// Picks the code from the first source that yields one: layout 2 without the box constraint gives
// 1, layout 1 with item 296 at 0x303 gives 10, and otherwise item 295 decides, so 4 gives 2. A
// value found in no table writes no line and is not an error.
INT WriteNlpp(ZoltWriter& w) {
  std::optional<WORD> code;
  const LONG layout = zoltItem_Get(w, 321);
  if (layout == 2 && !local_CheckConstBoxPrint(w)) code = 1;
  if (!code && layout == 1) code = Lookup(kBookletNup, zoltItem_Get(w, 296));
  if (!code) code = Lookup(kNupCodes, zoltItem_Get(w, 295));
  if (!code) return 0;
  std::string text;
  if (const INT r = local_WQGetZOLTStringOfNup(w, *code, &text); r < 0) return r;
  return WriteLine(w, text);
}

WORD local_GetInputBinFlag(const ZoltWriter& w) {
  LONG bin;
  // The capability decides which of the two items is asked first. Each has one value that hands
  // the choice to the other: 15 in item 13, 258 in item 265.
  if (w.Cap(kCapInputBinFromSource)) {
    bin = zoltItem_Get(w, 13);
    if (bin == 15) bin = zoltItem_Get(w, 265);
  } else {
    bin = zoltItem_Get(w, 265);
    if (bin == 258) bin = zoltItem_Get(w, 13);
  }
  // These two values are split further by item 388: 3 gives 9; 1, 2, 7 and 8 give 10; the rest
  // give 8.
  if (bin == 4 || bin == 260) {
    const LONG kind = zoltItem_Get(w, 388);
    if (kind == 3) return 9;
    if (kind == 1 || kind == 2 || kind == 7 || kind == 8) return 10;
    return 8;
  }
  // A bin outside the table becomes 11 rather than an error.
  return Lookup(kBinFlags, bin).value_or(11);
}

// An owner name typed into the settings, or "UnknownUser" when it breaks the device's rules.
std::string OwnerText(const ZoltWriter& w, DDMID id) {
  std::u16string name;
  std::string ansi;
  // The steps run in order and stop at the first failure, so an unreadable item, a failed
  // conversion and a refused name all end in the same placeholder instead of an error code.
  if (!zoltItem_Text(w, id, &name) || !zoltText_ToAnsi(name, &ansi) || !local_DspChCodeIsValidJobOwnerString(ansi)) {
    return kZoltHardcodeUnknownUser;
  }
  return ansi;
}

bool RunsAsSystem() {
  WCHAR name[257];
  DWORD size = 257;
  // When the name cannot be had, the process counts as the system account, which makes WriteJoau
  // use the job's own user name.
  if (!GetUserNameW(name, &size)) return true;
  const std::u16string user(name);
  return user == u"System" || user == u"SYSTEM";
}

// Settles the owner in stages. The accounting items may fix it first; otherwise the kind selects a
// text item, or for kinds 0 and 3 the user name is found by the library, unless the process runs
// as the system account. A known owner goes through the FromInputA call at the end.
INT WriteJoau(ZoltWriter& w) {
  const LONG accounting = zoltItem_Get(w, 5163);
  std::optional<std::string> owner;
  // Item 5163 selects which set of items applies, here 5165 or 5164 and below 5178 or 5127.
  if (w.Cap(kCapAccountingPage) && zoltItem_Get(w, accounting != 0 ? 5165 : 5164) == 1) {
    owner = zoltItem_Get(w, 5183) == 1 ? std::string(kZoltHardcodeUnknownUser) : OwnerText(w, 5174);
  }
  const LONG kind = zoltItem_Get(w, accounting != 0 ? 5178 : 5127);
  WORD jobKind;
  WORD nup = 0;
  WORD binFlag = 0;
  // With either capability the owner text carries no N-up or bin details, so both stay 0. Without
  // them it does: one page per sheet becomes 100 under layout 1, and 2 under layout 2 unless the
  // box constraint holds.
  if (w.Cap(kZoltHardcodeCapNlpp) || w.Cap(kZoltHardcodeCapHoad)) {
    jobKind = w.Cap(kZoltHardcodeCapCnam) ? 5 : 1;
  } else {
    nup = static_cast<WORD>(zoltItem_Get(w, 295));
    if (nup == 1 && zoltItem_Get(w, 321) == 1) nup = 100;
    else if (nup == 1 && zoltItem_Get(w, 321) == 2 && !local_CheckConstBoxPrint(w)) nup = 2;
    binFlag = local_GetInputBinFlag(w);
    // A kind outside both groups, such as 2, drops the line here even if the accounting items
    // already gave an owner.
    if (kind == 0 || kind == 1 || kind == 5 || kind == 7) jobKind = 3;
    else if (kind == 3 || kind == 4 || kind == 6) jobKind = 4;
    else return 0;
  }
  std::string text;
  if (!owner) {
    if (kind == 0 || kind == 3) {
      if (RunsAsSystem()) {
        // The library would name the system account or the last logon: name the job's user instead.
        std::string user;
        if (!zoltText_ToAnsi(zoltJobUserName(w), &user) || !local_DspChCodeIsValidJobOwnerString(user)) user = kZoltHardcodeUnknownUser;
        owner = user;
      } else {
        if (const INT r = local_WQGetZOLTStringOfJobOwnerStringFromUserHostName(w, jobKind, nup, binFlag, &text); r < 0) {
          return r;
        }
        return WriteLine(w, text);
      }
    } else if (kind == 1 || kind == 4) {
      owner = OwnerText(w, 5121);
    } else if (kind == 5 || kind == 6) {
      owner = OwnerText(w, 5150);
    } else if (kind == 7) {
      owner = OwnerText(w, accounting != 0 ? 5150 : 5121);
    } else {
      return 0;
    }
  }
  if (const INT r = local_WQGetZOLTStringOfJobOwnerFromInputA(w, jobKind, *owner, nup, binFlag, &text); r < 0) return r;
  return WriteLine(w, text);
}

}  // namespace

bool local_CheckConstBoxPrint(const ZoltWriter& w) {
  return qvLib_CheckCapability(w.caps, kBoxPrintCapability) && zoltItem_Get(w, 334) == 3;
}

INT local_WriteCommandBKTP(ZoltWriter& w) {
  // Returning 0 lets WriteCodeBuiltBlock add no delimiter and record no offset.
  if (local_CheckConstBoxPrint(w)) return 0;
  const WORD sheets = w.input->bookletSheets;
  // Blanks hold the place that the spooler side overwrites once it has counted the sheets.
  if (sheets == 0) return zoltOut_Append(w, std::string(w.attributeSyntax ? 38 : 20, ' '));
  return zoltOut_Append(w, zoltOut_Wrap(w, "@BKTP=" + std::to_string(sheets)));
}

// Writes the lines in a fixed order: N-up, host address, owner, host name. The owner step runs
// whatever the capabilities are; the other three each need their own bit.
INT local_WriteHardCodeCommand(ZoltWriter& w) {
  INT total = 0;
  if (w.Cap(kZoltHardcodeCapNlpp)) {
    const INT r = WriteNlpp(w);
    if (r < 0) return r;
    total += r;
  }
  if (w.Cap(kZoltHardcodeCapHoad)) {
    std::string text;
    // A host address that cannot be had is left out rather than failing the job.
    if (local_WQGetZOLTStringOfHostAddress(w, &text) == 0) {
      // Only a refusal by the library is forgiven; a failed write, for example for lack of room,
      // still ends the header.
      const INT r = WriteLine(w, text);
      if (r < 0) return r;
      total += r;
    }
  }
  const INT owner = WriteJoau(w);
  if (owner < 0) return owner;
  total += owner;
  if (w.Cap(kZoltHardcodeCapCnam)) {
    std::string text;
    // Unlike the host address, a host name that cannot be had fails the header.
    if (const INT r = local_WQGetZOLTStringOfHostNameEx(w, &text); r < 0) return r;
    const INT r = WriteLine(w, text);
    if (r < 0) return r;
    total += r;
  }
  return total;
}
