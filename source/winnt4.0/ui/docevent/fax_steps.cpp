/*
 * Works out which recipients' address file a fax job uses when its document starts, then loads
 * that file into the job's record once the document has started. The two steps share DocEventData,
 * and the path passes between them in devmode item 0x177, so the start step has to run first. The
 * later step checks the path again for itself and replaces the record's block only after the whole
 * file has proved sound.
 */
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
#if KVT_FAX_UI
#include "platform/spool/printer_interface.h"
#include "platform/user/window.h"
#endif

namespace {

constexpr DWORD kItemFaxAddressFile = 0x0177;
#if KVT_FAX_UI
constexpr DWORD kFaxWithoutSheetItem = 0x017D;
#endif
constexpr DWORD kItemRegisterForm = 0x0178;
constexpr DWORD kItemFormWanted = 0x0179;

std::u16string AddressFile(DocEventData* data) {
  return Halcyra_ItemText(data->devmode, data->printerData, kItemFaxAddressFile);
}

// The byte count includes the closing null, so an empty path is still written as (0 + 1) * 2 = 2
// bytes.
bool SetAddressFile(DocEventData* data, const std::u16string& path) {
  LPCWSTR text = path.c_str();
  return ddm_SetValue(kItemFaxAddressFile, data->devmode, data->printerData, DdmTypeWStr,
                      static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)), &text) == DdmOk;
}

bool FileExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

#if KVT_FAX_UI
FaxSendSheetProc g_faxSendSheet = nullptr;

// The fax send sheet on a copy of the job's devmode: on OK the copy, which names the address file
// the sheet wrote, becomes the job's devmode.
bool SendSheetAccepted(HANDLE printer, DocEventData* data) {
  if (g_faxSendSheet == nullptr) return false;
  std::vector<BYTE> copy(data->devmode, data->devmode + kDevmodeLongSize);
  const LONG result = g_faxSendSheet(GetActiveWindow(), printer, data->documentName, reinterpret_cast<DEVMODEW*>(copy.data()),
                                 reinterpret_cast<DEVMODEW*>(data->devmode), DM_COPY | DM_PROMPT | DM_MODIFY);
  if (result != 1) return false;
  std::memcpy(data->devmode, copy.data(), kDevmodeLongSize);
  return true;
}
#endif

}  // namespace

#if KVT_FAX_UI
void docevent_SetFaxSendSheet(FaxSendSheetProc sheet) { g_faxSendSheet = sheet; }
#endif

int _faxStartDocProc(HANDLE printer, DocEventData* data, CdddHandle* ddd) {
  std::u16string file = AddressFile(data);
  // The location test comes first, so a path outside the driver's temporary files is never looked
  // up on disk.
  if (!file.empty() && (drvtmp_IsDriverTempPath(file.c_str()) != TRUE || !FileExists(file))) {
    // The item itself must be emptied, not just the local copy, because the later step reads the
    // path from the devmode again.
    if (!SetAddressFile(data, u"")) return -1;
    file.clear();
  }
#if KVT_FAX_UI
  if (file.empty() && Halcyra_ItemNumber(data->devmode, data->printerData, kFaxWithoutSheetItem) != 1 &&
      !SendSheetAccepted(printer, data)) {
    return -1;
  }
#endif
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
  // A path of kFaxPathChars - 1 characters is the longest accepted, which leaves room for the null
  // copied with it below.
  if (file.size() >= kFaxPathChars || drvtmp_IsDriverTempPath(file.c_str()) != TRUE ||
      !drvtmp_ReadFile(file.c_str(), FaxAddressInfoSize(kFaxMaxDestinations), &bytes)) {
    return -1;
  }
  const auto size = static_cast<DWORD>(bytes.size());
  WORD count = 0;
  if (size >= kFaxAddressHeaderSize) std::memcpy(&count, bytes.data() + offsetof(FaxAddressHeaderInfo, count), sizeof count);
  // The size must match the count exactly, so a file with missing or extra bytes is refused.
  if (!FaxBlockIsSound(bytes.data(), size) || size != FaxAddressInfoSize(count)) return -1;
  // Allocating before the old block is freed leaves the record unchanged when memory runs out.
  BYTE* block = new (std::nothrow) BYTE[size];
  if (block == nullptr) return -1;
  std::memcpy(block, bytes.data(), size);
  delete[] data->faxBlock;
  data->faxBlock = block;
  data->faxBlockSize = size;
  std::memcpy(data->faxFilePath, file.c_str(), (file.size() + 1) * sizeof(WCHAR));
  return 1;
}
