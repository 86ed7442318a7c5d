/*
 * Gives each test real files in a folder of its own and a way to make chosen reads, writes and
 * replacements fail. Files opened or created through the test file system are host files in a
 * wrapper that asks its owner before it reads or writes; the write budget and the read countdown
 * live in that owner, so all wrapped files share them. The fixture makes the folder first, then
 * the file system, then the context that works on it, and takes the context down before it deletes
 * the folder.
 */
#include "phone_harness.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace phone_test {

namespace {

// Passes every call to a host file, spends the owner's write budget and fails the read it names.
class BudgetFile final : public kvt::phone::File {
 public:
  BudgetFile(std::unique_ptr<kvt::phone::File> inner, TestFileSystem& owner)
      : inner_(std::move(inner)), owner_(owner) {}
  bool ReadAt(uint64_t offset, void* dst, size_t n) override {
    // ReadFails counts down as it answers, so it must be asked once per read: after FailRead(2)
    // the first read passes, the second fails and later ones pass again.
    return !owner_.ReadFails() && inner_->ReadAt(offset, dst, n);
  }
  uint64_t Size() override { return inner_->Size(); }
  bool WriteAt(uint64_t offset, const void* src, size_t n) override {
    if (!Allow(n)) return false;
    return inner_->WriteAt(offset, src, n);
  }
  bool Append(const void* src, size_t n, uint64_t& at) override {
    if (!Allow(n)) return false;
    return inner_->Append(src, n, at);
  }
  bool Sync() override { return inner_->Sync(); }

 private:
  // A write is allowed whole or refused whole. With 100 bytes left, a write of 60 passes and
  // leaves 40; one of 50 is then refused and spends nothing.
  bool Allow(size_t n) {
    if (!owner_.Failing()) return true;
    if (owner_.Budget() < static_cast<long long>(n)) return false;
    // The test above keeps the budget from going below zero, which would count as not failing and
    // let every later write through.
    owner_.Spend(n);
    return true;
  }
  std::unique_ptr<kvt::phone::File> inner_;
  TestFileSystem& owner_;
};

}  // namespace

std::unique_ptr<kvt::phone::File> TestFileSystem::Open(const std::string& path, bool forUpdate,
                                                       kvt::phone::OpenFailure& why) {
  auto file = kvt::phone::HostFileSystem().Open(path, forUpdate, why);
  return file ? std::make_unique<BudgetFile>(std::move(file), *this) : nullptr;
}

std::unique_ptr<kvt::phone::File> TestFileSystem::CreateUnique(const std::string& folder, const std::string& prefix,
                                                               std::string& path) {
  auto file = kvt::phone::HostFileSystem().CreateUnique(folder, prefix, path);
  if (!file) return nullptr;
  // Noted only after success, so tests can find the working copy's path here.
  created.push_back(path);
  return std::make_unique<BudgetFile>(std::move(file), *this);
}

bool TestFileSystem::Replace(const std::string& from, const std::string& to) {
  // With failReplace set the host is not called, so both files stay as they are.
  return !failReplace && kvt::phone::HostFileSystem().Replace(from, to);
}

std::optional<std::string> MapRegistry::Read(const std::string& key, const std::string& value, size_t maxBytes) {
  auto it = values.find(key + "\\" + value);
  // A value longer than maxBytes looks the same as a missing one; exactly maxBytes still fits.
  if (it == values.end() || it->second.size() > maxBytes) return std::nullopt;
  return it->second;
}

bool MapRegistry::Write(const std::string& key, const std::vector<std::pair<std::string, std::string>>& list) {
  // Tested before anything is stored, so a refused write changes no value.
  for (const std::string& ro : readOnlyKeys) {
    if (ro == key) return false;
  }
  for (const auto& [name, data] : list) values[key + "\\" + name] = data;
  return true;
}

void PhoneTest::SetUp() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/kvtphone-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;
  ASSERT_EQ(mkdir(TempFolder().c_str(), 0700), 0);
  files = std::make_unique<TestFileSystem>(TempFolder());
  utl = kvt::phone::CreateFaxUtl(*files, registry);
  ASSERT_NE(utl, nullptr);
}

void PhoneTest::TearDown() {
  TL_DestroyFaxUtl(utl);
  std::filesystem::remove_all(dir_);
}

void PhoneTest::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> PhoneTest::ReadFile(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty vector, not as an error.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> PhoneTest::LeftoverFiles(bool withTempFolder) const {
  std::vector<std::string> names;
  if (withTempFolder) {
    for (const auto& e : std::filesystem::directory_iterator(TempFolder())) names.push_back(e.path().string());
  }
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    // Tests for a name that starts with "tel"; neither "book.tel" nor the "temp" folder does.
    if (e.path().filename().string().rfind("tel", 0) == 0) names.push_back(e.path().string());
  }
  return names;
}

void PhoneTest::OpenBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
  WriteFile(Path(name), bytes);
  // A failed assertion here leaves only this helper; the calling test runs on.
  ASSERT_EQ(TL_openDataBase(utl, Path(name).c_str()), 0);
}

KojinInfo MakeKojin(const std::string& name, const std::string& reading, const std::string& fax) {
  KojinInfo k{};
  // Copies at most one byte less than the field into a zeroed struct, so a long text is cut but
  // still ends in a zero.
  std::strncpy(k.name, name.c_str(), sizeof k.name - 1);
  std::strncpy(k.reading, reading.c_str(), sizeof k.reading - 1);
  std::strncpy(k.faxNumber, fax.c_str(), sizeof k.faxNumber - 1);
  return k;
}

GroupInfo MakeGroup(const std::string& name, const std::string& reading) {
  GroupInfo g{};
  std::strncpy(g.name, name.c_str(), sizeof g.name - 1);
  std::strncpy(g.reading, reading.c_str(), sizeof g.reading - 1);
  return g;
}

}  // namespace phone_test
