// Phone-book files from arbitrary bytes, walked as the phone-book search dialog walks them in the
// Japanese code page: loaded, every tab listed with its lines, every group's members resolved, every
// individual turned into a recipient, and a keyword searched in every field under both conditions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fax/qvt_address_list.h"
#include "platform/win/codepage.h"

namespace {

constexpr UINT kShiftJis = 932;
// A hiragana "ka", a half-width katakana "ka" and a Latin letter: keywords the normalisation changes.
constexpr std::string_view kKeywords[] = {"\x82\xa9", "\xb6", "o"};
constexpr LONG kG4Installed = 1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return kvt::test::SetAnsiCodePage(kShiftJis) ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QvtAddressListInfo record;
  if (uiCreateQvtAddressListInfo(std::span<const uint8_t>(data, size), &record) != QvtLoad::kOk) return 0;
  for (int tab : QvtTabInfo) {
    for (size_t i : uiQvtGetDispList(record, tab)) {
      const QvtEntry& entry = record.entries[i];
      uiMakeDispListString(entry);
      if (entry.group) {
        uiQvtGroupMembers(record, entry);
        continue;
      }
      FaxAddressData recipient{};
      LONG message = 0;
      uiChangeQVTtoAdressData(entry, kG4Installed, &recipient, &message);
    }
  }
  for (std::string_view keyword : kKeywords) {
    for (int field : {kQvtFieldReading, kQvtFieldName, kQvtFieldCompany, kQvtFieldExtra}) {
      for (int condition : {0, 1}) {
        uiSearchKeyword(&record, keyword, field, condition);
        uiQvtGetDispList(record, kQvtTabSearch);
      }
    }
  }
  return 0;
}
