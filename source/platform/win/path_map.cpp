#include "platform/win/path_map.h"

#include "platform/win/facts.h"
#include "platform/win/file_record.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <vector>

namespace kvt {
namespace win {
namespace {

constexpr char16_t kDefaultCurrent[] = u"C:\\";

std::mutex g_pathMapLock;
// Never destroyed: modules may call in while the process exits.
std::u16string& Current() {
  static auto* value = new std::u16string(kDefaultCurrent);
  return *value;
}

// The drive folders this process has made (or found) under the present sandbox root, so that a path
// costs no folder creation once its drive is there. Guarded by g_pathMapLock.
std::vector<std::string>& MadeDriveFolders() {
  static auto* value = new std::vector<std::string>;
  return *value;
}

bool IsDriveLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t UpperDrive(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool IsBadNameChar(char16_t c) {
  return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' || c == u'*';
}

std::vector<std::u16string> Split(std::u16string_view text) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t c : text) {
    if (c == u'\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A new sandbox root starts at the drive root again. Registered on first use, not at load time,
// so that the sandbox's hook list is sure to exist.
void HookSandboxReset() {
  static const bool hooked = [] {
    kvt::sandbox::OnReset([] {
      std::lock_guard<std::mutex> guard(g_pathMapLock);
      Current() = kDefaultCurrent;
      MadeDriveFolders().clear();
    });
    return true;
  }();
  (void)hooked;
}

}  // namespace

std::u16string FoldCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t c = extra > 0 ? (b & (0x3Fu >> extra)) : b;
    if (i + extra >= text.size()) {  // a cut sequence: keep the byte as it is
      c = b;
      extra = 0;
    }
    for (size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::u16string CurrentDirectory() {
  HookSandboxReset();
  std::lock_guard<std::mutex> guard(g_pathMapLock);
  return Current();
}

namespace {

// Makes the sandbox root and the drive folder the first time a path needs them.
void EnsureDriveFolder(const std::string& root, const std::string& driveFolder) {
  HookSandboxReset();
  std::lock_guard<std::mutex> guard(g_pathMapLock);
  std::vector<std::string>& made = MadeDriveFolders();
  for (const std::string& folder : made)
    if (folder == driveFolder) return;
  const kvt::win::FileMaking making;
  mkdir(root.c_str(), 0755);
  mkdir(driveFolder.c_str(), 0755);
  struct stat st;
  if (stat(driveFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) made.push_back(driveFolder);
}

}  // namespace

void SetCurrentDirectoryPath(std::u16string path) {
  HookSandboxReset();
  std::lock_guard<std::mutex> guard(g_pathMapLock);
  Current() = std::move(path);
}

std::optional<std::u16string> FullWindowsPath(std::u16string_view windowsPath) {
  std::u16string path(windowsPath);
  for (char16_t& c : path)
    if (c == u'/') c = u'\\';
  if (path.rfind(u"\\\\?\\", 0) == 0) path.erase(0, 4);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  if (path.rfind(u"\\\\", 0) == 0) {
    SetLastError(ERROR_BAD_NETPATH);  // network paths have no place in the sandbox
    return std::nullopt;
  }
  std::u16string current = CurrentDirectory();
  char16_t drive;
  std::u16string rest;
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':') {
    drive = UpperDrive(path[0]);
    rest = path.substr(2);
    if (rest.empty() || rest[0] != u'\\') {
      // "c:name" is relative to the current directory when it is on that drive.
      rest = (UpperDrive(current[0]) == drive ? current.substr(2) + u"\\" : u"\\") + rest;
    }
  } else if (path[0] == u'\\') {
    drive = UpperDrive(current[0]);
    rest = path;
  } else {
    drive = UpperDrive(current[0]);
    rest = current.substr(2) + u"\\" + path;
  }
  bool trailingSlash = rest.size() > 1 && rest.back() == u'\\';
  std::vector<std::u16string> parts;
  for (std::u16string& part : Split(rest)) {
    if (part == u".") continue;
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    // Windows drops trailing dots and blanks of a name.
    while (!part.empty() && (part.back() == u'.' || part.back() == u' ')) part.pop_back();
    if (part.empty()) continue;
    for (char16_t c : part)
      if (IsBadNameChar(c)) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
      }
    parts.push_back(part);
  }
  std::u16string full{drive, u':'};
  for (const std::u16string& part : parts) full += u"\\" + part;
  if (parts.empty() || trailingSlash) full += u"\\";
  return full;
}

}  // namespace win

namespace {

// The host name in folder `dir` that matches `name` without case; the name itself when none does.
std::string MatchEntry(const std::string& dir, const std::u16string& name) {
  std::string exact = win::ToUtf8(name);
  struct stat st;
  if (lstat((dir + "/" + exact).c_str(), &st) == 0) return exact;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return exact;
  std::u16string folded = win::FoldCase(name);
  std::string found = exact;
  while (dirent* entry = readdir(d)) {
    if (win::FoldCase(win::FromUtf8(entry->d_name)) == folded) {
      found = entry->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

std::string HostPath(std::u16string_view windowsPath) {
  std::optional<std::u16string> full = win::FullWindowsPath(windowsPath);
  if (!full) return {};
  const std::string root = kvt::sandbox::Root();
  std::string host = root + "/drive_" + static_cast<char>((*full)[0] - u'A' + 'a');
  win::EnsureDriveFolder(root, host);
  std::vector<std::u16string> parts;
  std::u16string part;
  const std::u16string rest = full->substr(3);
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == u'\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(rest[i]);
    }
  }
  // Mostly a path is spelt as on disk: when the folder of the last name exists as spelt, every name
  // up to it is its own match and one look settles them all.
  std::string spelt = host;
  for (size_t i = 0; i + 1 < parts.size(); ++i) spelt += "/" + win::ToUtf8(parts[i]);
  struct stat st;
  size_t matched = 0;
  if (parts.size() > 1 && lstat(spelt.c_str(), &st) == 0) {
    host = std::move(spelt);
    matched = parts.size() - 1;
  }
  for (size_t i = matched; i < parts.size(); ++i) host += "/" + MatchEntry(host, parts[i]);
  return host;
}

std::optional<std::u16string> WindowsPathOf(const std::string& hostPath) {
  const std::string prefix = kvt::sandbox::Root() + "/drive_";
  if (hostPath.rfind(prefix, 0) != 0 || hostPath.size() < prefix.size() + 1) return std::nullopt;
  char letter = hostPath[prefix.size()];
  if (letter < 'a' || letter > 'z') return std::nullopt;
  std::string rest = hostPath.substr(prefix.size() + 1);
  if (!rest.empty() && rest[0] != '/') return std::nullopt;
  std::u16string path{static_cast<char16_t>(letter - 'a' + 'A'), u':'};
  std::u16string wideRest = win::FromUtf8(rest);
  for (char16_t& c : wideRest)
    if (c == u'/') c = u'\\';
  path += wideRest.empty() ? u"\\" : wideRest;
  return path;
}

}  // namespace kvt
