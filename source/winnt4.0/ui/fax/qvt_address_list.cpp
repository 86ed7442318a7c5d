/*
 * Loads a telephone book file into memory and serves it to the address dialogs as tab lists,
 * search results, group members, display rows and fax address data. A path goes through
 * uiCreateQVTData to the ByteSource loader, which checks the header, reads the index and has
 * TakeTable decode the individuals and then the groups. Lists hold positions in record.entries, so
 * they lose their meaning when the record is loaded again. A search leaves its result in the
 * record, and uiQvtGetDispList returns it sorted for the search tab.
 */
#include "fax/qvt_address_list.h"

#include "fax/qvt_search_text.h"
#include "phonebook/telfile/sjis.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

using kvt::phone::KojinRecord;
using kvt::phone::TelIndexEntry;

constexpr WORD kVersion0100Slots = 1024;
constexpr size_t kNameColumn = 20, kNumberColumn = 22, kCompanyColumn = 24;
constexpr char kGroupColumn[] = "(GROUP)";

// A text of at most maxBytes, cut before a character that would not fit whole.
std::string Fit(std::string_view text, size_t maxBytes) {
  size_t end = 0;
  while (end < text.size()) {
    // A lead byte counts two even when it is the last byte of the text, so end can pass the size
    // by one; the min below corrects that. With a limit of 20, a double-byte character starting at
    // offset 19 is left out and 19 bytes remain.
    const size_t length = kvt::phone::IsAnsiLeadByte(static_cast<uint8_t>(text[end])) ? 2 : 1;
    if (end + length > maxBytes) break;
    end += length;
  }
  return std::string(text.substr(0, std::min(end, text.size())));
}

bool BelongsToTab(BYTE tabCode, int tab) {
  // A code carries two memberships, one in each half: 0x23 belongs to tab 3 by its low half and to
  // tab 32 by its high half.
  return tab == kQvtTabAll || (tabCode & 0x0F) == tab || (tabCode & 0xF0) == tab;
}

// A whole decimal number (digits only) within [low, high].
std::optional<int> Decimal(std::string_view text, int low, int high) {
  int value = 0;
  // from_chars stops at the first character that is no digit, so the end must be compared too:
  // "12a" parses as 12 but is refused. A minus sign does parse, and it is the lower bound that
  // turns it away.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// An ANSI text into a UTF-16 field of N characters; false when it does not fit whole.
template <size_t N>
bool PutText(std::string_view text, size_t maxBytes, WCHAR (&field)[N]) {
  // Clearing the field first also supplies the terminating null, since the conversion below writes
  // none and is allowed at most N - 1 characters. maxBytes limits the ANSI bytes, N the UTF-16
  // characters.
  std::fill(field, field + N, u'\0');
  if (text.size() > maxBytes) return false;
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  const int chars = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (chars <= 0 || static_cast<size_t>(chars) >= N) return false;
  return MultiByteToWideChar(CP_ACP, 0, text.data(), length, field, chars) == chars;
}

// An open file as the reader's byte source: each read asks the file for exactly its bytes.
class HandleByteSource final : public kvt::phone::ByteSource {
 public:
  explicit HandleByteSource(HANDLE file) : file_(file) {}
  bool ReadAt(uint64_t offset, void* dst, size_t n) override {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD got = 0;
    // The bound on n keeps the cast to DWORD exact. A read that returns fewer bytes than asked
    // counts as a failure, so callers get no half-filled buffer reported as good.
    return offset <= kLargestOffset && n <= kLargestOffset && SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) &&
           ReadFile(file_, dst, static_cast<DWORD>(n), &got, nullptr) && got == n;
  }
  uint64_t Size() override {
    LARGE_INTEGER size{};
    // A failed query gives 0, which the loader sees as a file too short for its header.
    return GetFileSizeEx(file_, &size) && size.QuadPart >= 0 ? static_cast<uint64_t>(size.QuadPart) : 0;
  }

 private:
  static constexpr uint64_t kLargestOffset = 0x7FFFFFFF;
  // Borrowed, not owned: uiCreateQVTData opens and closes it, and the source must not be used
  // after that.
  HANDLE file_;
};

// Appends the readable entries of one index table in slot order. The slot counts, the index and
// individualAt must be set up before the call.
void TakeTable(QvtAddressListInfo* record, kvt::phone::ByteSource& source, bool groups) {
  const auto& table = groups ? record->index->groups : record->index->individuals;
  const WORD slots = groups ? record->groupSlots : record->individualSlots;
  std::vector<uint8_t> bytes;
  for (WORD slot = 0; slot < slots; ++slot) {
    const TelIndexEntry& index = table[slot];
    if (index.kind == kvt::phone::kEntryEmpty) continue;
    QvtEntry entry;
    entry.group = groups;
    entry.slot = slot;
    entry.tabCode = index.tabCode;
    const uint8_t kind = groups ? kvt::phone::kRecordKindGroup : kvt::phone::kRecordKindIndividual;
    // The steps run left to right and stop at the first failure: the index must name the expected
    // kind, the record must be readable and carry the same kind itself, and only then is it
    // decoded.
    const bool read = index.kind == kind &&
                      ReadEntryRecord(source, index, kvt::phone::MaxRecordRead(groups), bytes) ==
                          kvt::phone::TelReadResult::kOk &&
                      kvt::phone::RecordKind(bytes) == kind &&
                      (groups ? DecodeGroupRecord(bytes, entry.team)
                              : DecodeKojinRecord(bytes, record->index->is0200, entry.person));
    if (!read) continue;  // this entry only: the rest of the book stays usable
    // Taken before the push, when the size is exactly the position the new entry will get. Groups
    // are not entered because member numbers refer to individuals.
    if (!groups) record->individualAt[slot] = static_cast<int>(record->entries.size());
    record->entries.push_back(std::move(entry));
  }
}

}  // namespace

// Values 1 to 11 fit in the low half of a tab code and the multiples of 16 in its high half, so
// BelongsToTab can compare one value with both halves without mixing them up.
const int QvtTabInfo[kQvtTabCount] = {kQvtTabAll, kQvtTabSearch, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                         16, 32, 48, 64, 80};

QvtLoad uiCreateQvtAddressListInfo(kvt::phone::ByteSource& file, QvtAddressListInfo* record) {
  if (record == nullptr) return QvtLoad::kUnreadable;
  kvt::phone::TelHeader header{};
  // The size is checked first, so a file shorter than the header is refused without a read.
  if (file.Size() < sizeof header || !file.ReadAt(0, &header, sizeof header)) return QvtLoad::kMalformed;
  const bool version0100 = std::memcmp(header.version, "0100", 4) == 0;
  if (std::memcmp(header.magic, kvt::phone::kTelMagic, 4) != 0 ||
      (!version0100 && std::memcmp(header.version, kvt::phone::kTelVersion0200, 4) != 0)) {
    return QvtLoad::kMalformed;
  }
  // Everything is built here and moved into the record only at the end, so a failed load leaves
  // the caller's earlier book intact. A successful one replaces it whole, search result included.
  QvtAddressListInfo made;
  made.index = std::make_unique<kvt::phone::TelIndex>();
  if (ReadTelIndex(file, *made.index) != kvt::phone::TelReadResult::kOk) return QvtLoad::kMalformed;
  if (made.index->is0200) {
    // These counts come from the file, so they are capped before they size individualAt and bound
    // the loop in TakeTable.
    made.individualSlots = std::min<WORD>(made.index->header.maxIndividuals, kvt::phone::kMaxIndividuals);
    made.groupSlots = std::min<WORD>(made.index->header.maxGroups, kvt::phone::kMaxGroups);
  } else {
    // For version 0100 the header's counts are not consulted; both tables are walked over a fixed
    // number of slots, and empty ones are skipped.
    made.individualSlots = kVersion0100Slots;
    made.groupSlots = kVersion0100Slots;
  }
  // -1 marks a slot without a usable individual. TakeTable overwrites it for the entries it could
  // decode, and uiQvtGroupMembers skips those still at -1.
  made.individualAt.assign(made.individualSlots, -1);
  TakeTable(&made, file, false);
  TakeTable(&made, file, true);
  *record = std::move(made);
  return QvtLoad::kOk;
}

QvtLoad uiCreateQvtAddressListInfo(std::span<const uint8_t> file, QvtAddressListInfo* record) {
  kvt::phone::MemoryByteSource source(file);
  return uiCreateQvtAddressListInfo(source, record);
}

QvtLoad uiCreateQVTData(LPCWSTR path, QvtAddressListInfo* record) {
  if (path == nullptr || record == nullptr) return QvtLoad::kUnreadable;
  // Sharing for writing lets the book be opened while another program holds it open for changes.
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return QvtLoad::kUnreadable;
  HandleByteSource source(file);
  const QvtLoad loaded = uiCreateQvtAddressListInfo(source, record);
  CloseHandle(file);
  return loaded;
}

// The view points into the entry's own text, so it is valid only while the entry stays unchanged.
// No value means that the entry has no such field, which differs from an empty text: a search
// skips the first but still compares the second. Groups offer only their reading.
std::optional<std::string_view> uiGetSrchString(const QvtEntry& entry, int field) {
  if (entry.group) return field == kQvtFieldReading ? std::optional<std::string_view>(entry.team.reading) : std::nullopt;
  switch (field) {
    case kQvtFieldReading: return entry.person.texts[kvt::phone::kTextReading];
    case kQvtFieldName: return entry.person.texts[kvt::phone::kTextName];
    case kQvtFieldCompany: return entry.person.texts[kvt::phone::kTextCompany];
    case kQvtFieldExtra: return entry.person.texts[kvt::phone::kTextExtra6];
    default: return std::nullopt;
  }
}

namespace {

// Entry a before entry b by the key text of the field (an entry without one has an empty key);
// std::string_view compares with char_traits<char>, which orders bytes as unsigned char.
bool uiSortCompare(const QvtAddressListInfo& record, size_t a, size_t b, int field) {
  const auto keyA = uiGetSrchString(record.entries[a], field), keyB = uiGetSrchString(record.entries[b], field);
  return (keyA ? *keyA : std::string_view()) < (keyB ? *keyB : std::string_view());
}

void uiSortList(const QvtAddressListInfo& record, std::vector<size_t>& list, int field) {
  // Entries with equal keys keep the order they came in, so among equal readings individuals stand
  // before groups, each in slot order.
  std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) { return uiSortCompare(record, a, b, field); });
}

}  // namespace

std::vector<size_t> uiQvtGetDispList(const QvtAddressListInfo& record, int tab) {
  if (tab == kQvtTabSearch) {
    // A copy is sorted, so the stored result stays in the order in which the search found it: by
    // reading. Sorting by the searched field then leaves equal keys in reading order.
    std::vector<size_t> list = record.searchResult;
    uiSortList(record, list, record.searchField);
    return list;
  }
  std::vector<size_t> list;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    if (BelongsToTab(record.entries[i].tabCode, tab)) list.push_back(i);
  }
  uiSortList(record, list, kQvtFieldReading);
  return list;
}

void uiSearchKeyword(QvtAddressListInfo* record, std::string_view keyword, int field, int condition) {
  // The keyword and each entry's text go through the same conversion, so they are compared in the
  // same form.
  const std::string wanted = uiConvertString(keyword);
  std::vector<size_t> found;
  // Kept outside the loop so that one string serves as the output for every entry.
  std::string converted;
  for (size_t i : uiQvtGetDispList(*record, kQvtTabAll)) {
    const auto text = uiGetSrchString(record->entries[i], field);
    if (!text) continue;
    uiConvertString(*text, converted);
    if (uiCompaString(converted, wanted, condition)) found.push_back(i);
  }
  record->searchResult = std::move(found);
  // Stored together with the result because uiQvtGetDispList sorts the search tab by it.
  record->searchField = field;
}

std::vector<size_t> uiQvtGroupMembers(const QvtAddressListInfo& record, const QvtEntry& group) {
  std::vector<size_t> members;
  // The written count comes from the record, so it is capped at the member array's size.
  const size_t slots = std::min<size_t>(group.team.writtenSlots, group.team.members.size());
  for (size_t k = 0; k < slots; ++k) {
    const uint16_t id = group.team.members[k];
    if (kvt::phone::IsEmptyMember(id) || id > record.individualAt.size()) continue;
    // Member numbers start at 1 while slots start at 0: member 5 is looked up at individualAt[4].
    // The lookup gives the position in entries, which is lower than the slot once earlier slots
    // were empty or unreadable.
    const int entry = record.individualAt[id - 1];
    if (entry >= 0) members.push_back(static_cast<size_t>(entry));
  }
  return members;
}

std::string uiMakeDispListString(const QvtEntry& entry) {
  // A row has four tabs for a group and for an individual alike, so the columns line up; a group
  // leaves company and speed dial empty.
  if (entry.group) return Fit(entry.team.name, kNameColumn) + '\t' + kGroupColumn + "\t\t\t";
  const KojinRecord& p = entry.person;
  std::string speedDial = p.ext[kvt::phone::kExtSpeedDial];
  // Short numbers are padded to three digits, "7" to "007". An empty one stays empty, and one of
  // three or more digits is left as it is.
  if (!speedDial.empty() && speedDial.size() < 3) speedDial.insert(0, 3 - speedDial.size(), '0');
  return Fit(p.texts[kvt::phone::kTextName], kNameColumn) + '\t' + Fit(p.texts[kvt::phone::kTextFax], kNumberColumn) +
         '\t' + Fit(p.texts[kvt::phone::kTextCompany], kCompanyColumn) + '\t' + speedDial + '\t';
}

// Turns an individual into the data for a fax address, or refuses it with a message number. 5017
// is set in advance and applies to each later refusal except the one that sets 5022. out is
// written only when all checks have passed; with a null pointer the function returns FALSE and
// sets no message.
BOOL uiChangeQVTtoAdressData(const QvtEntry& entry, LONG g4, FaxAddressData* out, LONG* messageId) {
  if (out == nullptr || messageId == nullptr) return FALSE;
  *messageId = 5017;
  if (entry.group) return FALSE;
  const KojinRecord& p = entry.person;
  FaxAddressData made{};
  const std::string& number = p.texts[kvt::phone::kTextFax];
  // npos comes back for an empty number as well as for one of spaces only, so both are refused.
  if (number.find_first_not_of(' ') == std::string::npos || !PutText(number, 128, made.number)) return FALSE;
  constexpr WORD kLineKinds[] = {2, 1, 0};
  // Checked before the lookup because the table has three entries. It reverses the order: 0
  // becomes 2, 1 stays 1 and 2 becomes 0.
  if (p.lineKind > 2) return FALSE;
  made.lineKind = kLineKinds[p.lineKind];
  if (!PutText(p.texts[kvt::phone::kTextName], 40, made.name) ||
      !PutText(p.texts[kvt::phone::kTextCompany], 82, made.company)) {
    return FALSE;
  }
  switch (p.commMode) {
    case 0: made.commMode = 0; break;
    case 1:
      // Mode 1 needs a positive g4. A negative value refuses with the general message 5017, zero
      // with 5022.
      if (g4 < 0) return FALSE;
      if (g4 == 0) {
        *messageId = 5022;
        return FALSE;
      }
      made.commMode = 2;
      break;
    // The numbering differs between the two records: the book's 1 becomes 2 and its 2 becomes 1.
    case 2: made.commMode = 1; break;
    default: return FALSE;
  }
  if (p.commSetting > 2) return FALSE;
  made.commSetting = p.commSetting;
  // The box number is read only for setting 1 and the relay station only for setting 2. Under
  // another setting the text is ignored, even if it is no number, and the field keeps its 0.
  if (made.commSetting == 1) {
    const auto box = Decimal(p.texts[kvt::phone::kTextBoxNumber], 1, 200);
    if (!box) return FALSE;
    made.boxNumber = static_cast<WORD>(*box);
  }
  if (made.commSetting == 2) {
    const auto station = Decimal(p.texts[kvt::phone::kTextRelayStation], 1, 99);
    if (!station) return FALSE;
    made.relayStation = static_cast<WORD>(*station);
  }
  // Unlike the fields above, an unexpected value does not refuse the entry but counts as 0.
  made.relayOutput = p.relayOutput == 1 ? 1 : 0;
  // The limits are ANSI bytes. A text that is too long refuses the whole entry; it is not cut,
  // since a shortened password or number would be a different one.
  if (!PutText(p.texts[kvt::phone::kTextBoxPassword], 8, made.boxPassword) ||
      !PutText(p.texts[kvt::phone::kTextRelayNumbers], 59, made.relayNumbers) ||
      !PutText(p.ext[kvt::phone::kExtFCode], 20, made.fCode) ||
      !PutText(p.ext[kvt::phone::kExtFCodePassword], 20, made.pCode)) {
    return FALSE;
  }
  made.numberKind = 0;
  *out = made;
  *messageId = 0;
  return TRUE;
}
