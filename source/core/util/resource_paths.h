// The paths the resource service records, worked out alike by the user-mode and kernel builds.
#pragma once

#include <string>

#include "platform/win/types.h"

// The folder of a module path with its trailing backslash; empty when the path names no folder.
std::u16string resource_DirectoryOf(const std::u16string& modulePath);

// directory + name, the resource module's path. Empty when name is more than a bare file name (the
// module loads from the driver directory only) or the whole would not fit a path.
std::u16string resource_ModulePath(const std::u16string& directory, LPCWSTR name);
