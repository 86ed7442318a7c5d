/*
 * Gets ready-made attribute texts from a library that is loaded on demand. Each wrapper looks up
 * its function, hands it a zeroed buffer of fixed size, and passes the outcome through Answer,
 * which turns it into a string or an error. The module handle lives in the writer and is shared by
 * the wrappers, so local_FreeCorvaneLib has to run once the writer needs no more texts.
 */
#include "core/zolt/zolt_jobowner.h"

#include "core/ddd/ddd.h"
#include "core/zolt/zolt_commands.h"
#include "core/zolt/zolt_text.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

using NupFn = BOOL (*)(WORD, char*, DWORD*, DWORD*);
using HostAddressFn = BOOL (*)(char*, DWORD*, DWORD*);
using OwnerFromInputFn = BOOL (*)(WORD, const char*, WORD, WORD, char*, DWORD*, DWORD*);
using OwnerFromUserHostFn = BOOL (*)(WORD, WORD, WORD, char*, DWORD*, DWORD*);
using HostNameExFn = BOOL (*)(WORD, char*, DWORD*, DWORD, DWORD*);

// Buffer sizes including the terminator, so an N-up text can have at most 17 characters.
// zolt_bufferSizeHead adds the same numbers to its allowance.
constexpr DWORD kNupSize = 18;
constexpr DWORD kHostAddressSize = 28;
constexpr DWORD kOwnerSize = 47;

HMODULE local_LoadCorvaneLib_NT(ZoltWriter& w) {
  // Only a successful load is remembered; after a failure the next request tries again.
  if (w.jobOwnerLibrary != nullptr) return w.jobOwnerLibrary;
  LPWSTR name = nullptr;
  if (ddd_GetDLLName(w.main, kZoltJobOwnerLibraryKind, &name) != DDD_OK || name == nullptr) return nullptr;
  // A bare file name: the platform finds it in the driver directory only.
  w.jobOwnerLibrary = LoadLibraryW(name);
  // The name is no longer needed once the load was tried, and is released whether or not it
  // worked.
  dddFreeBlock(name);
  return w.jobOwnerLibrary;
}

// Fn must match the parameters of the named function exactly, because the lookup by name gives the
// compiler nothing to check against.
template <class Fn>
Fn local_LoadCorvaneLibAndGetProcAddress(ZoltWriter& w, const char* function) {
  HMODULE module = local_LoadCorvaneLib_NT(w);
  return module != nullptr ? kvt::ProcAs<Fn>(GetProcAddress(module, function)) : nullptr;
}

// The library's answer as a string, refused when it is not a clean one-line text within its size.
INT Answer(BOOL ok, const char* buffer, DWORD size, std::string* text) {
  if (!ok) return kZoltLibraryFailed;
  // The limit is the real buffer size, not the size variable that the library may have changed. A
  // length equal to it means no terminator was found, and the answer is refused.
  const size_t length = strnlen(buffer, size);
  if (length == size) return kZoltLibraryFailed;
  text->assign(buffer, length);
  // The string is already filled when the character check refuses it, so callers may use it only
  // after a result of 0.
  return zoltText_IsSafeValue(*text) ? 0 : kZoltLibraryFailed;
}

}  // namespace

void local_FreeCorvaneLib(ZoltWriter& w) {
  if (w.jobOwnerLibrary != nullptr) FreeLibrary(w.jobOwnerLibrary);
  // Cleared so that a second call does nothing and a later request loads the library anew.
  w.jobOwnerLibrary = nullptr;
}

INT local_WQGetZOLTStringOfNup(ZoltWriter& w, WORD code, std::string* text) {
  auto fn = local_LoadCorvaneLibAndGetProcAddress<NupFn>(w, "WQGetZOLTStringOfNup");
  if (fn == nullptr) return kZoltLibraryFailed;
  char buffer[kNupSize] = {};
  DWORD size = kNupSize, extra = 0;
  // The library call is an argument of Answer, so it has finished and filled the buffer before
  // Answer reads it.
  return Answer(fn(code, buffer, &size, &extra), buffer, kNupSize, text);
}

INT local_WQGetZOLTStringOfHostAddress(ZoltWriter& w, std::string* text) {
  auto fn = local_LoadCorvaneLibAndGetProcAddress<HostAddressFn>(w, "WQGetZOLTStringOfHostAddress");
  if (fn == nullptr) return kZoltLibraryFailed;
  char buffer[kHostAddressSize] = {};
  DWORD size = kHostAddressSize, extra = 0;
  return Answer(fn(buffer, &size, &extra), buffer, kHostAddressSize, text);
}

INT local_WQGetZOLTStringOfJobOwnerFromInputA(ZoltWriter& w, WORD jobKind, const std::string& owner, WORD nup,
                                              WORD binFlag, std::string* text) {
  auto fn = local_LoadCorvaneLibAndGetProcAddress<OwnerFromInputFn>(w, "WQGetZOLTStringOfJobOwnerFromInputA");
  if (fn == nullptr) return kZoltLibraryFailed;
  char buffer[kOwnerSize] = {};
  DWORD size = kOwnerSize, extra = 0;
  // The owner string is lent for the length of the call and stays the caller's.
  return Answer(fn(jobKind, owner.c_str(), nup, binFlag, buffer, &size, &extra), buffer, kOwnerSize, text);
}

INT local_WQGetZOLTStringOfJobOwnerStringFromUserHostName(ZoltWriter& w, WORD jobKind, WORD nup, WORD binFlag,
                                                          std::string* text) {
  auto fn = local_LoadCorvaneLibAndGetProcAddress<OwnerFromUserHostFn>(
      w, "WQGetZOLTStringOfJobOwnerStringFromUserHostName");
  if (fn == nullptr) return kZoltLibraryFailed;
  char buffer[kOwnerSize] = {};
  DWORD size = kOwnerSize, extra = 0;
  return Answer(fn(jobKind, nup, binFlag, buffer, &size, &extra), buffer, kOwnerSize, text);
}

INT local_WQGetZOLTStringOfHostNameEx(ZoltWriter& w, std::string* text) {
  auto fn = local_LoadCorvaneLibAndGetProcAddress<HostNameExFn>(w, "WQGetZOLTStringOfHostNameEx");
  if (fn == nullptr) return kZoltLibraryFailed;
  // Shares the owner's size of 47, the figure the header allowance also uses for the host name.
  char buffer[kOwnerSize] = {};
  DWORD size = kOwnerSize, extra = 0;
  return Answer(fn(32, buffer, &size, 0, &extra), buffer, kOwnerSize, text);
}
