// Internal access to the injected system facts and to the reset steps of each service.
#pragma once

#include "platform/win/test_hooks.h"

#include <optional>
#include <string>

namespace kvt::win {

// A system folder as currently set (without trailing '\'), nullopt when its query must fail.
std::optional<std::u16string> FolderPath(kvt::test::Folder folder);

// Sets a system folder fact (not the current directory, which the file service keeps).
void SetFolderFact(kvt::test::Folder folder, std::optional<std::u16string> windowsPath);

// The current UTC time in 100-ns units since 1601 (the injected clock or the real one).
uint64_t NowFileTime();

// Per-service reset steps run by kvt::test::ResetPlatformState.
void ResetSystemFacts();
void ResetMemoryFaults();
void ResetFileState();
void ResetSecurityFacts();

}  // namespace kvt::win
