// The ANSI user-name and computer-name queries keep the buffer rules of their wide forms.
#include <gtest/gtest.h>

#include "platform/win/system.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <optional>
#include <string>

namespace {

using NameQueryAnsiTest = kvt::test::SandboxTest;

// One row for each query, with its setter and the points where the two differ, so that a single
// test body serves both.
struct AnsiNameCase {
  const char* name;
  BOOL(WINAPI* query)(LPSTR, LPDWORD);
  void (*setName)(std::optional<std::u16string>);
  DWORD shortBufferError;
  DWORD successSizeExtra;  // 1 when the size given back on success counts the NUL
};

const AnsiNameCase kAnsiNameCases[] = {
    {"user name", GetUserNameA, kvt::test::SetUserName, ERROR_INSUFFICIENT_BUFFER, 1},
    {"computer name", GetComputerNameA, kvt::test::SetComputerName, ERROR_BUFFER_OVERFLOW, 0},
};

TEST_F(NameQueryAnsiTest, BufferRulesFollowTheWideQuery) {
  for (const AnsiNameCase& c : kAnsiNameCases) {
    SCOPED_TRACE(c.name);
    c.setName(u"HOST-7");
    char buffer[16] = {};
    // "HOST-7" has 6 characters and needs 7 with the NUL. A size of 3 is refused and raised to 7,
    // and exactly 7 then succeeds, giving back 7 for the user name and 6 for the computer name.
    DWORD size = 3;
    EXPECT_FALSE(c.query(buffer, &size));
    EXPECT_EQ(GetLastError(), c.shortBufferError);
    EXPECT_EQ(size, 7u) << "a short buffer is told the size with the NUL";
    size = 7;
    ASSERT_TRUE(c.query(buffer, &size));
    EXPECT_STREQ(buffer, "HOST-7");
    EXPECT_EQ(size, 6u + c.successSizeExtra);

    EXPECT_FALSE(c.query(buffer, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // With no name set, the query is denied although 16 characters would be room enough. This
    // comes last in the pass because the earlier checks need the name.
    c.setName(std::nullopt);
    size = 16;
    EXPECT_FALSE(c.query(buffer, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
}

}  // namespace
