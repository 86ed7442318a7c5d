// kvtdm: the items of a devmode (1540 or 5348 bytes) or printer-data (4460 bytes) file.
//   kvtdm new <file> [--short]            write a fresh devmode as dmCreateKVTDEVMODE makes it
//   kvtdm print <file>                    list every item: identifier, name, type, value
//   kvtdm set <file> <id> <value> ...     set items by identifier and write the file back
#include "cli_usage.h"
#include "core/devmode/kvtdevmode.h"
#include "platform/win/memory.h"
#include "win_ddm/dma_item_core.h"
#include "win_ddm/dma_item_printer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: kvtdm new <file> [--short]\n"
    "       kvtdm print <file>\n"
    "       kvtdm set <file> <id> <value> [<id> <value> ...]\n"
    "Writes a fresh devmode, lists the items of a devmode (1540 or 5348 bytes) or printer-data (4460 bytes)\n"
    "file, or sets items by hexadecimal identifier. A refused item leaves the file as it was.\n";

int Usage() { return kvt::cli::Usage(kUsage); }

// A record read from a file into a block of exactly its size, so that the core refuses the items a
// short devmode does not hold.
struct Record {
  BYTE* block = nullptr;
  DWORD size = 0;
  ~Record() {
    if (block != nullptr) GlobalFree(block);
  }
  bool IsPrinterData() const { return size == kPrinterDataSize; }
};

bool Load(const char* path, Record* record) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "kvtdm: " << path << ": cannot be read (" << std::strerror(errno) << ")\n";
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != kDevmodeShortSize && bytes.size() != kDevmodeLongSize && bytes.size() != kPrinterDataSize) {
    std::cerr << "kvtdm: " << path << ": holds " << bytes.size()
              << " bytes; a devmode has 1540 or 5348, printer data 4460\n";
    return false;
  }
  record->size = static_cast<DWORD>(bytes.size());
  record->block = static_cast<BYTE*>(GlobalAlloc(GPTR, record->size));
  if (record->block == nullptr) return false;
  std::memcpy(record->block, bytes.data(), bytes.size());
  return true;
}

bool Save(const char* path, const void* bytes, DWORD size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), size);
  if (!out.flush()) {
    std::cerr << "kvtdm: " << path << ": cannot be written\n";
    return false;
  }
  return true;
}

// UTF-8 to UTF-16; false for malformed text.
bool ToUtf16(const std::string& text, std::u16string* out) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) return false;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *out += static_cast<char16_t>(0xD800 + (cp >> 10));
      *out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *out += static_cast<char16_t>(cp);
    }
  }
  return true;
}

// A number within the range of the type; false with a message otherwise.
bool ParseNumber(const std::string& text, DWORD type, DWORD* value) {
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 0);
  long long low = 0, high = 0xFFFFFFFFLL;
  switch (type) {
    case DdmTypeI16:
      low = -32768, high = 32767;
      break;
    case DdmTypeU16:
      high = 0xFFFF;
      break;
    case DdmTypeByte:
      high = 0xFF;
      break;
    case DdmTypeI32:
    case DdmTypeLogFontI32:
      low = -2147483648LL, high = 2147483647LL;
      break;
    default:
      break;
  }
  if (errno != 0 || end == text.c_str() || *end != '\0' || n < low || n > high) {
    std::cerr << "kvtdm: " << text << " is no " << dma_TypeName(type) << " value\n";
    return false;
  }
  *value = static_cast<DWORD>(n);
  return true;
}

// Sets one item through the core; the status is reported when it is not 0.
bool SetItem(Record* record, const std::string& idText, const std::string& valueText) {
  char* end = nullptr;
  const unsigned long id = std::strtoul(idText.c_str(), &end, 16);
  if (end == idText.c_str() || *end != '\0' || id > 0xFFFF) {
    std::cerr << "kvtdm: " << idText << " is no item identifier\n";
    return false;
  }
  void* devmode = record->IsPrinterData() ? nullptr : record->block;
  void* printerData = record->IsPrinterData() ? record->block : nullptr;
  const DdmItemInfo* item = ddm_FindItem(id);
  DWORD type = DdmTypeU32;  // an unknown identifier still goes to the core, which names the fault
  if (item != nullptr) type = item->shown != DdmTypeSame ? item->shown : item->type;
  WORD status;
  if (type == DdmTypeLogFont) {
    std::cerr << "kvtdm: item " << idText << " is a font; set its members one by one\n";
    return false;
  }
  if (type == DdmTypeWStr) {
    std::u16string text;
    if (!ToUtf16(valueText, &text)) {
      std::cerr << "kvtdm: " << valueText << " is no UTF-8 text\n";
      return false;
    }
    const char16_t* p = text.c_str();
    status = dma_SetValue(id, devmode, printerData, type, item->largestBytes, &p);
  } else {
    DWORD value = 0, size = 0;
    // A byte item shown as u16 would keep only the low byte: refuse what does not fit.
    const DWORD rangeType = item != nullptr && item->type == DdmTypeByte ? DWORD{DdmTypeByte} : type;
    if (!ParseNumber(valueText, rangeType, &value)) return false;
    dma_GetDataSize(id, type, &size);
    status = dma_SetValue(id, devmode, printerData, type, size, &value);
  }
  if (status != DdmOk) {
    std::cerr << "kvtdm: item " << idText << " not set, status " << status << '\n';
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (kvt::cli::AsksForHelp(argc, argv)) return kvt::cli::Usage(kUsage, true);
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  const char* path = argv[2];

  if (command == "new") {
    if (argc > 4 || (argc == 4 && std::strcmp(argv[3], "--short") != 0)) return Usage();
    const int kind = argc == 4 ? kDevmodeKindShort : kDevmodeKindLong;
    KVTDEVMODE* devmode = dmCreateKVTDEVMODE(kind);
    if (devmode == nullptr) return 1;
    const bool saved = Save(path, devmode, dmGetSizeKVTDEVMODE(kind));
    dmDeleteKVTDEVMODE(devmode);
    return saved ? 0 : 1;
  }

  Record record;
  if (command == "print") {
    if (argc != 3 || !Load(path, &record)) return argc != 3 ? Usage() : 1;
    if (record.IsPrinterData()) {
      dma_PrintItems(std::cout, nullptr, 0, record.block);
    } else {
      dma_PrintItems(std::cout, record.block, record.size, nullptr);
    }
    return 0;
  }

  if (command == "set") {
    if (argc < 5 || argc % 2 == 0) return Usage();
    if (!Load(path, &record)) return 1;
    for (int i = 3; i + 1 < argc; i += 2) {
      if (!SetItem(&record, argv[i], argv[i + 1])) return 2;
    }
    return Save(path, record.block, record.size) ? 0 : 1;
  }
  return Usage();
}
