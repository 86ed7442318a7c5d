// The stand-in document monitor: sessions that can start one job each; how each session ended is
// logged in the sandbox.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/addons/pxaapi/pxa.h"

namespace {

struct Session {
  bool started = false;
  bool registered = false;  // took job data: a monitor job
};

std::atomic<LONG> g_open{0};
std::atomic<LONG> g_started{0};

// Sessions of several threads may call at once.
std::mutex g_lock;

// The last job data, for tests.
std::vector<BYTE> g_jobData;
DWORD g_jobDataVersion = 0;
LONG g_registrations = 0;

// The ids handed out; tests may replace them.
std::string g_clientId = kPxaTestClientId;
std::string g_jobId = kPxaTestJobId;

void KeepJobData(const void* data, size_t size, DWORD version) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_jobData.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
  g_jobDataVersion = version;
  ++g_registrations;
}

// Writes the id as the monitor does: its text and a terminator, whatever the length.
LONG WriteId(PxaHandle handle, char* out, const std::string& id) {
  if (handle == nullptr || out == nullptr) return 0;
  std::lock_guard<std::mutex> hold(g_lock);
  std::memcpy(out, id.c_str(), id.size() + 1);
  return 1;
}

// How each monitor job (a session that took job data) ended, one line a job ("started" or "reset") in <sandbox root>/monitor/sessions,
// for tests that run the monitor's clients in a process of their own.
void RecordOutcome(bool started) {
  const char* root = std::getenv("KVT_ROOT");
  if (root == nullptr || *root == '\0') return;
  const std::filesystem::path folder = std::filesystem::path(root) / "monitor";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::ofstream log(folder / "sessions", std::ios::app);
  log << (started ? "started" : "reset") << '\n';
}

// Set-up calls the monitor takes without the stand-in needing their contents.
LONG Accept(PxaHandle handle) { return handle != nullptr ? 1 : 0; }

}  // namespace

#define PXA_EXPORT extern "C" __attribute__((visibility("default")))

PXA_EXPORT PxaHandle PxaInitializeVantic(DWORD /*flags*/) {
  Session* s = new (std::nothrow) Session;
  if (s != nullptr) ++g_open;
  return s;
}

PXA_EXPORT LONG PxaUnInitializeVantic(PxaHandle handle) {
  if (handle == nullptr) return 0;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    const Session* s = static_cast<Session*>(handle);
    if (s->registered) RecordOutcome(s->started);
  }
  delete static_cast<Session*>(handle);
  --g_open;
  return 1;
}

PXA_EXPORT LONG PxaExecVantic(PxaHandle handle) {
  if (handle == nullptr || static_cast<Session*>(handle)->started) return 0;
  static_cast<Session*>(handle)->started = true;
  ++g_started;
  return 1;
}

PXA_EXPORT LONG PxaCreateJobId(PxaHandle handle, char* out) { return WriteId(handle, out, g_jobId); }

PXA_EXPORT LONG PxaCreateClientId(PxaHandle handle, char* out) { return WriteId(handle, out, g_clientId); }

PXA_EXPORT LONG PxaSetGroupStyle(PxaHandle handle, DWORD) { return Accept(handle); }
PXA_EXPORT LONG PxaSetJobId(PxaHandle handle, const char*) { return Accept(handle); }
PXA_EXPORT LONG PxaSetDestinationCount(PxaHandle handle, DWORD) { return Accept(handle); }
PXA_EXPORT LONG PxaSetPortName(PxaHandle handle, const char*) { return Accept(handle); }
PXA_EXPORT LONG PxaSetFriendlyName(PxaHandle handle, const char*) { return Accept(handle); }
PXA_EXPORT LONG PxaSetParamStyle(PxaHandle handle, DWORD) { return Accept(handle); }
PXA_EXPORT LONG PxaExecVanticPreferences(PxaHandle handle) { return Accept(handle); }
PXA_EXPORT LONG PxaSetJobDestinations(PxaHandle handle, const void*) { return Accept(handle); }
PXA_EXPORT LONG PxaSetPxaData(PxaHandle handle, const void* data) {
  if (handle == nullptr || data == nullptr) return 0;
  const auto* header = static_cast<const PxaJobHeader3*>(data);
  static_cast<Session*>(handle)->registered = true;
  KeepJobData(data, sizeof(PxaJobHeader3) + size_t{header->destinationCount} * kPxaDestination3Size, 3);
  return 1;
}

#if !PXA_VERSION3_ONLY
PXA_EXPORT LONG PxaSetPxaDataEx(PxaHandle handle, const void* data) {
  if (handle == nullptr || data == nullptr) return 0;
  const auto* header = static_cast<const PxaJobHeader4*>(data);
  if (header->size != kPxaHeader4Size) return 0;
  static_cast<Session*>(handle)->registered = true;
  KeepJobData(data, kPxaHeader4Size + size_t{header->destinationCount} * kPxaDestination4Size, 4);
  return 1;
}
#endif

PXA_EXPORT void pxa_test_Counts(LONG* openSessions, LONG* startedJobs) {
  if (openSessions != nullptr) *openSessions = g_open;
  if (startedJobs != nullptr) *startedJobs = g_started;
}

PXA_EXPORT void pxa_test_SetIds(const char* clientId, const char* jobId) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_clientId = clientId != nullptr ? clientId : kPxaTestClientId;
  g_jobId = jobId != nullptr ? jobId : kPxaTestJobId;
}

PXA_EXPORT LONG pxa_test_Registrations() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_registrations;
}

PXA_EXPORT DWORD pxa_test_JobData(BYTE* out, DWORD capacity, DWORD* version) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (version != nullptr) *version = g_jobDataVersion;
  if (out != nullptr) std::memcpy(out, g_jobData.data(), g_jobData.size() < capacity ? g_jobData.size() : capacity);
  return static_cast<DWORD>(g_jobData.size());
}
