// The application's private escapes: the gate and its function descriptions, layout forcing that
// lasts one job, and hidden-mark data whose counts cannot wrap.
#include <array>
#include <cstring>

#include "job_fixture.h"
#include "winnt4.0/render/pdev/pdev_items.h"
#include "winnt4.0/render/escape/escape_entry.h"

namespace kvt::test {
namespace {

// The gate puts this number at bytes 4 and 5 of its answer when it describes function 0x1104.
constexpr ULONG kLayout = 0x1074;
constexpr ULONG kHiddenMark = 0x1078;

// The 8-byte input of the gate and the layout escape: size word 8, sub-command, value.
std::array<BYTE, 8> Command(WORD sub, WORD value, DWORD size = 8) {
  std::array<BYTE, 8> in{};
  // The size word is independent of the size passed to Escape: 7 here with a call size of 8 tests
  // the refusal of a wrong size word.
  std::memcpy(in.data(), &size, 4);
  std::memcpy(in.data() + 4, &sub, 2);
  std::memcpy(in.data() + 6, &value, 2);
  return in;
}

TEST_F(JobRoadTest, TheGateOpensClosesAndDescribesFunctionsIntoOutputsThatHoldThem) {
  auto open = Command(1, 0);
  auto layoutQuery = Command(0x1303, 0);
  // Starts at 0 so that the 1 expected once the gate is open can only have been written by the
  // query.
  WORD nup = 0;
  EXPECT_EQ(Escape(kLayout, layoutQuery.data(), 8, &nup, 2), 0u) << "closed gate: not available";
  EXPECT_EQ(Escape(kGate, open.data(), 8), 1u);
  EXPECT_EQ(Escape(kLayout, layoutQuery.data(), 8, &nup, 2), 1u);
  EXPECT_EQ(nup, 1);

  struct Case {
    const char* what;
    WORD function;
    ULONG outSize;
    DWORD firstWord;
    LONG answer;
  };
  // An output of exactly 18 bytes is accepted although its first word is 0. A larger one must say
  // 18 itself, so 24 bytes pass with 18 and give -4 with 0; 10 bytes are too few whatever they
  // say.
  const Case cases[] = {
      {"exactly 18 bytes", 0x1104, 18, 0, 1},
      {"a larger output that says 18", 0x1104, 24, 18, 1},
      {"a larger output that says nothing", 0x1104, 24, 0, -4},
      {"a short output that says 18", 0x1104, 10, 18, -4},
      {"an unknown function", 0x1199, 18, 0, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<BYTE, 32> out{};
    out.fill(0xEE);
    std::memcpy(out.data(), &c.firstWord, 4);
    auto describe = Command(3, c.function);
    EXPECT_EQ(Signed(Escape(kGate, describe.data(), 8, out.data(), c.outSize)), c.answer);
    // Bytes past the size passed must keep the fill, here from byte 18, 24 or 10 on. The lower
    // bound of 4 would leave out the first word, which the test itself writes.
    for (size_t i = std::max<ULONG>(c.outSize, 4); i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "byte " << i;
    if (c.answer == 1) {
      WORD escape = 0;
      DWORD w1 = 0;
      std::memcpy(&escape, out.data() + 4, 2);
      std::memcpy(&w1, out.data() + 6, 4);
      EXPECT_EQ(escape, 0x1074);
      // Bits 2 and 3 are masked out and may have either value: 0x313 and 0x31F both pass, while a
      // difference in another bit fails.
      EXPECT_EQ(w1 & ~0xCu, 0x313u);
    }
  }
  // Direct images at the oldest language version: offered, with no optional abilities.
  std::array<BYTE, 18> direct{};
  auto describeDirect = Command(3, 0x1102);
  EXPECT_EQ(Escape(kGate, describeDirect.data(), 8, direct.data(), 18), 1u);
  EXPECT_EQ(direct[4] | direct[5] << 8, 0x1072);
  EXPECT_EQ(direct[6], 0);
  auto shortSize = Command(1, 0, 7);
  EXPECT_EQ(Signed(Escape(kGate, shortSize.data(), 8)), -4);
  EXPECT_EQ(Signed(Escape(kGate, open.data(), 4)), -4) << "input shorter than its size word";
  auto unknown = Command(9, 0);
  EXPECT_EQ(Signed(Escape(kGate, unknown.data(), 8)), -2);
  auto describe = Command(3, 0x1104);
  EXPECT_EQ(Signed(Escape(kGate, describe.data(), 8)), -1) << "no output";
  auto close = Command(2, 0);
  EXPECT_EQ(Escape(kGate, close.data(), 8), 1u);
  EXPECT_EQ(Escape(kLayout, layoutQuery.data(), 8, &nup, 2), 0u);
}

TEST_F(JobRoadTest, ForcedNupPrintsThatLayoutAndTheDevmodeIsRestoredAtTheEnd) {
  auto open = Command(1, 0);
  ASSERT_EQ(Escape(kGate, open.data(), 8), 1u);
  for (WORD bad : {WORD{3}, WORD{64}}) {
    auto force = Command(0x1304, bad);
    EXPECT_EQ(Signed(Escape(kLayout, force.data(), 8)), -5) << bad;
  }
  // Read before the layout is forced, so the last check compares the item with its value from
  // before the job.
  const ULONG order = render::PdevItem(pdev(), 0x0108);
  auto force = Command(0x1304, 4);
  ASSERT_EQ(Escape(kLayout, force.data(), 8), 1u);
  std::u16string name = u"Forced";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  // Checked while the page is still open, because the end of the document puts the devmode back.
  EXPECT_EQ(pdev()->jobInfo.nup, 4);
  EXPECT_EQ(pdev()->layoutInfo.nup, 4);
  ASSERT_TRUE(DrvSendPage(surface()));
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  EXPECT_EQ(render::PdevItem(pdev(), 0x0127), 1u) << "the devmode has its own N-up again";
  EXPECT_EQ(render::PdevItem(pdev(), 0x0108), order);
}

TEST_F(JobRoadTest, HiddenMarkDataCountsCannotWrapOrPassTheInput) {
  struct Case {
    const char* what;
    DWORD count;
    ULONG inSize;
    LONG answer;
  };
  // The count word takes 4 bytes itself. In 32 bits 0xFFFFFFFD + 4 wraps to 1, which would seem to
  // fit in 7 bytes. 0xFFFD + 4 is exactly 0x10001, so that input does hold its data and the limit
  // alone refuses it.
  const Case cases[] = {
      {"three bytes", 3, 7, 1},
      {"a count whose size wraps", 0xFFFFFFFD, 7, -4},
      {"a count just above the limit", 0xFFFD, 0x10001, -4},
      {"a count beyond the input", 100, 7, -4},
      {"no room for the count", 0, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At least 4 bytes are allocated so that copying the count stays inside the vector even when
    // the call is told 2.
    std::vector<BYTE> in(std::max<ULONG>(c.inSize, 4), 0x5A);
    std::memcpy(in.data(), &c.count, 4);
    EXPECT_EQ(Signed(Escape(kHiddenMark, in.data(), c.inSize)), c.answer);
  }
  // The accepted case runs first, so its three bytes must have survived the four refused calls.
  ASSERT_EQ(pdev()->extZpkData.size, 3u);
  EXPECT_EQ(pdev()->extZpkData.data[2], 0x5A);
}

}  // namespace
}  // namespace kvt::test
