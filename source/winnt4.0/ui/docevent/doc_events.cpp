// The document events: DC creation and reset, document start with the gathering of the job data,
// its transmission to kvtrender, page start and end, and DC deletion.
#include "docevent/doc_events.h"

#include <cstring>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_merge.h"
#include "core/fields/make_environment.h"
#include "core/handle/cddd_handle.h"
#include "core/store/printer_data_access.h"
#include "core/tempreg/temp_file_registry.h"
#include "core/util/resource_service.h"
#include "core/util/user_locale.h"
#include "docevent/accounting_prompt.h"
#include "docevent/addon_steps.h"
#include "docevent/app_margin.h"
#include "docevent/doc_escapes.h"
#include "docevent/doc_event_data.h"
#include "docevent/fax_steps.h"
#include "docevent/jcl_header_block.h"
#include "docevent/job_data_records.h"
#include "docevent/page_end_drawing.h"
#include "platform/spool/spooler.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"
#include "winnt4.0/addon/halcyra_ready.h"
#include "winnt4.0/addon/zpk_ctrl.h"

namespace {

constexpr WORD kMergeCheck = 2;
constexpr WORD kStatusBegin = 0, kStatusEnd = 1;
constexpr DWORD kLetterCapability = 0x400000;
constexpr DWORD kItemPaperSize = 8;
// The largest block kvtrender takes or gives with one escape.
constexpr DWORD kMostEscapeBlock = 0x100000;
constexpr DWORD kFormRegistrationItem = 0x0150;
constexpr UINT kEmfFormWarningString = 3;
constexpr int kWarningChars = 512;

// Pointer-sized inputs (a pointer to the caller's pointer) must be whole.
template <class T>
T* PointerInput(ULONG size, void* input) {
  // The events pass the address of a pointer, so one level is taken off here. A null or too short
  // input gives null, which callers treat as no pointer given.
  return input != nullptr && size >= sizeof(T*) ? *static_cast<T**>(input) : nullptr;
}

// Opens the printer's DDD for one handler and closes it on every way out.
class DddScope {
 public:
  explicit DddScope(HANDLE printer) : ddd_(cddd_Open(printer)) {}
  ~DddScope() {
    if (ddd_ != nullptr) cddd_Close(ddd_);
  }
  DddScope(const DddScope&) = delete;
  DddScope& operator=(const DddScope&) = delete;
  CdddHandle* get() const { return ddd_; }

 private:
  CdddHandle* ddd_;
};

// The hidden-mark block kvtrender holds for the job: size first, then the block itself.
void ReadReceivedBlock(HDC dc, DocEventData* data) {
  const WORD sizeQuery = 0, blockQuery = 1;
  DWORD size = 0;
  // The size is kvtrender's answer: a block over the most any escape carries is not asked for.
  if (!EscapeOk(SendEscape(dc, kEscGetZpkData, &sizeQuery, sizeof(sizeQuery), &size, sizeof(size))) || size == 0 ||
      size > kMostEscapeBlock) {
    return;
  }
  // The block is read into a local buffer first, so a failed escape leaves the record without a
  // block instead of with a half-filled one.
  std::vector<BYTE> block(size);
  if (!EscapeOk(SendEscape(dc, kEscGetZpkData, &blockQuery, sizeof(blockQuery), block.data(), size))) return;
  data->receivedBlock = new BYTE[size];
  std::memcpy(data->receivedBlock, block.data(), size);
  data->receivedSize = size;
  data->settingsSize = 0;
}

// Whether PRINTER_INFO_2 calls the printer both shared and a network printer.
bool SharedOnNetwork(HANDLE printer) {
  const std::vector<BYTE> buffer = PrinterInfo2Of(printer);
  if (buffer.empty()) return false;
  constexpr DWORD kSharedNetwork = PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_NETWORK;
  // Both bits have to be set; a printer that is only shared or only on the network does not count.
  return (reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->Attributes & kSharedNetwork) == kSharedNetwork;
}

// The hidden-mark settings, kvtrender's own block, the status and the job ids, when the add-on takes
// part in the job.
template <class Send>
void SendHiddenMarkBlocks(const DocEventData* data, Send& send) {
  // The status is kept as plain bytes in the record and is copied out to be read as a structure.
  ZpkStatus status{};
  std::memcpy(&status, data->zpkStatus, sizeof status);
  // Without a settings block or with the status unavailable none of the four blocks goes out, not
  // even one received from kvtrender.
  if (data->settingsBlock == nullptr || status.available == 0) return;
  send(kEscSetZpkData, data->settingsBlock, data->settingsSize);
  if (data->receivedBlock != nullptr) send(kEscSetExtZpkData, data->receivedBlock, data->receivedSize);
  send(kEscSetZpkStatus, data->zpkStatus, kZpkStatusSize);
  if (data->jobIdBlock != nullptr) send(kEscSetZpkJcid, data->jobIdBlock, data->jobIdBlockSize);
}

}  // namespace

// Builds the printer's current devmode and data, merges the caller's devmode into it when there is
// one, and derives the replacement from the result. Returns -1 when a step up to the merge fails.
int _commonCreateAndResetDCPre(HANDLE printer, DEVMODEW* devmode, DEVMODEW** replacement) {
  DddScope ddd(printer);
  if (ddd.get() == nullptr) return -1;
  std::vector<BYTE> work(kDevmodeLongSize);
  std::vector<BYTE> printerData(kPrinterDataSize);
  DWORD size = kDevmodeLongSize;
  BOOL done = FALSE;
  PRINTER_INFO_2W* info = wNTc_MakeEnvironment(printer, ddd.get(), work.data(), &size, &done);
  // The printer information itself is not needed: the pointer only tells whether the call
  // succeeded, so the memory is freed at once.
  if (info != nullptr) GlobalFree(info);
  if (info == nullptr || !done || !pd_GetPrinterData(printer, printerData.data(), ddd.get())) return -1;
  if (devmode != nullptr && !cdm_ModifyDevmode(ddd.get(), reinterpret_cast<KVTDEVMODE*>(work.data()), devmode,
                                               printerData.data(), printer, kMergeCheck)) {
    return -1;
  }
  // A null replacement is no failure: the event still returns 1 and the caller gets the null.
  DEVMODEW* made = _addAppMarginInfo(printer, work.data(), printerData.data());
  if (replacement != nullptr) {
    *replacement = made;
  } else {
    // With no place to return it, the replacement would have no owner, so it is freed here.
    _delAppMarginInfo(made);
  }
  return 1;
}

int _DocEventCreateDCPre(HANDLE printer, ULONG inputSize, void* input, ULONG outputSize, void* output) {
  // DC creation wraps the devmode pointer in a structure, while the reset event below passes the
  // address of the pointer itself.
  DEVMODEW* devmode = input != nullptr && inputSize >= sizeof(DOCEVENT_CREATEDCPRE)
                          ? static_cast<DOCEVENT_CREATEDCPRE*>(input)->pdm
                          : nullptr;
  auto** replacement = output != nullptr && outputSize >= sizeof(DEVMODEW*) ? static_cast<DEVMODEW**>(output) : nullptr;
  int result = _commonCreateAndResetDCPre(printer, devmode, replacement);
  // A handle that already has a record keeps it, so creating a second DC on the same printer
  // handle adds no second record.
  if (result != -1 && _GetDocEventData(printer) == nullptr && _CreateDocEventData(printer) == nullptr) result = -1;
  return result;
}

int _commonCreateAndResetDCPost(ULONG inputSize, void* input) {
  // The devmode passed in may be the application's own; _delAppMarginInfo frees it only if it was
  // handed out by the PRE event.
  _delAppMarginInfo(PointerInput<DEVMODEW>(inputSize, input));
  return 1;
}

int _DocEventResetDCPre(HANDLE printer, ULONG inputSize, void* input, ULONG outputSize, void* output) {
  auto** replacement = output != nullptr && outputSize >= sizeof(DEVMODEW*) ? static_cast<DEVMODEW**>(output) : nullptr;
  return _commonCreateAndResetDCPre(printer, PointerInput<DEVMODEW>(inputSize, input), replacement);
}

int _DocEventResetDCPost(HANDLE printer, HDC dc, ULONG inputSize, void* input) {
  const int result = _commonCreateAndResetDCPost(inputSize, input);
  // During a job the data is sent to the DC again after the reset. Before a document start the
  // record's flag is 0 and the call returns 1 without sending anything.
  return result == 1 ? _PutEscapeInStartDocPost(printer, dc) : result;
}

// Gathers the job's data into the record; most of it is sent later, by _PutEscapeInStartDocPost.
// The record must exist already, so a handle that never went through DC creation gets -1.
int _DocEventStartDoc(HANDLE printer, HDC dc, ULONG inputSize, void* input) {
  DocEventData* data = _GetDocEventData(printer);
  if (dc == nullptr || data == nullptr) return -1;
  // The same handle can print several documents, and nothing of the previous job may carry over
  // into this one.
  _ResetDocEventData(data);
  data->startDocFlag = 1;
  if (!EscapeOk(SendEscape(dc, kEscSetStartDocFlag, &data->startDocFlag, sizeof(DWORD), nullptr, 0)) ||
      !EscapeOk(SendEscape(dc, kEscGetDevMode, nullptr, 0, data->devmode, kDevmodeLongSize))) {
    return -1;
  }
  const DOCINFOW* docInfo = PointerInput<DOCINFOW>(inputSize, input);
  if (docInfo != nullptr) {
    if (docInfo->lpszDocName != nullptr) {
      size_t n = 0;
      while (n < kDocNameChars - 1 && docInfo->lpszDocName[n] != 0) ++n;
      // At most 260 characters are copied and the NUL is set by hand, so a longer document name is
      // cut.
      std::memcpy(data->documentName, docInfo->lpszDocName, n * sizeof(WCHAR));
      data->documentName[n] = 0;
    }
    if (local_FillCSDX(printer, docInfo, data) == 0) return -1;
  }
  DddScope ddd(printer);
  // GetUserName style calls take the capacity in characters, which here includes the NUL.
  DWORD capacity = kUserNameChars;
  if (ddd.get() == nullptr || !pd_GetPrinterData(printer, data->printerData, ddd.get()) ||
      _GetUserName(data->userName, &capacity) == 0 ||
      !EscapeOk(SendEscape(dc, kEscGetPEscapeStatus, nullptr, 0, data->escapeStatus, kEscapeStatusSize))) {
    return -1;
  }
  // Has to come before HiddenMarkTakesPart, whose answer depends on whether a block was received.
  ReadReceivedBlock(dc, data);
  RegFile_DeleteTmpFile();
  const bool hiddenMark = HiddenMarkTakesPart(data);
  LoadJobNonDeviceData(printer, ddd.get(), data, hiddenMark);
  // Without the hidden-mark add-on the settings stay empty and its status unavailable.
  if (hiddenMark && FillHiddenMarkStatus(ddd.get(), data) != 1) return -1;
  DWORD isFax = 0;
  if (!EscapeOk(SendEscape(dc, kEscGetIsFax, nullptr, 0, &isFax, sizeof(isFax)))) return -1;
  data->faxFlag = isFax;
  int result = 1;
#if KVT_FAX_UI
  // The fax step runs first, and its failure skips the printer step below.
  if (data->faxFlag != 0 && _faxStartDocProc(printer, data, ddd.get()) == -1) result = -1;
#endif
  if (result == 1 && _PrinterStartDocProc(printer, dc, data->devmode, data->printerData, ddd.get(),
                                          FaxJob(data) ? 1 : 0) == -1) {
    result = -1;
  }
  // Earlier steps may have changed the devmode in the record, so it goes back to kvtrender, even
  // when one of them failed. _PutEscapeInStartDocPost later reads it from there again.
  if (!EscapeOk(SendEscape(dc, kEscSetDevMode, data->devmode, kDevmodeLongSize, nullptr, 0))) result = -1;
  _HeaderFooterStartDocProc(reinterpret_cast<HeaderFooter*>(data->headerFooter), printer, data->devmode,
                            data->printerData, data->documentName, ddd.get());
  return result;
}

// Returns 1 to go on with the job and -1 to stop it: when there is no started document, when the
// query fails or when the user cancels.
int _GetEMFSpoolStatus(HANDLE printer, HDC dc) {
  DocEventData* data = _GetDocEventData(printer);
  if (data == nullptr || data->startDocFlag == 0) return -1;
  DWORD answer = 0;
  if (!EscapeOk(SendEscape(dc, kEscQueryEmfSpool, nullptr, 0, &answer, sizeof(answer)))) return -1;
  data->emfSpoolAnswer = answer;
  // The warning needs all three conditions; the spooler is asked last, and only if the first two
  // hold.
  if (answer == 0 || Halcyra_ItemNumber(data->devmode, data->printerData, kFormRegistrationItem) != 1 ||
      !SharedOnNetwork(printer)) {
    return 1;
  }
  // A form kept for a shared network printer stays on this computer: the user is told, and the
  // device does not keep the form file.
  WCHAR text[kWarningChars] = {};
  resource_LoadString(kEmfFormWarningString, text, kWarningChars);
  // A device name may fill all 32 characters without a NUL, so the buffer has one more, which
  // stays zero.
  WCHAR caption[CCHDEVICENAME + 1] = {};
  std::memcpy(caption, reinterpret_cast<const DEVMODEW*>(data->devmode)->dmDeviceName, CCHDEVICENAME * sizeof(WCHAR));
  // Set before the box appears; _PutEscapeInStartDocPost sends it as kEscDisableFormFile if the
  // user goes on.
  data->formFileSwitch = 1;
  // Only Cancel stops the job. A box that could not be shown returns 0 and counts as consent.
  return MessageBoxW(nullptr, text, caption, MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL ? -1 : 1;
}

int _DocEventStartDocPost(HANDLE printer, HDC dc) {
  if (dc == nullptr) return -1;
  // Runs before the sending at the end because it sets the form-file switch that is sent there.
  // The job registration also has to come first, as its job IDs go out with the same data.
  const int spool = _GetEMFSpoolStatus(printer, dc);
  if (spool != 1) return spool;
#if KVT_FAX_UI
  if (_FaxSend_StartDocPost(printer, _GetDocEventData(printer)) != 1) return -1;
#endif
  // The monitor's answer never stops the job: without job ids the headers carry none.
  _Halcyra_StartDocPost(printer, _GetDocEventData(printer));
  return _PutEscapeInStartDocPost(printer, dc);
}

// Sends the gathered record to kvtrender between a begin and an end status. Used after the
// document start and after a DC reset.
int _PutEscapeInStartDocPost(HANDLE printer, HDC dc) {
  DocEventData* data = _GetDocEventData(printer);
  if (data == nullptr) return -1;
  if (data->startDocFlag == 0) return 1;
  // Takes the DC's present devmode, which a reset may have changed since the document start. If
  // the escape fails, the result is not affected.
  SendEscape(dc, kEscGetDevMode, nullptr, 0, data->devmode, kDevmodeLongSize);
  int result = _GetJCLHeader_StartDocPost(printer, dc);
  // A failed send is remembered but does not stop the sequence, so the end status still goes out
  // after a begin status.
  auto send = [&](DocEscape code, const void* in, size_t size) {
    if (!EscapeOk(SendEscape(dc, code, in, size, nullptr, 0))) result = -1;
  };
  send(kEscSetStatus, &kStatusBegin, sizeof(WORD));
  {
    // The inner block closes the DDD before the remaining escapes are sent.
    DddScope ddd(printer);
    if (ddd.get() != nullptr) {
      const WORD letter = driver_get_letter_flag(DddCapabilities(ddd.get()) & kLetterCapability);
      send(kEscSetLetterFlag, &letter, sizeof(letter));
    } else {
      result = -1;
    }
  }
  send(kEscSetDocName, data->documentName, sizeof(data->documentName));
  send(kEscSetDevMode, data->devmode, kDevmodeLongSize);
  send(kEscSetPrinterData, data->printerData, kPrinterDataSize);
  send(kEscSetHeaderFooter, data->headerFooter, kHeaderFooterSize);
  send(kEscSetPEscapeStatus, data->escapeStatus, kEscapeStatusSize);
  // The optional blocks go out only when an earlier step filled them in.
  if (data->formFileSwitch != 0) send(kEscDisableFormFile, &data->formFileSwitch, sizeof(DWORD));
  if (data->faxFlag != 0 && data->faxBlock != nullptr) send(kEscSetFaxAddressInfo, data->faxBlock, data->faxBlockSize);
  if (data->headerBlocks != nullptr) send(kEscSetJclHeader, data->headerBlocks, JclHeadersSentSize(data->headerBlocks));
  send(kEscSetCsdx, data->clientData, kClientDataSize);
  SendHiddenMarkBlocks(data, send);
  send(kEscSetStatus, &kStatusEnd, sizeof(WORD));
  return result;
}

int _DocEventStartPage(HANDLE printer, HDC dc) {
  DocEventData* data = _GetDocEventData(printer);
  // The devmode is read from the DC for every page, since the paper may have changed since the
  // last one.
  std::vector<BYTE> devmode(kDevmodeLongSize);
  if (dc == nullptr || !EscapeOk(SendEscape(dc, kEscGetDevMode, nullptr, 0, devmode.data(), devmode.size()))) {
    return -1;
  }
  std::vector<BYTE> printerData(kPrinterDataSize);
  // Without a record the printer data stays zero and the margins are looked up anew on each page.
  if (data != nullptr) std::memcpy(printerData.data(), data->printerData, kPrinterDataSize);
  const auto form = static_cast<LONG>(ctl_GetDDMValue(devmode.data(), printerData.data(), kItemPaperSize, DdmTypeI16));
  AppMargin margin;
  // Pages of forms 9, 9 and 8 read the margins for the first and third page and reuse them for the
  // second. Form 0 is left out because it marks an empty cache.
  if (data != nullptr && form != 0 && data->marginForm == form) {
    std::memcpy(&margin, data->marginRecord, sizeof(margin));
  } else {
    margin = AppMarginOfDevmode(printer, devmode.data(), printerData.data());
    if (data != nullptr) {
      data->marginForm = form;
      std::memcpy(data->marginRecord, &margin, sizeof(margin));
    }
  }
  return EscapeOk(SendEscape(dc, kEscSetAppMargin, &margin, sizeof(margin), nullptr, 0)) ? 1 : -1;
}

int _DocEventEndPageOrDoc(HANDLE printer, HDC dc, DWORD atDocumentEnd) {
  // Page end and document end share one path; the flag passed on tells them apart.
  return stampCheckAndCall(printer, dc, atDocumentEnd);
}

// Frees whatever the last job left in the record as well. A handle without a record also gives 1.
int _DocEventDeleteDC(HANDLE printer) { return _DeleteDocEventData(printer); }
