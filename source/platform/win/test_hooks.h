// The test surface of the base services: set the facts the system would answer, inject faults and
// observe what the code did. Production code never includes this header.
#pragma once

#include "platform/win/system.h"
#include "platform/win/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvt::test {

// Everything below back to its default: system facts, folders, clock, faults, debugger output.
// The SandboxTest fixture calls it before every test.
void ResetPlatformState();

// ---- memory ----
// Live GlobalAlloc/LocalAlloc blocks of the whole process; compare before and after to find leaks.
size_t LiveGlobalBlocks();
// Live blocks of one heap made with HeapCreate (or GetProcessHeap).
size_t LiveHeapBlocks(HANDLE heap);
// The n-th allocation from now (1 = the next one) of GlobalAlloc, LocalAlloc, HeapAlloc or one of
// their ReAllocs fails with ERROR_NOT_ENOUGH_MEMORY; 0 switches the fault off.
void FailAllocationAt(uint64_t n);
// The largest block asked of GlobalAlloc, LocalAlloc, HeapAlloc or their ReAllocs, granted or not,
// since the last reset or the last call.
size_t TakeLargestBlockAskedFor();

// ---- files ----
enum class WriteFault {
  kFail,   // WriteFile writes the bytes before the fault offset, then answers FALSE, ERROR_DISK_FULL
  kShort,  // WriteFile writes the bytes before the fault offset and answers TRUE with a short count
};
// A write that reaches file offset `atByte` of a file whose name (last path part, wildcards * and ?,
// no case) matches `namePattern` fails as `kind`. It fires `times` times (-1: every time).
void InjectWriteFault(const std::u16string& namePattern, uint64_t atByte, WriteFault kind, int times = 1);
void ClearWriteFaults();

// The last write of the process that the host system refused (a file of WriteFile, a print job's
// file): the host path and the errno; nullopt while none was. A program that sees only the Windows
// error tells the user with it which file could not be written and why.
struct WriteFailure {
  std::string hostPath;
  int reason = 0;
  uint64_t ordinal = 0;  // 1 for the first refused write of the process, 2 for the next ...
};
std::optional<WriteFailure> LastWriteFailure();
// The host paths of the files this process made new (CreateFileW, GetTempFileNameW, CopyFileW, a
// print job's file) and has not deleted since, each under its last name: what a run that is cut
// short removes to leave the sandbox as it found it.
std::vector<std::string> FilesMadeByThisProcess();
// Ends this process's making of files for good: a file being made is finished and noted first, and
// every later attempt (by any thread) waits for ever. For a run that is ending early, before it
// removes what it made.
void StopMakingFiles();

// The folders the system answers; nullopt makes the query fail (answer 0). Paths end without '\'.
// The current directory never fails: nullopt puts it back at "C:\".
enum class Folder { kWindows, kSystem, kTemp, kCurrent };
void SetFolder(Folder folder, std::optional<std::u16string> windowsPath);

// ---- modules ----
// Places build/bin/lib<name>.so (the folder of libkvtplatform.so) into the sandbox driver directory
// as a link, so that LoadLibraryW(L"<name>.dll") and GetModuleFileNameW find it there.
// Answers false when the library is not built.
bool InstallModule(const std::string& name);
// Copies a host file into the sandbox at a Windows path (folders are made); data files such as the
// resource module or device descriptions go to the driver directory this way. False, with errno
// saying why, when the file cannot be read or not be written whole.
bool InstallFile(const std::string& hostPath, const std::u16string& windowsPath);

// ---- system facts ----
// nullopt makes the query fail (GetUserNameW: ERROR_ACCESS_DENIED; GetComputerNameW: ERROR_ACCESS_DENIED).
void SetUserName(std::optional<std::u16string> name);
void SetComputerName(std::optional<std::u16string> name);
// The version GetVersionEx answers; nullopt makes it fail with ERROR_ACCESS_DENIED.
void SetOsVersion(std::optional<OSVERSIONINFOW> version);
void SetOsVersion(DWORD major, DWORD minor, DWORD build, DWORD platform = VER_PLATFORM_WIN32_NT,
                  const std::u16string& servicePack = u"");
// User and system default locales (LCID); the user-interface language follows the user locale.
void SetUserLocale(LCID lcid);
void SetSystemLocale(LCID lcid);
// Overrides one field that GetLocaleInfo answers for the user default locale; nullopt makes that
// query fail (ERROR_INVALID_FLAGS), as for a field the locale does not know.
void SetLocaleValue(LCTYPE type, std::optional<std::u16string> value);

// The clock: fixed at a UTC time until AdvanceClock or UseRealClock. The local time is the UTC time
// minus the bias in minutes (default 0).
void SetClock(const SYSTEMTIME& utc);
void AdvanceClock(uint64_t milliseconds);
void UseRealClock();
void SetTimeZoneBias(LONG minutes);
// GetTickCount answers this value (advanced with AdvanceClock) instead of the real one.
void SetTickCount(std::optional<DWORD> ticks);

void SetMemoryStatus(const MEMORYSTATUSEX& status);

// Whether the process token holds the built-in Administrators group (default: no).
void SetUserIsAdministrator(bool administrator);

// Everything passed to OutputDebugString since the last reset.
std::u16string DebugOutput();

}  // namespace kvt::test
