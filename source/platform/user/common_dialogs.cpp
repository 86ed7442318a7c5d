/*
 * Answers file and colour dialogs from queues without showing anything. A call checks its request,
 * takes the oldest queued answer, logs request and outcome, and only then writes to the caller's
 * record. Queues and logs are shared by the whole process, while the error that
 * CommDlgExtendedError returns is kept per thread. Answers must be queued before the dialog is
 * called.
 */
#include "platform/user/common_dialogs.h"

#include "platform/user/window_store.h"
#include "platform/win/file.h"
#include "platform/win/system.h"

#include <algorithm>
#include <deque>

namespace {

struct ColorAnswer {
  bool ok;
  COLORREF color;
};

struct Scripts {
  std::deque<kvt::test::FileDialogAnswer> files;
  std::deque<ColorAnswer> colors;
  std::vector<kvt::test::FileDialogRecord> fileLog;
  std::vector<kvt::test::ColorDialogRecord> colorLog;
};

Scripts& TheScripts() {
  static auto* scripts = new Scripts();
  return *scripts;
}

thread_local DWORD t_lastError = 0;

std::u16string CommonDialogsOrEmpty(LPCWSTR text) { return text == nullptr ? u"" : text; }

BOOL CommonDialogsFail(DWORD error) {
  t_lastError = error;
  return FALSE;
}

BOOL RunFileDialog(LPOPENFILENAMEW request, bool save) {
  if (request == nullptr) return CommonDialogsFail(CDERR_INITIALIZATION);
  if (request->lStructSize != OPENFILENAME_SIZE_VERSION_400W && request->lStructSize != sizeof(OPENFILENAMEW)) {
    return CommonDialogsFail(CDERR_STRUCTSIZE);
  }
  if (request->lpstrFile == nullptr || request->nMaxFile == 0) return CommonDialogsFail(CDERR_INITIALIZATION);
  // Cleared once the request is accepted, so after a FALSE an error of 0 tells a cancel from a
  // failure.
  t_lastError = 0;
  Scripts& scripts = TheScripts();
  kvt::test::FileDialogRecord record;
  record.save = save;
  record.owner = request->hwndOwner;
  record.title = CommonDialogsOrEmpty(request->lpstrTitle);
  record.initialDir = CommonDialogsOrEmpty(request->lpstrInitialDir);
  // Read now because the chosen path later overwrites this buffer. The search stops at nMaxFile,
  // so a buffer without a terminator is not overrun.
  record.initialFile = std::u16string(request->lpstrFile, std::find(request->lpstrFile, request->lpstrFile + request->nMaxFile, u'\0'));
  record.defaultExtension = CommonDialogsOrEmpty(request->lpstrDefExt);
  record.flags = request->Flags;
  kvt::test::FileDialogAnswer answer{false, {}, 0};
  if (!scripts.files.empty()) {
    answer = scripts.files.front();
    scripts.files.pop_front();
  }
  std::u16string path = answer.path;
  const size_t nameStart = path.find_last_of(u"\\/") == std::u16string::npos ? 0 : path.find_last_of(u"\\/") + 1;
  size_t dot = path.find_last_of(u'.');
  // A dot in a folder name is no extension. For C:\a.b\file the name starts at 7 and the dot is at
  // 4, so it is ignored; a default of txt then makes C:\a.b\file.txt, with nFileExtension 12.
  if (dot != std::u16string::npos && dot < nameStart) dot = std::u16string::npos;
  if (answer.ok && dot == std::u16string::npos && request->lpstrDefExt != nullptr && *request->lpstrDefExt != u'\0') {
    dot = path.size();
    path += u"." + std::u16string(request->lpstrDefExt);
  }
  // An open dialog does not take a file that is not there: the user can only cancel.
  if (answer.ok && !save && (request->Flags & OFN_FILEMUSTEXIST) != 0 &&
      GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    answer.ok = false;
  }
  record.ok = answer.ok;
  record.path = answer.ok ? path : u"";
  // Logged before the size check, so a path too long for the buffer still appears as an accepted
  // answer.
  scripts.fileLog.push_back(record);
  if (!answer.ok) return FALSE;
  // The terminator counts: a path of 9 characters needs 10, and a buffer of 9 gets the number 10
  // in its first word.
  if (path.size() + 1 > request->nMaxFile) {
    const WORD needed = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
    request->lpstrFile[0] = static_cast<WCHAR>(needed);
    return CommonDialogsFail(FNERR_BUFFERTOOSMALL);
  }
  std::copy(path.begin(), path.end(), request->lpstrFile);
  request->lpstrFile[path.size()] = u'\0';
  request->nFileOffset = static_cast<WORD>(nameStart);
  request->nFileExtension = static_cast<WORD>(dot == std::u16string::npos ? 0 : dot + 1);
  if (request->lpstrFileTitle != nullptr && request->nMaxFileTitle > 0) {
    const std::u16string name = path.substr(nameStart);
    // A long name is cut to fit the title buffer, and the call still succeeds.
    const size_t count = std::min<size_t>(name.size(), request->nMaxFileTitle - 1);
    std::copy_n(name.data(), count, request->lpstrFileTitle);
    request->lpstrFileTitle[count] = u'\0';
  }
  if (answer.filterIndex != 0) request->nFilterIndex = answer.filterIndex;
  return TRUE;
}

}  // namespace

BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW request) { return RunFileDialog(request, false); }

BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW request) { return RunFileDialog(request, true); }

BOOL WINAPI ChooseColorW(LPCHOOSECOLORW request) {
  if (request == nullptr) return CommonDialogsFail(CDERR_INITIALIZATION);
  if (request->lStructSize != sizeof(CHOOSECOLORW) && request->lStructSize != 36) return CommonDialogsFail(CDERR_STRUCTSIZE);
  t_lastError = 0;
  Scripts& scripts = TheScripts();
  ColorAnswer answer{false, 0};
  if (!scripts.colors.empty()) {
    answer = scripts.colors.front();
    scripts.colors.pop_front();
  }
  // Must come before rgbResult is overwritten, as the log keeps the colour the caller passed in.
  scripts.colorLog.push_back({request->hwndOwner, request->rgbResult, request->Flags, answer.ok, answer.color});
  if (!answer.ok) return FALSE;
  request->rgbResult = answer.color;
  return TRUE;
}

DWORD WINAPI CommDlgExtendedError() { return t_lastError; }

namespace kvt::test {

void QueueFileDialogAnswer(const FileDialogAnswer& answer) { TheScripts().files.push_back(answer); }

void QueueColorDialogAnswer(bool ok, COLORREF color) { TheScripts().colors.push_back({ok, color}); }

// Returns a copy, which later dialogs or a reset do not change.
std::vector<FileDialogRecord> ShownFileDialogs() { return TheScripts().fileLog; }

std::vector<ColorDialogRecord> ShownColorDialogs() { return TheScripts().colorLog; }

}  // namespace kvt::test

namespace kvt::user {

// Drops unused answers along with both logs, so none reaches a later dialog. The thread's last
// error stays.
void ResetCommonDialogs() { TheScripts() = Scripts(); }

}  // namespace kvt::user
