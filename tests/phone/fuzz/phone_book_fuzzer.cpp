// Phone-book files from arbitrary bytes: opened, counted, every entry and group read, the tag walks
// and the search walk run, favourite names read, one entry added, and the book closed with
// compaction.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <optional>
#include <string>

#include "phonebook/fax_utl.h"
#include "phonebook/file_system.h"
#include "phonebook/tl_api.h"
#include "phonebook/user_registry.h"

namespace {

// Feeds each input to the library as a file on disk, since a book is opened by path. The folder
// and the registry stub last for the whole process, while the book file is overwritten and the
// context made anew for each input. Walk runs only if the book opens and its counts can be read.
// Most results are ignored because a damaged book may rightly be refused.
constexpr WORD kMostSteps = 300;  // entries and walk steps per book; more only repeats the same reads

class NoRegistry final : public kvt::phone::UserRegistry {
 public:
  std::optional<std::string> Read(const std::string&, const std::string&, size_t) override { return std::nullopt; }
  bool Write(const std::string&, const std::vector<std::pair<std::string, std::string>>&) override { return true; }
};

// The folder is made once, on first use, and the process id in its name keeps fuzzers running in
// parallel from overwriting each other's book.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string f = "/tmp/kvt-phone-fuzz-" + std::to_string(getpid());
    mkdir(f.c_str(), 0700);
    return f;
  }();
  return folder;
}

void Walk(FaxUtl* utl, WORD individuals, WORD groups) {
  TL_getFileVersion(utl);
  // The range goes one past the count to try an id that may be empty. The sum is computed as int,
  // so a count of 65535 does not wrap to 0.
  for (WORD id = 1; id <= individuals + 1 && id <= kMostSteps; ++id) {
    KojinInfo k{};
    TL_readKojin(utl, &k, id);
  }
  for (WORD n = 0; n <= groups && n < kMostSteps; ++n) {
    const WORD id = static_cast<WORD>(0x4001 + n);  // group ids follow the individuals' range
    if (TL_openGroup(utl, id) != 0) continue;
    GroupInfo g{};
    TL_readGroupData(utl, &g);
    SrchData member{};
    // The step limit ends the walk even if a damaged book makes it very long.
    for (WORD step = 0; step < kMostSteps && TL_readGroupMember(utl, &member) == 0; ++step) {
    }
    TL_closeGroup(utl);
  }
  for (BYTE tag : {0x00, 0x03, 0x0B, 0x20, 0x23, 0x50}) {
    if (TL_openTag(utl, tag) != 0) continue;
    WORD count = 0;
    TL_readTagWeightCount(utl, tag, &count);
    SrchData s{};
    for (WORD step = 0; step < kMostSteps && TL_readTagData(utl, &s, tag) == 0; ++step) {
    }
    TL_closeTag(utl);
  }
  WORD total = 0;
  if (TL_beginSRCH(utl, &total) == 0) {
    SrchData s{};
    for (WORD step = 0; step < kMostSteps && TL_readSrchData(utl, &s) == 0; ++step) {
    }
    TL_endSRCH(utl);
  }
  // Index 0 returns all five names, 5 * 16 = 80 bytes, so the buffer must hold the whole set and
  // not one name.
  char names[5 * 16 + 16] = {};
  for (WORD index = 0; index <= 5; ++index) TL_readOkonomi(utl, index, names);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NoRegistry registry;
  const std::string path = Folder() + "/book.tel";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  FaxUtl* utl = kvt::phone::CreateFaxUtl(kvt::phone::HostFileSystem(), registry);
  if (utl == nullptr) return 0;
  if (TL_openDataBase(utl, path.c_str()) == 0) {
    WORD individuals = 0, groups = 0;
    if (TL_readDataCount(utl, &individuals, &groups) == 0) Walk(utl, individuals, groups);
    KojinInfo k{};
    std::snprintf(k.name, sizeof k.name, "Fuzz");
    std::snprintf(k.faxNumber, sizeof k.faxNumber, "0123");
    WORD id = 0;
    TL_writeKojin(utl, &k, &id, 0);
    TL_closeDataBase(utl, 0);
  }
  TL_DestroyFaxUtl(utl);
  return 0;
}
