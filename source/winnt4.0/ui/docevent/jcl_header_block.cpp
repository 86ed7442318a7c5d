// Writing the job headers of a document into the record's header block.
#include "docevent/jcl_header_block.h"

#include <cstring>
#include <new>
#include <string>

#include "core/ddd/ddd_printer_info.h"
#include "core/handle/cddd_handle.h"
#include "core/zolt/fax_block.h"
#include "core/zolt/zolt.h"
#include "docevent/doc_escapes.h"
#include "docevent/doc_event_data.h"
#include "winnt4.0/addon/halcyra_ready.h"
#include "winnt4.0/addon/jqdm_ready.h"
#include "winnt4.0/addon/vantic_client.h"

namespace {

constexpr DWORD kItemJobData = 0x0535;
constexpr DWORD kItemFaxAllInOne = 0x017B;
constexpr DWORD kItemFaxDestinations = 0x017C;
constexpr WORD kPrinterInfoFaxDestinations = 25;
// The most headers one block carries, as kvtrender takes them.
constexpr DWORD kMostHeaders = 999;

// Goes through memcpy, so p needs no particular alignment inside the byte block.
DWORD ReadU32(const BYTE* p) {
  DWORD value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void WriteU32(BYTE* p, DWORD value) { std::memcpy(p, &value, sizeof value); }

// The fax destinations the headers may announce: the devmode's count, no more than the model and
// the destination block allow.
DWORD FaxDestinationCount(DocEventData* data, CdddHandle* ddd, WORD blockCount) {
  // The smallest of three numbers wins: with 50 in the devmode, a model limit of 30 and 20
  // destinations in the block, the result is 20. A model limit of 0 counts as no limit.
  DWORD count = Halcyra_ItemNumber(data->devmode, data->printerData, kItemFaxDestinations);
  const DWORD limit = ddd_GetPrinterInfo_orderedItem_Indirect(ddd->main, kPrinterInfoFaxDestinations, 2, 0);
  if (limit != 0 && count > limit) count = limit;
  return count < blockCount ? count : blockCount;
}

// The monitor's job id of header i, when the record's job-id list holds one.
const char* JobIdOf(const DocEventData* data, DWORD i) {
  // The list starts with a WORD count, followed by cells of kJcidBufferBytes each, so cell i
  // starts at 2 + i * kJcidBufferBytes. The count is checked before a pointer is formed.
  if (data->jobIdList == nullptr) return nullptr;
  WORD listed = 0;
  std::memcpy(&listed, data->jobIdList, sizeof listed);
  return i < listed ? reinterpret_cast<const char*>(data->jobIdList + sizeof(WORD) + size_t{i} * kJcidBufferBytes)
                    : nullptr;
}

// Builds one header block and owns it, with the fax address info, until Build hands the block to
// the record. On an early return the destructor frees both, so no failure path needs its own
// cleanup.
class Headers {
 public:
  Headers(HANDLE printer, DocEventData* data, CdddHandle* ddd) : printer_(printer), data_(data), ddd_(ddd) {}
  ~Headers() {
    delete[] block_;
    if (faxInfo_ != nullptr) DeleteFaxAddressInfo(faxInfo_);
  }
  Headers(const Headers&) = delete;
  Headers& operator=(const Headers&) = delete;

  // 1 with the block in the record, 1 without one when there is nothing to write, -1 on failure.
  int Build() {
    // These defaults, one header with the range 0 to 0, serve a job that is not a fax.
    DWORD count = 1;
    WORD first = 0, last = 0;
    bool perDestination = false;
    if (FaxJob(data_)) {
      WORD listed = 0;
      if (data_->faxBlock != nullptr) {
        faxInfo_ = CreateFaxAddressInfoFromMem(printer_, data_->faxBlockSize, data_->faxBlock, &listed);
      }
      const DWORD destinations = faxInfo_ != nullptr ? FaxDestinationCount(data_, ddd_, listed) : 0;
      // kvtrender takes no block without a header: a fax job without destinations gets none here.
      if (destinations == 0) return 1;
      // Three destinations give either one header with the range 0 to 2, or three headers with the
      // ranges 0-0, 1-1 and 2-2. A single destination gives one header for 0-0 both ways, so
      // perDestination stays false.
      if (Halcyra_ItemNumber(data_->devmode, data_->printerData, kItemFaxAllInOne) != 0) {
        last = static_cast<WORD>(destinations - 1);
      } else {
        count = destinations;
        perDestination = destinations > 1;
      }
    }
    if (count > kMostHeaders) count = kMostHeaders;
    const INT writerSize = zolt_bufferSizeHead(ddd_->main, ddd_->linked);
    if (writerSize < 0) return 1;
    // Each entry holds the length word, the header and the writer's terminator.
    entrySize_ = (static_cast<DWORD>(writerSize) + 2 * sizeof(DWORD)) & ~DWORD{3};
    // Rounding down after adding 8 still leaves room for the length word and terminator: a writer
    // size of 101 gives 108, and 4 + 101 + 1 is 106. The allocation counts 8 bytes beside each
    // entry, while JclHeadersSentSize counts 4.
    const size_t total = size_t{count} * (entrySize_ + 2 * sizeof(DWORD)) + kJclHeadersFixedPart;
    // The trailing parentheses zero the block, so the two reference slots and the bytes after each
    // header are 0 unless written.
    block_ = new (std::nothrow) BYTE[total]();
    if (block_ == nullptr) return -1;
    WriteU32(block_, count);
    WriteU32(block_ + 4, entrySize_);
    const DWORD monitor = data_->jobIdList != nullptr ? static_cast<DWORD>(jqdm_IsValid()) : 0;
    for (DWORD i = 0; i < count; ++i) {
      const WORD from = perDestination ? static_cast<WORD>(i) : first;
      const WORD to = perDestination ? static_cast<WORD>(i) : last;
      if (!Write(i, count, from, to, monitor)) return -1;
    }
    // The record owns its block, so an earlier one is freed first. Clearing block_ afterwards
    // keeps the destructor from deleting what the record now holds.
    delete[] data_->headerBlocks;
    data_->headerBlocks = block_;
    block_ = nullptr;
    return 1;
  }

 private:
  // Writes entry i and its placeholder offset; false makes Build give up the whole block. The
  // entry size and count must already be set, since both positions derive from them.
  bool Write(DWORD i, DWORD count, WORD first, WORD last, DWORD monitor) {
    ZoltHeadInput input{};
    input.devmode = reinterpret_cast<KVTDEVMODE_LONG*>(data_->devmode);
    input.printerData = reinterpret_cast<PrinterData*>(data_->printerData);
    input.printer = printer_;
    input.documentName = data_->documentName;
    // One WCHAR less than the field is copied, so the zero from the initialiser still ends the
    // name. The job id below keeps its last byte for the same reason.
    std::memcpy(input.userName, data_->userName, (sizeof input.userName) - sizeof(WCHAR));
    const ZoltFaxSelector fax{first, last, faxInfo_, data_->faxBlockSize};
    if (faxInfo_ != nullptr) input.fax = &fax;
    if (const char* jcid = JobIdOf(data_, i); jcid != nullptr) {
      input.documentMonitor = monitor;
      std::memcpy(input.jobControlId, jcid, sizeof(input.jobControlId) - 1);
    }
    BYTE* entry = block_ + kJclHeadersFixedPart + size_t{i} * entrySize_;
    const INT written = zolt_getZOLTCommandsHead(ddd_->main, ddd_->linked, &input, reinterpret_cast<char*>(entry + 4),
                                                 entrySize_ - sizeof(DWORD));
    // The header must fit behind the length word; a negative or larger result fails the entry
    // before its length is stored.
    if (written < 0 || static_cast<DWORD>(written) > entrySize_ - sizeof(DWORD)) return false;
    WriteU32(entry, static_cast<DWORD>(written));
    const DWORD placeholder = input.bktpOffset <= static_cast<DWORD>(written) ? input.bktpOffset : 0;
    // The offsets follow the last entry. With entries of 108 bytes and three headers, the offset
    // of header 1 lies at 16 + 324 + 4 = 344.
    WriteU32(block_ + kJclHeadersFixedPart + size_t{count} * entrySize_ + size_t{i} * sizeof(DWORD), placeholder);
    return true;
  }

  HANDLE printer_;
  DocEventData* data_;
  CdddHandle* ddd_;
  BYTE* faxInfo_ = nullptr;
  BYTE* block_ = nullptr;
  DWORD entrySize_ = 0;
};

}  // namespace

int _GetJCLHeader_StartDocPost(HANDLE printer, HDC dc) {
  DocEventData* data = _GetDocEventData(printer);
  if (data == nullptr || Halcyra_ItemNumber(data->devmode, data->printerData, kItemJobData) == 0) return 1;
  DWORD isFax = 0;
  if (!EscapeOk(SendEscape(dc, kEscGetIsFax, nullptr, 0, &isFax, sizeof isFax))) return 1;
  CdddHandle* ddd = cddd_Open(printer);
  if (ddd == nullptr) return -1;
  int result;
  {
    // The inner scope destroys the builder, and with it the fax info, before the handle it borrows
    // is closed.
    Headers headers(printer, data, ddd);
    result = headers.Build();
  }
  cddd_Close(ddd);
  if (result != 1) {
    delete[] data->headerBlocks;
    data->headerBlocks = nullptr;
  }
  return result;
}

DWORD JclHeadersSentSize(const BYTE* block) {
  // For three entries of 108 bytes: (108 + 4) * 3 + 16 = 352.
  return (ReadU32(block + 4) + sizeof(DWORD)) * ReadU32(block) + kJclHeadersFixedPart;
}
