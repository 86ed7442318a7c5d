/*
 * Opens a printer's device-description files and answers questions about them: item defaults,
 * choices, papers and a few model facts. Opening takes the path from the driver information, lets
 * the reader fill the main and linked file structures, then uses the model name to look for a
 * pre-configuration. Closing runs the reader's closes first, because they work on the structures
 * that cddd_HandleFree then releases. A typical query sets its status to failure, asks the reader,
 * maps the result with cdddErrSet and copies texts into GlobalAlloc blocks before it releases the
 * reader's own. Records passed on uncopied go back through the free function paired with their
 * query.
 */
#include "core/handle/cddd_handle.h"

#include "core/ddd/ddd_open.h"
#include "core/util/spooler_query.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstring>

namespace {

template <class T>
T* NewZeroed() {
  // GPTR clears the memory, so the pointers of a half-built CdddHandle are null and
  // cddd_HandleFree can tell which parts exist.
  return static_cast<T*>(GlobalAlloc(GPTR, sizeof(T)));
}

void SetStatus(WORD* status, WORD value) {
  if (status != nullptr) *status = value;
}

// Null in gives null out, while an empty text gives a block with just its NUL. For a non-null
// text, a null result therefore means that memory ran out.
LPWSTR CopyText(LPCWSTR text) {
  if (text == nullptr) return nullptr;
  size_t n = 0;
  while (text[n] != u'\0') ++n;
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (n + 1) * sizeof(WCHAR)));
  // The terminator is not copied: the block has room for n + 1 characters and starts out zeroed.
  if (copy != nullptr) std::memcpy(copy, text, n * sizeof(WCHAR));
  return copy;
}

bool TextEqual(LPCWSTR a, LPCWSTR b) {
  // A missing text matches nothing, not even another missing text, so a paper without a name is
  // not found by name.
  if (a == nullptr || b == nullptr) return false;
  while (*a != u'\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

// Reads a printer-information number item of the main file.
bool PrinterInfoNumber(CdddHandle* handle, WORD item, LONG* value) {
  if (handle == nullptr || handle->main == nullptr) return false;
  const DddPrinterInfoDef* row = ddd_GotoPrinterInfoDef(handle->main, item);
  // The item must fit the four-byte buffer and the 32-bit result. Wider and empty items count as
  // unreadable.
  if (row == nullptr || row->size == 0 || row->size > 4) return false;
  BYTE bytes[4] = {};
  if (ddd_GetPrinterInfo_orderedItem(handle->main, item, row->size, 0, bytes) != DDD_OK) return false;
  DWORD n = 0;
  // The bytes are put together with the lowest first and without sign extension: 2C 01 gives
  // 0x012C = 300, and a single FF gives 255, not -1.
  for (int i = row->size - 1; i >= 0; --i) n = (n << 8) | bytes[i];
  *value = static_cast<LONG>(n);
  return true;
}

// The paper record that choice n of the paper item refers to.
WORD PaperOfChoice(CdddHandle* handle, DDMID id, WORD n, WORD* number, DddPaperData** paper) {
  WORD category;
  DddRecordHeader* choice = nullptr;
  WORD r = ddma_GetItemDataX(FALSE, handle->main, handle->linked, id, n, &category, &choice);
  if (r != DDD_OK) return r;
  auto* item = reinterpret_cast<DddOptionItemData*>(choice);
  DddRecordHeader* record = nullptr;
  // The choice can be the paper record itself or an option item that refers to one. In the first
  // case choice is cleared, so that the free below does not release the record about to be
  // returned.
  if (category == DDD_CAT_PAPER) {
    record = choice;
    choice = nullptr;
  } else if (item->refCategory == DDD_CAT_PAPER) {
    r = ddma_GetRefDataX(FALSE, handle->main, handle->linked, item, &category, &record);
  } else {
    // A choice that leads to no paper gets the same result as a missing one, which cdddSamePaper
    // takes as a reason to go on to the next choice.
    r = DDD_ERR_NOT_FOUND;
  }
  // The option item is released only after its reference has been resolved, and also when that
  // failed. The paper record belongs to the caller from here on.
  if (choice != nullptr) ddd_Free(&choice);
  if (r != DDD_OK) return r;
  *paper = reinterpret_cast<DddPaperData*>(record);
  *number = record->id;
  return DDD_OK;
}

// A choice's value out of its reader block: a number, or a new copy of a text.
bool ChoiceValue(const void* block, WORD type, ULONG_PTR* value) {
  if (type == DDD_TYPE_TEXT) {
    *value = reinterpret_cast<ULONG_PTR>(CopyText(static_cast<LPCWSTR>(block)));
    // CopyText returns null for a null block as well as for a failed allocation, so a text choice
    // without text is a failure too.
    return *value != 0;
  }
  LONG number = 0;
  // The number goes through DWORD on its way to the wider type, so the upper half stays zero in
  // 64-bit builds: -2 is returned as 0xFFFFFFFE. Casting back to LONG restores the sign.
  if (!cdddNumberFromBlock(block, type, &number)) return false;
  *value = static_cast<ULONG_PTR>(static_cast<DWORD>(number));
  return true;
}

void FreeChoiceValue(ULONG_PTR value, WORD type) {
  if (type == DDD_TYPE_TEXT && value != 0) GlobalFree(reinterpret_cast<void*>(value));
}

// Plain buffers: a thread-local object with a destructor would keep a driver module from unloading.
constexpr size_t kOpenProblemChars = MAX_PATH + 512;
thread_local WCHAR lastOpenProblem[kOpenProblemChars];

CdddHandle* OpenWithPath(LPCWSTR path) {
  // Cleared at the start of each attempt, so that text from an earlier failure on this thread does
  // not outlive a successful open.
  lastOpenProblem[0] = 0;
  auto* handle = NewZeroed<CdddHandle>();
  if (handle == nullptr) return nullptr;
  handle->main = NewZeroed<DddOpenFile>();
  handle->linked = NewZeroed<DddOpenFile>();
  handle->dataFile = CopyText(path);
  // The allocations are tested together with the open, and the order matters: the reader is called
  // only once both file structures and the path copy exist.
  if (handle->main == nullptr || handle->linked == nullptr || handle->dataFile == nullptr ||
      ddd_OpenFile(path, 0, handle->main, handle->linked) != DDD_OK) {
    const char* problem = ddd_LastOpenProblem();
    if (problem[0] != 0) {
      std::u16string text = std::u16string(path) + u": ";
      // The reader's message is made of bytes, and each is widened to one UTF-16 unit. The step
      // through unsigned char keeps bytes from 0x80 up from being sign-extended to 0xFFxx.
      for (; *problem != 0; ++problem) text += static_cast<char16_t>(static_cast<unsigned char>(*problem));
      // The copy returns how many characters it wrote, at most one less than the buffer holds, and
      // the NUL goes right behind them. A long message is cut off, not refused.
      lastOpenProblem[text.copy(lastOpenProblem, kOpenProblemChars - 1)] = 0;
    }
    cddd_HandleFree(handle);
    return nullptr;
  }
  LPWSTR configPath = PreConfig_GetPreConfigFileName(handle);
  WORD status;
  LPWSTR model = cdddGetModelName(handle, &status);
  // A pre-configuration is optional: without a file name or a model name preConfig keeps its
  // zeroed null, and the open still succeeds.
  if (configPath != nullptr && model != nullptr) handle->preConfig = PreConfig_OpenFileEx(model, configPath);
  if (configPath != nullptr) GlobalFree(configPath);
  if (model != nullptr) GlobalFree(model);
  return handle;
}

}  // namespace

WORD cdddErrSet(WORD readerResult) {
  switch (readerResult) {
    case DDD_OK: return CdddOk;
    case DDD_ERR_NOT_FOUND: return CdddNotFound;
    case DDD_ERR_MEMORY: return CdddNoMemory;
    default: return CdddFailure;
  }
}

LPWSTR cdddGetFileName(HANDLE printer) {
  auto* info = reinterpret_cast<DRIVER_INFO_2W*>(MyGetPrinterDriver(printer, 2));
  if (info == nullptr) return nullptr;
  // The path points into the driver information block, so it has to be copied before that block is
  // freed.
  LPWSTR path = CopyText(info->pDataFile);
  GlobalFree(info);
  return path;
}

CdddHandle* cddd_Open(HANDLE printer) {
  LPWSTR path = cdddGetFileName(printer);
  if (path == nullptr) return nullptr;
  CdddHandle* handle = OpenWithPath(path);
  GlobalFree(path);
  return handle;
}

CdddHandle* cddd_OpenPath(LPCWSTR path) { return path != nullptr ? OpenWithPath(path) : nullptr; }

std::u16string cddd_LastOpenProblem() { return lastOpenProblem; }

BOOL cddd_Close(CdddHandle* handle) {
  if (handle == nullptr) return FALSE;
  // A model without a linked file has nothing to close there; that is no failure.
  WORD linked = handle->linked->open ? DFILE_CloseFileX(handle->linked) : DDD_OK;
  // The main file is closed even when closing the linked one failed, and the handle is freed in
  // either case. A FALSE result therefore does not leave a handle to close again.
  WORD main = handle->main->open ? DFILE_CloseFileX(handle->main) : DDD_OK;
  cddd_HandleFree(handle);
  return linked == DDD_OK && main == DDD_OK ? TRUE : FALSE;
}

void cddd_HandleFree(CdddHandle* handle) {
  if (handle == nullptr) return;
  // Also used by OpenWithPath for a handle that was only partly built, hence the tests on each
  // member below.
  PreConfig_CloseFileEx(handle->preConfig);
  if (handle->main != nullptr) GlobalFree(handle->main);
  if (handle->linked != nullptr) GlobalFree(handle->linked);
  if (handle->dataFile != nullptr) GlobalFree(handle->dataFile);
  GlobalFree(handle);
}

BOOL cdddNumberFromBlock(const void* block, WORD type, LONG* number) {
  if (block == nullptr || number == nullptr) return FALSE;
  size_t width;
  switch (type) {
    case DDD_TYPE_I16:
    case DDD_TYPE_U16: width = 2; break;
    case DDD_TYPE_U8: width = 1; break;
    case DDD_TYPE_FLAG:
    case DDD_TYPE_I32:
    case DDD_TYPE_U32:
    case DDD_TYPE_U32_COPY: width = 4; break;
    default: return FALSE;
  }
  // A flag stored in fewer bytes than its 32-bit word reads whole: reader value blocks are zero-padded.
  DWORD n = 0;
  // Copies only the bytes of the type into the low end of a zeroed word, so the upper bytes of
  // narrow values are zero.
  std::memcpy(&n, block, width);
  // Only the signed 16-bit type needs its sign spread: FE FF reads as 0x0000FFFE and becomes -2,
  // while the same bytes as U16 stay 65534.
  if (type == DDD_TYPE_I16) n = static_cast<DWORD>(static_cast<LONG>(static_cast<SHORT>(n)));
  *number = static_cast<LONG>(n);
  return TRUE;
}

BOOL cdddGetDefaultPDEV(CdddHandle* handle, DDMID id, void** value, WORD* type, WORD* status) {
  SetStatus(status, CdddFailure);
  if (value != nullptr) *value = nullptr;
  if (handle == nullptr || value == nullptr || type == nullptr) return FALSE;
  const WORD r = ddma_GetDefaultPDEV(handle->main, handle->linked, id, value, type);
  if (r != DDD_OK) {
    SetStatus(status, cdddErrSet(r));
    return FALSE;
  }
  SetStatus(status, CdddOk);
  return TRUE;
}

void cdddGetDefaultPDEVFree(void* value) {
  // This block comes from the reader and goes back to it. The texts from cdddGetDefaultDataInfo
  // are GlobalAlloc copies and need cdddGetDefaultDataFree instead.
  if (value != nullptr) dddFreeBlock(value);
}

BOOL cdddGetDefaultDataInfo(CdddHandle* handle, DDMID id, ULONG_PTR* value, WORD* type, WORD* status) {
  if (value == nullptr || type == nullptr) {
    SetStatus(status, CdddFailure);
    return FALSE;
  }
  void* block = nullptr;
  WORD t = 0;
  if (!cdddGetDefaultPDEV(handle, id, &block, &t, status)) return FALSE;
  // The call above has set the status to OK. It goes back to failure here, so that a value type
  // that is neither text nor a known number is not reported as success.
  SetStatus(status, CdddFailure);
  if (t == DDD_TYPE_TEXT) {
    // The caller frees the text with the handle's own free, whichever allocator the reader uses.
    *value = reinterpret_cast<ULONG_PTR>(CopyText(static_cast<LPCWSTR>(block)));
    dddFreeBlock(block);
    if (*value == 0) {
      SetStatus(status, CdddNoMemory);
      return FALSE;
    }
  } else {
    LONG n;
    const BOOL ok = cdddNumberFromBlock(block, t, &n);
    dddFreeBlock(block);
    if (!ok) return FALSE;
    *value = static_cast<ULONG_PTR>(static_cast<DWORD>(n));
  }
  *type = t;
  SetStatus(status, CdddOk);
  return TRUE;
}

void cdddGetDefaultDataFree(ULONG_PTR value, WORD type) {
  if (type == DDD_TYPE_TEXT && value != 0) GlobalFree(reinterpret_cast<void*>(value));
}

BOOL cdddGetSelectItemInfo(CdddHandle* handle, DDMID id, WORD* method, LONG* count, LPWSTR* name,
                           DddOptionData** record, WORD* status) {
  SetStatus(status, CdddFailure);
  if (record != nullptr) *record = nullptr;
  if (handle == nullptr || method == nullptr || count == nullptr) return FALSE;
  WORD category;
  void* found = nullptr;
  const WORD r = ddma_GetDataX(FALSE, handle->main, handle->linked, id, nullptr, &category, &found);
  if (r != DDD_OK) {
    SetStatus(status, cdddErrSet(r));
    return FALSE;
  }
  // Only these two categories are read as DddOptionData below. Records of other categories are
  // released and the status stays at failure.
  if (category != DDD_CAT_DEVICE_OPTION && category != DDD_CAT_DOCUMENT_ITEM) {
    ddd_Free(&found, DDD_KIND_ANY);
    return FALSE;
  }
  auto* option = static_cast<DddOptionData*>(found);
  *method = option->selectMethod;
  *count = option->selectItems.count;
  // The name is copied first, because without a record pointer the record is freed a few lines
  // down. With one, the record passes to the caller, who returns it through
  // cdddSelectItemInfoFree.
  if (name != nullptr) *name = CopyText(option->name.text);
  if (record != nullptr) {
    *record = option;
  } else {
    ddd_Free(&found, DDD_KIND_ANY);
  }
  SetStatus(status, CdddOk);
  return TRUE;
}

BOOL cdddGetSelectItemInfo(CdddHandle* handle, DDMID id, WORD* method, LONG* count, LPWSTR* name, WORD* status) {
  return cdddGetSelectItemInfo(handle, id, method, count, name, nullptr, status);
}

BOOL cdddGetSelectMethod(CdddHandle* handle, DDMID id, WORD* method, WORD* status) {
  SetStatus(status, CdddFailure);
  if (handle == nullptr || method == nullptr) return FALSE;
  BYTE read = 0;
  // The reader delivers the method as a single byte, so it is read into a BYTE and then widened
  // for the caller.
  const WORD r = ddma_GetSelectMethod(handle->main, handle->linked, id, &read);
  if (r != DDD_OK) {
    SetStatus(status, cdddErrSet(r));
    return FALSE;
  }
  *method = read;
  SetStatus(status, CdddOk);
  return TRUE;
}

void cdddSelectItemInfoFree(DddOptionData* record) {
  if (record != nullptr) ddd_Free(&record, DDD_KIND_ANY);
}

BOOL cdddGetSelectItemData(CdddHandle* handle, DDMID id, WORD n, DddGuiData** record, WORD* status) {
  SetStatus(status, CdddFailure);
  if (record != nullptr) *record = nullptr;
  if (handle == nullptr || record == nullptr) return FALSE;
  const WORD r = ddma_GetGUIData(handle->main, handle->linked, id, n, record);
  SetStatus(status, cdddErrSet(r));
  return r == DDD_OK ? TRUE : FALSE;
}

void cdddSelectItemDataFree(DddGuiData* record) {
  if (record != nullptr) ddd_Free(&record, DDD_KIND_GUI_DATA);
}

BOOL cdddGetSelectItemForDataTbl(const DddGuiData* record, ULONG_PTR* value, LPWSTR* name, WORD* type,
                                 const DddIconRawData** icon) {
  if (record == nullptr) return FALSE;
  ULONG_PTR v = 0;
  // The value and the name are both made before an out-argument is written, so a failure leaves
  // the caller's variables untouched and nothing to free.
  if (!ChoiceValue(record->value, record->valueType, &v)) return FALSE;
  LPWSTR copy = nullptr;
  if (name != nullptr && record->name != nullptr) {
    copy = CopyText(record->name);
    if (copy == nullptr) {
      FreeChoiceValue(v, record->valueType);
      return FALSE;
    }
  }
  if (value != nullptr) {
    *value = v;
  } else {
    // A text value that the caller did not ask for would have no owner, so the copy is released
    // again.
    FreeChoiceValue(v, record->valueType);
  }
  if (name != nullptr) *name = copy;
  if (type != nullptr) *type = record->valueType;
  if (icon != nullptr) *icon = record->icon;
  return TRUE;
}

BOOL cdddGetSelectItemData(CdddHandle* handle, DDMID id, WORD n, ULONG_PTR* value, WORD* type, LPWSTR* name,
                           WORD* status) {
  SetStatus(status, CdddFailure);
  if (handle == nullptr || value == nullptr || type == nullptr) return FALSE;
  LPWSTR readerName = nullptr;
  void* block = nullptr;
  WORD t = 0;
  const WORD r = ddma_GetNameAndDEVMODE(handle->main, handle->linked, id, n, &readerName, &block, &t);
  if (r != DDD_OK) {
    SetStatus(status, cdddErrSet(r));
    return FALSE;
  }
  BOOL ok = ChoiceValue(block, t, value) ? TRUE : FALSE;
  dddFreeBlock(block);
  if (ok && name != nullptr) {
    *name = CopyText(readerName);
    // A choice without a name is valid and yields a null name. Only a name that exists but could
    // not be copied makes the call fail, and the value copy is then given up.
    ok = readerName == nullptr || *name != nullptr;
    if (!ok) FreeChoiceValue(*value, t);
  }
  dddFreeBlock(readerName);
  if (!ok) return FALSE;
  *type = t;
  SetStatus(status, CdddOk);
  return TRUE;
}

BOOL cdddSearchItemData(CdddHandle* handle, DDMID id, const void* value) {
  if (handle == nullptr || value == nullptr) return FALSE;
  WORD method, status;
  LONG count;
  if (!cdddGetSelectItemInfo(handle, id, &method, &count, nullptr, &status)) return FALSE;
  // Choices are numbered from 1. The search stops at the first match, and also at the first choice
  // that cannot be read, without trying the later ones.
  for (LONG n = 1; n <= count; ++n) {
    ULONG_PTR choice;
    WORD type;
    if (!cdddGetSelectItemData(handle, id, static_cast<WORD>(n), &choice, &type, nullptr, &status)) return FALSE;
    bool same;
    if (type == DDD_TYPE_TEXT) {
      same = TextEqual(reinterpret_cast<LPCWSTR>(choice), static_cast<LPCWSTR>(value));
      GlobalFree(reinterpret_cast<void*>(choice));
    } else {
      LONG given = 0;
      // For number items the caller must point to a full 32-bit value, even when the item's own
      // type is narrower, because four bytes are read here.
      std::memcpy(&given, value, sizeof given);
      // Compare in the choice's own width: an i16 choice holds the low half of the caller's number.
      if (type == DDD_TYPE_I16) given = static_cast<SHORT>(given);
      else if (type == DDD_TYPE_U16) given = static_cast<WORD>(given);
      else if (type == DDD_TYPE_U8) given = static_cast<BYTE>(given);
      // Both sides are now reduced alike: a given 65534 becomes -2 for an I16 item and matches a
      // choice stored as -2, but stays 65534 for a U16 item.
      same = static_cast<LONG>(choice) == given;
    }
    if (same) return TRUE;
  }
  return FALSE;
}

DddPaperData* cdddGetPaperSizeInfo(CdddHandle* handle, DDMID, WORD paper, WORD* paperNumber, WORD* status) {
  SetStatus(status, CdddFailure);
  if (handle == nullptr) return nullptr;
  DddRecordHeader* record = nullptr;
  const WORD r = ddd_GetDataByIDX(FALSE, handle->main, handle->linked, DDD_CAT_PAPER, paper, 0, &record);
  if (r != DDD_OK) {
    SetStatus(status, cdddErrSet(r));
    return nullptr;
  }
  // The number reported is the id of the record that was found. The record itself passes to the
  // caller.
  if (paperNumber != nullptr) *paperNumber = record->id;
  SetStatus(status, CdddOk);
  return reinterpret_cast<DddPaperData*>(record);
}

void cdddGetPaperSizeInfoFree(DddPaperData* paper) {
  if (paper != nullptr) ddd_Free(&paper, DDD_CAT_PAPER);
}

BOOL cdddGetPaperSize(CdddHandle* handle, DDMID id, WORD paper, WORD* lowerWidth, WORD* lowerLength,
                      WORD* upperWidth, WORD* upperLength, WORD* paperNumber, WORD* status) {
  DddPaperData* record = cdddGetPaperSizeInfo(handle, id, paper, paperNumber, status);
  if (record == nullptr) return FALSE;
  if (lowerWidth != nullptr) *lowerWidth = record->paperLower.x;
  if (lowerLength != nullptr) *lowerLength = record->paperLower.y;
  if (upperWidth != nullptr) *upperWidth = record->paperUpper.x;
  if (upperLength != nullptr) *upperLength = record->paperUpper.y;
  cdddGetPaperSizeInfoFree(record);
  return TRUE;
}

BOOL cdddGetDefaultPaperSize(CdddHandle* handle, DDMID id, WORD* width, WORD* length, WORD* status) {
  ULONG_PTR value;
  WORD type;
  if (!cdddGetDefaultDataInfo(handle, id, &value, &type, status)) return FALSE;
  // The item's default value is itself a paper number. The size reported is the lower bound of
  // that paper; the upper bounds are not asked for.
  return cdddGetPaperSize(handle, id, static_cast<WORD>(value), width, length, nullptr, nullptr, nullptr, status);
}

LPWSTR cdddGetDefaultPaperName(CdddHandle* handle, DDMID id, WORD* status) {
  ULONG_PTR value;
  WORD type;
  if (!cdddGetDefaultDataInfo(handle, id, &value, &type, status)) return nullptr;
  DddPaperData* record = cdddGetPaperSizeInfo(handle, id, static_cast<WORD>(value), nullptr, status);
  if (record == nullptr) return nullptr;
  LPWSTR name = CopyText(record->name.text);
  cdddGetPaperSizeInfoFree(record);
  if (name == nullptr) SetStatus(status, CdddNoMemory);
  return name;
}

BOOL cdddIsSamePaperSize(WORD width1, WORD length1, WORD width2, WORD length2) {
  // If one paper is upright and the other is not, the second is turned. 2100 x 2970 against 2970 x
  // 2100 becomes 2100 x 2970 on both sides and is the same.
  if ((width1 < length1) != (width2 < length2)) std::swap(width2, length2);
  const int dw = static_cast<int>(width1) - width2, dl = static_cast<int>(length1) - length2;
  // The limit of 10 units applies to each side by itself: 2100 against 2110 still matches, 2100
  // against 2111 does not. The int differences can go negative, which WORD could not hold.
  return dw >= -10 && dw <= 10 && dl >= -10 && dl <= 10 ? TRUE : FALSE;
}

BOOL cdddSamePaper(CdddHandle* handle, DDMID id, WORD mode, const CdddPaper* key, CdddPaper* out, WORD* status) {
  SetStatus(status, CdddFailure);
  if (handle == nullptr || key == nullptr || out == nullptr) return FALSE;
  if (mode == kSamePaperByName && key->name == nullptr) return FALSE;
  if (mode != kSamePaperByNumber && mode != kSamePaperBySize && mode != kSamePaperByName) return FALSE;
  WORD method, s;
  LONG count;
  if (!cdddGetSelectItemInfo(handle, id, &method, &count, nullptr, &s)) {
    SetStatus(status, s);
    return FALSE;
  }
  for (LONG n = 1; n <= count; ++n) {
    WORD number;
    DddPaperData* paper = nullptr;
    const WORD r = PaperOfChoice(handle, id, static_cast<WORD>(n), &number, &paper);
    // Choices that are not papers are passed over, while other reader errors end the search with
    // their own status.
    if (r == DDD_ERR_NOT_FOUND) continue;
    if (r != DDD_OK) {
      SetStatus(status, cdddErrSet(r));
      return FALSE;
    }
    const WORD width = paper->paperLower.x, length = paper->paperLower.y;
    // The number compared is the record's id, not the position n of the choice. Size is compared
    // with the paper's lower bounds only.
    bool same = mode == kSamePaperByNumber ? number == key->number
                : mode == kSamePaperBySize ? cdddIsSamePaperSize(key->width, key->length, width, length) == TRUE
                                           : TextEqual(paper->name.text, key->name);
    if (same) {
      *out = CdddPaper{number, width, length, CopyText(paper->name.text)};
      // A paper without a name is still a full match. Only a failed copy of an existing name turns
      // the match into CdddNoMemory.
      const bool named = paper->name.text == nullptr || out->name != nullptr;
      cdddGetPaperSizeInfoFree(paper);
      SetStatus(status, named ? CdddOk : CdddNoMemory);
      return named ? TRUE : FALSE;
    }
    cdddGetPaperSizeInfoFree(paper);
  }
  SetStatus(status, CdddNotFound);
  return FALSE;
}

void cdddSamePaperFree(CdddPaper* paper) {
  if (paper == nullptr || paper->name == nullptr) return;
  GlobalFree(paper->name);
  // Clearing the pointer makes a second call on the same CdddPaper harmless.
  paper->name = nullptr;
}

LPWSTR cdddGetModelName(CdddHandle* handle, WORD* status) {
  SetStatus(status, CdddFailure);
  if (handle == nullptr) return nullptr;
  DddFileInfo* info = nullptr;
  const WORD r = ddd_GetFileInfo(handle->main, &info);
  if (r != DDD_OK) {
    SetStatus(status, cdddErrSet(r));
    return nullptr;
  }
  LPWSTR name = CopyText(info->modelName);
  ddd_Free(&info, DDD_CAT_FILEINFO);
  SetStatus(status, name != nullptr ? CdddOk : CdddNoMemory);
  return name;
}

LONG cdddGetMaxCopies(CdddHandle* handle) {
  LONG value = 0;
  return PrinterInfoNumber(handle, 4, &value) ? value : 0;
}

LONG cdddGetPrinterColor(CdddHandle* handle) {
  LONG value = 0;
  // Zero and an unreadable item share the result -1, so a caller cannot tell them apart.
  if (!PrinterInfoNumber(handle, 5, &value) || value == 0) return -1;
  return value == 2 ? 2 : 1;
}

LONG cdmGetPrinterColor(CdddHandle* handle) { return cdddGetPrinterColor(handle); }

LONG cdddGetICMVersion(CdddHandle* handle) {
  LONG value = 0;
  return PrinterInfoNumber(handle, 7, &value) ? value : -1;
}
