/*
 * Gives each test its own new folder as sandbox root and resets the platform's state before and
 * after the test. SetUp names the new root before it resets; TearDown resets before it deletes the
 * folder.
 */
#include "support/sandbox_fixture.h"

#include "platform/win/sandbox.h"
#include "platform/win/test_hooks.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace kvt::test {

void SandboxTest::SetUp() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvttest.XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  ASSERT_NE(mkdtemp(buffer.data()), nullptr) << "cannot make a sandbox root under " << pattern;
  root_ = buffer.data();
  kvt::sandbox::SetRoot(root_);
  ResetPlatformState();
}

void SandboxTest::TearDown() {
  ResetPlatformState();
  std::error_code ignored;
  // The root is empty when SetUp could not make it, as TearDown runs even then. The error code
  // keeps a failed removal from throwing.
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

std::string SandboxTest::ReadHostFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void SandboxTest::WriteHostFile(const std::string& hostPath, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
  std::ofstream(hostPath, std::ios::binary | std::ios::trunc) << content;
}

}  // namespace kvt::test
