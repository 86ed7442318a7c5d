// The phone-book search dialog's address-list record: a phone-book file read whole through the
// phone-book reader, its individuals and groups as entries, the entries of a tab in listing order,
// the keyword search and the conversion of an individual into a recipient.
#pragma once

#include "core/zolt/fax_records.h"
#include "phonebook/telfile/tel_reader.h"
#include "phonebook/telfile/tel_records.h"
#include "platform/win/types.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct QvtEntry {
  bool group = false;
  WORD slot = 0;
  BYTE tabCode = 0;
  kvt::phone::KojinRecord person;  // an individual
  kvt::phone::GroupRecord team;    // a group
};

// What the dialog took from the file when it loaded; the file is not read again while it is open.
struct QvtAddressListInfo {
  std::unique_ptr<kvt::phone::TelIndex> index;
  WORD individualSlots = 0;  // 1024 for "0100", the header's maximum for "0200"
  WORD groupSlots = 0;
  std::vector<QvtEntry> entries;          // individuals in slot order, then groups
  std::vector<int> individualAt;          // entry of individual slot s, -1 for none
  std::vector<size_t> searchResult;       // entries found by the last search
  int searchField = 0;                    // the field that search used, its sort key
};

// How a file loads: a file that cannot be opened or read (warning 5007), one whose header or index
// is not a phone book's (warning 5008).
enum class QvtLoad { kOk, kUnreadable, kMalformed };
inline constexpr LONG kQvtUnreadableMessage = 5007;
inline constexpr LONG kQvtMalformedMessage = 5008;

// Opens the file at path (shared for reading and writing) and takes in its index and the records the
// index points at, each no longer than a record can be: the file's size never decides what is
// read. Entries whose record lies outside the file, is too long, of the wrong kind or does not
// decode are left out one by one; the rest of the book stays usable.
QvtLoad uiCreateQVTData(LPCWSTR path, QvtAddressListInfo* record);
QvtLoad uiCreateQvtAddressListInfo(kvt::phone::ByteSource& file, QvtAddressListInfo* record);
// The same for a whole file in memory.
QvtLoad uiCreateQvtAddressListInfo(std::span<const uint8_t> file, QvtAddressListInfo* record);

// Tab values: all entries, the search result; 1-11 reading rows; 16, 32 ... 80 favourites.
inline constexpr int kQvtTabAll = 15;
inline constexpr int kQvtTabSearch = 255;
inline constexpr int kQvtTabCount = 18;
// The tab values in tab order.
extern const int QvtTabInfo[kQvtTabCount];

// Search fields of combo 4502.
inline constexpr int kQvtFieldReading = 0;
inline constexpr int kQvtFieldName = 1;
inline constexpr int kQvtFieldCompany = 2;
inline constexpr int kQvtFieldExtra = 3;

// The entry's text for a search field; none for a group's fields other than the reading.
std::optional<std::string_view> uiGetSrchString(const QvtEntry& entry, int field);

// The entries of a tab (indices into record.entries), ascending by the key of the reading field,
// or for the search results of the field the search used (unsigned byte order, stable).
std::vector<size_t> uiQvtGetDispList(const QvtAddressListInfo& record, int tab);

// Every entry whose text for field matches the keyword (ANSI) under the condition, in listing
// order of the all tab, becomes the search result.
void uiSearchKeyword(QvtAddressListInfo* record, std::string_view keyword, int field, int condition);

// The individuals a group adds: the member slots the word at 12 counts, empty slots and ids that
// are no used individual slot skipped.
std::vector<size_t> uiQvtGroupMembers(const QvtAddressListInfo& record, const QvtEntry& group);

// The phone-book list line: name, fax number, company, speed-dial number, tab-separated and
// tab-ended (a group: its name and "(GROUP)").
std::string uiMakeDispListString(const QvtEntry& entry);

// An individual as a recipient. g4 is item 0x1010 (-1 unreadable). 0 with *messageId 5017 (the
// entry cannot be used: a text too long for its field, a value out of range) or 5022 (mode needs
// the G4 option); 1 with *messageId 0.
BOOL uiChangeQVTtoAdressData(const QvtEntry& entry, LONG g4, FaxAddressData* out, LONG* messageId);
