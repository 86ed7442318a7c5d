/*
 * Keeps two things for the whole process: a record of the last refused write and of the files
 * made, behind one mutex, and a gate for making files. FileMaking holds the gate shared, and
 * StopMakingFiles takes it exclusively for good. Calling StopMakingFiles before
 * FilesMadeByThisProcess therefore gives a list that no file still being made can miss.
 */
#include "platform/win/file_record.h"

#include <cerrno>
#include <mutex>
#include <set>

#include "platform/win/test_hooks.h"

namespace kvt::win {

namespace {

// Never destroyed: files may be written and deleted while the process exits.
struct FileRecord {
  std::mutex lock;
  std::optional<kvt::test::WriteFailure> lastFailure;
  std::set<std::string> made;
};

FileRecord& Record() {
  static auto* record = new FileRecord;
  return *record;
}

std::shared_mutex& MakingGate() {
  static auto* gate = new std::shared_mutex;
  return *gate;
}

}  // namespace

void NoteWriteFailure(const std::string& hostPath, int reason) {
  FileRecord& record = Record();
  std::lock_guard<std::mutex> guard(record.lock);
  // Counts failures from 1, so that a reader can tell a repeated failure from the old one even
  // when path and reason are equal.
  const uint64_t ordinal = record.lastFailure ? record.lastFailure->ordinal + 1 : 1;
  record.lastFailure = kvt::test::WriteFailure{hostPath, reason, ordinal};
}

unsigned WriteErrorOf(int reason) {
  return reason == ENOSPC || reason == EFBIG || reason == EDQUOT ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
}

// Shared, so threads can make files side by side. A thread that holds one must not call
// StopMakingFiles, which would wait for it forever.
FileMaking::FileMaking() : lock_(MakingGate()) {}

void NoteFileMade(const std::string& hostPath) {
  FileRecord& record = Record();
  std::lock_guard<std::mutex> guard(record.lock);
  record.made.insert(hostPath);
}

void NoteFileGone(const std::string& hostPath) {
  FileRecord& record = Record();
  std::lock_guard<std::mutex> guard(record.lock);
  record.made.erase(hostPath);
}

void NoteFileMoved(const std::string& from, const std::string& to) {
  FileRecord& record = Record();
  std::lock_guard<std::mutex> guard(record.lock);
  // A file the process did not make does not enter the set by being moved.
  if (record.made.erase(from) != 0) record.made.insert(to);
}

}  // namespace kvt::win

namespace kvt::test {

std::optional<WriteFailure> LastWriteFailure() {
  kvt::win::FileRecord& record = kvt::win::Record();
  std::lock_guard<std::mutex> guard(record.lock);
  return record.lastFailure;
}

void StopMakingFiles() {
  kvt::win::MakingGate().lock();  // never let go: the process is ending
}

std::vector<std::string> FilesMadeByThisProcess() {
  kvt::win::FileRecord& record = kvt::win::Record();
  std::lock_guard<std::mutex> guard(record.lock);
  return {record.made.begin(), record.made.end()};
}

}  // namespace kvt::test
