/*
 * Wraps the hidden-mark add-on's client in argument checks, wide-to-ANSI conversion and result
 * codes. A block made by zpk_ctrl_GetHandle carries the add-on handle through the later calls and
 * ends in zpk_ctrl_ReleaseHandle. The serial count that zpk_ctrl_GetNumOfSerial stores in the
 * block bounds what zpk_ctrl_AddTM accepts, so counting has to come before marking.
 * local_FillZPKSTATUS runs create, count and release in one go on a block of its own.
 */
#include "winnt4.0/addon/zpk_ctrl.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/util/capability.h"
#include "core/util/device_kind.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/zpk_library.h"

namespace {

constexpr char kProductWord[] = "ORMIX";
constexpr uint64_t kZpkCtrlFileTimeAt1970 = 116444736000000000ull;  // 100-ns ticks from 1601 to 1970

// FILETIME counts 100-ns ticks, hence the division by 10,000,000: 116444736010000000 ticks give 1.
// A clock set before 1970 gives 0 instead of wrapping round.
DWORD ZpkCtrlSecondsSince1970() {
  FILETIME now = {};
  GetSystemTimeAsFileTime(&now);
  const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return ticks < kZpkCtrlFileTimeAt1970 ? 0 : static_cast<DWORD>((ticks - kZpkCtrlFileTimeAt1970) / 10000000);
}

// The whole text in the ANSI code page; false when it cannot be converted.
bool ZpkCtrlToAnsi(LPCWSTR text, std::string& out) {
  // The length -1 makes the count include the terminator, so even an empty text needs one byte and
  // 0 can only mean failure.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  std::vector<char> buffer(static_cast<size_t>(bytes));
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, buffer.data(), bytes, nullptr, nullptr) != bytes) return false;
  // Assigning from the pointer stops at the NUL, which keeps the terminator out of the string's
  // length.
  out.assign(buffer.data());
  return true;
}

// A wide string of the client data at `offset`, ended by NUL or by the end of the record.
std::u16string ClientText(const BYTE* clientData, size_t offset) {
  std::u16string text;
  // Testing at + 1 keeps both bytes of a character inside the record: from offset 1076 the last
  // pair read starts at 2110.
  for (size_t at = offset; at + 1 < kZpkClientDataSize; at += 2) {
    const char16_t c = static_cast<char16_t>(clientData[at] | clientData[at + 1] << 8);
    if (c == 0) break;
    text += c;
  }
  return text;
}

}  // namespace

// A null argument, a zero size or a failed conversion returns 0 before the field is touched, so
// its old content stays.
int local_CopyWideStringToMBCString(LPCWSTR text, DWORD size, char* field) {
  if (text == nullptr || field == nullptr || size == 0) return 0;
  std::string ansi;
  if (!ZpkCtrlToAnsi(text, ansi)) return 0;
  size_t length = 0;
  // Walk by characters so that a double-byte character is either whole or dropped.
  while (length < ansi.size()) {
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(ansi[length])) && length + 1 < ansi.size() ? 2 : 1;
    // One byte is kept for the terminator. With size 16 and 14 bytes taken, a single-byte
    // character still fits (15), but a double-byte one would reach 16 and is dropped whole.
    if (length + step > size - 1) break;
    length += step;
  }
  // Clearing the whole field both terminates the text and leaves no stale bytes behind it.
  std::memset(field, 0, size);
  std::memcpy(field, ansi.data(), length);
  return 1;
}

// The block's field names give the byte offsets in the client data, which follow a different order
// from the block. Copy results are not checked: a text that does not convert leaves its field all
// zero from the memset.
void local_RegisterJobAttrLevel1(const BYTE* clientData, DWORD now, ZpkJobAttrLevel1* out) {
  std::memset(out, 0, sizeof *out);
  out->size = sizeof *out;
  out->time = now;
  local_CopyWideStringToMBCString(ClientText(clientData, 1044).c_str(), sizeof out->field1044, out->field1044);
  local_CopyWideStringToMBCString(ClientText(clientData, 1076).c_str(), sizeof out->field1076, out->field1076);
  local_CopyWideStringToMBCString(ClientText(clientData, 0).c_str(), sizeof out->field0, out->field0);
  local_CopyWideStringToMBCString(ClientText(clientData, 522).c_str(), sizeof out->field522, out->field522);
}

DWORD local_ExtractZPKNumOfSerial(const ZpkHandleBlock* block) { return block == nullptr ? 0 : block->serialCount; }

QvzpkHandle local_ExtractZPKHandle(const ZpkHandleBlock* block) { return block == nullptr ? nullptr : block->handle; }

int zpk_ctrl_IsAvailable(const DWORD capabilities[2], LPCWSTR model) {
  if (capabilities == nullptr || model == nullptr) return -1;
  if (!qvLib_CheckCapability(capabilities, kHiddenMarkCapability) || !QVZPK_IsInstalled()) return 0;
  std::string ansiModel;
  // A model name that cannot be converted counts as not available, 0, not as a bad argument.
  return ZpkCtrlToAnsi(model, ansiModel) && QVZPK_IsAvailableModel(ansiModel.c_str()) ? 1 : 0;
}

// The order of the checks decides which code the caller sees when several things are wrong: mode,
// then conversion, then language. *block is nulled early, so later failures leave the caller
// nothing to release.
int zpk_ctrl_GetHandle(LPCWSTR printer, LPCWSTR model, DWORD mode, DWORD langId, ZpkHandleBlock** block) {
  if (printer == nullptr || model == nullptr || block == nullptr) return kZpkBadArguments;
  *block = nullptr;
  if (mode != 0) return kZpkGetHandleMode;
  std::string ansiPrinter, ansiModel;
  if (!ZpkCtrlToAnsi(printer, ansiPrinter) || !ZpkCtrlToAnsi(model, ansiModel)) return kZpkGetHandleConversion;
  if (langId == 0) return kZpkGetHandleNoLangId;
  auto* created = new (std::nothrow) ZpkHandleBlock{nullptr, 0};
  if (created == nullptr) return kZpkGetHandleNoMemory;
  created->handle = QVZPK_CreateHandle(ansiPrinter.c_str(), ansiModel.c_str(), kProductWord, langId);
  if (created->handle == nullptr) {
    delete created;
    return kZpkGetHandleRefused;
  }
  *block = created;
  return kZpkOk;
}

// The block is deleted whatever the add-on answers, so the caller must not use or release it again
// even after kZpkRefused.
int zpk_ctrl_ReleaseHandle(ZpkHandleBlock* block) {
  if (block == nullptr) return kZpkBadArguments;
  int result = kZpkEmptyHandle;
  if (block->handle != nullptr) result = QVZPK_ReleaseHandle(block->handle) != 0 ? kZpkOk : kZpkRefused;
  delete block;
  return result;
}

int zpk_ctrl_GetNumOfSerial(ZpkHandleBlock* block, const ZpkSettings* settings, DWORD* count) {
  if (block == nullptr || settings == nullptr || count == nullptr) return kZpkBadArguments;
  if (block->handle == nullptr) return kZpkEmptyHandle;
  // The add-on gets the job's settings first, so that the number it reports next belongs to them.
  if (QVZPK_SetZPKSettings(block->handle, settings->data, settings->size, settings->extended, settings->extendedSize) == 0) {
    return kZpkRefused;
  }
  const LONG outputs = QVZPK_GetNumOfOutputs(block->handle);
  // A missing export arrives here as -1 and is refused too. The block then keeps its previous
  // serialCount.
  if (outputs < 0 || outputs > kMostZpkOutputs) return kZpkRefused;
  block->serialCount = static_cast<DWORD>(outputs);
  *count = block->serialCount;
  return kZpkOk;
}

int zpk_ctrl_RegisterJobAttr(ZpkHandleBlock* block, DWORD level, const BYTE* clientData) {
  if (block == nullptr || clientData == nullptr) return kZpkBadArguments;
  if (level != 1) return kZpkBadLevel;
  if (block->handle == nullptr) return kZpkEmptyHandle;
  ZpkJobAttrLevel1 attributes;
  local_RegisterJobAttrLevel1(clientData, ZpkCtrlSecondsSince1970(), &attributes);
  return QVZPK_SetJobInfo(block->handle, reinterpret_cast<const BYTE*>(&attributes)) != 0 ? kZpkOk : kZpkRefused;
}

// Serials run from 1 to serialCount: after a count of 3, serial 4 answers kZpkSerialRange. A new
// block has count 0 and therefore refuses all serials until zpk_ctrl_GetNumOfSerial has succeeded.
int zpk_ctrl_AddTM(ZpkHandleBlock* block, DWORD serial, LPCWSTR sourceFile, LPCWSTR outputFile, const BYTE* monitorData) {
  if (block == nullptr || sourceFile == nullptr || outputFile == nullptr || serial == 0) return kZpkBadArguments;
  if (block->handle == nullptr) return kZpkEmptyHandle;
  if (serial > block->serialCount) return kZpkSerialRange;
  std::string source, output;
  if (!ZpkCtrlToAnsi(sourceFile, source) || !ZpkCtrlToAnsi(outputFile, output)) return kZpkConversion;
  return QVZPK_AddTM(block->handle, source.c_str(), output.c_str(), monitorData, serial) != 0 ? kZpkOk : kZpkRefused;
}

int zpk_ctrl_OpenUI(HWND owner, ZpkHandleBlock* block, const ZpkSettingsBlock* current, ZpkSettingsBlock* updated,
                    DWORD* changed) {
  if (block == nullptr || current == nullptr || updated == nullptr || changed == nullptr) return kZpkBadArguments;
  if (block->handle == nullptr) return kZpkEmptyHandle;
  const LONG size = QVZPK_GetSizeOfSettings(block->handle);
  if (size <= 0 || size > kMostZpkSettingsBytes) return kZpkNoSettingsSize;
  // GPTR gives fixed, zeroed memory, so the returned handle is itself the pointer.
  auto* buffer = static_cast<BYTE*>(GlobalAlloc(GPTR, static_cast<DWORD>(size)));
  if (buffer == nullptr) return kZpkNoMemory;
  // Empty current settings are skipped rather than sent, so a job without settings can still open
  // the dialog.
  if (current->data != nullptr && current->length > 0 &&
      QVZPK_SetZPKSettings(block->handle, current->data, current->length, nullptr, 0) == 0) {
    GlobalFree(buffer);
    return kZpkRefused;
  }
  DWORD addonChanged = 0;
  const LONG answer = QVZPK_DisplayUI(block->handle, owner, buffer, static_cast<DWORD>(size), &addonChanged);
  // Only this answer passes the buffer to the caller. On the other paths it is freed here, and
  // *updated and *changed stay untouched.
  if (answer == 1) {
    *updated = ZpkSettingsBlock{static_cast<DWORD>(size), buffer};
    *changed = addonChanged;
    return kZpkUiChanged;
  }
  GlobalFree(buffer);
  return answer == 2 ? static_cast<int>(kZpkUiCancelled) : static_cast<int>(kZpkRefused);
}

// Returning 1 with the status untouched means that marking does not apply; 0 means that it should
// have worked but the handle or the count failed.
int local_FillZPKSTATUS(DddOpenFile* ddd, LPCWSTR printer, LPCWSTR model, DWORD langId, const ZpkSettings* settings,
                        ZpkStatus* status) {
  DWORD capabilities[2] = {};
  if (status == nullptr || settings == nullptr || ddd == nullptr || !qvLib_GetDDDCapabilities(ddd, capabilities)) return 1;
  if (zpk_ctrl_IsAvailable(capabilities, model) != 1) return 1;
  ZpkHandleBlock* block = nullptr;
  if (zpk_ctrl_GetHandle(printer, model, 0, langId, &block) != kZpkOk) return 0;
  DWORD outputs = 0;
  const bool counted = zpk_ctrl_GetNumOfSerial(block, settings, &outputs) == kZpkOk;
  // Released before the result is tested, so a failed count does not leak the handle.
  zpk_ctrl_ReleaseHandle(block);
  if (!counted) return 0;
  *status = ZpkStatus{1, outputs};
  return 1;
}
