// The open file's image, bounded reads, the header, and the typed-value readers.
#include "core/ddd/ddd_file.h"

#include <cstring>

#include "core/ddd/ddd_default_cache.h"
#include "core/ddd/ddd_id_index.h"
#include "core/ddd/ddd_services.h"
#include "core/ddd/ddd_strings.h"

// Copies the bytes, so the caller may release its buffer afterwards; null bytes are accepted with
// size 0. The struct is overwritten without releasing what it held, so a file that is open must be
// closed first.
WORD DFILE_OpenImage(DddOpenFile* file, const BYTE* bytes, DWORD size, DddOpenFile* mainFile) {
  if (file == nullptr || (bytes == nullptr && size > 0)) return DDD_ERR_FORMAT;
  *file = DddOpenFile{};
  file->image = static_cast<BYTE*>(dddAllocUnzeroed(size));
  if (file->image == nullptr) return DDD_ERR_MEMORY;
  if (size > 0) std::memcpy(file->image, bytes, size);
  file->size = size;
  if (mainFile != nullptr) {
    // A linked file borrows the main file's string access and keeps a pointer to the main file, so
    // the main file has to stay open, at the same address, while the linked one is in use.
    file->mainFile = mainFile;
    file->accel = mainFile->accel;
    dddDropDefaultCache(file->accel);  // its answers may have been read without this file
  } else {
    file->accel = local_initAccel();
    if (file->accel == nullptr) {
      dddFreeBlock(file->image);
      *file = DddOpenFile{};
      return DDD_ERR_MEMORY;
    }
    // Marks which file releases the shared access in DFILE_CloseFileX; a linked file leaves it
    // alone.
    file->ownsAccel = 1;
  }
  // Seeks and reads refuse a file whose open flag is clear, so it is set before the index is
  // built.
  file->open = 1;
  dddBuildIdIndex(file);
  return DDD_OK;
}

WORD DFILE_CloseFileX(DddOpenFile* file) {
  if (file == nullptr || !file->open) return DDD_ERR_FORMAT;
  // Pointers that LOCAL_ReferFile gave out, and values that refer to the image, end here.
  // Resetting the struct below clears the open flag, so a second close returns DDD_ERR_FORMAT.
  dddFreeBlock(file->image);
  dddReleaseIdIndex(file);
  if (file->ownsAccel) local_releaseAccel(file->accel);
  *file = DddOpenFile{};
  return DDD_OK;
}

DddOpenFile* dddMainOf(DddOpenFile* file) { return file->mainFile != nullptr ? file->mainFile : file; }

WORD DFILE_Seek(DddOpenFile* file, int mode, DWORD n) {
  if (file == nullptr || !file->open) return DDD_ERR_FORMAT;
  // Mode 1 moves forward from the current position; any other mode counts from the start.
  DWORD target = mode == 1 ? file->pos + n : n;
  // A relative target below the position means the 32-bit sum wrapped: position 10 plus 0xFFFFFFFF
  // gives 9. A target equal to the size is allowed and leaves nothing to read.
  if ((mode == 1 && target < file->pos) || target > file->size) return DDD_ERR_FORMAT;
  file->pos = target;
  return DDD_OK;
}

WORD DFILE_SeekBack(DddOpenFile* file, DWORD n) {
  if (file == nullptr || !file->open || file->pos < n) return DDD_ERR_FORMAT;
  file->pos -= n;
  return DDD_OK;
}

// Lends n bytes of the image and moves past them; the other reads are built on it. The seeks and
// this check keep the position at or below the size, so the subtraction cannot wrap, whereas
// position plus n could. On failure the position does not move.
const BYTE* LOCAL_ReferFile(DddOpenFile* file, DWORD n) {
  if (file == nullptr || !file->open || n > file->size - file->pos) return nullptr;
  const BYTE* at = file->image + file->pos;
  file->pos += n;
  return at;
}

WORD DFILE_ReadFile(DddOpenFile* file, void* buffer, DWORD n) {
  // Zero bytes is an error here, though LOCAL_ReferFile and so DFILE_Skip accept it.
  if (n == 0 || buffer == nullptr) return DDD_ERR_FORMAT;
  const BYTE* at = LOCAL_ReferFile(file, n);
  if (at == nullptr) return DDD_ERR_FORMAT;
  std::memcpy(buffer, at, n);
  return DDD_OK;
}

WORD DFILE_Skip(DddOpenFile* file, DWORD n) { return LOCAL_ReferFile(file, n) != nullptr ? DDD_OK : DDD_ERR_FORMAT; }

WORD DFILE_ReadU8(DddOpenFile* file, BYTE* out) { return DFILE_ReadFile(file, out, 1); }

WORD DFILE_ReadU16(DddOpenFile* file, WORD* out) {
  const BYTE* at = LOCAL_ReferFile(file, 2);
  // The output is left untouched on failure. Bytes are combined low one first, whatever their
  // alignment in the image: 34 12 reads as 0x1234.
  if (at == nullptr) return DDD_ERR_FORMAT;
  *out = static_cast<WORD>(at[0] | (at[1] << 8));
  return DDD_OK;
}

WORD DFILE_ReadU32(DddOpenFile* file, DWORD* out) {
  const BYTE* at = LOCAL_ReferFile(file, 4);
  if (at == nullptr) return DDD_ERR_FORMAT;
  *out = static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) | (static_cast<DWORD>(at[2]) << 16) |
         (static_cast<DWORD>(at[3]) << 24);
  return DDD_OK;
}

namespace {

// Reads decimal digits into a number of the given width, which wraps as such a number does.
template <class Number>
const char* readNumber(const char* p, Number* value) {
  *value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) *value = static_cast<Number>(*value * 10 + static_cast<Number>(*p - '0'));
  return p;
}

}  // namespace

// Major and minor accumulate in 16 bits, the build in 32 bits; the ranges are tested on what they hold.
BOOL DFILE_strToVersion(const char* text, DWORD textSize, WORD* major, WORD* minor, WORD* build) {
  // One byte longer than the field and zeroed, so a text that fills the field still ends in a NUL
  // for the scans below.
  char buffer[DDD_VERSION_TEXT_SIZE + 1] = {};
  std::memcpy(buffer, text, textSize < DDD_VERSION_TEXT_SIZE ? textSize : DDD_VERSION_TEXT_SIZE);
  const char* p = std::strchr(buffer, ':');
  if (p == nullptr) return FALSE;
  WORD majorValue = 0, minorValue = 0;
  DWORD buildValue = 0;
  // Each number stops at the first character that is not a digit, and that one character is
  // skipped as the separator: "TEXT:3.12.450" gives 3, 12 and 450. A text that ends right after
  // major or minor is refused; the outputs are written only when all ranges hold.
  p = readNumber(p + 1, &majorValue);
  if (*p == '\0') return FALSE;
  p = readNumber(p + 1, &minorValue);
  if (*p == '\0') return FALSE;
  readNumber(p + 1, &buildValue);
  if (majorValue > 255 || minorValue > 255 || buildValue > 65535) return FALSE;
  *major = majorValue;
  *minor = minorValue;
  *build = static_cast<WORD>(buildValue);
  return TRUE;
}

DWORD DFILE_strToDDDFormatVersion(const BYTE bytes[4]) {
  int64_t v = 0;
  // Bytes are taken high one first and as signed, so one of 0x80 or more lowers the sum: 00 00 01
  // 80 gives 256 - 128 = 128, not 384.
  for (int i = 0; i < 4; ++i) v = v * 256 + static_cast<int8_t>(bytes[i]);
  return static_cast<DWORD>(v);
}

WORD ddd_VersionCheck(DddOpenFile* file) {
  if (file == nullptr || !file->open || file->size < DDD_HEADER_SIZE) return DDD_ERR_FORMAT;
  WORD major, minor, build;
  if (!DFILE_strToVersion(reinterpret_cast<const char*>(file->image + DDD_VERSION_TEXT_OFFSET), DDD_VERSION_TEXT_SIZE,
                          &major, &minor, &build)) {
    return DDD_ERR_FORMAT;
  }
  // Both versions are stored only after the text has parsed. The format version set here is what
  // ddd_GetAdditionalFlag compares for the main file.
  file->packedVersion = DFILE_PackVersion(major, minor, build);
  file->formatVersion = DFILE_strToDDDFormatVersion(file->image + DDD_FORMAT_VERSION_OFFSET);
  return DDD_OK;
}

WORD ddd_GetFileInfo(DddOpenFile* file, DddFileInfo** out) {
  if (out == nullptr) return DDD_ERR_FORMAT;
  *out = nullptr;
  if (file == nullptr || !file->open || file->size < DDD_HEADER_SIZE) return DDD_ERR_FORMAT;
  auto* info = static_cast<DddFileInfo*>(dddAlloc(sizeof(DddFileInfo)));
  if (info == nullptr) return DDD_ERR_MEMORY;
  info->h.kind = DDD_CAT_FILEINFO;
  info->h.fileNumber = file->fileNumber;
  info->h.file = file;
  const char* image = reinterpret_cast<const char*>(file->image);
  // Parses the header again instead of using the versions stored in the file, so it does not
  // depend on ddd_VersionCheck having run.
  if (!DFILE_strToVersion(image + DDD_VERSION_TEXT_OFFSET, DDD_VERSION_TEXT_SIZE, &info->major, &info->minor,
                          &info->build)) {
    dddFreeBlock(info);
    return DDD_ERR_FORMAT;
  }
  info->formatVersion = DFILE_strToDDDFormatVersion(file->image + DDD_FORMAT_VERSION_OFFSET);
  info->text = dddAnsiToWide(image + DDD_HEADER_TEXT_OFFSET, DDD_HEADER_TEXT_SIZE, nullptr);
  info->modelName = dddAnsiToWide(image + DDD_MODEL_NAME_OFFSET, DDD_MODEL_NAME_SIZE, nullptr);
  info->linkedName = dddAnsiToWide(image + DDD_LINKED_NAME_OFFSET, DDD_LINKED_NAME_SIZE, nullptr);
  // All three conversions are tried before this one check, so whichever succeeded are freed
  // together with the block.
  if (info->text == nullptr || info->modelName == nullptr || info->linkedName == nullptr) {
    dddFreeBlock(info->text);
    dddFreeBlock(info->modelName);
    dddFreeBlock(info->linkedName);
    dddFreeBlock(info);
    return DDD_ERR_MEMORY;
  }
  *out = info;
  return DDD_OK;
}

WORD DFILE_ReadText(DddOpenFile* file, DddText* text) {
  WORD length;
  WORD r = DFILE_ReadU16(file, &length);
  if (r != DDD_OK) return r;
  text->size = 0;
  text->text = nullptr;
  // An empty text is stored as its length alone and leaves a null pointer with size 0, which is a
  // success.
  if (length == 0) return DDD_OK;
  r = DFILE_ReadNegativeString(file, &text->text, &length);
  if (r == DDD_OK) text->size = length;
  return r;
}

// Reads type, size and body. Flags, numbers and text get a block of their own with owned set;
// other types point into the image and live only as long as the file is open. Size 0 is a success
// with no value. Since owned is set only once a block exists, a failed value can still be passed
// to DFREE_FreeDevmodeValue.
WORD LOCAL_ReadDEVValue_refer(DddOpenFile* file, DddValue* value) {
  *value = DddValue{};
  WORD r = DFILE_ReadU8(file, &value->type);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &value->size);
  if (r != DDD_OK || value->size == 0) return r;
  switch (value->type) {
    case DDD_TYPE_FLAG:
    case DDD_TYPE_U32_COPY: {
      DWORD v = 0;
      // The type, not the stored size, decides how much is consumed: one byte for a flag, four for
      // a number. Both end up as a 4-byte value, and a flag byte of 7 becomes 1.
      if (value->type == DDD_TYPE_FLAG) {
        BYTE b;
        r = DFILE_ReadU8(file, &b);
        v = b != 0;
      } else {
        r = DFILE_ReadU32(file, &v);
      }
      if (r != DDD_OK) return r;
      value->value = dddAlloc(4);
      if (value->value == nullptr) return DDD_ERR_MEMORY;
      std::memcpy(value->value, &v, 4);
      value->size = 4;
      value->owned = 1;
      break;
    }
    case DDD_TYPE_TEXT: {
      // The length goes in as stored and comes back as that of the string read, which replaces the
      // size.
      WORD length = value->size;
      LPWSTR text = nullptr;
      r = DFILE_ReadNegativeString(file, &text, &length);
      if (r != DDD_OK) return r;
      value->value = text;
      value->size = length;
      value->owned = 1;
      break;
    }
    default: {
      const BYTE* at = LOCAL_ReferFile(file, value->size);
      if (at == nullptr) return DDD_ERR_FORMAT;
      value->value = const_cast<BYTE*>(at);
      break;
    }
  }
  value->count = 1;
  return DDD_OK;
}

WORD DFILE_ReadDEVValue(DddOpenFile* file, BYTE* type, WORD* size, void** out) {
  if (type == nullptr || size == nullptr || out == nullptr) return DDD_ERR_FORMAT;
  *out = nullptr;
  DddValue value;
  WORD r = LOCAL_ReadDEVValue_refer(file, &value);
  if (r != DDD_OK) {
    DFREE_FreeDevmodeValue(&value);
    return r;
  }
  // A value that refers to the image is copied, so that a non-null result is a block of the
  // caller's own and outlives the file. Flags, numbers and text already have theirs and are passed
  // on as they are.
  if (value.value != nullptr && !value.owned) {
    void* copy = dddAllocValue(value.size);
    if (copy == nullptr) return DDD_ERR_MEMORY;
    std::memcpy(copy, value.value, value.size);
    value.value = copy;
  }
  *type = value.type;
  *size = value.size;
  *out = value.value;
  return DDD_OK;
}

WORD LOCAL_ReadDEVValue_toAnyType(DddOpenFile* file, DddTypedValue* out) {
  *out = DddTypedValue{};
  DddValue value;
  WORD r = LOCAL_ReadDEVValue_refer(file, &value);
  // Values other than text are kept inside the 4-byte slot, so a larger one is refused before the
  // copy below could run past it.
  if (r == DDD_OK && value.type != DDD_TYPE_TEXT && value.size > 4) r = DDD_ERR_FORMAT;
  if (r != DDD_OK) {
    DFREE_FreeDevmodeValue(&value);
    return r;
  }
  out->type = value.type;
  out->size = value.size;
  if (value.type == DDD_TYPE_TEXT) {
    // Ownership of the string moves to the typed value, so the local one is not freed on this
    // path.
    out->text = static_cast<LPWSTR>(value.value);
    out->owned = value.owned;
  } else {
    if (value.value != nullptr) std::memcpy(&out->slot, value.value, value.size);
    DFREE_FreeDevmodeValue(&value);
  }
  return DDD_OK;
}

WORD DFILE_ReadITEM(DddOpenFile* file, DddItem* item) {
  *item = DddItem{};
  // The fields are read in file order, and the first failure stops the rest. The value may refer
  // to the image, so an item must not be used after its file is closed.
  WORD r = DFILE_ReadU16(file, &item->tag);
  if (r == DDD_OK) r = DFILE_ReadU8(file, &item->op);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &item->ddmid);
  if (r == DDD_OK) r = LOCAL_ReadDEVValue_refer(file, &item->value);
  return r;
}

void DFREE_FreeDevmodeValue(DddValue* value) {
  // Only owned blocks are freed; a pointer into the image is just dropped. Clearing both fields
  // makes a second call harmless.
  if (value->owned) dddFreeBlock(value->value);
  value->value = nullptr;
  value->owned = 0;
}

void DFREE_FreeTypedValue(DddTypedValue* value) {
  if (value->owned) dddFreeBlock(value->text);
  value->text = nullptr;
  value->owned = 0;
}
