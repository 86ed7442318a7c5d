// The reader's services and their defaults.
#include "core/ddd/ddd_services.h"

#include <cstring>

#include "platform/win/win32.h"

// A 1-byte value gets a 4-byte block, so reading it as a 32-bit word stays inside the block.
void* dddAllocValue(size_t bytes) { return dddAlloc(bytes < kDddValueBlockMin ? kDddValueBlockMin : bytes); }

LPWSTR dddAnsiToWide(const char* text, size_t n, WORD* wideBytes) {
  size_t len = 0;
  while (len < n && text[len] != '\0') ++len;
  int chars = 0;
  if (len > 0) {
    // With an explicit length the conversion counts no terminator; the extra character allocated
    // below stays zero and ends the text.
    chars = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(len), nullptr, 0);
    if (chars <= 0) chars = 0;
  }
  auto* out = static_cast<LPWSTR>(dddAlloc((static_cast<size_t>(chars) + 1) * sizeof(WCHAR)));
  if (out == nullptr) return nullptr;
  if (chars > 0) MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(len), out, chars);
  // Three characters give 8 bytes, the NUL included.
  if (wideBytes != nullptr) *wideBytes = static_cast<WORD>(2 * chars + 2);
  return out;
}

size_t dddWideLen(LPCWSTR text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

LPWSTR dddWideDup(LPCWSTR text) {
  size_t n = dddWideLen(text);
  auto* out = static_cast<LPWSTR>(dddAlloc((n + 1) * sizeof(WCHAR)));
  // Only the characters are copied, as the zero-filled block already supplies the NUL.
  if (out != nullptr) std::memcpy(out, text, n * sizeof(WCHAR));
  return out;
}

namespace {

// Until the data-core utilities install theirs, no resource module is loaded: texts use their fallback.
const WCHAR* noDirectory() { return u""; }
HMODULE noLoad(LPCWSTR) { return nullptr; }
int noString(HMODULE, UINT, LPWSTR, int) { return 0; }
void noUnload(HMODULE) {}

// The empty directory makes the string reader give up before it calls load, and so use the
// inverted plain text.
const DddResourceServices kNoResources = {noDirectory, noLoad, noString, noUnload};
const DddResourceServices* gResources = &kNoResources;

WORD notLetter(DWORD) { return 2; }
BYTE unknownGroup(DWORD) { return 254; }
BYTE unknown8K16K() { return 254; }
BOOL noLangId(WORD*) { return FALSE; }

const DddLocaleServices kNoLocale = {notLetter, unknownGroup, unknown8K16K, noLangId};
const DddLocaleServices* gLocale = &kNoLocale;

}  // namespace

void dddSetResourceServices(const DddResourceServices* services) {
  // The pointer is kept, not the contents, so the caller's table must outlive its use. Null
  // restores the defaults, so the getter never returns null.
  gResources = services != nullptr ? services : &kNoResources;
}
const DddResourceServices* dddResourceServices() { return gResources; }

void dddSetLocaleServices(const DddLocaleServices* services) {
  gLocale = services != nullptr ? services : &kNoLocale;
}
const DddLocaleServices* dddLocaleServices() { return gLocale; }
