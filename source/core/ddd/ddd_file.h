// One open device-description file: its private image, the read position, and the low-level
// readers every record reader is built on. Every read is checked against the end of the image.
#pragma once

#include "core/ddd/ddd_records.h"

// A scratch text buffer of the string-access record.
struct DddScratch {
  DWORD size;
  BYTE* buffer;
  DWORD inUse;
};

struct DddDefaultCache;

// String access shared by a main file and its linked file.
struct DddAccel {
  DddScratch buffers[4];
  HMODULE module1;        // resource module 1, loaded on the first resource string
  BYTE resourceAllowed;   // cleared once loading module 1 failed
  DddDefaultCache* defaults;  // stored defaults read so far (ddd_default_cache.h), owned; may be null
};

struct DddIdIndex;

struct DddOpenFile {
  BYTE open;
  BYTE* image;  // private copy of the whole file, read-only after loading
  DWORD size;
  DWORD pos;
  WORD fileNumber;  // 2 main, 1 linked
  DWORD packedVersion;
  DWORD formatVersion;
  DddOpenFile* mainFile;  // for a linked file; null for a main file
  DddAccel* accel;
  BYTE ownsAccel;
  DddIdIndex* idIndex;  // the lookup accelerator made at open (ddd_id_index.h), owned; may be null
};

// Loading and closing an image. DFILE_OpenImage copies size bytes into a private image and indexes
// its record ids; with a main file given it shares that file's string access, else it creates its own.
WORD DFILE_OpenImage(DddOpenFile* file, const BYTE* bytes, DWORD size, DddOpenFile* mainFile);
WORD DFILE_CloseFileX(DddOpenFile* file);

// Positioning and raw reads. A read that would pass the end fails with 1 and leaves the position.
WORD DFILE_Seek(DddOpenFile* file, int mode, DWORD n);  // mode 1 relative, else absolute
WORD DFILE_SeekBack(DddOpenFile* file, DWORD n);
WORD DFILE_ReadFile(DddOpenFile* file, void* buffer, DWORD n);
WORD DFILE_ReadU8(DddOpenFile* file, BYTE* out);
WORD DFILE_ReadU16(DddOpenFile* file, WORD* out);
WORD DFILE_ReadU32(DddOpenFile* file, DWORD* out);
WORD DFILE_Skip(DddOpenFile* file, DWORD n);
// A pointer to n bytes at the position inside the image, or null when they pass its end.
const BYTE* LOCAL_ReferFile(DddOpenFile* file, DWORD n);

// Version texts and the stored format version.
BOOL DFILE_strToVersion(const char* text, DWORD textSize, WORD* major, WORD* minor, WORD* build);
DWORD DFILE_strToDDDFormatVersion(const BYTE bytes[4]);
// Reads FileInfo and keeps the packed and the format version in the open file.
WORD ddd_VersionCheck(DddOpenFile* file);
WORD ddd_GetFileInfo(DddOpenFile* file, DddFileInfo** out);

// NegativeString and typed values.
WORD DFILE_ReadNegativeString(DddOpenFile* file, LPWSTR* text, WORD* length);
WORD DFILE_ReadText(DddOpenFile* file, DddText* text);  // u16 length, then the body
WORD LOCAL_ReadDEVValue_refer(DddOpenFile* file, DddValue* value);
WORD DFILE_ReadDEVValue(DddOpenFile* file, BYTE* type, WORD* size, void** value);
WORD LOCAL_ReadDEVValue_toAnyType(DddOpenFile* file, DddTypedValue* value);
WORD DFILE_ReadITEM(DddOpenFile* file, DddItem* item);
void DFREE_FreeDevmodeValue(DddValue* value);
void DFREE_FreeTypedValue(DddTypedValue* value);

// The main file of a pair (the file itself for a main file).
DddOpenFile* dddMainOf(DddOpenFile* file);
