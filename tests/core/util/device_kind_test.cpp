/*
 * Loads two sample models' main files and checks the device kind and the two capability words read
 * from them. SampleModel keeps one result for the image open and the version check, so the test
 * asserts it before querying the file. Null files are tried last and must be refused.
 */
#include "core/util/device_kind.h"

#include "core/ddd/ddd_format.h"
#include "core/util/capability.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A sample model's main file, opened from the build's driver directory.
class SampleModel {
 public:
  explicit SampleModel(const std::string& fileName) {
    std::ifstream in(std::string(KVT_BIN_DIR) + "/" + fileName, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    result_ = DFILE_OpenImage(&file_, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), nullptr);
    // The version check runs only on an image that opened, so result_ keeps the first failure.
    if (result_ == DDD_OK) result_ = ddd_VersionCheck(&file_);
  }
  ~SampleModel() { DFILE_CloseFileX(&file_); }
  // A copy would close the same file a second time.
  SampleModel(const SampleModel&) = delete;
  SampleModel& operator=(const SampleModel&) = delete;

  DddOpenFile* file() { return &file_; }
  WORD result() const { return result_; }

 private:
  DddOpenFile file_{};
  WORD result_ = 1;
};

TEST(DeviceKind, SampleModelsGiveTheirKindAndCapabilityWords) {
  struct Case {
    const char* file;
    WORD kind;
    DWORD word0;
    DWORD word1;
  } cases[] = {{"MFC4500.DDD", kDeviceFax, 0x0807000C, 0x000000C3}, {"PM2200.DDD", kDevicePrinter, 0x00400000, 0}};
  for (const Case& c : cases) {
    SampleModel model(c.file);
    ASSERT_EQ(model.result(), DDD_OK) << c.file;
    EXPECT_EQ(qvLib_WhatDevice(model.file(), nullptr), c.kind) << c.file;
    // Starting at 1 shows that the 0 expected for PM2200's second word was really written.
    DWORD words[2] = {1, 1};
    ASSERT_TRUE(qvLib_GetDDDCapabilities(model.file(), words)) << c.file;
    EXPECT_EQ(words[0], c.word0) << c.file;
    EXPECT_EQ(words[1], c.word1) << c.file;
    // Number 32 is the lowest bit of the second word: set in 0xC3, clear in 0.
    EXPECT_EQ(qvLib_CheckCapability_Indirect(model.file(), kCapabilityNumberBase + 32), (c.word1 & 1) != 0) << c.file;
    EXPECT_EQ(qvLib_CheckCapability_Indirect(model.file(), c.word0), TRUE) << c.file;
  }
  DWORD words[2];
  EXPECT_FALSE(qvLib_GetDDDCapabilities(nullptr, words));
  EXPECT_FALSE(qvLib_CheckCapability_Indirect(nullptr, 1));
  EXPECT_EQ(qvLib_WhatDevice(nullptr, nullptr), 0);
}

}  // namespace
