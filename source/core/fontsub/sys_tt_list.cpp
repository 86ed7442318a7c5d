#include "core/fontsub/sys_tt_list.h"

#include "platform/gdi/font_enum.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/win/win32.h"

#include <new>

namespace {

constexpr char16_t kListFileName[] = u"\\kvtttlist.tmp";
constexpr char16_t kTempPrefix[] = u"ktt";

int CALLBACK uiEnumFontFaceProc(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD fontType, LPARAM data) {
  auto* work = reinterpret_cast<UiFontInfo*>(data);
  if ((fontType & TRUETYPE_FONTTYPE) == 0) return 1;
  const auto* full = reinterpret_cast<const ENUMLOGFONTW*>(font);
  try {
    std::u16string name(full->elfFullName, std::char_traits<char16_t>::length(full->elfFullName));
    if (work->seen.insert(name).second) work->names.push_back(std::move(name));
  } catch (const std::bad_alloc&) {
    work->outOfMemory = true;
    return 0;
  }
  return 1;
}

int CALLBACK uiEnumFontFamilyProc(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD fontType, LPARAM data) {
  if ((fontType & TRUETYPE_FONTTYPE) == 0) return 1;
  EnumFontFamiliesW(reinterpret_cast<UiFontInfo*>(data)->dc, font->lfFaceName, &uiEnumFontFaceProc, data);
  return reinterpret_cast<UiFontInfo*>(data)->outOfMemory ? 0 : 1;
}

// Writes through a new temporary file beside the list and renames it over the list, so that a link
// planted at the list's name is replaced, never followed, and a reader never sees half a list.
bool WriteListFile(const std::u16string& path, const std::vector<BYTE>& bytes) {
  const std::u16string folder = path.substr(0, path.rfind(u'\\'));
  WCHAR temp[MAX_PATH] = {};
  if (GetTempFileNameW(folder.c_str(), kTempPrefix, 0, temp) == 0) return false;
  HANDLE file = CreateFileW(temp, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileW(temp);
    return false;
  }
  DWORD written = 0;
  bool ok = bytes.empty() ||
            (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size());
  CloseHandle(file);
  ok = ok && MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFileW(temp);
  return ok;
}

// The list file's bytes when it is a plain file of at most the largest list (a link planted at its
// name is not followed); empty when it cannot be read.
std::vector<BYTE> ReadListFile(const std::u16string& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  const DWORD size = GetFileSize(file, nullptr);
  std::vector<BYTE> bytes;
  if (size != INVALID_FILE_SIZE && size > 0 && size <= kSysTTListLargest + 4) {
    bytes.resize(size);
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), size, &read, nullptr) || read != size) bytes.clear();
  }
  CloseHandle(file);
  return bytes;
}

}  // namespace

std::u16string GetSysTTFListFileName() {
  WCHAR system[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return u"\\\\?\\" + std::u16string(system, length) + kListFileName;
}

void uiFreeFontInfo(UiFontInfo* work) {
  if (work == nullptr) return;
  work->names.clear();
  work->seen.clear();
}

std::vector<BYTE> systt_Layout(const std::vector<std::u16string>& names) {
  uint64_t n = 2;
  for (const std::u16string& name : names) n += 2 * (name.size() + 1);
  if (n > kSysTTListLargest) return {};
  std::vector<BYTE> bytes;
  bytes.reserve(4 + n);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(n >> (8 * i)));
  auto unit = [&bytes](char16_t c) {
    bytes.push_back(static_cast<BYTE>(c));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  };
  for (const std::u16string& name : names) {
    for (char16_t c : name) unit(c);
    unit(u'\0');
  }
  unit(u'\0');
  return bytes;
}

BOOL uiEnumTrueTypeFaces(UiFontInfo* work) {
  if (work == nullptr) return FALSE;
  uiFreeFontInfo(work);
  work->outOfMemory = false;
  work->dc = GetDC(nullptr);
  if (work->dc == nullptr) return FALSE;
  EnumFontFamiliesW(work->dc, nullptr, &uiEnumFontFamilyProc, reinterpret_cast<LPARAM>(work));
  ReleaseDC(nullptr, work->dc);
  work->dc = nullptr;
  return work->outOfMemory ? FALSE : TRUE;
}

BOOL SetSystemTrueTypeFontList(UiFontInfo* work) {
  UiFontInfo local;
  if (work == nullptr) work = &local;
  const std::u16string path = GetSysTTFListFileName();
  if (path.empty()) return FALSE;
  uiEnumTrueTypeFaces(work);
  // Too many names or no memory: the list stays empty, as a reader then expects no faces.
  std::vector<BYTE> bytes = work->outOfMemory ? std::vector<BYTE>() : systt_Layout(work->names);
  uiFreeFontInfo(work);
  // Every module load lays the list out; the file changes only when the installed fonts did.
  if (!bytes.empty() && ReadListFile(path) == bytes) return TRUE;
  return WriteListFile(path, bytes) && !bytes.empty();
}
