/*
 * Makes, reads and stores an identifier kept in the printer's own data. CreatePRNID hashes the
 * current time and the printer's name but stores nothing; setPRNID writes the result and getPRNID
 * reads it back. Try getPRNID first, since a digest made later comes from another time and will
 * not match the stored one.
 */
#include "core/store/prnid.h"

#include "core/store/md5.h"
#include "core/util/spooler_query.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

namespace {

constexpr char16_t kPrnIdValue[] = u"PRNID";

// Seconds since 1970-01-01 from the system clock (FILETIME counts 100 ns from 1601).
DWORD UnixSeconds() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // 10,000,000 ticks make a second, and 11,644,473,600 seconds lie between the starts of 1601 and
  // 1970.
  return static_cast<DWORD>(ticks / 10000000ull - 11644473600ull);
}

}  // namespace

void prnid_Digest(DWORD seconds, LPCWSTR name, BYTE* prnId) {
  md5_state_t state;
  md5_init(&state);
  // Time and name are hashed low byte first and without the terminator, so a one-character name
  // gives 4 + 2 = 6 bytes.
  BYTE time[4] = {static_cast<BYTE>(seconds), static_cast<BYTE>(seconds >> 8), static_cast<BYTE>(seconds >> 16),
                  static_cast<BYTE>(seconds >> 24)};
  md5_append(&state, time, sizeof time);
  for (LPCWSTR p = name; *p != u'\0'; ++p) {
    BYTE unit[2] = {static_cast<BYTE>(*p), static_cast<BYTE>(*p >> 8)};
    md5_append(&state, unit, sizeof unit);
  }
  md5_finish(&state, prnId);
}

BOOL CreatePRNID(HANDLE printer, BYTE* prnId) {
  if (prnId == nullptr) return FALSE;
  LPBYTE info = MyGetPrinter(printer, 1);
  if (info == nullptr) return FALSE;
  LPCWSTR name = reinterpret_cast<PRINTER_INFO_1W*>(info)->pName;
  BOOL ok = FALSE;
  if (name != nullptr) {
    prnid_Digest(UnixSeconds(), name, prnId);
    ok = TRUE;
  }
  // pName points into info, so the block must outlive the digest.
  ui_PropSheetDelete(info);
  return ok;
}

BOOL getPRNID(HANDLE printer, BYTE* prnId) {
  if (prnId == nullptr) return FALSE;
  DWORD type = 0, needed = 0;
  DWORD error = GetPrinterDataW(printer, const_cast<LPWSTR>(kPrnIdValue), &type, prnId, kPrnIdBytes, &needed);
  return error == ERROR_SUCCESS && needed == kPrnIdBytes;
}

// TRUE can also mean that an id was already there and prnId was not written; getPRNID tells which
// id the printer really has.
BOOL setPRNID(HANDLE printer, const BYTE* prnId) {
  if (prnId == nullptr) return FALSE;
  DWORD type = 0, needed = 0;
  DWORD error = GetPrinterDataW(printer, const_cast<LPWSTR>(kPrnIdValue), &type, nullptr, 0, &needed);
  if (error == ERROR_SUCCESS || error == ERROR_MORE_DATA) return TRUE;  // made once, never changed
  return SetPrinterDataW(printer, const_cast<LPWSTR>(kPrnIdValue), REG_BINARY, const_cast<LPBYTE>(prnId),
                         kPrnIdBytes) == ERROR_SUCCESS;
}
