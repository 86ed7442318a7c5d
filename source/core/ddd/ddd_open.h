// Opening a device-description file and its linked file by path, and closing them.
#pragma once

#include <string>

#include "core/ddd/ddd_file.h"

// Loads a whole file: a new block from dddAlloc and its size, or a reader result.
using DddFileLoader = WORD (*)(LPCWSTR path, BYTE** bytes, DWORD* size);

// Opens the main file (extension "DDD") and, when its header names one, the linked file in the same
// folder; both open-file records are the caller's. A named linked file that cannot be opened fails
// the whole open, and so does a pair whose structure does not read whole (ddd_check.h); nothing
// stays open after a failure. *problem (when given) says in words what kept the pair from opening.
WORD ddd_OpenFile(LPCWSTR path, DWORD reserved, DddOpenFile* main, DddOpenFile* linked);
WORD ddd_OpenFileWith(DddFileLoader loader, LPCWSTR path, DddOpenFile* main, DddOpenFile* linked,
                      std::string* problem = nullptr);
// What kept the last ddd_OpenFile of this thread from opening its pair (cut to 511 bytes); "" after
// a sound open.
const char* ddd_LastOpenProblem();
// Keeps a failed open's problem for ddd_LastOpenProblem (the ddd_OpenFile of each build calls it).
void dddKeepOpenProblem(const std::string& problem);
// Closes the linked file, then the main file; 1 when either was not open (also without a linked file).
WORD ddd_CloseFile(DddOpenFile* main, DddOpenFile* linked);

// Loads one file into an open-file record (with a main file: as its linked file).
WORD DFILE_OpenFileX(DddFileLoader loader, LPCWSTR path, DddOpenFile* file, DddOpenFile* mainFile);

// The folder of mainPath (up to its last separator) followed by name; null when it does not fit in
// MAX_PATH or no memory.
LPWSTR makeDDDFilePath(LPCWSTR mainPath, LPCWSTR name);
