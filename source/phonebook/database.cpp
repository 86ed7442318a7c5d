/*
 * Keeps one phone book open as a file plus an in-memory index, and puts off touching the user's
 * file until a close that saves. Open loads the index and leaves the file as it is. The first
 * change goes through EnsureWorkingCopy, which swaps both file and index for a private copy; later
 * records are appended there while entries change only in memory. Close(false) compacts a modified
 * book into a new file and moves that over the original path. A call that changes an entry or
 * appends a record must therefore come after EnsureWorkingCopy.
 */
#include "phonebook/database.h"

#include <cstring>

#include "phonebook/compaction.h"
#include "phonebook/temp_file.h"
#include "phonebook/telfile/sjis.h"
#include "phonebook/telfile/tel_records.h"

namespace kvt::phone {

namespace {

constexpr size_t kCopyChunk = 1 << 16;

// Copies every byte of an open file into a new one.
bool CopyContents(File& from, File& to) {
  const uint64_t size = from.Size();
  std::vector<uint8_t> chunk(kCopyChunk);
  // The last chunk is cut to what remains: 160112 bytes go as 65536, 65536 and 29040. An empty
  // source copies nothing and succeeds.
  for (uint64_t at = 0; at < size; at += chunk.size()) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - at));
    if (!from.ReadAt(at, chunk.data(), n) || !to.WriteAt(at, chunk.data(), n)) return false;
  }
  return true;
}

// Entries are copied as raw structs, so the memory layout of TelIndexEntry is the file layout. The
// caller must keep offset plus count entries inside the image; nothing here checks it.
void PutEntries(std::vector<uint8_t>& image, uint32_t offset, const TelIndexEntry* entries, size_t count) {
  std::memcpy(image.data() + offset, entries, count * sizeof(TelIndexEntry));
}

}  // namespace

// Each table is one array in memory but two regions in the file: the first kBaseSlots entries,
// then the extension entries elsewhere. Bytes that no region covers stay zero, and the image ends
// where the records begin.
std::vector<uint8_t> IndexRegionsImage(const TelIndex& index) {
  std::vector<uint8_t> image(kRecordsOffset0200, 0);
  std::memcpy(image.data() + kHeaderOffset, &index.header, sizeof(TelHeader));
  std::memcpy(image.data() + kOkonomiOffset, &index.okonomi, sizeof(OkonomiBlock));
  PutEntries(image, kIndividualBaseOffset, index.individuals.data(), kBaseSlots);
  PutEntries(image, kGroupBaseOffset, index.groups.data(), kBaseSlots);
  PutEntries(image, kIndividualExtOffset, index.individuals.data() + kBaseSlots, kExtensionSlots);
  PutEntries(image, kGroupExtOffset, index.groups.data() + kBaseSlots, kExtensionSlots);
  return image;
}

std::vector<uint8_t> EmptyPhoneBookImage() {
  TelIndex index;
  std::memcpy(index.header.magic, kTelMagic, 4);
  std::memcpy(index.header.version, kTelVersion0200, 4);
  index.header.maxIndividuals = kMaxIndividuals;
  index.header.maxGroups = kMaxGroups;
  index.okonomi.nameCount = kOkonomiNames;
  return IndexRegionsImage(index);
}

// Destruction drops unsaved changes; only an explicit Close(false) writes them back.
Database::~Database() {
  if (IsOpen()) Close(true);
}

// The reference points into index_, which EnsureWorkingCopy and Release replace, so take it after
// those calls and don't hold it across them. The slot isn't range-checked.
TelIndexEntry& Database::Entry(Table table, uint16_t slot) {
  return table == Table::kGroups ? index_->groups[slot] : index_->individuals[slot];
}

int16_t Database::LoadIndex(File& file, TelIndex& index) {
  switch (ReadTelIndex(file, index)) {
    case TelReadResult::kOk:
      return kTlOk;
    case TelReadResult::kShortRead:
    case TelReadResult::kBadContent:
      break;
  }
  Fail(err::kFileRead);
  return kTlFailed;
}

int16_t Database::Create(const std::string& path) {
  if (IsOpen()) return kTlFailed;
  // The new file is built beside the target and moved over it whole, so a failed create loses
  // nothing that was there.
  TempFile created(*files_, FolderOf(path));
  if (!created.Made()) {
    Fail(err::kFileCreate);
    return kTlFailed;
  }
  const std::vector<uint8_t> image = EmptyPhoneBookImage();
  if (!created.Handle().WriteAt(0, image.data(), image.size())) {
    Fail(err::kFileWrite);
    return kTlFailed;
  }
  if (!created.ReplaceOver(path)) {
    Fail(err::kFileCreate);
    return kTlFailed;
  }
  const int16_t result = Open(path);
  // Create reports a sharing conflict as a plain failure, so the error Open recorded is replaced
  // to match.
  if (result == kTlInUse) Fail(err::kCannotOpenOrCopy);
  return result == kTlOk ? kTlOk : kTlFailed;
}

int16_t Database::Open(const std::string& path) {
  if (IsOpen()) return kTlFailed;
  auto index = std::unique_ptr<TelIndex>(new (std::nothrow) TelIndex);
  if (index == nullptr) {
    Fail(err::kBuffersNoMemory);
    return kTlFailed;
  }
  OpenFailure why = OpenFailure::kNone;
  std::unique_ptr<File> file = files_->Open(path, false, why);
  if (file == nullptr) {
    const bool sharing = why == OpenFailure::kSharingViolation;
    Fail(sharing ? err::kOpenSharing : err::kCannotOpenOrCopy);
    return sharing ? kTlInUse : kTlFailed;
  }
  // File and index stay in locals until the index has loaded, so a failed open leaves the object
  // closed.
  if (LoadIndex(*file, *index) != kTlOk) return kTlFailed;
  file_ = std::move(file);
  index_ = std::move(index);
  path_ = path;
  ReclassifyOther();
  return kTlOk;
}

void Database::ReclassifyOther() {
  std::string reading;
  std::vector<uint8_t> record;
  auto refile = [&](Table table, uint16_t slots) {
    for (uint16_t slot = 0; slot < slots; ++slot) {
      TelIndexEntry& entry = Entry(table, slot);
      if (entry.kind == kEntryEmpty || KanaRowOfTab(entry.tabCode) != kKanaRowOther) continue;
      // An unreadable record stays under "other".
      if (ReadEntryRecord(*file_, entry, MaxRecordRead(table == Table::kGroups), record) != TelReadResult::kOk ||
          !DecodeReading(record, reading)) {
        continue;
      }
      // Only the in-memory tab changes, and modified_ is not set, so opening and closing a book
      // unchanged never rewrites it. The favourite part of the tab is kept.
      entry.tabCode = MakeTab(KanaRowOf(reading), FavouriteOfTab(entry.tabCode));
    }
  };
  refile(Table::kIndividuals, kTableSlots);
  refile(Table::kGroups, kMaxGroups);
}

int16_t Database::EnsureWorkingCopy() {
  if (modified_) return kTlOk;
  // The copy is made and read before the phone-book file is let go, so a failure leaves the phone
  // book open as it was.
  TempFile copy(*files_, files_->TempFolder());
  auto index = std::unique_ptr<TelIndex>(new (std::nothrow) TelIndex);
  if (!copy.Made() || index == nullptr || !CopyContents(*file_, copy.Handle())) {
    Fail(index == nullptr ? err::kBuffersNoMemory : err::kCannotOpenOrCopy);
    return kTlFailed;
  }
  if (LoadIndex(copy.Handle(), *index) != kTlOk) return kTlFailed;
  file_ = copy.Keep(workingCopyPath_);
  index_ = std::move(index);
  modified_ = true;
  // The index was read afresh from the copied file, which still holds the old tabs, so the
  // refiling done at Open has to be repeated.
  ReclassifyOther();
  return kTlOk;
}

bool Database::ReadRecord(Table table, uint16_t slot, std::vector<uint8_t>& out) {
  if (ReadEntryRecord(*file_, Entry(table, slot), MaxRecordRead(table == Table::kGroups), out) ==
      TelReadResult::kOk) {
    return true;
  }
  Fail(err::kFileRead);
  return false;
}

bool Database::AppendRecord(const std::vector<uint8_t>& record, uint32_t& offset) {
  uint64_t at = 0;
  // Entries hold 32-bit offsets, so growth past that range is refused before anything is written:
  // 4294967000 bytes plus a record of 300 exceeds 4294967295.
  if (file_->Size() + record.size() > UINT32_MAX || !file_->Append(record.data(), record.size(), at)) {
    Fail(err::kFileWrite);
    return false;
  }
  offset = static_cast<uint32_t>(at);
  return true;
}

int16_t Database::CompactAndReplace() {
  // Compaction assigns new offsets, so it works on a copy. If it fails, index_ still matches the
  // working copy.
  auto index = std::unique_ptr<TelIndex>(new (std::nothrow) TelIndex(*index_));
  if (index == nullptr) {
    Fail(err::kCloseNoMemory);
    return kTlFailed;
  }
  // Compacted beside the phone book so that it replaces it in one rename, and only when complete.
  TempFile target(*files_, FolderOf(path_));
  if (!target.Made() || !CompactInto(*file_, *index, target.Handle()) || !target.ReplaceOver(path_)) {
    Fail(err::kCloseFailed);
    return kTlFailed;
  }
  return kTlOk;
}

int16_t Database::Close(bool discard) {
  if (!IsOpen()) {
    Fail(err::kNothingOpen);
    return kTlFailed;
  }
  // A failed save returns before Release: the book stays open with its changes, and the caller can
  // try again or discard.
  if (modified_ && !discard && CompactAndReplace() != kTlOk) return kTlFailed;
  Release();
  return kTlOk;
}

void Database::Release() {
  // The file object goes before its path is removed, since Windows normally refuses to delete an
  // open file. The path is empty unless a working copy was made, so the phone book itself is not
  // deleted here.
  file_.reset();
  if (!workingCopyPath_.empty()) files_->Remove(workingCopyPath_);
  workingCopyPath_.clear();
  index_.reset();
  path_.clear();
  modified_ = false;
}

}  // namespace kvt::phone
