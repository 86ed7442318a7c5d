// The output buffer: when bytes stay buffered, go out directly, and what a failed write stops.
#include <numeric>

#include "../stream_fixture.h"

namespace kvt::test {
namespace {

using namespace kvt::stream;

// Fills n bytes counting up from start. BYTE arithmetic wraps from 255 to 0, so the pattern
// repeats after 256 bytes, whatever the length.
std::vector<BYTE> Sequence(size_t n, BYTE start) {
  std::vector<BYTE> v(n);
  std::iota(v.begin(), v.end(), start);
  return v;
}

// One split of two consecutive writes. The calls list holds only what the second write sends,
// because the first one fits the buffer in each case.
struct BufferCase {
  const char* name;
  DWORD buffered;
  DWORD write;
  std::vector<DWORD> calls;  // EngWritePrinter sizes caused by the write
  DWORD leftBuffered;
};

class OutputBufferTest : public StreamTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(OutputBufferTest, SplitsWritesAsTheBufferRules) {
  SkipStreamCheck();
  const BufferCase& c = GetParam();
  std::vector<BYTE> first = Sequence(c.buffered, 1);
  // The second run starts at 7 rather than 1, so bytes sent in the wrong order would not match the
  // joined sequence below.
  std::vector<BYTE> second = Sequence(c.write, 7);
  ASSERT_TRUE(pswrite(s(), first.data(), c.buffered));
  ASSERT_TRUE(pswrite(s(), second.data(), c.write));
  // The call sizes and the fill level must be read before Flushed(), which itself sends the tail
  // and empties the buffer.
  EXPECT_EQ(sent().callSizes, c.calls);
  EXPECT_EQ(s()->out.used, c.leftBuffered);
  first.insert(first.end(), second.begin(), second.end());
  EXPECT_EQ(Flushed(), first) << "bytes reach the spooler in stream order";
}

// The buffer holds 4096 bytes. With 4000 buffered, a write of 5000 does not fit: the 4000 go out
// first, then 4096 directly, and the last 904 are buffered. A remainder goes out directly only
// above 1024, so 1904 is sent while 1024 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputBufferTest,
    ::testing::Values(BufferCase{"FillsExactly", 4000, 96, {}, 4096},
                      BufferCase{"AppendsWhenItFits", 100, 2000, {}, 2100},
                      BufferCase{"FlushesThenDirectThenTail", 4000, 5000, {4000, 4096}, 904},
                      BufferCase{"EmptyBufferLargeWrite", 0, 4097, {4096}, 1},
                      BufferCase{"DirectWhileMoreThan1024Left", 0, 6000, {4096, 1904}, 0},
                      BufferCase{"Exactly1024LeftIsBuffered", 0, 5120, {4096}, 1024}),
    [](const auto& info) { return info.param.name; });

TEST_F(StreamTest, FullBufferFlushesBeforeTheNextByte) {
  SkipStreamCheck();
  std::vector<BYTE> full(4096, 0xAB);
  ASSERT_TRUE(pswrite(s(), full.data(), 4096));
  EXPECT_TRUE(sent().callSizes.empty());
  const BYTE one = 1;
  ASSERT_TRUE(pswrite(s(), &one, 1));
  EXPECT_EQ(sent().callSizes, std::vector<DWORD>{4096});
  EXPECT_EQ(s()->out.used, 1u);
}

TEST_F(StreamTest, FailedOrShortWriteStopsTheStream) {
  for (bool shortWrite : {false, true}) {
    // Builds a fresh stream and clears the engine for each round, because the failure flag of the
    // first round would otherwise stop the second at once.
    SetUp();
    engine::FailWriteAtByte(printer(), 10, shortWrite);
    std::vector<BYTE> data(100, 5);
    // This succeeds although a failure is set at byte 10: the 100 bytes only reach the buffer, and
    // the flush is what meets the error.
    ASSERT_TRUE(pswrite(s(), data.data(), 100));
    EXPECT_FALSE(psflush(s())) << shortWrite;
    EXPECT_TRUE(StreamFailed(s()));
    const size_t calls = sent().callSizes.size();
    EXPECT_FALSE(pswrite(s(), data.data(), 100));
    EXPECT_TRUE(psflush(s())) << "a failed stream has nothing left to flush";
    EXPECT_EQ(sent().callSizes.size(), calls) << "no further EngWritePrinter call";
    EXPECT_EQ(s()->out.used, 0u);
  }
}

TEST_F(StreamTest, FailureInsideADirectWriteSetsTheFlag) {
  // The first direct block of 4096 bytes gets through. Byte 5000 lies in the second block, so the
  // failure comes in the middle of a single pswrite.
  engine::FailWriteAtByte(printer(), 5000, false);
  std::vector<BYTE> data(9000, 1);
  EXPECT_FALSE(pswrite(s(), data.data(), 9000));
  EXPECT_TRUE(StreamFailed(s()));
}

TEST_F(StreamTest, GlyphWordsAreBigEndian) {
  SkipStreamCheck();
  psputword(s(), 0x1234);
  psputlong(s(), 0x00400028);
  // The argument is the bit pattern of 1.0, not a number to convert, and its bytes come out
  // highest first like the others.
  psputfloat(s(), 0x3F800000);
  EXPECT_EQ(Flushed(), (std::vector<BYTE>{0x12, 0x34, 0x00, 0x40, 0x00, 0x28, 0x3F, 0x80, 0x00, 0x00}));
}

}  // namespace
}  // namespace kvt::test
