// kvtdma's exports called as an outside program calls them, from arbitrary bytes. The caller's record
// starts from the colour model's default devmode and printer data; the input gives its fax
// destination block and its four saved-entry lists (counts, entry sizes, states and entries), then a
// run of calls: every export, each with its buffers and lengths sized from the input, between patches
// of the caller's devmode and printer data. Document-property files live in the sandbox.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/zolt/fax_records.h"
#include "driver_sandbox.h"
#include "platform/win/win32.h"
#include "win_ddm/dma_item_core.h"
#include "win_ddm/dma_item_tables.h"
#include "win_ddm/kvtdma.h"

namespace {

// The limits keep a single input small, so that its bytes go into many different calls rather than
// into a few large buffers.
constexpr uint32_t kMostSlots = 4;
constexpr size_t kMostCalls = 48;
constexpr size_t kMostBuffer = 2048;
constexpr size_t kMostText = 600;
constexpr int32_t kLastKind = DMA_KIND_FAX_ADDRESS_HEADER + 1;  // one past: an unknown kind
// The core items that hold the paths of the two files. The calls that read or write a file set the
// matching item first, which keeps the path within the sandbox directory or empty.
constexpr DDMID kDocPropFileItem = 0x0176;
constexpr DDMID kOneTimeFileItem = 0x0177;
constexpr char16_t kDocPropFile[] = u"C:\\dma\\docprop.dat";
constexpr char16_t kOneTimeFile[] = u"C:\\dma\\onetime.dat";

// Created once at start-up and kept for the life of the process, since the calls of every input
// run inside it.
kvt::test::DriverSandbox* g_sandbox = nullptr;
// The default records, filled once at start-up; each input works on copies, so patches never reach
// these.
std::vector<BYTE> g_devmode(kDevmodeLongSize), g_printerData(kPrinterDataSize);
std::vector<uint32_t> g_dmaIds;  // every DmaID the family lists, and the password and cover-sheet ones
std::vector<WORD> g_ddmIds;      // every item of the core's tables

// The caller's memory, each part exactly as large as the caller says.
struct Caller {
  // Each part is its own heap block of the stated size, so AddressSanitizer can report an access
  // beyond what the caller declared. The info record points into these vectors once SetUp has run;
  // resizing one of them or copying the struct would leave it pointing at the wrong memory.
  std::vector<BYTE> devmode = g_devmode, printerData = g_printerData;
  std::vector<BYTE> fax = std::vector<BYTE>(FaxAddressInfoSize(kFaxMaxDestinations));
  std::vector<BYTE> states[4], entries[4];
  DmaAccessInfo info{};
};

// The input may run out before count bytes are read. The result is then padded with zeros, because
// callers pass the count on as the buffer's length.
template <class T>
std::vector<T> Bytes(FuzzedDataProvider& in, size_t count) {
  std::vector<T> bytes = in.ConsumeBytes<T>(count);
  bytes.resize(count);
  return bytes;
}

void AttachList(FuzzedDataProvider& in, DmaEntryList* list, std::vector<BYTE>& states, std::vector<BYTE>& entries,
                uint32_t recordSize) {
  const uint32_t count = in.ConsumeIntegralInRange<uint32_t>(0, kMostSlots);
  // Half of the lists use the proper record size, so that calls get past the size check; the
  // others take anything from 0 to twice that size.
  const uint32_t entrySize = in.ConsumeBool() ? recordSize : in.ConsumeIntegralInRange<uint32_t>(0, 2 * recordSize);
  states = Bytes<BYTE>(in, count);
  // The buffer follows the declared entry size, not the real record size: 3 entries of 10 bytes
  // get 30 bytes.
  entries = Bytes<BYTE>(in, size_t{count} * entrySize);
  *list = DmaEntryList{count, entrySize, states.data(), entries.data()};
}

// Has to run before the first call, since it ties the info record to the caller's buffers. The
// order of the reads is part of the input format, so changing it gives saved inputs another
// meaning.
void SetUp(FuzzedDataProvider& in, Caller& c) {
  c.info.devmode = c.devmode.data();
  c.info.printerData = c.printerData.data();
  c.info.faxAddressInfo = c.fax.data();
  // Only the header of the fax block comes from the input; the destination records after it stay
  // zero.
  const std::vector<BYTE> head = in.ConsumeBytes<BYTE>(in.ConsumeIntegralInRange<size_t>(0, kFaxAddressHeaderSize));
  std::copy(head.begin(), head.end(), c.fax.begin());
  // The name can fill the whole field, in which case no NUL follows it. A shorter name is followed
  // by the zeros of the initialised record.
  const std::string model = in.ConsumeRandomLengthString(sizeof c.info.modelName);
  std::memcpy(c.info.modelName, model.data(), model.size());
  AttachList(in, &c.info.faxAddressList, c.states[0], c.entries[0], DMA_FAXADDRESSDATA_SIZE);
  AttachList(in, &c.info.paperMarginList, c.states[1], c.entries[1], DMA_PAPERMARGININFO_SIZE);
  AttachList(in, &c.info.stampList, c.states[2], c.entries[2], DMA_STAMPINFO_SIZE);
  AttachList(in, &c.info.faxSenderList, c.states[3], c.entries[3], DMA_FAXSENDERINFO_SIZE);
}

// Half of the identifiers are arbitrary 32-bit numbers, which are mostly unknown ones, and half
// come from the known list, so that calls reach real items.
uint32_t DmaId(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.ConsumeIntegral<uint32_t>();
  // The list must not be empty, or size() - 1 would wrap around. The cover-sheet identifiers added
  // at start-up make sure of that.
  return g_dmaIds[in.ConsumeIntegralInRange<size_t>(0, g_dmaIds.size() - 1)];
}

int32_t Kind(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<int32_t>(0, kLastKind); }

// Overwrites bytes in place and never changes the record's size: in a record of 100 bytes, a patch
// at 90 has at most 10 bytes. The pointers in the info record therefore stay valid.
void Patch(FuzzedDataProvider& in, std::vector<BYTE>& record) {
  const size_t at = in.ConsumeIntegralInRange<size_t>(0, record.size() - 1);
  const std::vector<BYTE> bytes = in.ConsumeBytes<BYTE>(in.ConsumeIntegralInRange<size_t>(0, record.size() - at));
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

// A path item set as a caller would set it, or emptied (no file).
void SetPath(FuzzedDataProvider& in, Caller& c, DDMID item, const char16_t* path) {
  // This replaces whatever path an earlier patch or call left in the item.
  const char16_t* text = in.ConsumeBool() ? path : u"";
  // The size counts bytes including the NUL: the 18 characters of the document-property path give
  // 38, and an empty path gives 2. The core takes the address of the text pointer.
  dma_SetValue(item, c.info.devmode, c.info.printerData, DdmTypeWStr,
               static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t)), &text);
}

void WriteFileBytes(const char16_t* path, const std::vector<BYTE>& bytes) {
  // An existing file is replaced, so its content comes from this input alone. If the file can't be
  // opened the function just returns, and the call under test goes ahead without it.
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// A text and its length; the text holds exactly that many bytes.
struct Text {
  // No NUL is added, so a callee that reads past the given length leaves the heap block.
  explicit Text(FuzzedDataProvider& in) : bytes(in.ConsumeBytes<char>(in.ConsumeIntegralInRange<size_t>(0, kMostText))) {}
  // An empty vector may return a null pointer; the literal keeps an empty text different from a
  // missing one.
  const char* data() const { return bytes.empty() ? "" : bytes.data(); }
  uint32_t length() const { return static_cast<uint32_t>(bytes.size()); }
  std::vector<char> bytes;
};

// Reads a string item into a buffer of the input's size, or asks for the size.
template <class Get>
void GetString(FuzzedDataProvider& in, Caller& c, Get get) {
  // The identifier is read in a statement of its own, as the order in which function arguments are
  // evaluated is unspecified and would change what an input means.
  const uint32_t id = DmaId(in);
  // The length goes in as the buffer's capacity, and the callee gets a pointer to it. The buffer
  // is exactly that long, and in about half the calls it is withheld while the length stays.
  uint32_t length = in.ConsumeIntegralInRange<uint32_t>(0, kMostBuffer);
  std::vector<char> buffer(length);
  get(&c.info, id, in.ConsumeBool() ? buffer.data() : nullptr, &length);
}

// Writes a string item from a text of the input's length.
template <class Set>
void SetString(FuzzedDataProvider& in, Caller& c, Set set) {
  const uint32_t id = DmaId(in);
  const Text text(in);
  set(&c.info, id, text.data(), text.length());
}

// Writes an item of the core in its own type. Reading it first supplies that type, and an item
// that can't be read in the current records is skipped.
void CoreSetValue(FuzzedDataProvider& in, Caller& c) {
  const WORD id = g_ddmIds[in.ConsumeIntegralInRange<size_t>(0, g_ddmIds.size() - 1)];
  DWORD type = 0, size = 0, value = 0;
  if (dma_GetValue(id, c.info.devmode, c.info.printerData, &type, &size, &value, nullptr) != DdmOk) return;
  if (type == DdmTypeWStr) {
    std::u16string text;
    for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 300); n != 0 && in.remaining_bytes() != 0; --n) {
      // NULs are left out, so the size passed below matches the place where the text ends.
      if (const auto ch = in.ConsumeIntegral<char16_t>(); ch != 0) text.push_back(ch);
    }
    const char16_t* pointer = text.c_str();
    // At most 300 characters are collected, so the size can reach 602 bytes; texts longer than the
    // item are meant to get here.
    dma_SetValue(id, c.info.devmode, c.info.printerData, type, static_cast<DWORD>((text.size() + 1) * 2), &pointer);
  } else if (type == DdmTypeLogFont) {
    std::vector<BYTE> font = Bytes<BYTE>(in, sizeof(LOGFONTW));
    const BYTE* pointer = font.data();
    dma_SetValue(id, c.info.devmode, c.info.printerData, type, sizeof(LOGFONTW), &pointer);
  } else {
    // Eight bytes are always present while the declared size runs from 0 to 8, so wrong sizes are
    // tried without the core being given less memory than it was told.
    const std::vector<BYTE> given = Bytes<BYTE>(in, sizeof(uint64_t));
    dma_SetValue(id, c.info.devmode, c.info.printerData, type, in.ConsumeIntegralInRange<DWORD>(0, sizeof(uint64_t)),
                 given.data());
  }
}

// The first number picks the call, and 24 falls to the default. Results are ignored, because a
// refusal is a normal outcome here and only a crash or a sanitizer report counts. Renumbering the
// cases changes what saved inputs do.
void Call(FuzzedDataProvider& in, Caller& c) {
  const DmaAccessInfo* info = &c.info;
  switch (in.ConsumeIntegralInRange(0, 24)) {
    case 0: return Patch(in, c.devmode);
    case 1: return Patch(in, c.printerData);
    case 2: {
      uint32_t value = 0;
      DMA_GetValue(info, DmaId(in), &value);
      return;
    }
    case 3: {
      // Reading the identifier ahead of the value fixes the order in which the two use up the
      // input.
      const uint32_t id = DmaId(in);
      DMA_SetValue(info, id, in.ConsumeIntegral<uint32_t>());
      return;
    }
    case 4: return GetString(in, c, DMA_GetStringData);
    case 5: return SetString(in, c, DMA_SetStringData);
    case 6: return GetString(in, c, DMA_GetStringData_StrLength);
    case 7: return SetString(in, c, DMA_SetStringData_StrLength);
    case 8: {
      const uint32_t id = DmaId(in);
      // Sizes up to twice the record cover buffers that are too short, exact and too long.
      uint32_t size = in.ConsumeIntegralInRange<uint32_t>(0, 2 * DMA_LOGFONTA_SIZE);
      std::vector<BYTE> font(size);
      DMA_GetLogFontData(info, id, in.ConsumeBool() ? reinterpret_cast<DmaLogFontA*>(font.data()) : nullptr, &size);
      return;
    }
    case 9: {
      const uint32_t id = DmaId(in);
      const uint32_t size = in.ConsumeIntegralInRange<uint32_t>(0, 2 * DMA_LOGFONTA_SIZE);
      const std::vector<BYTE> font = Bytes<BYTE>(in, size);
      DMA_SetLogFontData(info, id, reinterpret_cast<const DmaLogFontA*>(font.data()), size);
      return;
    }
    case 10: {
      uint32_t size = in.ConsumeIntegralInRange<uint32_t>(0, 2 * DMA_USERSETTINGINFO_SIZE);
      std::vector<BYTE> record(size);
      DMA_GetUserSettingInfo(info, in.ConsumeBool() ? record.data() : nullptr, &size);
      return;
    }
    case 11: {
      // This export takes no length, so the record must have its full size; short input is padded
      // with zeros.
      const std::vector<BYTE> record = Bytes<BYTE>(in, DMA_USERSETTINGINFO_SIZE);
      DMA_SetUserSettingInfo(info, record.data());
      return;
    }
    case 12:
      DMA_QueryStructSize(in.ConsumeIntegral<int32_t>());
      return;
    case 13: {
      const int32_t kind = Kind(in);
      // The count states how many entries the array holds, so the array is allocated to match it.
      uint32_t count = in.ConsumeIntegralInRange<uint32_t>(0, 1024);
      std::vector<DmaIdEntry> entries(count);
      DMA_EnumDMAID_ByTargetInfo(info, kind, &count, in.ConsumeBool() ? entries.data() : nullptr);
      return;
    }
    case 14: {
      const int32_t kind = Kind(in);
      // No length goes with the entry, so its size is asked from the library for the same kind. At
      // least one byte is allocated, which keeps the pointer valid when that size is 0.
      const std::vector<BYTE> entry = Bytes<BYTE>(in, std::max<size_t>(DMA_QueryStructSize(kind), 1));
      uint32_t size = in.ConsumeIntegralInRange<uint32_t>(0, kMostBuffer);
      std::vector<char> buffer(size);
      DMA_GetNameFromInfo(entry.data(), kind, &size, in.ConsumeBool() ? buffer.data() : nullptr);
      return;
    }
    case 15: {
      const int32_t kind = Kind(in);
      // The temporary string lives until the call returns. A NUL among its bytes ends the name
      // early for the callee.
      DMA_AccessibleData(info, kind, in.ConsumeRandomLengthString(kMostText).c_str());
      return;
    }
    case 16: {
      const int32_t kind = Kind(in);
      DMA_DeleteData(info, kind, in.ConsumeRandomLengthString(kMostText).c_str());
      return;
    }
    case 17: {
      const int32_t kind = Kind(in);
      // The range goes beyond 0 and 1 on both sides so that unusual modes are passed as well.
      const int32_t mode = in.ConsumeIntegralInRange<int32_t>(-1, 2);
      DMA_ApplyData(info, kind, mode, in.ConsumeRandomLengthString(kMostText).c_str());
      return;
    }
    case 18: {
      uint32_t count = 0;
      DMA_GetFaxAddressNum(info->faxAddressInfo, &count);
      return;
    }
    case 19: {
      const int32_t count = in.ConsumeIntegral<int32_t>();
      DMA_SetFaxAddressNum(info, count, in.ConsumeBool());
      return;
    }
    case 20: {
      // With the path emptied, the export is called with no file to write to.
      SetPath(in, c, kDocPropFileItem, kDocPropFile);
      std::vector<BYTE> blocks[3];
      // The three blocks vary in length independently, so a block may be shorter than the header
      // it ought to begin with.
      for (auto& block : blocks) block = Bytes<BYTE>(in, in.ConsumeIntegralInRange<size_t>(0, kMostBuffer));
      DMA_ExtractDocProp(info, blocks[0].data(), static_cast<uint32_t>(blocks[0].size()), blocks[1].data(),
                         static_cast<uint32_t>(blocks[1].size()), blocks[2].data(),
                         static_cast<uint32_t>(blocks[2].size()));
      return;
    }
    case 21: {
      SetPath(in, c, kOneTimeFileItem, kOneTimeFile);
      const std::vector<BYTE> block = Bytes<BYTE>(in, in.ConsumeIntegralInRange<size_t>(0, kMostBuffer));
      DMA_ExtractOneTime(info, block.data(), static_cast<uint32_t>(block.size()));
      return;
    }
    case 22: {
      SetPath(in, c, kDocPropFileItem, kDocPropFile);
      // The file is written even when the path item was emptied. It can hold up to 8192 bytes, in
      // any form.
      WriteFileBytes(kDocPropFile, Bytes<BYTE>(in, in.ConsumeIntegralInRange<size_t>(0, 4 * kMostBuffer)));
      std::vector<BYTE> buffers[3];
      DmaDocPropData blocks{};
      for (DmaDocPropBlock* block : {&blocks.nonDev, &blocks.addOn, &blocks.fax}) {
        std::vector<BYTE>& buffer = buffers[block == &blocks.nonDev ? 0 : block == &blocks.addOn ? 1 : 2];
        buffer.resize(in.ConsumeIntegralInRange<size_t>(0, 4 * kMostBuffer));
        *block = DmaDocPropBlock{in.ConsumeBool() ? buffer.data() : nullptr, static_cast<uint32_t>(buffer.size())};
      }
      DMA_ReplaceDocProp(info, &blocks);
      return;
    }
    case 23: {
      DWORD type = 0, size = 0, area = 0;
      // The buffer has four bytes, which is enough for every read: numbers fit in it, and strings
      // and fonts come back as offsets.
      uint32_t buffer = 0;
      dma_GetValue(in.ConsumeIntegral<uint32_t>(), c.info.devmode, c.info.printerData, &type, &size, &buffer, &area);
      return;
    }
    default:
      return CoreSetValue(in, c);
  }
}

}  // namespace

// kvtdma's tables and the data core each carry their own copy of a few definitions.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }

// Runs once before the first input. The sandbox has to be started before the default records can
// be built, and both are needed to list the identifiers. A non-zero return stops the run when one
// of these steps fails.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_sandbox = new kvt::test::DriverSandbox;
  if (!g_sandbox->Start() ||
      !cdm_SetDefaultDevmode(g_sandbox->ddd, g_devmode.data(), g_printerData.data(), kvt::test::kSandboxPrinter)) {
    return 1;
  }
  CreateDirectoryW(u"C:\\dma", nullptr);
  // The listing works on copies, so it cannot alter the defaults that each input starts from.
  std::vector<BYTE> devmode = g_devmode, printerData = g_printerData;
  DmaAccessInfo info{};
  info.devmode = devmode.data();
  info.printerData = printerData.data();
  for (int32_t kind = DMA_KIND_ALL_ITEMS; kind <= DMA_KIND_FAX_ADDRESS; ++kind) {
    uint32_t count = 0;
    // The first call, without an array, only asks for the count; the second one fills an array of
    // that size.
    DMA_EnumDMAID_ByTargetInfo(&info, kind, &count, nullptr);
    std::vector<DmaIdEntry> entries(count);
    if (DMA_EnumDMAID_ByTargetInfo(&info, kind, &count, entries.data()) != DMA_OK) return 1;
    for (const DmaIdEntry& entry : entries) g_dmaIds.push_back(entry.dmaId);
  }
  for (uint32_t id = DMA_ID_PASSWORD_FIRST; id <= DMA_ID_PASSWORD_LAST; ++id) g_dmaIds.push_back(id);
  g_dmaIds.insert(g_dmaIds.end(), {DMA_ID_COVER_TITLE, DMA_ID_COVER_COMMENT});
  for (const DmaGroupRow& group : aId_FuncTbl) {
    // A row with identifier 0 ends a group's items, and a group may have no items at all.
    for (const DmaItemRow* row = group.items; row != nullptr && row->id != 0; ++row) g_ddmIds.push_back(row->id);
  }
  // An empty list would make the index range in CoreSetValue wrap around, so start-up fails
  // instead.
  return g_ddmIds.empty() ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // Each input gets new caller memory, while the sandbox and the identifier lists are shared by
  // all inputs.
  Caller caller;
  SetUp(in, caller);
  // Calls run one after another on the same records, so a later call sees what earlier ones
  // stored. The loop stops when the input is used up, since every further choice would then come
  // out as its lowest value.
  for (size_t call = 0; call < kMostCalls && in.remaining_bytes() != 0; ++call) Call(in, caller);
  return 0;
}
