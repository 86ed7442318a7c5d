// Sizes that a stream states are believed only as far as the stream bears them out: a command that
// claims more than follows it fails the job, and the memory it claims is never asked for.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "platform/spool/spl_host.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_test_printer.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::test {
namespace {

constexpr uint32_t kClaimed = 0x7FFF0000;  // about 2 GiB
// What a job may take beside its payloads, and far below any claimed size.
constexpr size_t kModestBlock = 1 << 20;
// Bytes that follow a claiming header: its payload as far as the stream goes.
constexpr size_t kFollowing = 100 * 1000;

// A PNG chunk: length, type, data and the checksum of type and data.
void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(data.size() >> shift));
  const size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  const uLong crc = crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt));
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(crc >> shift));
}

// A float-form image carrying an application's PNG of the given colour pixels, its data chunk the
// rows coded by zlib (rows of zeros) or empty.
std::vector<uint8_t> CodedPngImage(uint16_t width, uint16_t height, bool withRows) {
  std::vector<uint8_t> header{0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};
  header[2] = static_cast<uint8_t>(width >> 8);
  header[3] = static_cast<uint8_t>(width);
  header[6] = static_cast<uint8_t>(height >> 8);
  header[7] = static_cast<uint8_t>(height);
  std::vector<uint8_t> data;
  if (withRows) {
    const std::vector<uint8_t> rows((size_t{width} * 3 + 1) * height, 0);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    data.resize(size);
    EXPECT_EQ(compress2(data.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9), Z_OK);
    data.resize(size);
  }
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", data);
  PutChunk(png, "IEND", {});
  std::vector<uint8_t> image;
  for (float v : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) PutF32(image, v);
  PutU16(image, width);
  PutU16(image, height);
  image.insert(image.end(), {0, 0, 0, 0, 0, 0});  // no mask
  image.insert(image.end(), {2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 8});  // pixels: colour, PNG-coded
  PutU32(image, static_cast<uint32_t>(png.size()));
  PutU32(image, 0);
  PutU32(image, 74);
  PutU16(image, 1);
  PutU32(image, 0);
  image.insert(image.end(), png.begin(), png.end());
  return KvtStream().Command('C', 'q', image).bytes();
}

// 65535 x 10922 colour pixels and an empty data chunk: 74 bytes of image fields and 57 of PNG, 137
// bytes with the command header.
std::vector<uint8_t> HugePngImage() { return CodedPngImage(65535, 10922, false); }

// A mask command whose fixed part agrees with a length of about 2 GiB: mask data behind the 29 bytes.
std::vector<uint8_t> HugeMaskHeader() {
  std::vector<uint8_t> fixed(21, 0);
  PutU32(fixed, kClaimed - 29);
  PutU32(fixed, 29);
  return KvtStream().Raw('C', 'P', kClaimed, fixed).bytes();
}

std::vector<uint8_t> CountedBlockHeader() {
  std::vector<uint8_t> count;
  PutU32(count, kClaimed - 4);
  return KvtStream().Raw(0xFF, 0xD1, kClaimed, count).bytes();
}

struct ClaimCase {
  const char* name;
  std::vector<uint8_t> command;
};

TEST_F(SplHostTest, StatedSizesThatTheStreamDoesNotHoldFailTheJobWithoutTheirMemory) {
  const std::vector<ClaimCase> cases{
      {"image", {'C', 'q', 0, 0, 0xFF, 0x7F}},
      {"job headers", {0xFF, 0xD7, 0, 0, 0xFF, 0x7F}},
      {"mask", HugeMaskHeader()},
      {"hidden-mark block", CountedBlockHeader()},
      {"document name", KvtStream().Raw(0xFF, 0xF4, kClaimed, {}).bytes()},
  };
  const std::vector<uint8_t> pageStart{'E', 'c', 2, 1, 3};
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t following : {size_t{0}, kFollowing}) {
      auto stream = KvtStream().Command(0xFF, 0xF6);
      // The document name is the command that opens the output.
      const bool opens = std::string(c.name) == "document name";
      if (!opens) stream.OpenJob().Command(0xFF, 0xED, StartPagePayload(0, 0));
      stream.Bytes(c.command).Bytes(std::vector<uint8_t>(following, 0x01));
      TakeLargestBlockAskedFor();
      const auto outcome = Print(stream.bytes(), 4096);
      ASSERT_TRUE(outcome.started);
      EXPECT_EQ(outcome.output, opens ? std::vector<uint8_t>{} : pageStart);
      EXPECT_LT(TakeLargestBlockAskedFor(), kModestBlock) << "with " << following << " bytes after the header";
    }
  }
}

TEST_F(SplHostTest, APngLargerThanItsDataCanFillFailsTheJobAtOnce) {
  const std::vector<uint8_t> image = HugePngImage();
  ASSERT_EQ(image.size(), 137u);
  const auto stream = KvtStream().OpenJob().Command(0xFF, 0xED, StartPagePayload(0, 0)).Bytes(image).Command('F', 'C').CloseJob();
  TakeLargestBlockAskedFor();
  const auto outcome = Print(stream.bytes(), 0);
  ASSERT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.allWritesOk);
  EXPECT_EQ(outcome.output, (std::vector<uint8_t>{'E', 'c', 2, 1, 3}));
  EXPECT_LT(TakeLargestBlockAskedFor(), kModestBlock);
}

// The job's layout: both papers of the given size in tenths of a millimetre, at 300 dots per inch.
std::vector<uint8_t> LayoutPayload(uint16_t width, uint16_t length) {
  stream::LayoutInfo layout{};
  for (stream::KvtPaperRecord* paper : {&layout.inputPaper, &layout.outputPaper}) {
    paper->width = width;
    paper->length = length;
  }
  layout.resolutionX = layout.resolutionY = 300;
  std::vector<uint8_t> bytes(sizeof layout);
  std::memcpy(bytes.data(), &layout, sizeof layout);
  return bytes;
}

// A PNG whose data does fill its pixels is decoded only when the job's page at its resolution could
// carry them: 800 x 800 colour pixels (1.9 MB) fit an A4 page at 300 dpi but not an A8 one.
TEST_F(SplHostTest, ACodedPngLargerThanItsPageFailsTheJobBeforeItsPixelsAreTaken) {
  constexpr uint16_t kSide = 800;
  constexpr size_t kPixelBytes = size_t{kSide} * kSide * 3;
  const std::vector<uint8_t> image = CodedPngImage(kSide, kSide, true);
  const std::vector<uint8_t> pageStart{'E', 'c', 2, 1, 3};
  struct PageCase {
    const char* name;
    uint16_t width, length;
    bool decoded;
  };
  for (const PageCase& c : {PageCase{"A4", 2100, 2970, true}, PageCase{"A8", 520, 740, false}}) {
    SCOPED_TRACE(c.name);
    const auto stream = KvtStream()
                            .OpenJob()
                            .Command(0xFF, 0xD5, LayoutPayload(c.width, c.length))
                            .Command(0xFF, 0xED, StartPagePayload(0, 0))
                            .Bytes(image)
                            .Command('F', 'C')
                            .CloseJob();
    TakeLargestBlockAskedFor();
    const auto outcome = Print(stream.bytes(), 0);
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.allWritesOk, c.decoded);
    if (c.decoded) {
      EXPECT_GT(outcome.output.size(), pageStart.size());
      EXPECT_GE(TakeLargestBlockAskedFor(), kPixelBytes);
    } else {
      EXPECT_EQ(outcome.output, pageStart);
      EXPECT_LT(TakeLargestBlockAskedFor(), kPixelBytes);
    }
  }
}

// The name that opens the output arrives like any payload: empty, short, or longer than the first
// step of memory a payload is given; the output opens with each.
TEST_F(SplHostTest, AnOpeningNameOfAnyLengthOpensTheOutput) {
  for (size_t chars : {size_t{0}, size_t{6}, size_t{40000}}) {
    SCOPED_TRACE(chars);
    std::vector<uint8_t> name;
    for (size_t i = 0; i < chars; ++i) PutU16(name, u'n');
    const auto stream = KvtStream().Command(0xFF, 0xF6).Command(0xFF, 0xF4, name).Command('F', 'C').CloseJob();
    const auto outcome = Print(stream.bytes(), 4096);
    ASSERT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(outcome.output, (std::vector<uint8_t>{'F', 'C'}));
  }
}

}  // namespace
}  // namespace kvt::test
