// The fixture of tests that touch the platform: a fresh sandbox root per test, removed afterwards,
// and every injected fact, fault and folder back at its default.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kvt::test {

class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host folder of this test's sandbox root.
  const std::string& root() const { return root_; }

  // The whole content of a host file ("" when it cannot be read).
  static std::string ReadHostFile(const std::string& hostPath);
  // Writes a host file, making its folders.
  static void WriteHostFile(const std::string& hostPath, const std::string& content);

 private:
  std::string root_;
};

}  // namespace kvt::test
