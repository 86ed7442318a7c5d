/*
 * Decides from a configuration file whether tracing is on, and appends finished lines to a log
 * file or hands them to the debugger. All functions share one TraceState: the first query loads
 * the configuration, and the path is built at the first open. A line uses the handle held by
 * Logout_OpenFile if there is one, and otherwise opens and closes the file itself. The module
 * should be chosen before the file is opened, since a handle already open keeps its old target.
 */
#include "core/trace/trace_log.h"

#include "core/trace/trace_output.h"
#include "core/util/resource_service.h"
#include "platform/win/codepage.h"
#include "platform/win/file.h"
#include "platform/win/handle.h"
#include "platform/win/profile.h"
#include "platform/win/system.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char16_t* kConfigFile = u"kvtpkg.cfg";
constexpr const char16_t* kConfigSection = u"DEFAULT";
constexpr const char16_t* kConfigKey = u"Log";
constexpr DWORD kConfigValueChars = 256;
constexpr size_t kLargestHexDigits = 8;
constexpr const char16_t* kLogFolder = u"c:\\DEBUG_LOG";
constexpr const char16_t* kLogSubFolder = u"\\WINNT";
// Room for 513 characters at two ANSI bytes each, 1026 in all; a conversion that needs more than
// this fails and the line is refused.
constexpr int kLargestAnsiBytes = 1027;

struct TraceState {
  DWORD config = 0;
  // Kept apart from config because 0 is also a valid result; without it, a switched-off log would
  // read the file again at each query.
  bool configRead = false;
  HANDLE file = nullptr;  // null: not open; INVALID_HANDLE_VALUE: the last open failed
  // Opens beyond the first: after three calls of Logout_OpenFile it is 2, and the third close
  // really closes the file.
  DWORD openCount = 0;
  TraceLogFile module = TraceLogFile::kSpool;
  std::u16string path;  // built on first use
};

TraceState& State() {
  static TraceState state;
  return state;
}

const char16_t* FileName(TraceLogFile file) {
  switch (file) {
    case TraceLogFile::kFaxUi:
      return u"\\DDI_FAXUI_TRACE_LOG.txt";
    case TraceLogFile::kPrnUi:
      return u"\\DDI_PRNUI_TRACE_LOG.txt";
    case TraceLogFile::kSpool:
      break;
  }
  return u"\\DDI_UM_TRACE_LOG.txt";
}

// "0x" followed by one to eight hexadecimal digits, converted through ANSI.
bool _Logout_CheckStrHex(const std::u16string& value, DWORD& number) {
  // The prefix must be a lower-case "0x". Eight digits are the most a DWORD holds: "0x80000003"
  // turns on logging, entry and exit lines, and the debugger.
  if (value.size() < 2 || value.compare(0, 2, u"0x") != 0 || value.size() - 2 > kLargestHexDigits) return false;
  char digits[kLargestHexDigits + 1] = {};
  for (size_t i = 2; i < value.size(); ++i) {
    const char16_t ch = value[i];
    const bool hex = (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
    if (!hex) return false;
    digits[i - 2] = static_cast<char>(ch);
  }
  number = static_cast<DWORD>(std::strtoul(digits, nullptr, 16));
  return true;
}

// 1 when a nonzero value was read; the configuration counts as read in every case.
BOOL _Logout_GetPreConfigFileInfo() {
  TraceState& state = State();
  state.config = 0;
  // Set before anything can fail, so a failure leaves logging off and is not retried until
  // Logout_SetLogoutStatus.
  state.configRead = true;
  WCHAR directory[MAX_PATH] = {};
  if (!qvlib_GetDriverDirectory(directory, sizeof(directory)) || directory[0] == u'\0') return FALSE;
  // No separator is added, so the directory has to end with a backslash.
  const std::u16string path = std::u16string(directory) + kConfigFile;
  WCHAR value[kConfigValueChars] = {};
  // The default "0" has no "0x" prefix, so a missing file or key fails the check below and leaves
  // logging off.
  GetPrivateProfileStringW(kConfigSection, kConfigKey, u"0", value, kConfigValueChars, path.c_str());
  DWORD number = 0;
  if (!_Logout_CheckStrHex(value, number)) return FALSE;
  state.config = number;
  return number != 0;
}

DWORD _Logout_check_ConfigValue() {
  if (!State().configRead) _Logout_GetPreConfigFileInfo();
  // Bit 0x1 alone decides: a configuration of 0x2 asks for entry and exit lines but still gives 0
  // here.
  return State().config & kLogOn;
}

bool ToDebugger() { return (State().config & kLogToDebugger) != 0; }

bool _Logout_check_init() {
  TraceState& state = State();
  if (state.path.empty()) state.path = std::u16string(kLogFolder) + kLogSubFolder + FileName(state.module);
  return true;
}

bool EnsureFolder(const std::u16string& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(folder.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    return true;
  }
  return CreateDirectoryW(folder.c_str(), nullptr) != 0;
}

bool _Logout_CreateDirectory() {
  const std::u16string top = kLogFolder;
  // CreateDirectoryW makes one level at a time, so the parent has to come first.
  return EnsureFolder(top) && EnsureFolder(top + kLogSubFolder);
}

bool _Logout_LogFileOpen() {
  TraceState& state = State();
  _Logout_check_init();
  if (!_Logout_CreateDirectory()) {
    // IsOpen treats this mark as closed, so the next line tries to open the file again.
    state.file = INVALID_HANDLE_VALUE;
    return false;
  }
  // A link planted at the well-known path is not followed: the open fails instead.
  state.file = CreateFileW(state.path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  return state.file != INVALID_HANDLE_VALUE;
}

void _Logout_LogFileClose() {
  TraceState& state = State();
  if (state.file != nullptr && state.file != INVALID_HANDLE_VALUE) CloseHandle(state.file);
  state.file = nullptr;
  state.openCount = 0;
}

bool IsOpen() { return State().file != nullptr && State().file != INVALID_HANDLE_VALUE; }

BOOL _Logout_OutPutStringToFile(const std::u16string& line) {
  if (line.size() > kLogLineChars) return FALSE;
  if (ToDebugger()) {
    OutputDebugStringW((line + u"\n").c_str());
    return TRUE;
  }
  char ansi[kLargestAnsiBytes + 1];
  // WideCharToMultiByte rejects a length of 0, so an empty line skips it and is written as a bare
  // line break.
  const int bytes = line.empty() ? 0
                                 : WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), ansi,
                                                       kLargestAnsiBytes, nullptr, nullptr);
  if (!line.empty() && bytes <= 0) return FALSE;
  // At most index 1027, the last element of the buffer; the line break takes the place of a NUL,
  // as WriteFile is given the length.
  ansi[bytes] = '\n';
  // Remembers who opened the file, so that a handle held by Logout_OpenFile stays open after the
  // line.
  const bool openHere = !IsOpen();
  if (openHere && !_Logout_LogFileOpen()) return FALSE;
  TraceState& state = State();
  // Several processes may append to one file: write at its end as it is now.
  SetFilePointer(state.file, 0, nullptr, FILE_END);
  DWORD written = 0;
  const BOOL ok = WriteFile(state.file, ansi, static_cast<DWORD>(bytes + 1), &written, nullptr) &&
                  written == static_cast<DWORD>(bytes + 1);
  if (openHere) _Logout_LogFileClose();
  return ok;
}

}  // namespace

bool trace_LogOn() { return _Logout_check_ConfigValue(); }

// The first test also loads the configuration, so it has to come before config is read directly.
bool trace_EntryExitOn() { return _Logout_check_ConfigValue() && (State().config & kLogEntryExit) != 0; }

BOOL trace_WriteLine(const std::u16string& line) { return _Logout_OutPutStringToFile(line); }

void Logout_SetModuleFile(TraceLogFile file) {
  TraceState& state = State();
  // A changed module drops the cached path, and the next open builds the new one.
  if (state.module != file) state.path.clear();
  state.module = file;
}

BOOL Logout_OpenFile() {
  TraceState& state = State();
  // With logging off or sent to the debugger no file is needed, which counts as success.
  if (!_Logout_check_ConfigValue() || ToDebugger()) return TRUE;
  if (IsOpen()) {
    ++state.openCount;
    return TRUE;
  }
  return _Logout_LogFileOpen();
}

BOOL Logout_CloseFile() {
  TraceState& state = State();
  if (!IsOpen()) {
    // Clears the mark of a failed open; closing without an open file is no error.
    state.file = nullptr;
    return TRUE;
  }
  if (state.openCount > 0) {
    --state.openCount;
    return TRUE;
  }
  _Logout_LogFileClose();
  return TRUE;
}

BOOL Logout_SetLogoutStatus() {
  // Its result is dropped: 1 is returned even when the configuration leaves logging off.
  _Logout_GetPreConfigFileInfo();
  return TRUE;
}
