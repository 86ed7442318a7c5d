// The phone book at its largest: 9999 individuals with every text at full length and 5000 groups,
// opened, walked, compacted on close and exported to CSV.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "phonebook/fax_utl.h"
#include "phonebook/file_system.h"
#include "phonebook/tl_api.h"

namespace {

// Settings are not part of these measurements.
class NoRegistry final : public kvt::phone::UserRegistry {
 public:
  // Reports every setting as absent, and Write below reports failure, so no settings are kept.
  std::optional<std::string> Read(const std::string&, const std::string&, size_t) override { return std::nullopt; }
  bool Write(const std::string&, const std::vector<std::pair<std::string, std::string>>&) override { return false; }
};

// Takes the array by reference so that N is its real size: N - 1 characters, then the terminator,
// the longest string the field can hold.
template <size_t N>
void Fill(char (&field)[N], char c) {
  std::memset(field, c, N - 1);
  field[N - 1] = '\0';
}

// Writes the whole book once in the constructor and closes it, so that each benchmark opens the
// finished file through a context of its own. The destructor removes the directory with everything
// in it, the CSV export included.
class FullBook {
 public:
  FullBook() {
    char pattern[] = "/tmp/kvtphone-bench-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
    dir_ = mkdtemp(pattern);
    path_ = dir_ + "/full.tel";
    FaxUtl* utl = NewContext();
    TL_createDataBase(utl, path_.c_str());
    KojinInfo k{};
    Fill(k.name, 'n');
    Fill(k.company, 'c');
    Fill(k.faxNumber, '0');
    Fill(k.extra5, 'e');
    Fill(k.relayStation, 'r');
    Fill(k.relayNumbers, '1');
    for (int i = 0; i < 9999; ++i) {
      // Readings spread over the kana rows: hiragana a, ka, sa ... repeated.
      std::strcpy(k.reading, i % 2 ? "\x82\xa9\x82\xa9" : "\x83\x41\x83\x41");
      WORD id = 0;
      TL_writeKojin(utl, &k, &id, -1);
    }
    GroupInfo g{};
    Fill(g.name, 'g');
    std::strcpy(g.reading, "\x82\xb3");
    std::vector<WORD> members(20);
    for (int i = 0; i < 5000; ++i) {
      // Ids stay within 1 to 9999. Group 0 gets 1, 14, 27 and so on up to 248, and group 1 starts
      // at 8; the steps of 13 span only 247, so no group lists a member twice.
      for (size_t m = 0; m < members.size(); ++m) members[m] = static_cast<WORD>(1 + (i * 7 + m * 13) % 9999);
      WORD id = 0;
      TL_writeGroup(utl, &g, &id, static_cast<WORD>(members.size()), members.data());
    }
    TL_closeDataBase(utl, 0);
    TL_DestroyFaxUtl(utl);
  }
  ~FullBook() { std::filesystem::remove_all(dir_); }

  FaxUtl* NewContext() { return kvt::phone::CreateFaxUtl(kvt::phone::HostFileSystem(), registry_); }
  const std::string& Path() const { return path_; }
  std::string Target(const char* name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
  std::string path_;
  NoRegistry registry_;
};

// Built on the first call and shared by the benchmarks below. Each of them calls it before its
// timed loop, so the slow build is not measured.
FullBook& Book() {
  static FullBook book;
  return book;
}

void BM_Open(benchmark::State& state) {
  FaxUtl* utl = Book().NewContext();
  for (auto _ : state) {
    if (TL_openDataBase(utl, Book().Path().c_str()) != 0) state.SkipWithError("open failed");
    TL_closeDataBase(utl, 0);
  }
  TL_DestroyFaxUtl(utl);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_SearchWalk(benchmark::State& state) {
  FaxUtl* utl = Book().NewContext();
  TL_openDataBase(utl, Book().Path().c_str());
  SrchData data{};
  for (auto _ : state) {
    WORD total = 0;
    TL_beginSRCH(utl, &total);
    int n = 0;
    while (TL_readSrchData(utl, &data) == 0) ++n;
    TL_endSRCH(utl);
    // 9999 individuals and 5000 groups make 14999 entries; a walk that ends early marks the run as
    // failed.
    if (n != 14999) state.SkipWithError("walk incomplete");
  }
  TL_closeDataBase(utl, 0);
  TL_DestroyFaxUtl(utl);
}
BENCHMARK(BM_SearchWalk)->Unit(benchmark::kMillisecond);

void BM_CompactingClose(benchmark::State& state) {
  FaxUtl* utl = Book().NewContext();
  for (auto _ : state) {
    // Only the close is timed; each turn needs a new open and write first, because the previous
    // turn closed the book.
    state.PauseTiming();
    TL_openDataBase(utl, Book().Path().c_str());
    TL_writeOkonomi(utl, 1, "Bench");  // makes the working copy
    state.ResumeTiming();
    if (TL_closeDataBase(utl, 0) != 0) state.SkipWithError("close failed");
  }
  TL_DestroyFaxUtl(utl);
}
BENCHMARK(BM_CompactingClose)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state) {
  FaxUtl* utl = Book().NewContext();
  TL_openDataBase(utl, Book().Path().c_str());
  std::vector<WORD> individuals(9999);
  std::vector<WORD> groups(5000);
  for (WORD i = 0; i < individuals.size(); ++i) individuals[i] = i + 1;
  // Group ids run from 16385 to 21384, clear of the individuals' 1 to 9999 and within a WORD.
  for (WORD i = 0; i < groups.size(); ++i) groups[i] = 16385 + i;
  const std::string target = Book().Target("export.csv");
  for (auto _ : state) {
    if (TL_writeSrchData(utl, individuals.data(), 9999, groups.data(), 5000, 0, target.c_str(), nullptr) != 0) {
      state.SkipWithError("export failed");
    }
  }
  TL_closeDataBase(utl, 0);
  TL_DestroyFaxUtl(utl);
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

}  // namespace
