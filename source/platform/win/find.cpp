// Find handles: the entries of one folder that match a pattern, taken when the search starts.
#include "platform/win/file.h"

#include "platform/win/file_object.h"
#include "platform/win/system.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace kvt::win {
namespace {

// A search's snapshot: the entries are gathered once, and next is the index of the one
// FindNextFileW gives out next.
class FindObject : public KernelObject {
 public:
  std::vector<WIN32_FIND_DATAW> entries;
  size_t next = 0;
};

WIN32_FIND_DATAW EntryOf(const std::u16string& name, const struct stat& st) {
  WIN32_FIND_DATAW data{};
  data.dwFileAttributes = AttributesOf(st.st_mode, {});
  data.ftCreationTime = FileTimeOf(st.st_mtim);
  data.ftLastAccessTime = FileTimeOf(st.st_atim);
  data.ftLastWriteTime = FileTimeOf(st.st_mtim);
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size);
  // A longer name is cut to MAX_PATH - 1 units; the zeroed structure supplies the terminator.
  std::copy_n(name.begin(), std::min<size_t>(name.size(), MAX_PATH - 1), data.cFileName);
  return data;
}

}  // namespace
}  // namespace kvt::win

using namespace kvt::win;

extern "C" {

HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (pattern == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Wildcards are not valid path characters: split them off before the path is normalised.
  std::u16string text(pattern);
  std::replace(text.begin(), text.end(), u'/', u'\\');
  size_t slash = text.rfind(u'\\');
  // "C:\logs\*.txt" splits into folder "C:\logs\" and pattern "*.txt". Without a backslash,
  // "C:*.txt" gives folder "C:", and a plain "*.txt" gives ".".
  std::u16string spec = slash == std::u16string::npos ? text.substr(text.find(u':') == 1 ? 2 : 0) : text.substr(slash + 1);
  std::u16string folder = slash == std::u16string::npos ? (text.find(u':') == 1 ? text.substr(0, 2) : u".")
                                                        : text.substr(0, slash + 1);
  // A path that ends in a backslash names no entry to look for.
  if (spec.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::optional<std::u16string> fullFolder = FullWindowsPath(folder);
  if (!fullFolder) return INVALID_HANDLE_VALUE;
  std::string hostFolder = kvt::HostPath(*fullFolder);
  // A full path of three characters is a drive root such as "C:\", whose listing leaves out "."
  // and "..".
  bool atRoot = fullFolder->size() == 3;

  auto find = std::make_shared<FindObject>();
  DIR* dir = opendir(hostFolder.c_str());
  if (dir == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  while (dirent* entry = readdir(dir)) {
    std::u16string name = FromUtf8(entry->d_name);
    bool dots = name == u"." || name == u"..";
    if ((dots && atRoot) || !WildcardMatch(spec, name)) continue;
    struct stat st;
    // stat follows links, so an entry shows its target's data. A link that leads nowhere, or a
    // file deleted since readdir, is left out rather than failing the search.
    if (stat((hostFolder + "/" + entry->d_name).c_str(), &st) != 0) continue;
    find->entries.push_back(EntryOf(name, st));
  }
  closedir(dir);
  // readdir promises no order; sorting by case-folded name makes the results predictable.
  std::sort(find->entries.begin(), find->entries.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    return FoldCase(a.cFileName) < FoldCase(b.cFileName);
  });
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = find->entries[0];
  // The first entry goes out with this call, so FindNextFileW starts at the second.
  find->next = 1;
  return AddHandle(std::move(find));
}

BOOL WINAPI FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW data) {
  auto find = FindHandleAs<FindObject>(handle);
  if (!find || data == nullptr) {
    // An unknown handle and one of another kind both come back null, and this error wins over a
    // null data pointer.
    SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (find->next >= find->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = find->entries[find->next++];
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE handle) {
  // The type check keeps this call from closing a handle that is not a find handle.
  if (!FindHandleAs<FindObject>(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(handle);
}

}  // extern "C"
