/*
 * Checks the ICC test on files: profiles are written into the sandbox and the result codes for
 * good, refused, short, missing and null input are compared.
 */
#include "core/color/icc_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/path_map.h"
#include "support/sandbox_fixture.h"

namespace {

class IccCheckFile : public kvt::test::SandboxTest {
 protected:
  // Writes through the mapped host path but returns the Windows path, which is the form the
  // checked function takes.
  std::string Put(const char* name, std::string bytes) {
    const std::string path = std::string("c:\\icc\\") + name;
    WriteHostFile(kvt::HostPath(std::u16string(path.begin(), path.end())), bytes);
    return path;
  }
  // Builds exactly 132 bytes, zero except for four tags of four characters.
  static std::string Head(const char* cls, const char* pcs) {
    std::string h(132, '\0');
    std::memcpy(&h[12], cls, 4);
    std::memcpy(&h[16], "RGB ", 4);
    std::memcpy(&h[20], pcs, 4);
    std::memcpy(&h[36], "acsp", 4);
    return h;
  }
};

TEST_F(IccCheckFile, ReadsTheFirst132Bytes) {
  // The 500 bytes behind the header must not change the answer.
  EXPECT_EQ(cil_Check_ICC_Prof(Put("mon.icc", Head("mntr", "XYZ ") + std::string(500, 'x')).c_str()), 0);
  EXPECT_EQ(cil_Check_ICC_Prof(Put("prtr.icc", Head("prtr", "XYZ ")).c_str()), -6);
  EXPECT_EQ(cil_Check_ICC_Prof(Put("short.icc", std::string(100, 'a')).c_str()), -3);
  EXPECT_EQ(cil_Check_ICC_Prof("c:\\icc\\missing.icc"), -2);
  EXPECT_EQ(cil_Check_ICC_Prof(nullptr), -1);
}

}  // namespace
