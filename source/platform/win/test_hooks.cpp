/*
 * Passes the test surface's resets and folder settings on to the kvt::win state; the current
 * directory takes its own route because it must end up as a full path.
 */
#include "platform/win/test_hooks.h"

#include "platform/win/facts.h"
#include "platform/win/path_map.h"

namespace kvt::test {

void ResetPlatformState() {
  kvt::win::ResetSystemFacts();
  kvt::win::ResetMemoryFaults();
  kvt::win::ResetFileState();
  kvt::win::ResetSecurityFacts();
}

void SetFolder(Folder folder, std::optional<std::u16string> windowsPath) {
  if (folder == Folder::kCurrent) {
    std::optional<std::u16string> full = windowsPath ? kvt::win::FullWindowsPath(*windowsPath) : std::nullopt;
    // An absent path, or one FullWindowsPath gives no answer for, becomes the root.
    kvt::win::SetCurrentDirectoryPath(full.value_or(u"C:\\"));
    return;
  }
  kvt::win::SetFolderFact(folder, std::move(windowsPath));
}

}  // namespace kvt::test
