// Opening and closing a main file and its linked file.
#include "core/ddd/ddd_open.h"

#include <cstring>

#include "core/ddd/ddd_services.h"
#include "core/ddd/ddd_strings.h"

namespace {

bool hasDddExtension(LPCWSTR path) {
  const WCHAR* dot = nullptr;
  for (const WCHAR* p = path; *p != 0; ++p) {
    if (*p == u'.') dot = p;
  }
  if (dot == nullptr) return false;
  const char16_t* ext = dot + 1;
  auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  return up(ext[0]) == u'D' && up(ext[1]) == u'D' && up(ext[2]) == u'D' && ext[3] == 0;
}

}  // namespace

LPWSTR makeDDDFilePath(LPCWSTR mainPath, LPCWSTR name) {
  size_t cut = 0, len = dddWideLen(mainPath), nameLen = dddWideLen(name);
  for (size_t i = 0; i < len; ++i) {
    if (mainPath[i] == u'\\' || mainPath[i] == u'/') cut = i + 1;
  }
  if (cut + nameLen >= MAX_PATH) return nullptr;
  auto* path = static_cast<LPWSTR>(dddAlloc((cut + nameLen + 1) * sizeof(WCHAR)));
  if (path == nullptr) return nullptr;
  std::memcpy(path, mainPath, cut * sizeof(WCHAR));
  std::memcpy(path + cut, name, nameLen * sizeof(WCHAR));
  return path;
}

WORD DFILE_OpenFileX(DddFileLoader loader, LPCWSTR path, DddOpenFile* file, DddOpenFile* mainFile) {
  BYTE* bytes = nullptr;
  DWORD size = 0;
  WORD r = loader(path, &bytes, &size);
  if (r != DDD_OK) return r;
  WORD number = file->fileNumber;
  r = DFILE_OpenImage(file, bytes, size, mainFile);
  file->fileNumber = number;
  dddFreeBlock(bytes);
  return r;
}

WORD ddd_OpenFileWith(DddFileLoader loader, LPCWSTR path, DddOpenFile* main, DddOpenFile* linked) {
  if (loader == nullptr || path == nullptr || main == nullptr || linked == nullptr) return DDD_ERR_FORMAT;
  *main = DddOpenFile{};
  *linked = DddOpenFile{};
  if (!hasDddExtension(path)) return DDD_ERR_FORMAT;
  main->fileNumber = DDD_FILE_MAIN;
  WORD r = DFILE_OpenFileX(loader, path, main, nullptr);
  if (r != DDD_OK) return r;
  r = ddd_VersionCheck(main);
  if (r != DDD_OK) {
    DFILE_CloseFileX(main);
    return r;
  }
  LPWSTR name = dddAnsiToWide(reinterpret_cast<const char*>(main->image + DDD_LINKED_NAME_OFFSET),
                              DDD_LINKED_NAME_SIZE, nullptr);
  if (name == nullptr) {
    DFILE_CloseFileX(main);
    return DDD_ERR_MEMORY;
  }
  linked->fileNumber = DDD_FILE_LINKED;
  if (name[0] != 0) {
    // The linked name comes from the file: it may only name a file beside the main file.
    LPWSTR linkedPath = dddIsBareFileName(name) ? makeDDDFilePath(path, name) : nullptr;
    r = linkedPath != nullptr ? DFILE_OpenFileX(loader, linkedPath, linked, main) : DDD_ERR_FORMAT;
    if (r == DDD_OK) r = ddd_VersionCheck(linked);
    dddFreeBlock(linkedPath);
    if (r != DDD_OK) {
      if (linked->open) DFILE_CloseFileX(linked);
      linked->fileNumber = DDD_FILE_LINKED;
      DFILE_CloseFileX(main);
    }
  }
  dddFreeBlock(name);
  return r;
}

WORD ddd_CloseFile(DddOpenFile* main, DddOpenFile* linked) {
  if (main == nullptr || linked == nullptr) return DDD_ERR_FORMAT;
  WORD r = DFILE_CloseFileX(linked);
  return static_cast<WORD>(r | DFILE_CloseFileX(main));
}
