/*
 * Sends a job's output to a form file as well, with folder and name taken from the job's devmode.
 * The start function reads both, makes the folder level by level, builds the path and starts the
 * output; the stop function finishes it. When a step fails, a message box asks whether to go on,
 * and the answer travels up through the directory helpers as their return code, with 0 for no
 * problem. OK lets the job continue without the form file, Cancel makes the start function return
 * -1.
 */
#include "winnt4.0/spool/store/form_register.h"

#include <string>

#include "core/devmode/ddm_effective.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/out/job_data.h"

namespace {

constexpr DWORD kItemFormDirectory = 0x0725;
constexpr DWORD kItemFormName = 0x0152;
constexpr UINT kFolderWarningId = 2;
constexpr UINT kFormFileFailureId = 4;
constexpr int kWarningChars = 256;
constexpr WCHAR kCaption[] = u"警告";
constexpr WCHAR kExtension[] = u".zfd";
constexpr WCHAR kYen = 0x00A5;

// Japanese systems often show the backslash as a yen sign, so U+00A5 separates names here too.
bool IsSeparator(WCHAR c) { return c == u'/' || c == u'\\' || c == kYen; }

// A string item of the job's devmode, bounded by its field.
std::u16string ReadText(SplJobContext* context, DWORD id) {
  DWORD type = 0;
  DWORD size = 0;
  ULONG_PTR value = 0;
  if (CoreDDM_GetValue(id, context->workingDevmode, context->printerData, &type, &size, &value) != 0 || value == 0)
    return {};
  const auto* text = reinterpret_cast<const WCHAR*>(value);
  std::u16string out;
  // size is in bytes, so size / 2 characters bound the loop even when the field has no terminator.
  for (DWORD i = 0; i < size / 2 && text[i] != 0; ++i) out.push_back(text[i]);
  return out;
}

int FolderWarning(HINSTANCE resourceInstance) {
  WCHAR text[kWarningChars] = {};
  LoadStringW(resourceInstance, kFolderWarningId, text, kWarningChars);
  return _FormWarningMsg(text);
}

// The folder is ours to write into: a folder, not a link to somewhere else.
bool IsPlainFolder(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace

int _FormWarningMsg(LPCWSTR text) {
  const int answer = MessageBoxW(nullptr, text, kCaption, MB_OKCANCEL | MB_ICONWARNING | MB_SETFOREGROUND);
  // Every answer but OK counts as Cancel, including the 0 that MessageBoxW returns when it fails.
  return answer == IDOK ? kFormWarningPrint : kFormWarningCancel;
}

int _CreateDirectoryForForm(HINSTANCE resourceInstance, LPCWSTR path) {
  // ERROR_ALREADY_EXISTS is also reported when a plain file has that name, so the attributes are
  // checked in either case.
  if (CreateDirectoryW(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) {
    if (IsPlainFolder(path)) return 0;
  }
  return FolderWarning(resourceInstance);
}

int _CreateFormDirectory(HINSTANCE resourceInstance, LPCWSTR path) {
  if (path == nullptr || path[0] == 0) return 0;
  const std::u16string whole = path;
  size_t at = 0;
  if (whole.size() >= 2 && whole[1] == u':') {
    at = 2;  // a drive is there already
  } else if (IsSeparator(whole[0])) {
    // A network path: its server and share are passed over.
    while (at < whole.size() && IsSeparator(whole[at])) ++at;
    for (int names = 0; names < 2 && at < whole.size(); ++names) {
      while (at < whole.size() && !IsSeparator(whole[at])) ++at;
      if (names == 0)
        while (at < whole.size() && IsSeparator(whole[at])) ++at;
    }
    if (at < whole.size()) ++at;  // the separator after the share makes nothing
  }
  // Makes the path up to each separator that ends a name. For C:\forms\a the separator after the
  // colon is skipped, the next one makes C:\forms, and the line after the loop makes C:\forms\a.
  for (; at < whole.size(); ++at) {
    if (!IsSeparator(whole[at]) || at == 0 || IsSeparator(whole[at - 1]) || whole[at - 1] == u':') continue;
    const int made = _CreateDirectoryForForm(resourceInstance, whole.substr(0, at).c_str());
    if (made != 0) return made;
  }
  // With a separator at the end, the loop has already dealt with the last folder.
  if (!IsSeparator(whole.back())) return _CreateDirectoryForForm(resourceInstance, path);
  return 0;
}

// Refusing the colon shuts out drive prefixes as well as NTFS stream names; two dots in a row are
// refused anywhere, even in a name such as a..b.
bool FormNameIsBare(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) return false;
  const std::u16string text = name;
  if (text.find(u"..") != std::u16string::npos) return false;
  for (WCHAR c : text)
    if (IsSeparator(c) || c == u':') return false;
  return true;
}

int jobOutput_changeSpool_forFormRegister(SplJobContext* context) {
  JobData* data = context->jobData;
  if (data == nullptr) return -1;
  HINSTANCE instance = resource_get_hInstance();
  const std::u16string folder = ReadText(context, kItemFormDirectory);
  const std::u16string name = ReadText(context, kItemFormName);
  // The name comes from the job: it may only name a file inside the form folder.
  int made = folder.empty() || !FormNameIsBare(name.c_str()) ? FolderWarning(instance)
                                                                : _CreateFormDirectory(instance, folder.c_str());
  if (made == kFormWarningCancel) return -1;
  if (made == kFormWarningPrint) return 0;
  std::u16string directory = folder;
  // back() needs a non-empty string, which holds because an empty folder took the warning path
  // above and returned.
  if (!IsSeparator(directory.back())) directory += u'\\';
  WCHAR shortPath[MAX_PATH] = {};
  // The short name can only be looked up once the folder exists. A result of MAX_PATH or more is
  // the size needed, not a path, so the long form is kept then, as it is on failure.
  const DWORD length = GetShortPathNameW(directory.c_str(), shortPath, MAX_PATH);
  if (length != 0 && length < MAX_PATH) directory.assign(shortPath, length);
  const std::u16string path = directory + name + kExtension;
  data->failureTextId = kFormFileFailureId;
  if (jobData_startOutputPrinterAndFile(data, path.c_str()) == 0) return 0;
  // A form file that cannot be made is not passed over in silence.
  made = FolderWarning(instance);
  return made == kFormWarningCancel ? -1 : 0;
}

int jobOutput_stopSpool_forFormRegister(SplJobContext* context) {
  // The job may have gone on without a form file, so the output is finished only when the state
  // shows that it was started.
  if (context->jobData != nullptr && context->jobData->state == kChannelPrinterAndFile)
    jobData_finishOutputPrinterAndFile(context->jobData);
  return 0;
}
