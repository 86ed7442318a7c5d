// The stand-in add-on: keeps the settings and job attributes of a handle and writes marked copies.
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "platform/addons/qvzpk/qvzpk.h"
#include "platform/win/win32.h"

namespace {

// Only the settings belong to a handle. The script, job attributes, driver attributes and monitor
// data below are shared by all handles of the process.
struct ZpkState {
  std::vector<BYTE> settings;
};

constexpr WORD kWantedItems[] = {0x000C, 0x010E};
constexpr WORD kCopiesItem = 0x000C;
constexpr DWORD kMostMarkedCopies = 99;
// Lies outside the real answers 1, 0 and -1, so it can stand for "work the answer out".
constexpr LONG kUsualAnswer = 2;

// What tests scripted.
struct Script {
  // The count and the list of ids are independent: a script may announce more or fewer elements
  // than it has ids for.
  LONG count = 2;
  std::vector<WORD> ids{std::begin(kWantedItems), std::end(kWantedItems)};
  LONG settingsSize = 16;
  LONG dialogAnswer = 1;
  LONG conflictAnswer = kUsualAnswer;
};
Script g_script;
std::atomic<LONG> g_openHandles{0};

// The attributes last taken, for tests.
std::vector<QvzpkAttribute> g_driverAttrs;

// Monitor data of each serial's last marked copy, for tests. The data is a 64-byte JCID or a
// 68-byte JCID record: only what both hold is kept.
constexpr size_t kMonitorDataKept = 64;
// An entry's presence is what qvzpk_test_MonitorData goes by, so a serial whose copy came without
// monitor data still has one, filled with zeros.
std::map<DWORD, std::array<BYTE, kMonitorDataKept>> g_monitorData;

// The last job-attribute block of the process, for tests.
BYTE g_jobInfo[kQvzpkJobInfoSize];
bool g_haveJobInfo = false;

ZpkState* QvzpkExportsStateOf(QvzpkHandle handle) { return static_cast<ZpkState*>(handle); }

// Appends to `out` and keeps what it already holds, which QVZPK_AddTM relies on to put its line in
// front. A successful read of 0 bytes is the end of the file; a failed read ends the loop with
// false and may leave part of the file in `out`.
bool ReadWhole(LPCSTR name, std::string& out) {
  HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[4096];
  DWORD read = 0;
  bool ok = true;
  while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr) != FALSE) && read > 0) out.append(buffer, read);
  CloseHandle(file);
  return ok;
}

// Replaces an existing file. A short write counts as a failure.
bool WriteWhole(LPCSTR name, const std::string& bytes) {
  HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  return ok;
}

}  // namespace

#define QVZPK_EXPORT extern "C" __attribute__((visibility("default")))

QVZPK_EXPORT QvzpkHandle QVZPK_CreateHandle(LPCSTR printer, LPCSTR model, LPCSTR product, DWORD /*langId*/) {
  // The product name must match exactly, case included.
  if (printer == nullptr || model == nullptr || product == nullptr || std::strcmp(product, "ORMIX") != 0) return nullptr;
  ZpkState* state = new (std::nothrow) ZpkState;
  if (state != nullptr) ++g_openHandles;
  return state;
}

QVZPK_EXPORT LONG QVZPK_ReleaseHandle(QvzpkHandle handle) {
  if (handle == nullptr) return 0;
  delete QvzpkExportsStateOf(handle);
  --g_openHandles;
  return 1;
}

QVZPK_EXPORT LONG QVZPK_SetZPKSettings(QvzpkHandle handle, const BYTE* settings, DWORD size, const BYTE* /*extended*/,
                                       DWORD /*extendedSize*/) {
  // The block must at least hold the 4-byte output count; the mark's text may be empty. The bytes
  // are copied, so the caller's buffer is not needed afterwards.
  if (handle == nullptr || settings == nullptr || size < 4) return 0;
  QvzpkExportsStateOf(handle)->settings.assign(settings, settings + size);
  return 1;
}

QVZPK_EXPORT LONG QVZPK_GetNumOfOutputs(QvzpkHandle handle) {
  if (handle == nullptr || QvzpkExportsStateOf(handle)->settings.size() < 4) return -1;
  const BYTE* s = QvzpkExportsStateOf(handle)->settings.data();
  // Puts the count together from its lowest byte up: 02 01 00 00 gives 2 + 256 = 258. The top byte
  // is widened to DWORD first, because shifting it as an int could run into the sign bit.
  return static_cast<LONG>(s[0] | s[1] << 8 | s[2] << 16 | static_cast<DWORD>(s[3]) << 24);
}

QVZPK_EXPORT LONG QVZPK_SetJobInfo(QvzpkHandle handle, const BYTE* jobInfo) {
  if (handle == nullptr || jobInfo == nullptr) return 0;
  DWORD size = 0;
  // The block begins with its own size, copied out bytewise because a BYTE pointer promises no
  // alignment. Any size other than 800 is refused before the last good block is overwritten.
  std::memcpy(&size, jobInfo, sizeof size);
  if (size != kQvzpkJobInfoSize) return 0;
  std::memcpy(g_jobInfo, jobInfo, kQvzpkJobInfoSize);
  g_haveJobInfo = true;
  return 1;
}

QVZPK_EXPORT LONG QVZPK_AddTM(QvzpkHandle handle, LPCSTR sourceFile, LPCSTR outputFile, const BYTE* monitorData,
                              DWORD serial) {
  if (handle == nullptr || sourceFile == nullptr || outputFile == nullptr) return 0;
  // Creates the serial's entry or reuses it. Clearing it first keeps an earlier copy's data from
  // showing through when this call brings none.
  std::array<BYTE, kMonitorDataKept>& kept = g_monitorData[serial];
  kept.fill(0);
  // Monitor data, when given, must be at least 64 bytes long.
  if (monitorData != nullptr) std::memcpy(kept.data(), monitorData, kMonitorDataKept);
  const std::vector<BYTE>& s = QvzpkExportsStateOf(handle)->settings;
  std::string content = "VELTRACE serial=" + std::to_string(serial) + " mark=";
  // The text starts after the 4-byte count. Settings 01 00 00 00 'A' 'B' with serial 7 give the
  // line "VELTRACE serial=7 mark=AB".
  if (s.size() > 4) content.append(reinterpret_cast<const char*>(s.data()) + 4, s.size() - 4);
  content += '\n';
  // The source is read in full before the output is opened, so an unreadable source leaves an
  // existing output file alone.
  if (!ReadWhole(sourceFile, content)) return 0;
  return WriteWhole(outputFile, content) ? 1 : 0;
}

// `out` must have room for kQvzpkJobInfoSize bytes. Answers 0 until a job-attribute block has been
// accepted.
QVZPK_EXPORT LONG qvzpk_test_JobInfo(BYTE* out) {
  if (!g_haveJobInfo || out == nullptr) return 0;
  std::memcpy(out, g_jobInfo, kQvzpkJobInfoSize);
  return 1;
}

QVZPK_EXPORT LONG QVZPK_GetNumOfIDs(QvzpkHandle handle) { return handle == nullptr ? -1 : g_script.count; }

QVZPK_EXPORT LONG QVZPK_GetIDList(QvzpkHandle handle, QvzpkAttribute* elements) {
  if (handle == nullptr || elements == nullptr || g_script.count < 0) return 0;
  // Stops at the shorter of the two lengths. With a count of 3 and two ids, the third element
  // keeps what the caller put there. Only dmaId is written; the other fields are left alone.
  for (size_t i = 0; i < g_script.ids.size() && i < static_cast<size_t>(g_script.count); ++i) {
    elements[i].dmaId = g_script.ids[i];
  }
  return 1;
}

QVZPK_EXPORT LONG QVZPK_CheckConflict(QvzpkHandle handle, const QvzpkAttribute* elements, const BYTE* /*settings*/,
                                      DWORD /*size*/, HWND /*owner*/) {
  if (handle == nullptr || elements == nullptr) return -1;
  // A scripted answer is given without looking at the elements.
  if (g_script.conflictAnswer != kUsualAnswer) return g_script.conflictAnswer;
  // The array must hold as many elements as QVZPK_GetNumOfIDs answered. 99 copies pass and 100 are
  // a conflict. A count of 0 or less checks nothing and answers 1.
  for (LONG i = 0; i < g_script.count; ++i) {
    if (elements[i].dmaId == kCopiesItem && elements[i].value > kMostMarkedCopies) return 0;
  }
  return 1;
}

QVZPK_EXPORT LONG QVZPK_SetDriverSettings(QvzpkHandle handle, const QvzpkAttribute* elements) {
  if (handle == nullptr || elements == nullptr || g_script.count < 0) return 0;
  // Replaces the attributes of the call before, whichever handle took them. A negative count has
  // been turned away above, as it would give a range that ends before it begins.
  g_driverAttrs.assign(elements, elements + g_script.count);
  return 1;
}

QVZPK_EXPORT LONG QVZPK_GetSizeOfSettings(QvzpkHandle handle) { return handle == nullptr ? -1 : g_script.settingsSize; }

QVZPK_EXPORT LONG QVZPK_DisplayUI(QvzpkHandle handle, HWND /*owner*/, BYTE* buffer, DWORD size, DWORD* changed) {
  if (handle == nullptr || buffer == nullptr || size == 0 || changed == nullptr) return -1;
  // Only OK touches the buffer and *changed. On any other answer *changed keeps the caller's
  // value, so the caller should set it beforehand.
  if (g_script.dialogAnswer == 1) {
    buffer[0] = 'D';
    *changed = 1;
  }
  return g_script.dialogAnswer;
}

// Replaces the whole script at once, for handles already open as well as later ones. Null ids
// bring back the usual two but leave `count` as given, so the caller has to pass a count that
// fits.
QVZPK_EXPORT void qvzpk_test_Script(LONG count, const WORD* ids, DWORD idCount, LONG settingsSize, LONG dialogAnswer,
                                    LONG conflictAnswer) {
  g_script.count = count;
  if (ids != nullptr) {
    g_script.ids.assign(ids, ids + idCount);
  } else {
    g_script.ids.assign(std::begin(kWantedItems), std::end(kWantedItems));
  }
  g_script.settingsSize = settingsSize;
  g_script.dialogAnswer = dialogAnswer;
  g_script.conflictAnswer = conflictAnswer;
}

QVZPK_EXPORT LONG qvzpk_test_OpenHandles() { return g_openHandles; }

// Answers the full number even when fewer were copied: with 5 attributes and a capacity of 2, two
// are copied and 5 is answered. A null `out` just asks for the number.
QVZPK_EXPORT LONG qvzpk_test_DriverAttrs(QvzpkAttribute* out, DWORD capacity) {
  for (DWORD i = 0; out != nullptr && i < capacity && i < g_driverAttrs.size(); ++i) out[i] = g_driverAttrs[i];
  return static_cast<LONG>(g_driverAttrs.size());
}

QVZPK_EXPORT LONG qvzpk_test_MonitorData(DWORD serial, BYTE* out64) {
  const auto found = g_monitorData.find(serial);
  if (found == g_monitorData.end() || out64 == nullptr) return 0;
  std::memcpy(out64, found->second.data(), kMonitorDataKept);
  return 1;
}
