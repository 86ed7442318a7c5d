/*
 * Loads the Vantic API library when a session is first needed and unloads it after the last one
 * ends. All sessions share g_vantic, whose user count rises in InitializeVantic and falls in
 * UnInitializeVantic. jqdm_Go and jqdm_Reset both end the session they are given, so a handle goes
 * to just one of them, once.
 */
#include "winnt4.0/spool/addon/vantic_client.h"

#include <string>

#include "platform/win/win32.h"
#include "winnt4.0/spool/addon/addon_location.h"

namespace {

struct VanticBinding {
  HMODULE module = nullptr;
  LONG users = 0;
  PFN_PxaInitializeVantic initialize = nullptr;
  PFN_PxaUnInitializeVantic uninitialize = nullptr;
  PFN_PxaExecVantic exec = nullptr;
};

VanticBinding g_vantic;

// The monitor program (the key's default value) must exist and the API library must be named.
bool VanticInstalled(std::string& apiPath) {
  std::string program;
  return ReadAddonRegistryPath(kVanticKey, "", kVanticProgramBytes, program) &&
         GetFileAttributesA(program.c_str()) != INVALID_FILE_ATTRIBUTES &&
         ReadAddonRegistryPath(kVanticKey, kVanticApiValue, kVanticApiBytes, apiPath);
}

bool BindVantic() {
  std::string apiPath;
  if (!VanticInstalled(apiPath)) return false;
  HMODULE module = LoadProtectedAddon(apiPath);
  if (module == nullptr) return false;
  // Every required export is checked before g_vantic is filled, so a failed bind leaves it empty
  // and the next call tries again.
  for (const char* name : kPxaRequiredExports) {
    if (GetProcAddress(module, name) == nullptr) {
      FreeLibrary(module);
      return false;
    }
  }
  g_vantic.module = module;
  g_vantic.initialize = kvt::ProcAs<PFN_PxaInitializeVantic>(GetProcAddress(module, "PxaInitializeVantic"));
  g_vantic.uninitialize = kvt::ProcAs<PFN_PxaUnInitializeVantic>(GetProcAddress(module, "PxaUnInitializeVantic"));
  g_vantic.exec = kvt::ProcAs<PFN_PxaExecVantic>(GetProcAddress(module, "PxaExecVantic"));
  return true;
}

void ReleaseUser() {
  if (g_vantic.users > 0 && --g_vantic.users == 0) {
    FreeLibrary(g_vantic.module);
    g_vantic = VanticBinding{};
  }
}

}  // namespace

PxaHandle InitializeVantic(DWORD flags) {
  if (g_vantic.module == nullptr && !BindVantic()) return nullptr;
  // The user is counted before the session opens, so that ReleaseUser can undo it: if the first
  // session fails, the count goes 0, 1, 0 and the library is unloaded.
  ++g_vantic.users;
  PxaHandle session = g_vantic.initialize(flags);
  if (session == nullptr) ReleaseUser();
  return session;
}

LONG UnInitializeVantic(PxaHandle job) {
  if (g_vantic.module == nullptr) return 0;
  // This must run before ReleaseUser, which may unload the library that holds the function.
  const LONG result = g_vantic.uninitialize(job);
  ReleaseUser();
  return result;
}

int jqdm_IsValid() {
  PxaHandle session = InitializeVantic(0);
  if (session == nullptr) return 0;
  UnInitializeVantic(session);
  return 1;
}

int jqdm_Go(PxaHandle job) {
  if (job == nullptr) return kJqdmNoJob;
  const bool started = g_vantic.exec != nullptr && g_vantic.exec(job) != 0;
  // The session is ended even when exec fails.
  const bool ended = UnInitializeVantic(job) != 0;
  return started && ended ? kJqdmDone : kJqdmFailed;
}

int jqdm_Reset(PxaHandle job) {
  if (job == nullptr) return kJqdmNoJob;
  return UnInitializeVantic(job) != 0 ? kJqdmDone : kJqdmFailed;
}
