// The phone-book search dialog's keyword search over a full phone book (9999 individuals with
// readings in hiragana, katakana and Latin letters, 5000 groups), written by the phone-book
// library: both conditions, with a keyword that needs normalising.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fax/qvt_address_list.h"
#include "fax/qvt_search_text.h"
#include "phonebook/fax_utl.h"
#include "phonebook/file_system.h"
#include "phonebook/tl_api.h"

namespace {

// Writes a complete phone book to a temporary file with the phone-book library, reads it back as
// bytes and loads it into the address list that the dialog's search works on. The library gets a
// settings store that finds nothing and refuses writes, so no user settings affect the book. The
// loaded record is built once and shared by the runs for both search conditions, and only the
// search itself is timed.
class NoSettings final : public kvt::phone::UserRegistry {
 public:
  std::optional<std::string> Read(const std::string&, const std::string&, size_t) override { return std::nullopt; }
  bool Write(const std::string&, const std::vector<std::pair<std::string, std::string>>&) override { return false; }
};

// Readings cycle through hiragana, full-width katakana and Latin words of several lengths.
constexpr const char* kReadings[] = {"\x82\xaa\x82\xad\x82\xb9\x82\xa2", "\x83\x4a\x83\x4e\x83\x5a\x83\x43",
                                     "yamada taro", "\x82\xe2\x82\xdc\x82\xae\x82\xbf\x82\xa9\x82\xa8\x82\xe8",
                                     "\x83\x70\x83\x93\x83\x5f"};

std::vector<uint8_t> FullBookBytes() {
  char pattern[] = "/tmp/kvtfaxlib-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string path = dir + "/full.tel";
  NoSettings settings;
  FaxUtl* utl = kvt::phone::CreateFaxUtl(kvt::phone::HostFileSystem(), settings);
  TL_createDataBase(utl, path.c_str());
  KojinInfo person{};
  std::strcpy(person.name, "Bench person");
  std::strcpy(person.company, "Ormix bench company");
  std::strcpy(person.faxNumber, "0123-456-789");
  for (int i = 0; i < 9999; ++i) {
    // Only the reading changes from person to person; the other fields stay as set above.
    std::strcpy(person.reading, kReadings[i % std::size(kReadings)]);
    WORD id = 0;
    TL_writeKojin(utl, &person, &id, -1);
  }
  GroupInfo group{};
  std::strcpy(group.name, "Bench group");
  std::strcpy(group.reading, "\x82\xb3\x82\xad\x82\xe7");
  const WORD members[] = {1, 2, 3};
  for (int i = 0; i < 5000; ++i) {
    WORD id = 0;
    TL_writeGroup(utl, &group, &id, 3, members);
  }
  // The database is closed and its handle destroyed before the file is read, so that the bytes are
  // those of a finished book.
  TL_closeDataBase(utl, 0);
  TL_DestroyFaxUtl(utl);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(dir);
  return bytes;
}

// The first call builds the book, which is slow, and later calls return the same record. Callers
// take it before their timed loop. Each search leaves its matches in this shared record.
QvtAddressListInfo& Loaded() {
  static QvtAddressListInfo record = [] {
    QvtAddressListInfo made;
    uiCreateQvtAddressListInfo(FullBookBytes(), &made);
    return made;
  }();
  return record;
}

void BM_KeywordSearch(benchmark::State& state) {
  QvtAddressListInfo& record = Loaded();
  // 9999 individuals and 5000 groups make 14999 entries; fewer would mean that some writes failed.
  if (record.entries.size() != 14999) state.SkipWithError("book incomplete");
  // The condition comes from the Arg values at the registration.
  const int condition = static_cast<int>(state.range(0));
  const char* keyword = "\xb6\xde\xb8";  // half-width ga ku: matches the hiragana readings
  for (auto _ : state) {
    uiSearchKeyword(&record, keyword, kQvtFieldReading, condition);
    benchmark::DoNotOptimize(record.searchResult.data());
  }
  // The 9999 individuals share five readings in turn, so each of the first four occurs 2000 times
  // and the fifth 1999 times. A result of 2000 therefore fits one matching reading and no groups,
  // under either condition.
  if (record.searchResult.size() != 2000) state.SkipWithError("unexpected matches");
}
BENCHMARK(BM_KeywordSearch)->Arg(kQvtSearchBegins)->Arg(kQvtSearchContains)->Unit(benchmark::kMillisecond);

}  // namespace
