#include "winnt4.0/spool/tempfile/temp_file.h"

#include <string>

#include "platform/win/win32.h"
#include "winnt4.0/spool/out/drvio.h"
#include "winnt4.0/spool/tempfile/temp_registry.h"

namespace {

constexpr WCHAR kPrefix[] = u"QVP";
constexpr WCHAR kPrivateFolder[] = u"\\QVKVT";
constexpr UINT kFailureTextId = 5;
constexpr UINT kCaptionId = 6;
constexpr WCHAR kFallbackText[] =
    u"印刷作業ファイルに書き込めませんでした。\n%cドライブに十分な空きがあるかどうか確認してください。\n\n"
    u"[OK]を押すと再試行します。\n[キャンセル]を押すと印刷を中止します。";
constexpr WCHAR kFallbackCaption[] = u"警告";
// The caption holds up to 15 characters: "Warning" of a module in English is whole, not cut to "War".
constexpr int kCaptionChars = 16;

using FolderQuery = DWORD (*)(WCHAR* buffer, DWORD size);

DWORD TempFolder(WCHAR* buffer, DWORD size) { return GetTempPathW(size, buffer); }
DWORD WindowsFolder(WCHAR* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); }
DWORD SystemFolder(WCHAR* buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); }
DWORD CurrentFolder(WCHAR* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }

constexpr FolderQuery kFolders[] = {TempFolder, WindowsFolder, SystemFolder, CurrentFolder};

void ResetRecord(TempFileRecord* record) {
  record->file = kDrvioNoFile;
  record->path[0] = 0;
  record->size = 0;
  record->position = 0;
  record->access = 0;
}

bool IsOpen(const TempFileRecord* record) { return record->file != kDrvioNoFile && record->file != nullptr; }

}  // namespace

BOOL drvio_tmpFileName_make(LPWSTR name) {
  if (name == nullptr) return FALSE;
  for (FolderQuery query : kFolders) {
    WCHAR folder[kTempPathChars] = {};
    const DWORD length = query(folder, kTempPathChars);
    if (length == 0 || length >= kTempPathChars) continue;
    std::u16string privateFolder(folder, length);
    while (!privateFolder.empty() && privateFolder.back() == u'\\') privateFolder.pop_back();
    privateFolder += kPrivateFolder;
    if (privateFolder.size() >= kTempPathChars - 14) continue;
    // A free number is chosen and the file created at once, so no other file can take the name. The
    // folder is made only when the name cannot be: after the first file it is there.
    if (GetTempFileNameW(privateFolder.c_str(), kPrefix, 0, name) != 0) return TRUE;
    CreateDirectoryW(privateFolder.c_str(), nullptr);
    if (GetTempFileNameW(privateFolder.c_str(), kPrefix, 0, name) != 0) return TRUE;
  }
  name[0] = 0;
  return FALSE;
}

int TempFileWriteFailureBox(HINSTANCE resourceInstance, LPCWSTR path) {
  WCHAR format[256] = {};
  if (LoadStringW(resourceInstance, kFailureTextId, format, 256) == 0) std::u16string(kFallbackText).copy(format, 255);
  WCHAR caption[kCaptionChars] = {};
  if (LoadStringW(resourceInstance, kCaptionId, caption, kCaptionChars) == 0) {
    std::u16string(kFallbackCaption).copy(caption, kCaptionChars - 1);
  }
  WCHAR drive = u' ';
  if (path != nullptr && path[0] != 0 && path[1] == u':') {
    drive = path[0];
    if (drive >= u'a' && drive <= u'z') drive = static_cast<WCHAR>(drive - u'a' + u'A');
  }
  WCHAR text[512] = {};
  wsprintfW(text, format, drive);
  return MessageBoxW(nullptr, text, caption, MB_OKCANCEL | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

int tempFile_init(TempFileRecord* record, BOOL purge, HINSTANCE resourceInstance, LPCWSTR listRoot) {
  if (record == nullptr) return -1;
  if (purge) TFReg_TryAllDelete(listRoot);
  record->resourceInstance = resourceInstance;
  record->listRoot = listRoot;
  ResetRecord(record);
  return 0;
}

int tempFile_open(TempFileRecord* record) {
  if (record == nullptr) return -1;
  if (IsOpen(record)) tempFile_closeAndDelete(record);
  if (!drvio_tmpFileName_make(record->path)) return -1;
  // The name maker created the file; opening it keeps it ours (no sharing) and empty.
  record->file = drvio_file_open(record->path, 1);
  if (record->file == kDrvioNoFile) {
    DeleteFileW(record->path);
    record->path[0] = 0;
    return -1;
  }
  TFReg_Entry(record->listRoot, record->path);
  record->access = 1;
  record->size = 0;
  record->position = 0;
  return 0;
}

int tempFile_closeAndDelete(TempFileRecord* record) {
  if (record == nullptr) return -1;
  int result = 0;
  if (IsOpen(record)) drvio_file_close(record->file);
  if (record->path[0] != 0) {
    if (TempFileDelete(record->path) == 0)
      TFReg_Delete(record->listRoot, record->path);
    else
      result = -1;  // stays listed: a later job deletes it
  }
  ResetRecord(record);
  return result;
}

LONG tempFile_write(TempFileRecord* record, const void* bytes, DWORD count) {
  if (record == nullptr || !IsOpen(record) || (bytes == nullptr && count != 0) || record->access == 0) return -1;
  if (count == 0) return 0;
  const auto* data = static_cast<const BYTE*>(bytes);
  DWORD total = 0;
  for (;;) {
    DWORD moved = 0;
    const BOOL ok = drvio_file_write(record->file, data + total, count - total, &moved);
    total += moved;
    record->position += moved;
    if (record->position > record->size) record->size = record->position;
    if (ok && total == count) return static_cast<LONG>(total);
    if (TempFileWriteFailureBox(record->resourceInstance, record->path) != IDOK) {
      record->access = 0;
      return -1;
    }
    if (drvio_file_seekSet(record->file, static_cast<LONG>(record->position)) != static_cast<LONG>(record->position)) {
      record->access = 0;
      return -1;
    }
  }
}

LONG tempFile_read(TempFileRecord* record, void* buffer, DWORD count) {
  if (record == nullptr || !IsOpen(record) || record->access == 0 || buffer == nullptr) return -1;
  if (static_cast<uint64_t>(record->position) + count > record->size) return -1;
  DWORD moved = 0;
  if (!drvio_file_read(record->file, buffer, count, &moved) || moved != count) {
    // Wherever the failed read left the file, it goes back to the recorded position.
    drvio_file_seekSet(record->file, static_cast<LONG>(record->position));
    return -1;
  }
  record->position += moved;
  return static_cast<LONG>(moved);
}

// The record knows the file's position and, since the file is ours alone and only we write it, its
// end: a seek to where the file already is asks nothing of the file.
LONG tempFile_seekSet(TempFileRecord* record, DWORD offset) {
  if (record == nullptr || !IsOpen(record) || record->access == 0 || offset > record->size) return -1;
  if (offset == record->position) return static_cast<LONG>(offset);
  const LONG position = drvio_file_seekSet(record->file, static_cast<LONG>(offset));
  if (position < 0) return -1;
  record->position = static_cast<DWORD>(position);
  return position;
}

LONG tempFile_seekLast(TempFileRecord* record) { return record != nullptr ? tempFile_seekSet(record, record->size) : -1; }

int tempFile_status(const TempFileRecord* record) {
  return record != nullptr && IsOpen(record) && record->access != 0 ? 1 : -1;
}

DWORD tempFile_getWritten(const TempFileRecord* record) { return record != nullptr ? record->size : 0; }

void tempFile_stop_access(TempFileRecord* record) {
  if (record != nullptr) record->access = 0;
}
