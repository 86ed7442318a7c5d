// The path map: a Windows path "c:\x\y" (any drive letter, no case, '\' or '/') lives under
// <sandbox root>/drive_c/x/y. Relative paths resolve against the current directory of the process;
// ".." stops at the drive root, so no Windows path leads out of the sandbox.
#pragma once

#include "platform/win/types.h"

#include <optional>
#include <string>
#include <string_view>

#ifndef ERROR_BAD_NETPATH
#define ERROR_BAD_NETPATH 53L
#endif

namespace kvt {

// The host path of a Windows path, or an empty string (and last error set) when the path is not a
// valid local path. Existing folders and files are found without regard to case; the rest keep the
// case they are given in.
std::string HostPath(std::u16string_view windowsPath);

// The Windows path of a host path inside the sandbox drive tree ("C:\x\y"), nullopt outside it.
std::optional<std::u16string> WindowsPathOf(const std::string& hostPath);

namespace win {

// The normalised absolute form of a Windows path ("C:\x\y", trailing '\' kept), nullopt with last
// error set for an invalid one (bad characters, UNC paths, an empty path).
std::optional<std::u16string> FullWindowsPath(std::u16string_view windowsPath);

// The current directory of the process, always absolute and without trailing '\' except at a root.
std::u16string CurrentDirectory();
void SetCurrentDirectoryPath(std::u16string path);

// ASCII case folding, as the file system compares names.
std::u16string FoldCase(std::u16string_view text);
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace win
}  // namespace kvt
