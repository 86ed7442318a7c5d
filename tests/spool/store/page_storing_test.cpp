// Page storing driven by KVT streams through the spooler-driver host: stored pages replayed with
// regenerated page commands, merged colour modes, the automatic-colour early output, and hostile
// storing streams that must fail the job without leaving a work file behind.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/spool/spl_host.h"
#include "platform/win/win32.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_test_printer.h"

namespace kvt::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Xform = std::array<float, 6>;

// Prints KVT streams that store pages and compares the bytes reaching the device with an expected
// sequence. One set of builders makes command payloads for the stream, another the device bytes
// they should turn into. A storing job runs FF F2 to open the store, FF F1 and FF F0 around each
// page, 00 EE for each output and 00 EF to dispose of the store. The mask in FF F1 decides which
// page commands are kept as blocks, and the flags in 00 EE decide which of those are made again on
// output.
constexpr Xform kIdentity{1, 0, 0, 1, 0, 0};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Init(uint16_t first, uint16_t count) {
  Bytes p;
  PutU16(p, first);
  PutU16(p, count);
  return p;
}

// Builds the 20-byte payload of FF F1. fewSwitch goes into the payload before fewLimit, the
// reverse of the parameter order. Colour mode 0 is undecided, 1 black and white, 2 colour.
Bytes Start(uint16_t page, uint32_t colorMode, uint32_t mask, uint16_t fewLimit = 0, uint32_t fewSwitch = 0) {
  Bytes p;
  PutU16(p, page);
  PutU32(p, colorMode);
  PutU32(p, mask);
  PutU32(p, fewSwitch);
  PutU16(p, fewLimit);
  PutU32(p, 0);
  return p;
}

Bytes Stop(uint16_t page) {
  Bytes p;
  PutU16(p, page);
  return p;
}

// Builds the 38-byte payload of 00 EE. 0xFFFF in `other` means that no second page shares the
// sheet side, and in `tray` that the stored tray stays.
Bytes Output(uint16_t page, uint32_t flags, const Xform& m = kIdentity, uint16_t other = 0xFFFF, uint32_t fixed = 0,
             uint16_t tray = 0xFFFF) {
  Bytes p;
  PutU16(p, page);
  PutU32(p, flags);
  for (float v : m) PutF32(p, v);
  PutU16(p, other);
  PutU32(p, fixed);
  PutU16(p, tray);
  return p;
}

Bytes Matrix(const Xform& m) {
  Bytes p;
  for (float v : m) PutF32(p, v);
  return p;
}

// The first byte is fixed at 2, yet the tests expect page starts with 1, 2 or 3 there. The replay
// must therefore take that byte from the colour mode and not from this payload.
Bytes StartPagePayload(uint8_t tray) {
  Bytes p{2, tray, 3};
  PutF32(p, 210.0f);
  PutF32(p, 297.0f);
  PutU32(p, 0);
  return p;
}

// The page as the device gets it when nothing is stored; `colorArgument` is the page start's first byte.
Bytes PageStart(uint8_t colorArgument, uint8_t tray = 1) {
  return Concat({{'E', 'c', colorArgument, tray, 3}, BigF32(210.0f), BigF32(297.0f)});
}
// The device form of FF EC: two letters and six big-endian floats, 26 bytes in all.
Bytes CoordinateObject(const Xform& m) {
  Bytes out{'A', 'a'};
  for (float v : m) {
    const Bytes big = BigF32(v);
    out.insert(out.end(), big.begin(), big.end());
  }
  return out;
}
// Device form of the line width that Page() sends as 02 01: the 16-bit number 0x0102 turns from
// low byte first to high byte first.
const Bytes kDrawing{'A', 'D', 0x01, 0x02};
// "FB" answers the show command FF EB and "ED" the page end FF EA.
const Bytes kShowEnd{'F', 'B', 'E', 'D'};

// One page: start, coordinate, a line width, show, end.
KvtStream& Page(KvtStream& s, uint8_t tray, const Xform& coordinate) {
  return s.Command(0xFF, 0xED, StartPagePayload(tray))
      .Command(0xFF, 0xEC, Matrix(coordinate))
      .Command('A', 'D', {0x02, 0x01})
      .Command(0xFF, 0xEB)
      .Command(0xFF, 0xEA);
}

class PageStoringTest : public SplHostTest {
 protected:
  // Hides the base overload so that tests can pass the stream itself.
  spool::SplJobOutcome Print(const KvtStream& stream) { return SplHostTest::Print(stream.bytes()); }
  // Work files of kvtspool still on disk.
  static int WorkFiles() {
    WCHAR temp[MAX_PATH] = {};
    // -1 makes the callers' comparison with 0 fail, so an unknown folder cannot pass for an empty
    // one.
    if (GetTempPathW(MAX_PATH, temp) == 0) return -1;
    std::u16string folder = temp;
    // GetTempPathW ends its result with a backslash, which would double up with the one added
    // below.
    if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + u"\\QVKVT\\QVP*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    // FindFirstFileW has already delivered the first match, so the count starts at 1.
    int count = 1;
    while (FindNextFileW(search, &found)) ++count;
    FindClose(search);
    return count;
  }
};

TEST_F(PageStoringTest, AStoredPageReplaysWithItsStartPageRegenerated) {
  const Xform s{1, 0, 0, 1, 10, 20};
  KvtStream stream;
  // Mask 0x04 turns just the page start into a block. Coordinate, show and end remain among the
  // stored bytes, which is why output flag 1 is enough to bring the whole page back.
  stream.OpenJob().Command(0xFF, 0xF2, Init(0, 1)).Command(0xFF, 0xF1, Start(0, 0, 0x04));
  Page(stream, 1, s).Command(0xFF, 0xF0, Stop(0)).Command(0x00, 0xEE, Output(0, 1, kIdentity, 0xFFFF, 0, 4));
  stream.Command(0x00, 0xEF).CloseJob();
  const auto outcome = Print(stream);
  ASSERT_TRUE(outcome.allWritesOk);
  // Undecided colour comes back as black and white; the tray override replaces the stored tray.
  EXPECT_EQ(outcome.output, Concat({PageStart(1, 4), CoordinateObject(s), kDrawing, kShowEnd}));
  EXPECT_EQ(WorkFiles(), 0);
}

TEST_F(PageStoringTest, PosterTilesPlaceTheStoredCoordinateAndKeepTheStoredShowAndEnd) {
  const Xform s{1, 0, 0, 1, 10, 20};
  const Xform t{0, 2, -2, 0, 100, 50};  // turned, doubled, moved
  // S then T: dx = 10*0 + 20*-2 + 100, dy = 10*2 + 20*0 + 50.
  const Xform st{0, 2, -2, 0, 60, 70};
  KvtStream stream;
  // 0x26 makes the coordinate a block as well (0x20) and keeps the whole page in the store (0x02).
  // Show and end stay plain bytes, so flags 9 need not ask for them.
  stream.OpenJob().Command(0xFF, 0xF2, Init(0, 1)).Command(0xFF, 0xF1, Start(0, 1, 0x26));
  Page(stream, 1, s).Command(0xFF, 0xF0, Stop(0));
  // One stored page serves several outputs. The identity in the second one must give s again,
  // which shows that the first transform did not alter what is stored.
  stream.Command(0x00, 0xEE, Output(0, 9, t)).Command(0x00, 0xEE, Output(0, 9, kIdentity));
  stream.Command(0x00, 0xEF).CloseJob();
  const auto outcome = Print(stream);
  ASSERT_TRUE(outcome.allWritesOk);
  EXPECT_EQ(outcome.output, Concat({PageStart(1), CoordinateObject(st), kDrawing, kShowEnd, PageStart(1),
                                    CoordinateObject(s), kDrawing, kShowEnd}));
}

TEST_F(PageStoringTest, FlagsChooseWhichPageCommandsComeBack) {
  const Xform s{1, 0, 0, 1, 0, 0};
  struct Case {
    uint32_t flags;
    Bytes expected;
  };
  // Bit 1 asks for the page start, bit 8 for the coordinate, and bits 2 and 4 together for show
  // and end. Mask 0x3E stores all four as blocks, so a command whose bit is missing drops out and
  // flags 0 leave the bare drawing.
  const Case cases[] = {
      {0, kDrawing},
      {1, Concat({PageStart(1), kDrawing})},
      {14, Concat({CoordinateObject(s), kDrawing, kShowEnd})},
      {15, Concat({PageStart(1), CoordinateObject(s), kDrawing, kShowEnd})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    KvtStream stream;
    stream.OpenJob().Command(0xFF, 0xF2, Init(0, 80)).Command(0xFF, 0xF1, Start(0, 1, 0x3E));
    Page(stream, 1, s).Command(0xFF, 0xF0, Stop(0)).Command(0x00, 0xEE, Output(0, c.flags));
    stream.Command(0x00, 0xEF).CloseJob();
    const auto outcome = Print(stream);
    ASSERT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(outcome.output, c.expected);
  }
}

TEST_F(PageStoringTest, TwoPagesOfOneSheetSideMergeTheirColourModes) {
  struct Case {
    uint32_t firstMode;
    uint32_t secondMode;
    uint32_t fixed;
    uint8_t argument;
  };
  // Colour on either page makes the shared page start colour: 1 with 2 gives 2 in both orders. In
  // the last case the fixed value 7 turns two colour pages into argument 3.
  const Case cases[] = {{1, 1, 0, 1}, {1, 2, 0, 2}, {2, 1, 0, 2}, {2, 2, 7, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstMode << "+" << c.secondMode << " fixed " << c.fixed);
    KvtStream stream;
    stream.OpenJob().Command(0xFF, 0xF2, Init(0, 80));
    stream.Command(0xFF, 0xF1, Start(0, c.firstMode, 0x3E));
    Page(stream, 1, kIdentity).Command(0xFF, 0xF0, Stop(0));
    stream.Command(0xFF, 0xF1, Start(1, c.secondMode, 0x3E));
    Page(stream, 1, kIdentity).Command(0xFF, 0xF0, Stop(1));
    // Page 1 opens the sheet side with flags 9, start and coordinate, and leaves it open. Page 0
    // follows with 14, coordinate, show and end, so the pair yields one page start and one page
    // end. Each output names the other page, because the colour must be known when the start is
    // written.
    stream.Command(0x00, 0xEE, Output(1, 9, kIdentity, 0, c.fixed)).Command(0x00, 0xEE, Output(0, 14, kIdentity, 1));
    stream.Command(0x00, 0xEF).CloseJob();
    const auto outcome = Print(stream);
    ASSERT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(outcome.output, Concat({PageStart(c.argument), CoordinateObject(kIdentity), kDrawing,
                                      CoordinateObject(kIdentity), kDrawing, kShowEnd}));
  }
}

TEST_F(PageStoringTest, ADecidedAutomaticColourPageLeavesTheStoreAtOnce) {
  // FF E7 decides the page as colour after its first drawing; store-all keeps the page stored.
  Bytes colour;
  PutU16(colour, 2);
  PutU32(colour, 0);
  // With 0x04 the page goes out as soon as the colour is decided, and the later FF F0 and 00 EE
  // must not print it again. With 0x06 it waits for 00 EE. The device bytes are the same either
  // way.
  for (uint32_t mask : {0x04u, 0x06u}) {
    SCOPED_TRACE(mask);
    KvtStream stream;
    stream.OpenJob().Command(0xFF, 0xF2, Init(0, 1)).Command(0xFF, 0xF1, Start(0, 0, mask));
    // No FF EC is sent here, so the expected output has no coordinate object.
    stream.Command(0xFF, 0xED, StartPagePayload(1)).Command('A', 'D', {0x02, 0x01}).Command(0xFF, 0xE7, colour);
    stream.Command(0xFF, 0xEB).Command(0xFF, 0xEA);
    stream.Command(0xFF, 0xF0, Stop(0)).Command(0x00, 0xEE, Output(0, 1)).Command(0x00, 0xEF).CloseJob();
    const auto outcome = Print(stream);
    ASSERT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(outcome.output, Concat({PageStart(2), kDrawing, kShowEnd})) << "the page comes out once";
    EXPECT_EQ(WorkFiles(), 0);
  }
}

TEST_F(PageStoringTest, StoringCommandsOutsideTheirStatesAreHarmless) {
  // Without FF F2 there is no store, and the storing commands pass without output or error. That
  // differs from the hostile streams, where a store is open and a wrong command fails the job.
  KvtStream stream;
  stream.OpenJob()
      .Command(0xFF, 0xF1, Start(0, 0, 0x04))
      .Command(0xFF, 0xF0, Stop(0))
      .Command(0x00, 0xEE, Output(0, 1))
      .Command(0x00, 0xEF)
      .Command('F', 'C')
      .CloseJob();
  const auto outcome = Print(stream);
  ASSERT_TRUE(outcome.allWritesOk);
  EXPECT_EQ(outcome.output, (Bytes{'F', 'C'}));
}

TEST_F(PageStoringTest, AJobThatEndsWhileAPageIsStoredLeavesNoWorkFile) {
  KvtStream stream;
  // Neither FF F0 nor a job close follows, so the end of the job itself has to drop the
  // half-stored page and its file.
  stream.OpenJob().Command(0xFF, 0xF2, Init(0, 1)).Command(0xFF, 0xF1, Start(0, 0, 0x06));
  stream.Command(0xFF, 0xED, StartPagePayload(1)).Command('A', 'D', {0x02, 0x01});
  const auto outcome = Print(stream);
  ASSERT_TRUE(outcome.started);
  EXPECT_TRUE(outcome.output.empty()) << "nothing of the stored page reaches the device";
  EXPECT_EQ(WorkFiles(), 0);
}

struct Hostile {
  const char* name;
  std::vector<std::pair<uint16_t, Bytes>> commands;  // code (first byte high) and payload
};

// Apart from the last, each entry breaks one rule: a single init, numbers below 0x8000, pages in
// order, accepted masks and colour modes, a few-colour limit of at most 15, no start, output or
// dispose inside a page, outputs within the stored range, and no storing while output goes to a
// file. An output may not name its own page as the other one, as Output(0, 1, kIdentity, 0) does.
std::vector<Hostile> HostileStreams() {
  const Bytes page{};  // a stored page is written by StoredPage() below
  return {
      {"init twice", {{0xFFF2, Init(0, 1)}, {0xFFF2, Init(0, 1)}}},
      {"init at a page with bit 15", {{0xFFF2, Init(0x8000, 1)}}},
      {"pages out of order", {{0xFFF2, Init(0, 2)}, {0xFFF1, Start(1, 0, 0x04)}}},
      {"kind 0", {{0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 0, 0)}}},
      {"kind 0x01", {{0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 0, 0x01)}}},
      {"kind 0x40", {{0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 0, 0x44)}}},
      {"colour mode 3", {{0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 3, 0x04)}}},
      {"few-colour limit above 15", {{0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 0, 0x04, 16, 1)}}},
      {"start while storing", {{0xFFF2, Init(0, 2)}, {0xFFF1, Start(0, 0, 0x06)}, {0xFFF1, Start(1, 0, 0x06)}}},
      {"output while storing", {{0xFFF2, Init(0, 2)}, {0xFFF1, Start(0, 0, 0x06)}, {0x00EE, Output(0, 1)}}},
      {"dispose while storing", {{0xFFF2, Init(0, 2)}, {0xFFF1, Start(0, 0, 0x06)}, {0x00EF, {}}}},
      {"output outside the range",
       {{0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 0, 0x06)}, {0xFFF0, Stop(0)}, {0x00EE, Output(1, 1)}}},
      {"output on its own other page",
       {{0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 0, 0x06)}, {0xFFF0, Stop(0)}, {0x00EE, Output(0, 1, kIdentity, 0)}}},
      {"other page outside the range",
       {{0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 0, 0x06)}, {0xFFF0, Stop(0)}, {0x00EE, Output(0, 9, kIdentity, 5)}}},
      {"output of a page numbered with bit 15",
       {{0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 0, 0x06)}, {0xFFF0, Stop(0)}, {0x00EE, Output(0x8000, 1)}}},
      {"start while the output goes to a file", {{0xFFD3, {}}, {0xFFF2, Init(0, 1)}, {0xFFF1, Start(0, 0, 0x04)}}},
      {"store block without a store", {{0xFFD4, {}}, {0xFFEB, {}}}},
  };
}

TEST_F(PageStoringTest, HostileStoringStreamsFailTheJobAndLeaveNoWorkFile) {
  for (const Hostile& hostile : HostileStreams()) {
    SCOPED_TRACE(hostile.name);
    KvtStream stream;
    stream.OpenJob();
    for (const auto& [code, payload] : hostile.commands) {
      // The table leaves this payload empty; the 140-byte record is built here in its place.
      if (code == 0xFFD4) {
        // A page-control record that claims a page is being stored.
        Bytes record(140, 0);
        record[4] = 0x3F;
        record[5] = 0x80;
        stream.Command(0xFF, 0xD4, record);
        continue;
      }
      // The code is split into its two bytes, so 0xFFF2 is sent as FF F2 and 0x00EE as 00 EE.
      stream.Command(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code), payload);
    }
    // The closing "FC" is a probe: it reaches the device only if the job survived the commands
    // before it.
    stream.Command('F', 'C').CloseJob();
    const auto outcome = Print(stream);
    ASSERT_TRUE(outcome.started);
    // Matched by text, so the name here and in the table must stay identical; otherwise this case
    // would be held to the rules for failing jobs.
    if (std::string(hostile.name) == "store block without a store") {
      // The record cannot move the spooler's own storing state: the page is shown at once.
      EXPECT_TRUE(outcome.allWritesOk);
      EXPECT_EQ(outcome.output, (Bytes{'F', 'B', 'F', 'C'}));
    } else {
      EXPECT_FALSE(outcome.allWritesOk);
      // Counts the byte 'F' alone, so a show command ("FB") that slipped out would be caught too.
      EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), 'F'), 0) << "FC never reaches the device";
    }
    EXPECT_EQ(WorkFiles(), 0);
  }
}

}  // namespace
}  // namespace kvt::test
