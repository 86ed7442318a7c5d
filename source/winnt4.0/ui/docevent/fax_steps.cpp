#include "docevent/fax_steps.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/tempreg/driver_temp_path.h"
#include "core/tempreg/temp_file_registry.h"
#include "core/zolt/fax_block.h"
#include "docevent/form_reentry.h"
#include "platform/win/file.h"
#include "platform/win/memory.h"
#include "winnt4.0/addon/halcyra_ready.h"

namespace {

constexpr DWORD kItemFaxAddressFile = 0x0177;
constexpr DWORD kItemFaxWithoutSheet = 0x017D;
constexpr DWORD kItemRegisterForm = 0x0178;
constexpr DWORD kItemFormWanted = 0x0179;
constexpr DWORD kTempKindFaxAddress = 4;

std::u16string AddressFile(DocEventData* data) {
  return Halcyra_ItemText(data->devmode, data->printerData, kItemFaxAddressFile);
}

bool SetAddressFile(DocEventData* data, const std::u16string& path) {
  LPCWSTR text = path.c_str();
  return ddm_SetValue(kItemFaxAddressFile, data->devmode, data->printerData, DdmTypeWStr,
                      static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)), &text) == DdmOk;
}

bool FileExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The printer's stored recipients written to a new address file named in the devmode.
bool StoredRecipientsToFile(HANDLE printer, DocEventData* data) {
  WORD count = 0;
  BYTE* stored = CreateFaxAddressInfoFromMem(printer, 0, nullptr, &count);
  if (stored == nullptr) return false;
  const DWORD size = FaxAddressInfoSize(count);
  WCHAR path[MAX_PATH] = {};
  bool ok = count > 0 && drvtmp_CreateFile(path) == TRUE;
  if (ok) {
    HANDLE file = drvtmp_OpenFile(path, GENERIC_WRITE, TRUNCATE_EXISTING);
    DWORD written = 0;
    ok = file != INVALID_HANDLE_VALUE && WriteFile(file, stored, size, &written, nullptr) && written == size;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    ok = ok && SetAddressFile(data, path);
    if (ok) {
      RegFile_SetTmpFile(0, path, kTempKindFaxAddress);
    } else {
      DeleteFileW(path);
    }
  }
  DeleteFaxAddressInfo(stored);
  return ok;
}

}  // namespace

int _faxStartDocProc(HANDLE printer, DocEventData* data, CdddHandle* ddd) {
  std::u16string file = AddressFile(data);
  if (!file.empty() && (drvtmp_IsDriverTempPath(file.c_str()) != TRUE || !FileExists(file))) {
    if (!SetAddressFile(data, u"")) return -1;
    file.clear();
  }
  if (file.empty() && Halcyra_ItemNumber(data->devmode, data->printerData, kItemFaxWithoutSheet) != 1 &&
      !StoredRecipientsToFile(printer, data)) {
    return -1;
  }
  if (Halcyra_ItemNumber(data->devmode, data->printerData, kItemRegisterForm) == 1 &&
      Halcyra_ItemNumber(data->devmode, data->printerData, kItemFormWanted) != 0) {
    return _RegistFormData(printer, data, ddd);
  }
  return 1;
}

int _FaxSend_StartDocPost(HANDLE /*printer*/, DocEventData* data) {
  if (data->faxFlag == 0) return 1;
  const std::u16string file = AddressFile(data);
  std::vector<BYTE> bytes;
  if (file.size() >= kFaxPathChars || drvtmp_IsDriverTempPath(file.c_str()) != TRUE ||
      !drvtmp_ReadFile(file.c_str(), FaxAddressInfoSize(kFaxMaxDestinations), &bytes)) {
    return -1;
  }
  const auto size = static_cast<DWORD>(bytes.size());
  WORD count = 0;
  if (size >= kFaxAddressHeaderSize) std::memcpy(&count, bytes.data() + offsetof(FaxAddressHeaderInfo, count), sizeof count);
  if (!FaxBlockIsSound(bytes.data(), size) || size != FaxAddressInfoSize(count)) return -1;
  BYTE* block = new (std::nothrow) BYTE[size];
  if (block == nullptr) return -1;
  std::memcpy(block, bytes.data(), size);
  delete[] data->faxBlock;
  data->faxBlock = block;
  data->faxBlockSize = size;
  std::memcpy(data->faxFilePath, file.c_str(), (file.size() + 1) * sizeof(WCHAR));
  return 1;
}
