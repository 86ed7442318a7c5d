/*
 * Keeps the non-device data, the add-on settings and the fax block either in one file or in
 * printer-data values, depending on whether a file path is given. Saving builds the whole byte
 * sequence in a vector and writes it in one go; loading reads it whole and lets the block readers
 * walk a cursor over it. In the file the order is non-device data, settings, fax block, and both
 * directions must keep to it. The separate fax list is stored on its own, without a block header.
 */
#include "core/nondev/nondev_store.h"

#include "core/fields/cdm_handlers.h"
#include "core/nondev/nondev_blocks.h"
#include "core/store/chunked_printer_data.h"
#include "core/tempreg/driver_temp_path.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr char16_t kNDevValue[] = u"N_Dev";
constexpr char16_t kZpkInfoValue[] = u"ZPKInfo";
constexpr char16_t kFaxSendListValue[] = u"FaxSendList";
constexpr char16_t kDefaultPrinterName[] = u"DummyName";
// A document-property file is a few kilobytes plus the fax list; anything far larger is not one.
constexpr DWORD kLargestFile = 16u << 20;

void Append(std::vector<BYTE>* out, const void* data, DWORD bytes) {
  const BYTE* p = static_cast<const BYTE*>(data);
  out->insert(out->end(), p, p + bytes);
}

// The record is written with the current version and full size, so reading it back does not need
// the printer's defaults.
void AppendNonDev(std::vector<BYTE>* out, const NONDEVDAT* nonDev) {
  NonDevHeader header{};
  std::memcpy(header.szTag, kNonDevTag, sizeof header.szTag);
  header.dwVersion = kNonDevBlockVersion;
  header.dwBytes = kNonDevDatSize;
  Append(out, &header, sizeof header);
  Append(out, nonDev, kNonDevDatSize);
}

void AppendSettings(std::vector<BYTE>* out, const BYTE* settings, DWORD bytes) {
  ZpkInfoHeader header{};
  std::memcpy(header.szTag, kZpkInfoTag, sizeof header.szTag);
  // Null settings still produce a header with length 0, because the loader expects a settings
  // header before the fax block and fails without one.
  header.dwBytes = settings != nullptr ? bytes : 0;
  Append(out, &header, sizeof header);
  if (settings != nullptr) Append(out, settings, bytes);
}

// The whole file; false when it cannot be read completely.
bool local_ReadFile(LPCWSTR path, std::vector<BYTE>* data) { return drvtmp_ReadFile(path, kLargestFile, data); }

// Empties the existing file and writes the bytes; a short write fails the save.
bool local_WriteFile(LPCWSTR path, const std::vector<BYTE>& data) {
  // OPEN_EXISTING means a missing file fails the save instead of being created.
  HANDLE file = drvtmp_OpenFile(path, GENERIC_WRITE, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A newly opened file is positioned at 0, so SetEndOfFile cuts it to nothing. Without that, a
  // shorter save would leave old bytes at the end, which the loader would take for a fax block.
  bool ok = SetEndOfFile(file) && WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
            written == data.size();
  CloseHandle(file);
  return ok;
}

// A printer-data value, kept in chunks.
bool local_SaveRegistryLocalMachine(HANDLE printer, LPCWSTR name, const std::vector<BYTE>& data) {
  return store_SaveChunked(printer, name, data.data(), static_cast<DWORD>(data.size())) == TRUE;
}

bool local_LoadRegistryLocalMachine(HANDLE printer, LPCWSTR name, std::vector<BYTE>* data) {
  BYTE* block = nullptr;
  DWORD bytes = 0;
  if (!store_LoadChunked(printer, name, &block, &bytes)) return false;
  // The bytes move into the vector so the GlobalAlloc block can be freed here and callers have
  // nothing to release. An empty value may come with a null block.
  data->assign(block, block + bytes);
  if (block != nullptr) GlobalFree(block);
  return true;
}

// The fax block follows the non-device block directly in the same value; with no fax the value
// simply ends there.
BOOL local_SaveRegData_N_Dev(HANDLE printer, const NONDEVDAT* nonDev, const BYTE* fax, DWORD faxBytes) {
  std::vector<BYTE> value;
  AppendNonDev(&value, nonDev);
  if (fax != nullptr) Append(&value, fax, faxBytes);
  return local_SaveRegistryLocalMachine(printer, kNDevValue, value);
}

BOOL local_SaveRegData_ZPKInfo(HANDLE printer, const BYTE* settings, DWORD bytes) {
  std::vector<BYTE> value;
  AppendSettings(&value, settings, bytes);
  return local_SaveRegistryLocalMachine(printer, kZpkInfoValue, value);
}

// "N_Dev": the non-device data and, when asked and kept, the fax block.
bool local_LoadRegData_N_Dev(HANDLE printer, NONDEVDAT* nonDev, BYTE** fax) {
  std::vector<BYTE> value;
  if (!local_LoadRegistryLocalMachine(printer, kNDevValue, &value)) return false;
  NonDevCursor cursor{value.data(), static_cast<DWORD>(value.size()), 0};
  // Three cases pass: the caller wants no fax block, nothing follows the non-device data, or the
  // remainder is a valid fax block. With a null fax argument, trailing bytes are not looked at.
  return local_GetNonDevDat(&cursor, printer, nonDev) && (fax == nullptr || cursor.Left() == 0 || local_GetFaxData(&cursor, fax));
}

// Accepts both a null argument and an already empty one, so error paths can call it without
// knowing how far the load came.
void FreeOut(BYTE** block) {
  if (block != nullptr && *block != nullptr) {
    GlobalFree(*block);
    *block = nullptr;
  }
}

// "ZPKInfo": the add-on settings, a new block for the caller when asked.
bool local_LoadRegData_ZPKInfo(HANDLE printer, BYTE** settings, DWORD* settingsBytes) {
  std::vector<BYTE> value;
  if (!local_LoadRegistryLocalMachine(printer, kZpkInfoValue, &value)) return false;
  NonDevCursor cursor{value.data(), static_cast<DWORD>(value.size()), 0};
  BYTE* block = nullptr;
  DWORD bytes = 0;
  if (!local_GetZPKInfo(&cursor, &block, &bytes)) return false;
  // The value is parsed even when the settings are not wanted, so a malformed one still fails the
  // load; the copy is then dropped.
  if (settings == nullptr) {
    FreeOut(&block);
    return true;
  }
  *settings = block;
  if (settingsBytes != nullptr) *settingsBytes = bytes;
  return true;
}

}  // namespace

// Builds a complete default devmode in a temporary buffer and copies out the part that starts at
// kDevmodeShortSize. The target is written on success only.
BOOL nonDev_SetDefaultData(HANDLE printer, NONDEVDAT* nonDev) {
  if (nonDev == nullptr) return FALSE;
  // Opens its own handle for the printer, since callers pass none, and closes it whether or not
  // the defaults could be built.
  CdddHandle* handle = cddd_Open(printer);
  if (handle == nullptr) return FALSE;
  std::vector<BYTE> devmode(kDevmodeLongSize);
  BOOL ok = cdm_SetDefaultDevmode(handle, devmode.data(), nullptr, kDefaultPrinterName) == TRUE;
  cddd_Close(handle);
  if (ok) std::memcpy(nonDev, devmode.data() + kDevmodeShortSize, kNonDevDatSize);
  return ok;
}

BOOL local_SaveDocPropFile(LPCWSTR path, const BYTE* fax, DWORD faxBytes, const NONDEVDAT* nonDev, DWORD nonDevBytes,
                           const BYTE* settings, DWORD settingsBytes) {
  // The size must match exactly because AppendNonDev copies kNonDevDatSize bytes from the pointer.
  if (nonDev == nullptr || nonDevBytes != kNonDevDatSize) return FALSE;
  std::vector<BYTE> file;
  AppendNonDev(&file, nonDev);
  AppendSettings(&file, settings, settingsBytes);
  if (fax != nullptr) Append(&file, fax, faxBytes);
  return local_WriteFile(path, file);
}

BOOL local_LoadDocPropFile(HANDLE printer, LPCWSTR path, BYTE** fax, NONDEVDAT* nonDev, BYTE** settings,
                           DWORD* settingsBytes) {
  std::vector<BYTE> file;
  if (!local_ReadFile(path, &file)) return FALSE;
  NonDevCursor cursor{file.data(), static_cast<DWORD>(file.size()), 0};
  if (!local_GetNonDevDat(&cursor, printer, nonDev)) return FALSE;
  BYTE* zpk = nullptr;
  DWORD zpkBytes = 0;
  if (!local_GetZPKInfo(&cursor, &zpk, &zpkBytes)) return FALSE;
  // A file that ends after the settings is complete and leaves *fax untouched; the caller must
  // have cleared it beforehand. On a bad fax block the settings copy has no owner yet and is freed
  // here.
  if (fax != nullptr && cursor.Left() > 0 && !local_GetFaxData(&cursor, fax)) {
    FreeOut(&zpk);
    return FALSE;
  }
  // Ownership of the settings copy passes to the caller when asked for, otherwise it ends here.
  if (settings != nullptr) {
    *settings = zpk;
    if (settingsBytes != nullptr) *settingsBytes = zpkBytes;
  } else {
    FreeOut(&zpk);
  }
  return TRUE;
}

BOOL nonDev_SaveNonDevDat(HANDLE printer, CdddHandle* /*ddd*/, LPCWSTR filePath, const BYTE* fax, DWORD faxBytes,
                          const NONDEVDAT* nonDev, const BYTE* settings, DWORD settingsBytes) {
  if (nonDev == nullptr) return FALSE;
  // "No settings" is expressed by a null pointer; a pointer with length 0 is refused.
  if (settings != nullptr && settingsBytes == 0) return FALSE;
  // A fax block that would not load again is refused rather than stored.
  if (fax != nullptr && !nonDev_IsFaxBlock(fax, faxBytes)) return FALSE;
  if (filePath != nullptr) {
    return local_SaveDocPropFile(filePath, fax, faxBytes, nonDev, kNonDevDatSize, settings, settingsBytes);
  }
  // With null settings "ZPKInfo" is still written, as a header of length 0, since loading fails
  // when that value holds no valid header.
  return local_SaveRegData_N_Dev(printer, nonDev, fax, faxBytes) &&
         local_SaveRegData_ZPKInfo(printer, settings, settingsBytes);
}

BOOL nonDev_LoadNonDevDat(HANDLE printer, CdddHandle* /*ddd*/, LPCWSTR filePath, BYTE** fax, NONDEVDAT* nonDev,
                          BYTE** settings, DWORD* settingsBytes) {
  // The out-arguments are cleared before the first return, so the cleanup below frees blocks made
  // by this call and not whatever the caller's variables held.
  if (fax != nullptr) *fax = nullptr;
  if (settings != nullptr) *settings = nullptr;
  if (settingsBytes != nullptr) *settingsBytes = 0;
  if (nonDev == nullptr) return FALSE;
  // Starting from the caller's values also matters for a current-version record shorter than the
  // structure: the fields beyond its end keep them.
  NONDEVDAT loaded = *nonDev;  // the caller's record changes only on success
  BOOL ok;
  if (filePath != nullptr) {
    ok = local_LoadDocPropFile(printer, filePath, fax, &loaded, settings, settingsBytes);
  } else {
    ok = local_LoadRegData_N_Dev(printer, &loaded, fax) && local_LoadRegData_ZPKInfo(printer, settings, settingsBytes);
  }
  if (!ok) {
    // The fax block may already be allocated when the settings fail to load, so both are released.
    FreeOut(fax);
    FreeOut(settings);
    if (settingsBytes != nullptr) *settingsBytes = 0;
    return FALSE;
  }
  *nonDev = loaded;
  return TRUE;
}

BOOL nonDev_SaveFaxData_v1(HANDLE printer, const BYTE* fax, DWORD bytes) {
  if (fax == nullptr || bytes == 0) return FALSE;
  // The list is stored as given, with no header in front, and loading hands the same bytes back.
  return local_SaveRegistryLocalMachine(printer, kFaxSendListValue, std::vector<BYTE>(fax, fax + bytes));
}

BOOL nonDev_LoadFaxData_v1(HANDLE printer, BYTE** fax, DWORD* bytes) {
  if (fax == nullptr || bytes == nullptr) return FALSE;
  if (!store_LoadChunked(printer, kFaxSendListValue, fax, bytes)) return FALSE;
  // An empty value counts as no list, so success comes with a block, which the caller must free.
  if (*fax == nullptr) return FALSE;
  return TRUE;
}
