// A device-description pair from arbitrary bytes: {u8 part, u16 first record, u32 main size, main
// file, linked file}. One input reads one part of the pair, so that each costs a small share of the
// whole walk: part 0 the printer-information elements of both files, the file information, the
// library names, registry bases and logo; parts 1 to 24 four records of that category from the first
// record on (full and short, by index and by id; for the option and item categories also their
// sub-records and access by item identifier); part 25 access by item identifier to a fixed set of
// items; part 26 the whole-pair check an open makes. The part byte counts modulo 27. Everything read
// is freed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_check.h"
#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_services.h"

namespace {

constexpr WORD kMostElements = 64;
constexpr WORD kRecordsPerInput = 4;
constexpr BYTE kPrinterInfoPart = 0;
constexpr BYTE kLastCategory = 24;
constexpr BYTE kFixedItemsPart = 25;
constexpr BYTE kParts = 27;  // the last one checks the pair whole

void ReadPrinterInfo(DddOpenFile* file) {
  for (WORD item = 0; item <= DDD_PRINTER_INFO_ITEMS; ++item) {
    const DddPrinterInfoDef* row = ddd_GotoPrinterInfoDef(file, item);
    WORD n = ddd_GetPrinterInfo_numOfItem(file, item);
    for (WORD i = 0; i <= n && i < kMostElements; ++i) {
      if (row != nullptr && row->size == 0) {
        dddFreeBlock(ddd_GetPrinterInfo_orderedString_Indirect(file, item, i));
      } else {
        ddd_GetPrinterInfo_orderedItem_Indirect(file, item, row != nullptr ? row->size : 4, i);
      }
    }
  }
  DddFileInfo* info = nullptr;
  if (ddd_GetFileInfo(file, &info) == DDD_OK) ddd_Free(&info);
}

// Item-identifier access for one identifier and a few of its choices.
void ReadItem(DddOpenFile* main, DddOpenFile* linked, WORD ddmid) {
  for (WORD n = 0; n <= 3; ++n) {
    WORD category = 0;
    DddRecordHeader* record = nullptr;
    if (ddma_GetItemDataX(TRUE, main, linked, ddmid, n, &category, &record) == DDD_OK) ddd_Free(&record);
    LPWSTR name = nullptr;
    void* value = nullptr;
    WORD type = 0;
    if (ddma_GetNameAndDEVMODE(main, linked, ddmid, n, &name, &value, &type) == DDD_OK) {
      LPWSTR again = nullptr;
      if (ddma_GetNameFromDDD(main, linked, ddmid, value, &again) == DDD_OK) dddFreeBlock(again);
      dddFreeBlock(name);
      dddFreeBlock(value);
    }
    DddGuiData* gui = nullptr;
    if (ddma_GetGUIData(main, linked, ddmid, n, &gui) == DDD_OK) ddd_Free(&gui);
  }
  void* value = nullptr;
  WORD type = 0;
  if (ddma_GetDefaultPDEV(main, linked, ddmid, &value, &type) == DDD_OK) dddFreeBlock(value);
  ddma_IsDefaultOption(main, linked, ddmid);
}

void ReadCategory(DddOpenFile* main, DddOpenFile* linked, WORD category, WORD first) {
  const bool items = category == DDD_CAT_DEVICE_OPTION || category == DDD_CAT_DOCUMENT_ITEM;
  const DWORD end = std::min<DWORD>(DWORD{first} + kRecordsPerInput, 0x10000);
  for (DWORD at = first; at < end; ++at) {
    const auto index = static_cast<WORD>(at);
    for (BOOL full : {TRUE, FALSE}) {
      DddRecordHeader* record = nullptr;
      if (ddd_GetDataByIndexX(full, main, linked, category, index, &record) != DDD_OK) continue;
      const WORD id = record->id;
      ddd_Free(&record);
      if (ddd_GetDataByIDX(full, main, linked, category, id, 0, &record) == DDD_OK) ddd_Free(&record);
      if (!full || !items) continue;
      for (WORD sub = 1; sub <= 3; ++sub) {
        if (ddd_GetDataByIDX(TRUE, main, linked, category, id, sub, &record) == DDD_OK) ddd_Free(&record);
      }
      ReadItem(main, linked, id);
    }
  }
}

void ReadFileWide(DddOpenFile* main, DddOpenFile* linked) {
  ReadPrinterInfo(main);
  if (linked->open) ReadPrinterInfo(linked);
  WORD v1 = 0, v2 = 0;
  dddFreeBlock(ddd_GetPrinterLogoBitmap(main, linked, &v1, &v2));
  for (WORD kind = 0; kind < 16; ++kind) {
    LPWSTR text = nullptr;
    if (ddd_GetDLLName(main, kind, &text) == DDD_OK) dddFreeBlock(text);
    if (kind < 2 && ddd_GetRegistry(main, kind, &text) == DDD_OK) dddFreeBlock(text);
  }
}

void ReadPart(DddOpenFile* main, DddOpenFile* linked, BYTE part, WORD first) {
  if (part == kPrinterInfoPart) return ReadFileWide(main, linked);
  if (part <= kLastCategory) return ReadCategory(main, linked, part, first);
  if (part > kFixedItemsPart) {
    std::string problem;
    ddd_CheckPair(main, linked, &problem);
    return;
  }
  for (WORD ddmid : {0x0001, 0x0103, 0x8001, 0x8002, 0x8003, 0x800B}) ReadItem(main, linked, ddmid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHead = 7;
  if (size < kHead) return 0;
  const BYTE part = data[0] % kParts;
  WORD first;
  std::memcpy(&first, data + 1, 2);
  uint32_t mainSize;
  std::memcpy(&mainSize, data + 3, 4);
  data += kHead, size -= kHead;
  if (mainSize > size) mainSize = static_cast<uint32_t>(size);
  DddOpenFile main{}, linked{};
  main.fileNumber = DDD_FILE_MAIN;
  if (DFILE_OpenImage(&main, data, mainSize, nullptr) != DDD_OK) return 0;
  main.fileNumber = DDD_FILE_MAIN;
  if (ddd_VersionCheck(&main) == DDD_OK) {
    if (size > mainSize && DFILE_OpenImage(&linked, data + mainSize, static_cast<DWORD>(size - mainSize), &main) == DDD_OK) {
      linked.fileNumber = DDD_FILE_LINKED;
      if (ddd_VersionCheck(&linked) != DDD_OK) DFILE_CloseFileX(&linked);
    }
    ReadPart(&main, &linked, part, first);
  }
  DFILE_CloseFileX(&linked);
  DFILE_CloseFileX(&main);
  return 0;
}
