/*
 * Finds the monitor's API library, loads it on first use and shares it between the sessions of the
 * process. InitializeVantic binds the library if needed and adds a user; UnInitializeVantic drops
 * one, and the last one out unloads it. The binding is read and changed under g_vanticLock, but
 * the session calls run outside the lock through pointers copied from it. A job goes from
 * InitializeVantic through the ids and SetPxaDataEx to jqdm_Go or jqdm_Reset, both of which end
 * the session.
 */
#include "winnt4.0/addon/vantic_client.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "platform/win/win32.h"
#include "winnt4.0/addon/addon_location.h"

namespace {

struct VanticBinding {
  HMODULE module = nullptr;
  // Also counts a session that is still being opened, as InitializeVantic raises it before calling
  // the library.
  LONG users = 0;
  PFN_PxaInitializeVantic initialize = nullptr;
  PFN_PxaUnInitializeVantic uninitialize = nullptr;
  PFN_PxaExecVantic exec = nullptr;
  PFN_PxaCreateId createClientId = nullptr;
  PFN_PxaCreateId createJobId = nullptr;
  PFN_PxaSetPxaData setData = nullptr;
  PFN_PxaSetPxaData setDataEx = nullptr;  // optional: without it the monitor takes version 3
};

// Printing threads of one process share the binding: every read or change of it, the use count
// included, happens under this lock, and a session's use keeps the library bound while it runs.
std::mutex g_vanticLock;
VanticBinding g_vantic;

// The monitor program (the key's default value) must exist and the API library must be named.
bool VanticInstalled(std::string& apiPath) {
  std::string program;
  // The tests run in this order, so the API path is read only once the monitor program's file has
  // been found.
  return ReadAddonRegistryPath(kVanticKey, "", kVanticProgramBytes, program) &&
         GetFileAttributesA(program.c_str()) != INVALID_FILE_ATTRIBUTES &&
         ReadAddonRegistryPath(kVanticKey, kVanticApiValue, kVanticApiBytes, apiPath);
}

bool BindVantic() {
  std::string apiPath;
  if (!VanticInstalled(apiPath)) return false;
  HMODULE module = LoadProtectedAddon(apiPath);
  if (module == nullptr) return false;
  // Checked before g_vantic is touched: a library lacking one of these is unloaded, the binding
  // stays empty and the next InitializeVantic tries again.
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
  g_vantic.createClientId = kvt::ProcAs<PFN_PxaCreateId>(GetProcAddress(module, "PxaCreateClientId"));
  g_vantic.createJobId = kvt::ProcAs<PFN_PxaCreateId>(GetProcAddress(module, "PxaCreateJobId"));
  g_vantic.setData = kvt::ProcAs<PFN_PxaSetPxaData>(GetProcAddress(module, "PxaSetPxaData"));
  // May be null, in which case SetPxaDataEx converts the data and uses setData.
  g_vantic.setDataEx = kvt::ProcAs<PFN_PxaSetPxaData>(GetProcAddress(module, "PxaSetPxaDataEx"));
  return true;
}

// Called with the lock held.
void ReleaseUser() {
  // The test for a positive count keeps a surplus call from unloading anything. Resetting the
  // binding clears the module, which is what makes the next InitializeVantic bind again.
  if (g_vantic.users > 0 && --g_vantic.users == 0) {
    FreeLibrary(g_vantic.module);
    g_vantic = VanticBinding{};
  }
}

// A copy of the binding taken under the lock; its functions stay valid while the caller's session lasts.
VanticBinding Bound() {
  std::lock_guard<std::mutex> hold(g_vanticLock);
  return g_vantic;
}

}  // namespace

PxaHandle InitializeVantic(DWORD flags) {
  PFN_PxaInitializeVantic initialize = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_vanticLock);
    if (g_vantic.module == nullptr && !BindVantic()) return nullptr;
    // Raised before the lock is dropped, so that another thread ending its session cannot unload
    // the library while initialize runs.
    ++g_vantic.users;
    initialize = g_vantic.initialize;
  }
  PxaHandle session = initialize(flags);
  if (session == nullptr) {
    std::lock_guard<std::mutex> hold(g_vanticLock);
    // A session that did not open gives its use back, which unloads the library if nobody else has
    // one.
    ReleaseUser();
  }
  return session;
}

LONG UnInitializeVantic(PxaHandle job) {
  const PFN_PxaUnInitializeVantic uninitialize = Bound().uninitialize;
  if (uninitialize == nullptr) return 0;
  const LONG result = uninitialize(job);
  std::lock_guard<std::mutex> hold(g_vanticLock);
  // Must follow the export's call, since the use is what keeps its code loaded. It is given up
  // whatever the export answered, so ending one handle twice would take away another session's
  // use.
  ReleaseUser();
  return result;
}

LONG Vantic_Users() {
  std::lock_guard<std::mutex> hold(g_vanticLock);
  return g_vantic.users;
}

LONG CreateClientId(PxaHandle job, char* out) {
  const PFN_PxaCreateId create = Bound().createClientId;
  return create == nullptr ? 0 : create(job, out);
}

LONG CreateJobId(PxaHandle job, char* out) {
  const PFN_PxaCreateId create = Bound().createJobId;
  return create == nullptr ? 0 : create(job, out);
}

BYTE* ConvertPxa4To3(const PxaJobHeader4* data, DWORD* size) {
  const DWORD count = data->destinationCount;
  // Two destinations take 532 + 2 x 660 = 1852 bytes.
  const size_t bytes = sizeof(PxaJobHeader3) + size_t{count} * kPxaDestination3Size;
  BYTE* block = new (std::nothrow) BYTE[bytes]();
  if (block == nullptr) return nullptr;
  auto* header = reinterpret_cast<PxaJobHeader3*>(block);
  header->destinationCount = count;
  // jqdm_ReadyEx sets style 3, so its jobs arrive here as style 2.
  header->style = data->style == 3 ? 2 : 0;
  header->paramStyle = data->paramStyle;
  std::memcpy(header->portName, data->portName, sizeof header->portName);
  std::memcpy(header->printerName, data->printerName, sizeof header->printerName);
  // The destinations are read as an array right behind the header, so the caller must pass one
  // continuous block holding destinationCount of them.
  const auto* from = reinterpret_cast<const PxaDestination4*>(reinterpret_cast<const BYTE*>(data) + kPxaHeader4Size);
  auto* to = reinterpret_cast<PxaDestination3*>(block + sizeof(PxaJobHeader3));
  for (DWORD i = 0; i < count; ++i) {
    to[i].size = kPxaDestination3Size;
    // Only kind 6 stays distinguishable; the other kinds all become 0.
    to[i].kind = from[i].kind == 6 ? 1 : 0;
    to[i].time = from[i].time;
    // The copies are as long as the version-3 fields. The destination text, value, delay and user
    // name are not carried over.
    std::memcpy(to[i].portName, from[i].portName, sizeof to[i].portName);
    std::memcpy(to[i].jobId, from[i].jobId, sizeof to[i].jobId);
    std::memcpy(to[i].documentName, from[i].documentName, sizeof to[i].documentName);
    std::memcpy(to[i].recipientName, from[i].recipientName, sizeof to[i].recipientName);
    std::memcpy(to[i].recipientNumber, from[i].recipientNumber, sizeof to[i].recipientNumber);
  }
  if (size != nullptr) *size = static_cast<DWORD>(bytes);
  return block;
}

LONG SetPxaDataEx(PxaHandle job, const PxaJobHeader4* data) {
  if (data == nullptr) return 0;
  // One copy serves both tests, so the two pointers come from the same state of the binding.
  const VanticBinding bound = Bound();
  if (bound.setDataEx != nullptr) return bound.setDataEx(job, data);
  if (bound.setData == nullptr) return 0;
  BYTE* older = ConvertPxa4To3(data, nullptr);
  if (older == nullptr) return 0;
  const LONG result = bound.setData(job, older);
  delete[] older;
  return result;
}

int jqdm_IsValid() {
  // With no other session open, this loads the library and the close below unloads it again, so
  // the check is not a cheap one.
  PxaHandle session = InitializeVantic(0);
  if (session == nullptr) return 0;
  UnInitializeVantic(session);
  return 1;
}

int jqdm_Go(PxaHandle job) {
  if (job == nullptr) return kJqdmNoJob;
  const PFN_PxaExecVantic exec = Bound().exec;
  const bool started = exec != nullptr && exec(job) != 0;
  // Runs even when the start failed, so the handle is finished after this call whatever is
  // returned.
  const bool ended = UnInitializeVantic(job) != 0;
  return started && ended ? kJqdmDone : kJqdmFailed;
}

// For a job that was registered but is not to be started. The handle must not be used again, even
// after kJqdmFailed.
int jqdm_Reset(PxaHandle job) {
  if (job == nullptr) return kJqdmNoJob;
  return UnInitializeVantic(job) != 0 ? kJqdmDone : kJqdmFailed;
}
