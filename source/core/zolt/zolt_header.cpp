// The job header: the record walk, one record's text, and the header's size allowance.
#include "core/zolt/zolt.h"

#include "core/ddd/ddd.h"
#include "core/util/device_kind.h"
#include "core/zolt/zolt_commands.h"
#include "core/zolt/zolt_conditions.h"
#include "core/zolt/zolt_fax.h"
#include "core/zolt/zolt_item.h"
#include "core/zolt/zolt_text.h"

#include <cstring>

namespace {

constexpr DWORD kCapBigHeader = 0x4000000;
constexpr DWORD kZoltHeaderCapNlpp = 0x4;
constexpr DWORD kZoltHeaderCapHoad = 0x8;
constexpr DWORD kZoltHeaderCapCnam = 0x200000;
constexpr WORD kPiHeaderSize = 2;
constexpr DDMID kItemFormRegistration = 336;
constexpr DDMID kItemBookletLayout = 321;
constexpr DDMID kItemBookletSheetsOn = 446;
constexpr DDMID kItemBookletCount = 1328;
constexpr DDMID kItemSecureNameMode = 335;

// Null gives an empty string, which local_WriteCommand treats as a missing command or argument.
std::string ToAnsiOrEmpty(LPCWSTR text) {
  std::string ansi;
  if (text != nullptr) zoltText_ToAnsi(text, &ansi);
  return ansi;
}

INT WriteSecureName(ZoltWriter& w, const std::string& command) {
  // The fallback of -1 makes an unreadable mode fail below instead of passing for mode 0, the
  // typed name.
  const LONG mode = zoltItem_Get(w, kItemSecureNameMode, -1);
  if (mode == 1) return local_WriteCommandSecurityDocNameAuto(w, command);
  if (mode != 0) return kZoltBadSecureNameMode;
  std::u16string name;
  if (!zoltItem_Text(w, kZoltItemSecureName, &name)) return kZoltBadData;
  std::string ansi;
  if (!zoltText_ToAnsi(name, &ansi)) return kZoltBadData;
  if (!zoltText_IsSafeValue(ansi)) return kZoltBadArgument;
  return zoltOut_Append(w, command + ansi);
}

// Items that need their own formatting go to a dedicated writer. The others fall out of the
// switch, get a chance at the fax hint on fax devices, and end in the generic writer, which prints
// the item's value after the command.
INT local_WriteCommandWithHint(ZoltWriter& w, const std::string& command, DDMID id) {
  switch (id) {
    case kZoltItemCopies:
      return local_WriteCommandJOCO(w, command);
    case kZoltItemOneShotId:
      return local_WriteCommandJCIDDirect(w, command);
    case kZoltItemInsertPaper1:
    case kZoltItemInsertPaper2:
      return local_WriteCommandInsertTrayPaper(w, command, id);
    case kZoltItemManualOrient1:
    case kZoltItemManualOrient2:
      return local_WriteCommandManualOrientation(w, command, id);
    case kZoltItemBoxNumber:
      return local_WriteStowelBoxNo(w, command);
    case kZoltItemSecureName:
      return WriteSecureName(w, command);
    case kZoltItemInsertPositions:
      return local_WriteCommandInsertPaperPos(w, command);
    case kZoltItemLoginUser:
      return local_WriteCommandLUNA(w, command);
    case kZoltItemJobControlId:
      return local_WriteCommandJCID(w, command);
    case kZoltItemDelayedPrint:
      return local_WriteCommandPRTM(w, command);
    case kZoltItemSecureNameAuto:
      return local_WriteCommandSecurityDocNameAuto(w, command);
    default:
      break;
  }
  if (qvLib_WhatDevice(w.main, w.linked) == kDeviceFax) {
    const INT hint = zoltFax_WriteCommandWithHint(w, command, id);
    // Errors and written text both end the search here; only 0, meaning the hint did not apply,
    // goes on to the generic writer.
    if (hint != 0) return hint;
  }
  return zoltUtil_WriteCommandRefID(w, command, id);
}

bool IsTextItem(const ZoltWriter& w, DDMID id) {
  ZoltItem item;
  return zoltItem_Read(w, id, &item) == 0 && item.type == DdmTypeWStr;
}

// One record's text; the bytes written or a negative code (which fails the header).
INT local_WriteCommand(ZoltWriter& w, const DddZoltData& record) {
  const std::string command = ToAnsiOrEmpty(ddd_GetZOLTCommand(&record.h));
  const std::string argument = ToAnsiOrEmpty(ddd_GetZOLTArgument(&record.h));
  if (ddd_GetZOLTCommand(&record.h) == nullptr || command.empty()) return kZoltNoCommand;
  // Item number 0 marks a constant record: command and argument are joined and no item is read, so
  // the argument is required.
  if (record.ddmid == 0) {
    if (argument.empty()) return kZoltNoItemNoArgument;
    return zoltOut_Append(w, command + argument);
  }
  // In plain syntax the record's argument is not used once an item is named.
  if (!w.attributeSyntax) return local_WriteCommandWithHint(w, command, record.ddmid);
  // The closing quote is appended after the value: keep the place to undo the value if it does not fit.
  const DWORD start = w.used;
  bool quoted;
  INT r;
  // The argument goes inside the quotes ahead of the value: command X=, argument AB and value 5
  // give X="AB5".
  if (!argument.empty()) {
    quoted = true;
    r = local_WriteCommandWithHint(w, command + "\"" + argument, record.ddmid);
  } else {
    // Without an argument only text items are quoted, and the box number is left unquoted even
    // when it is text.
    quoted = record.ddmid != kZoltItemBoxNumber && IsTextItem(w, record.ddmid);
    r = local_WriteCommandWithHint(w, quoted ? command + "\"" : command, record.ddmid);
  }
  // When the value writer wrote nothing, the opening quote was not written either, so no closing
  // quote is due.
  if (r <= 0 || !quoted) return r;
  const INT close = zoltOut_Append(w, "\"");
  if (close < 0) {
    w.used = start;
    return close;
  }
  return r + close;
}

// Passes errors and 0 through unchanged, so a record that produced no text leaves no empty line
// behind.
INT AppendDelimiter(ZoltWriter& w, INT written) {
  if (written <= 0) return written;
  const INT lf = zoltOut_Append(w, std::string_view(&kZoltDelimiter, 1));
  return lf < 0 ? lf : written + lf;
}

// The "%" record: booklet sheets, the code-built commands, the fax destinations.
INT WriteCodeBuiltBlock(ZoltWriter& w) {
  if (zoltItem_Get(w, kItemBookletLayout) == 2 && w.Cap(kCapBigHeader) && zoltItem_Get(w, kItemBookletSheetsOn) == 1 &&
      zoltItem_Get(w, kItemBookletCount) == 1) {
    // Taken before the write, so the offset points at the first blank of the placeholder. It is
    // recorded only when the sheet count is still 0 and something was written; a known count needs
    // no later overwrite.
    const DWORD start = w.used;
    const INT r = AppendDelimiter(w, local_WriteCommandBKTP(w));
    if (r < 0) return r;
    if (r > 0 && w.input->bookletSheets == 0) w.input->bktpOffset = start;
  }
  if (w.input->hardCodeSwitch != 0) {
    if (const INT r = local_WriteHardCodeCommand(w); r < 0) return r;
  }
  if (qvLib_WhatDevice(w.main, w.linked) == kDeviceFax && w.input->fax != nullptr) {
    if (const INT r = local_WriteCommandFANU(w); r < 0) return r;
  }
  // Reports success as 0 instead of a byte count. The walk looks only at the sign, and the length
  // of the header is taken from w.used.
  return 0;
}

// Visits the records by index from 1 until the lookup reports that there are no more, which is the
// normal end. Each record passes the cut check first, then its conditions: a positive answer
// writes it, 0 skips it, and a negative one ends the walk.
INT WalkRecords(ZoltWriter& w) {
  for (WORD index = 1;; ++index) {
    DddRecordHeader* header = nullptr;
    const WORD read = ddd_GetDataByIndexX(TRUE, w.main, w.linked, DDD_CAT_ZOLT, index, &header);
    if (read == DDD_ERR_NOT_FOUND) return 0;
    if (read != DDD_OK || header == nullptr) return kZoltRecordError;
    const auto* record = reinterpret_cast<const DddZoltData*>(header);
    INT r = 0;
    if (!zoltUtil_IsCutCommand(w, *record)) {
      r = zoltUtil_CheckConditionsOf(w, *record);
      if (r > 0) {
        const LPCWSTR command = ddd_GetZOLTCommand(header);
        // The "%" record is only a marker for where the code-built block goes; its own command
        // text is not written.
        r = command != nullptr && command[0] == u'%' ? WriteCodeBuiltBlock(w) : AppendDelimiter(w, local_WriteCommand(w, *record));
      }
    }
    // The record is released before any error is returned, so a failing record does not stay
    // allocated. A failed release becomes the result only if there was no earlier error, which
    // keeps the first cause.
    if (ddd_Free(&header, DDD_CAT_ZOLT) != DDD_OK && r >= 0) r = kZoltRecordError;
    if (r < 0) return r;
  }
}

}  // namespace

// Adds up an allowance without composing any text, so a new or longer line in the header needs its
// share added here too. Plain syntax with 1000 from the printer information and none of the
// optional capabilities, on a device that is not a fax, gives 1000 + 9 + 84 + 47 + 183 = 1323.
INT zolt_bufferSizeHead(DddOpenFile* main, DddOpenFile* linked) {
  const auto items = static_cast<LONG>(zoltPrinterInfoNumber(main, kPiHeaderSize));
  if (items <= 0) return kZoltBadSize;
  DWORD caps[2] = {0, 0};
  qvLib_GetDDDCapabilities(main, caps);
  const bool attr = (caps[0] & kZoltAttributeSyntax) != 0;
  auto pick = [attr](INT plain, INT attribute) { return attr ? attribute : plain; };
  INT size = items + 9 + (attr ? 20 : 0);
  size += (caps[0] & kCapBigHeader) == 0 ? 84 : pick(107, 125);
  // The plain figures 18, 28 and 47 equal the answer buffers in zolt_jobowner.cpp, and the
  // attribute figures are 19 higher. Change the two places together.
  if ((caps[0] & kZoltHeaderCapNlpp) != 0) size += pick(18, 37);
  if ((caps[0] & kZoltHeaderCapHoad) != 0) size += pick(28, 47);
  if ((caps[0] & kZoltHeaderCapCnam) != 0) size += pick(47, 66);
  // The owner allowance is added without a capability test, as the owner step is not tied to one
  // either.
  size += pick(47, 66) + 183;
  if (qvLib_WhatDevice(main, linked) == kDeviceFax) {
    const INT fax = zoltFax_bufferSizeHead(main, attr);
    if (fax < 0) return fax;
    size += fax;
  }
  return size;
}

INT zolt_getZOLTCommandsHead(DddOpenFile* main, DddOpenFile* linked, ZoltHeadInput* input, char* buffer,
                             DWORD bufferSize) {
  if (main == nullptr || input == nullptr || buffer == nullptr || input->devmode == nullptr) return kZoltBadArgument;
  ZoltWriter w{};
  w.input = input;
  w.main = main;
  w.linked = linked;
  w.buffer = buffer;
  w.size = bufferSize;
  // The capabilities must be loaded before the syntax is derived from them and before the walk,
  // since the writers ask for them throughout.
  qvLib_GetDDDCapabilities(main, w.caps);
  w.attributeSyntax = w.Cap(kZoltAttributeSyntax);
  // Clears an offset left by an earlier call, so that 0 afterwards means no placeholder was
  // written.
  input->bktpOffset = 0;
  // Set before the walk because the cut check is given this writer for each record.
  if (zoltItem_Get(w, kItemFormRegistration) == 1) w.cut.flags |= 1;
  INT r = zoltOut_Append(w, kZoltUniversalExit);
  if (r >= 0) r = WalkRecords(w);
  // Runs after a failed walk as well, because a record may already have loaded the library before
  // the error.
  local_FreeCorvaneLib(w);
  return r < 0 ? r : static_cast<INT>(w.used);
}
