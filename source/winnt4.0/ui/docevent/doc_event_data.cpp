// The document-event records and their list.
#include "docevent/doc_event_data.h"

#include <cstring>
#include <mutex>
#include <new>

#include "platform/win/file.h"
#include "core/handle/cddd_handle.h"
#include "platform/win/module.h"

namespace {

// Both live for the module's whole life in the process: records are reached only under the lock.
std::mutex g_listLock;
DocEventData* g_head = nullptr;
HMODULE g_ownModule = nullptr;

// The module that holds this code, loaded once more by its own file name.
HMODULE _LoadLibraryForStay() {
  // Each load adds a reference to the module, so it stays mapped while a record exists, even if
  // its other users let it go.
  if (g_ownModule == nullptr) return nullptr;
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(g_ownModule, path, MAX_PATH);
  // A length equal to the buffer size means the path was cut, and a cut path could name another
  // file.
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryW(path);
}

void _FreeLibraryForStay(HMODULE module) {
  if (module != nullptr) FreeLibrary(module);
}

// Clearing the pointer lets the release run again on the same record without a double free.
void FreeBlock(BYTE** block) {
  delete[] *block;
  *block = nullptr;
}

}  // namespace

void docevent_SetOwnModule(HMODULE module) { g_ownModule = module; }

// Overwrites block pointers without freeing them, so _ReleaseDocEventData must run first on a
// record that has been used. The printer handle, module, list link, devmode, printer data and
// job-ID blocks are not touched here.
void _InitialDocEventData(DocEventData* data) {
  data->startDocFlag = 0;
  data->faxFlag = 0;
  data->emfSpoolAnswer = 0;
  data->formFileSwitch = 0;
  data->documentName[0] = 0;
  data->userName[0] = 0;
  std::memset(data->headerFooter, 0, sizeof(DWORD));
  data->headerBlocks = nullptr;
  data->faxBlockSize = 0;
  data->faxBlock = nullptr;
  data->faxFilePath[0] = 0;
  std::memset(data->escapeStatus, 0, sizeof(data->escapeStatus));
  std::memset(data->clientData, 0, sizeof(data->clientData));
  std::memset(data->zpkStatus, 0, sizeof(data->zpkStatus));
  data->settingsSize = 0;
  data->settingsBlock = nullptr;
  data->receivedSize = 0;
  data->receivedBlock = nullptr;
  // Form 0 marks the margin record as unset, so its bytes need no clearing.
  data->marginForm = 0;
  data->pageEndDrawing = 0;
}

void _ReleaseDocEventData(DocEventData* data) {
  FreeBlock(&data->headerBlocks);
  FreeBlock(&data->jobIdList);
  FreeBlock(&data->faxBlock);
  FreeBlock(&data->settingsBlock);
  FreeBlock(&data->receivedBlock);
  FreeBlock(&data->jobIdBlock);
  // The temporary fax file belongs to the record and goes with it.
  if (data->faxFilePath[0] != 0) DeleteFileW(data->faxFilePath);
  data->settingsSize = 0;
  data->receivedSize = 0;
  data->jobIdBlockSize = 0;
}

int _ResetDocEventData(DocEventData* data) {
  // The release comes first because the initialisation empties the pointers and the fax path it
  // works from.
  _ReleaseDocEventData(data);
  _InitialDocEventData(data);
  return 1;
}

DocEventData* _CreateDocEventData(HANDLE printer) {
  std::lock_guard<std::mutex> guard(g_listLock);
  // The braces zero the whole record, which matters for the fields that _InitialDocEventData
  // leaves alone, such as jobIdList, jobIdBlock and dddSlot.
  auto* data = new (std::nothrow) DocEventData{};
  if (data == nullptr) return nullptr;
  data->printer = printer;
  // New records go to the front, so a search finds the newest one of a handle first.
  data->next = g_head;
  g_head = data;
  _InitialDocEventData(data);
  data->module = _LoadLibraryForStay();
  return data;
}

DocEventData* _GetDocEventData(HANDLE printer) {
  std::lock_guard<std::mutex> guard(g_listLock);
  for (DocEventData* data = g_head; data != nullptr; data = data->next) {
    if (data->printer == printer) return data;
  }
  return nullptr;
}

int _DeleteDocEventData(HANDLE printer) {
  std::lock_guard<std::mutex> guard(g_listLock);
  // The loop walks the links rather than the records, so removing the first record needs no
  // special case.
  for (DocEventData** link = &g_head; *link != nullptr; link = &(*link)->next) {
    DocEventData* data = *link;
    if (data->printer != printer) continue;
    *link = data->next;
    _ReleaseDocEventData(data);
    // The DDD handle and the module reference last as long as the record and are not given up by a
    // mere reset.
    if (data->dddSlot != nullptr) cddd_Close(static_cast<CdddHandle*>(data->dddSlot));
    _FreeLibraryForStay(data->module);
    delete data;
    break;
  }
  return 1;
}
