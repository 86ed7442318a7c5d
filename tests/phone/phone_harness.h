// Test scaffolding for the phone book: a fresh folder per test, a file system that can fail writes
// and reads,
// and a context over them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "phonebook/fax_utl.h"
#include "phonebook/file_system.h"
#include "phonebook/tl_api.h"
#include "phonebook/user_registry.h"

namespace phone_test {

// Host files, with the temporary folder moved into the test's folder and an optional write budget.
class TestFileSystem final : public kvt::phone::FileSystem {
 public:
  explicit TestFileSystem(std::string tempFolder) : temp_(std::move(tempFolder)) {}

  // Every write after budget more bytes fails (across all files made or opened from now on).
  void FailWritesAfter(long long budget) { budget_ = budget; }
  void StopFailing() { budget_ = -1; }
  // The n-th read from now (1 the next) fails, once.
  void FailRead(int n) { readsToFail_ = n; }
  bool ReadFails() { return readsToFail_ > 0 && --readsToFail_ == 0; }
  long long Budget() const { return budget_; }
  void Spend(size_t n) { budget_ -= static_cast<long long>(n); }
  bool Failing() const { return budget_ >= 0; }

  std::unique_ptr<kvt::phone::File> Open(const std::string& path, bool forUpdate,
                                         kvt::phone::OpenFailure& why) override;
  std::unique_ptr<kvt::phone::File> CreateUnique(const std::string& folder, const std::string& prefix,
                                                 std::string& path) override;
  std::string TempFolder() override { return temp_; }
  bool Replace(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override { return kvt::phone::HostFileSystem().Remove(path); }
  void AdoptAccessRights(const std::string& model, const std::string& path) override {
    kvt::phone::HostFileSystem().AdoptAccessRights(model, path);
  }

  bool failReplace = false;
  std::vector<std::string> created;  // every file made by CreateUnique

 private:
  std::string temp_;
  long long budget_ = -1;
  int readsToFail_ = 0;
};

// Registry values kept in a map: key\value -> data; keys listed in readOnlyKeys cannot be written.
class MapRegistry final : public kvt::phone::UserRegistry {
 public:
  std::optional<std::string> Read(const std::string& key, const std::string& value, size_t maxBytes) override;
  bool Write(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values) override;
  std::map<std::string, std::string> values;
  std::vector<std::string> readOnlyKeys;
};

class PhoneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string TempFolder() const { return dir_ + "/temp"; }
  void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> ReadFile(const std::string& path) const;
  // Names in the temporary folder (unless only the test's folder is asked for), and "tel" files
  // left in the test's folder.
  std::vector<std::string> LeftoverFiles(bool withTempFolder = true) const;
  kvt::phone::TlError LastError() const { return utl->db.LastError(); }

  // A fresh phone book with the given file contents, opened.
  void OpenBytes(const std::vector<uint8_t>& bytes, const std::string& name = "book.tel");

  std::string dir_;
  std::unique_ptr<TestFileSystem> files;
  MapRegistry registry;
  FaxUtl* utl = nullptr;
};

// A KojinInfo with the given name, reading and fax number.
KojinInfo MakeKojin(const std::string& name, const std::string& reading, const std::string& fax = "0123");
GroupInfo MakeGroup(const std::string& name, const std::string& reading);

}  // namespace phone_test
