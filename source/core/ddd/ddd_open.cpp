// Opening and closing a main file and its linked file.
#include "core/ddd/ddd_open.h"

#include <cstring>

#include "core/ddd/ddd_check.h"
#include "core/ddd/ddd_services.h"
#include "core/ddd/ddd_strings.h"

namespace {

// Scans the whole path and keeps the last dot, so "a.b.ddd" is judged by "ddd". Case folding
// covers a to z by subtracting 32, which makes "x.Ddd" pass.
bool hasDddExtension(LPCWSTR path) {
  const WCHAR* dot = nullptr;
  for (const WCHAR* p = path; *p != 0; ++p) {
    if (*p == u'.') dot = p;
  }
  if (dot == nullptr) return false;
  const char16_t* ext = dot + 1;
  auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  // The && chain stops at the first mismatch, so a short extension such as ".d" is never read past
  // its terminator.
  return up(ext[0]) == u'D' && up(ext[1]) == u'D' && up(ext[2]) == u'D' && ext[3] == 0;
}

}  // namespace

// cut is the index after the last separator: for "C:\d\m.ddd" it is 5, so "C:\d\" is kept. Without
// a separator it stays 0 and the result is just name. The caller frees the block.
LPWSTR makeDDDFilePath(LPCWSTR mainPath, LPCWSTR name) {
  size_t cut = 0, len = dddWideLen(mainPath), nameLen = dddWideLen(name);
  for (size_t i = 0; i < len; ++i) {
    if (mainPath[i] == u'\\' || mainPath[i] == u'/') cut = i + 1;
  }
  // MAX_PATH counts the terminator, so cut plus nameLen may reach MAX_PATH - 1 at most.
  if (cut + nameLen >= MAX_PATH) return nullptr;
  // The extra character is the terminator. Nothing below writes it, so this relies on dddAlloc
  // handing out zero-filled memory.
  auto* path = static_cast<LPWSTR>(dddAlloc((cut + nameLen + 1) * sizeof(WCHAR)));
  if (path == nullptr) return nullptr;
  std::memcpy(path, mainPath, cut * sizeof(WCHAR));
  std::memcpy(path + cut, name, nameLen * sizeof(WCHAR));
  return path;
}

// A failing loader must leave no block behind, because that path returns without freeing. After a
// successful load the block is freed whether or not the image opens.
WORD DFILE_OpenFileX(DddFileLoader loader, LPCWSTR path, DddOpenFile* file, DddOpenFile* mainFile) {
  BYTE* bytes = nullptr;
  DWORD size = 0;
  WORD r = loader(path, &bytes, &size);
  if (r != DDD_OK) return r;
  // The number the caller assigned is put back after DFILE_OpenImage, so it holds on success and
  // on failure.
  WORD number = file->fileNumber;
  r = DFILE_OpenImage(file, bytes, size, mainFile);
  file->fileNumber = number;
  dddFreeBlock(bytes);
  return r;
}

namespace {

// Opens one file of a pair and checks its header; *problem says what is wrong when it fails.
WORD OpenChecked(DddFileLoader loader, LPCWSTR path, DddOpenFile* file, DddOpenFile* mainFile, std::string* problem) {
  WORD r = DFILE_OpenFileX(loader, path, file, mainFile);
  if (r != DDD_OK) {
    *problem = r == DDD_ERR_MEMORY ? "cannot be read: out of memory" : "cannot be read";
    return r;
  }
  r = ddd_VersionCheck(file);
  if (r != DDD_OK) {
    *problem = "damaged: " + dddHeaderProblem(file->image, file->size);
    DFILE_CloseFileX(file);
  }
  return r;
}

// The main file, its linked file and the structure of the pair.
WORD OpenPair(DddFileLoader loader, LPCWSTR path, DddOpenFile* main, DddOpenFile* linked, std::string* problem) {
  if (!hasDddExtension(path)) {
    *problem = "not a device-description file: the name must end in .DDD";
    return DDD_ERR_FORMAT;
  }
  // The number is set before opening because DFILE_OpenFileX preserves it and DALLOC_AllocData
  // later stamps it on records.
  main->fileNumber = DDD_FILE_MAIN;
  WORD r = OpenChecked(loader, path, main, nullptr, problem);
  if (r != DDD_OK) return r;
  const char* field = reinterpret_cast<const char*>(main->image + DDD_LINKED_NAME_OFFSET);
  LPWSTR name = dddAnsiToWide(field, DDD_LINKED_NAME_SIZE, nullptr);
  if (name == nullptr) {
    *problem = "cannot be read: out of memory";
    DFILE_CloseFileX(main);
    return DDD_ERR_MEMORY;
  }
  // Set even when the header names no linked file; the record then stays closed but can still be
  // passed to lookups.
  linked->fileNumber = DDD_FILE_LINKED;
  if (name[0] != 0) {
    // The field has a fixed size and may lack a terminator, so strnlen bounds the copy.
    const std::string linkedName(field, strnlen(field, DDD_LINKED_NAME_SIZE));
    // The linked name comes from the file: it may only name a file beside the main file.
    LPWSTR linkedPath = dddIsBareFileName(name) ? makeDDDFilePath(path, name) : nullptr;
    if (linkedPath == nullptr) {
      *problem = "damaged: the linked file name \"" + linkedName + "\" in its header is not a plain file name";
      r = DDD_ERR_FORMAT;
    } else {
      r = OpenChecked(loader, linkedPath, linked, main, problem);
      if (r != DDD_OK) *problem = "its linked file " + linkedName + ": " + *problem;
    }
    dddFreeBlock(linkedPath);
  }
  dddFreeBlock(name);
  if (r == DDD_OK) {
    r = dddCheckPairOnce(main, linked, problem);
    if (r != DDD_OK) *problem = "damaged: " + *problem;
  }
  if (r != DDD_OK) {
    // OpenChecked may already have closed the linked file, or never opened it, hence the test. The
    // main file is open whenever this point is reached.
    if (linked->open) DFILE_CloseFileX(linked);
    linked->fileNumber = DDD_FILE_LINKED;
    DFILE_CloseFileX(main);
  }
  return r;
}

}  // namespace

// Both records are overwritten with empty ones once the pointers pass the null check, so a pair
// still open in them must be closed beforehand.
WORD ddd_OpenFileWith(DddFileLoader loader, LPCWSTR path, DddOpenFile* main, DddOpenFile* linked,
                      std::string* problem) {
  std::string ignored;
  std::string& said = problem != nullptr ? *problem : ignored;
  said.clear();
  if (loader == nullptr || path == nullptr || main == nullptr || linked == nullptr) return DDD_ERR_FORMAT;
  *main = DddOpenFile{};
  *linked = DddOpenFile{};
  return OpenPair(loader, path, main, linked, &said);
}

namespace {

// A plain buffer: a thread-local object with a destructor would keep a driver module from unloading.
constexpr size_t kProblemBytes = 512;
thread_local char lastProblem[kProblemBytes];

}  // namespace

void dddKeepOpenProblem(const std::string& problem) {
  // std::string::copy adds no terminator. A 600-byte text keeps 511 bytes and gets its zero at
  // index 511; an empty text stores "".
  const size_t kept = problem.copy(lastProblem, kProblemBytes - 1);
  lastProblem[kept] = 0;
}

// The pointer refers to this thread's buffer: its text changes with the thread's next
// dddKeepOpenProblem, and it must not be freed.
const char* ddd_LastOpenProblem() { return lastProblem; }

WORD ddd_CloseFile(DddOpenFile* main, DddOpenFile* linked) {
  if (main == nullptr || linked == nullptr) return DDD_ERR_FORMAT;
  // The results are combined afterwards, so a linked file that was not open does not keep the main
  // file from being closed.
  WORD r = DFILE_CloseFileX(linked);
  return static_cast<WORD>(r | DFILE_CloseFileX(main));
}
