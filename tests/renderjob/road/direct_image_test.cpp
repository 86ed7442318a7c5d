// Coded images an application sends through escape 0x1072: pieces of one image under one sequence
// number, long pieces written in parts, and records whose offsets, sizes or counts do not hold
// refused before anything is written.
#include <array>
#include <functional>
#include <cstring>

#include "coded_image.h"
#include "job_fixture.h"
#include "winnt4.0/render/escape/direct_image.h"
#include "winnt4.0/render/escape/escape_entry.h"

namespace kvt::test {
namespace {

constexpr ULONG kDirectImage = 0x1072;
// Offsets of the blit parameters and of the bitmap header within the record from CodedPieceRecord.
// The spoiling cases below write through them, so both must move with that layout.
constexpr DWORD kBlitAt = 40;
constexpr DWORD kHeaderAt = 72;

// Neither helper checks bounds: the caller must leave room for the whole value after `at`. memcpy
// lets the offset be unaligned.
void Put16(std::vector<BYTE>& b, size_t at, WORD v) { std::memcpy(b.data() + at, &v, 2); }
void Put32(std::vector<BYTE>& b, size_t at, DWORD v) { std::memcpy(b.data() + at, &v, 4); }

// One piece of a 2 x 2 image, a JPEG unless `png`.
struct Piece {
  // `total` is the size of the whole image and `offset` the place of this piece in it. `sequence`
  // is 0 for a first piece and the number answered to that piece for the later ones.
  std::vector<BYTE> bytes;
  DWORD total;
  DWORD offset;
  WORD sequence;
  bool png = false;

  // The piece length comes from `bytes`, while total, offset and sequence go in unchecked, so a
  // test can make them contradict each other.
  std::vector<BYTE> Record() const {
    return print::CodedPieceRecord({bytes.data(), static_cast<DWORD>(bytes.size()), total, offset, sequence, 100, 200,
                                    2, 2, png, 0});
  }
};

class DirectImageTest : public JobRoadTest {
 protected:
  // The gate has to be open before the image escape answers anything but 0. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void OpenGateAndDocument() {
    std::array<BYTE, 8> open{8, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(Escape(kGate, open.data(), 8), 1u);
    std::u16string name = u"Direct";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    ASSERT_TRUE(DrvStartPage(surface()));
  }
  // A positive answer is the image's sequence number, 0 means the call was not taken up and a
  // negative one is a refusal, hence the signed view of the result.
  LONG Send(const std::vector<BYTE>& record) { return Signed(Escape(kDirectImage, record.data(), static_cast<ULONG>(record.size()))); }
  LONG Send(const Piece& piece) { return Send(piece.Record()); }

  // The payloads of the coded-image commands written.
  std::vector<std::vector<BYTE>> Images() {
    std::vector<dump::KvtIssue> issues;
    std::vector<std::vector<BYTE>> images;
    for (const auto& c : dump::SplitStream(Output().data(), Output().size(), issues))
      if (c.code == stream::KvtImageF) images.emplace_back(c.payload, c.payload + c.length);
    // Each call also checks that the output so far splits into commands without an issue.
    EXPECT_TRUE(issues.empty());
    return images;
  }
};

TEST_F(DirectImageTest, ClosedGateOffersNothing) {
  std::u16string name = u"Direct";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  // Complete and well formed, so the closed gate alone accounts for the 0.
  const Piece piece{{1, 2, 3}, 3, 0, 0};
  EXPECT_EQ(Send(piece), 0);
  DWORD query = kDirectImage;
  EXPECT_EQ(Escape(QUERYESCSUPPORT, &query, 4), 0u);
  std::array<BYTE, 8> open{8, 0, 0, 0, 1, 0, 0, 0};
  ASSERT_EQ(Escape(kGate, open.data(), 8), 1u);
  EXPECT_EQ(Escape(QUERYESCSUPPORT, &query, 4), 1u);
  // With the gate open, missing input is an error of its own, -1, rather than the 0 of an escape
  // not offered.
  EXPECT_EQ(Signed(Escape(kDirectImage, nullptr, 0)), -1);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

// Three pieces, the middle one longer than one image-data write holds, come back under one number
// and make one coded image holding every byte in order; the next image gets the next number.
TEST_F(DirectImageTest, PiecesOfOneImageShareTheirNumberAndArriveWhole) {
  OpenGateAndDocument();
  std::vector<BYTE> image(0x12345);
  // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so bytes 0 and 256 are 0 and
  // 1 and a misplaced block shows up.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(i * 7 + i / 251);
  const DWORD total = static_cast<DWORD>(image.size());
  // The pieces are 100, 69632 and 4833 bytes long, together 74565.
  const DWORD cuts[] = {0, 100, 100 + 0x11000, total};
  WORD number = 0;
  for (int i = 0; i < 3; ++i) {
    const Piece piece{{image.begin() + cuts[i], image.begin() + cuts[i + 1]}, total, cuts[i], number};
    const LONG answer = Send(piece);
    ASSERT_GT(answer, 0) << "piece " << i;
    // The first piece goes out with number 0; its answer is what the other two must carry.
    if (i == 0) number = static_cast<WORD>(answer);
    EXPECT_EQ(answer, number);
  }
  EXPECT_EQ(number, 1);
  EXPECT_EQ(Send(Piece{{1, 2}, 2, 0, 0, true}), 2) << "the next image, a PNG";
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  ExpectWholeJobChecks();
  const auto images = Images();
  ASSERT_EQ(images.size(), 2u);
  // The image bytes follow 74 bytes of parameters in the payload, and byte 55 among those tells
  // the coding.
  ASSERT_EQ(images[0].size(), 74u + image.size());
  EXPECT_TRUE(std::equal(image.begin(), image.end(), images[0].begin() + 74));
  EXPECT_EQ(images[0][55], 4) << "JPEG";
  EXPECT_EQ(images[1][55], 8) << "PNG";
}

TEST_F(DirectImageTest, NumbersStartAgainAfterTheLast) {
  OpenGateAndDocument();
  // Puts the counter at its last value without sending that many images. The next number is 1, not
  // 0, because 0 marks a first piece and the state with no image in progress.
  pdev()->escapeState.lastImageSequence = 0x3FFF;
  EXPECT_EQ(Send(Piece{{1}, 1, 0, 0}), 1);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

// An image the application leaves unfinished, by drawing something else or by ending the page, is
// filled up to its announced size; its later pieces are refused.
TEST_F(DirectImageTest, AnImageLeftUnfinishedIsFilledWhenSomethingElseComes) {
  OpenGateAndDocument();
  ASSERT_EQ(Send(Piece{{1, 2, 3}, 10, 0, 0}), 1);
  ASSERT_TRUE(Draw());
  // Offset 3 and number 1 would both follow on, so only the drawing in between can cause the
  // refusal.
  EXPECT_EQ(Send(Piece{{4, 5}, 10, 3, 1}), -4) << "the image was dropped by the drawing";
  // The dropped image has used up number 1, so the new one gets 2.
  ASSERT_EQ(Send(Piece{{1, 2, 3}, 10, 0, 0}), 2);
  ASSERT_TRUE(DrvSendPage(surface()));
  EXPECT_EQ(pdev()->escapeState.imageSequence, 0);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  ExpectWholeJobChecks();
  const auto images = Images();
  ASSERT_EQ(images.size(), 2u);
  // Three bytes were sent and seven filled in.
  EXPECT_EQ(images[0].size(), 74u + 10u);
  EXPECT_EQ(images[1].size(), 74u + 10u);
}

TEST_F(DirectImageTest, RefusesRecordsThatDoNotHoldBeforeWritingAnything) {
  OpenGateAndDocument();
  // Half of an 8-byte image, valid as it stands; it is sent unspoiled after the cases to show that
  // their refusals come from the spoiled field.
  const Piece good{{1, 2, 3, 4}, 8, 0, 0};
  struct Case {
    const char* what;
    std::function<void(std::vector<BYTE>&)> spoil;
    LONG answer;
  };
  // Each case breaks one rule of the record. The wrapping offset, for instance, is 0xFFFFFFFE:
  // adding the 4 bytes of the piece in 32 bits gives 2, which would pass a plain end check.
  const Case cases[] = {
      {"shorter than the record", [](std::vector<BYTE>& r) { r.resize(39); }, -4},
      {"size word beyond the input", [](std::vector<BYTE>& r) { Put32(r, 0, static_cast<DWORD>(r.size()) + 1); }, -4},
      {"size word 0", [](std::vector<BYTE>& r) { Put32(r, 0, 0); }, -4},
      {"blit parameters outside", [](std::vector<BYTE>& r) { Put32(r, 8, static_cast<DWORD>(r.size()) - 8); }, -4},
      {"no blit parameters", [](std::vector<BYTE>& r) { Put32(r, 8, 0); }, -4},
      {"bitmap header outside", [](std::vector<BYTE>& r) { Put32(r, kBlitAt + 24, 0xFFFFFFF0); }, -4},
      {"piece past the record", [](std::vector<BYTE>& r) { Put32(r, 20, 5); }, -4},
      {"piece offset wrapping", [](std::vector<BYTE>& r) { Put32(r, kBlitAt + 20, 0xFFFFFFFE); }, -4},
      {"destination outside", [](std::vector<BYTE>& r) { Put32(r, 36, static_cast<DWORD>(r.size()) - 4); }, -4},
      {"colour table outside", [](std::vector<BYTE>& r) {
         // Compression 5 is BI_PNG, and a bitmap of 8 bits has a colour table after its header,
         // which this record has no room for.
         Put32(r, kHeaderAt + 16, 5);
         Put16(r, kHeaderAt + 14, 8);
       }, -4},
      {"PNG of 16 bits", [](std::vector<BYTE>& r) {
         Put32(r, kHeaderAt + 16, 5);
         Put16(r, kHeaderAt + 14, 16);
       }, -5},
      {"sizes that disagree", [](std::vector<BYTE>& r) { Put32(r, kHeaderAt + 4, 3); }, -5},
      {"a turn of 45 degrees", [](std::vector<BYTE>& r) { Put16(r, 26, 45); }, -5},
      {"an uncoded bitmap", [](std::vector<BYTE>& r) { Put32(r, kHeaderAt + 16, 0); }, -3},
      {"another raster operation", [](std::vector<BYTE>& r) { Put32(r, kBlitAt + 28, 0x660046); }, 0},
      {"a first piece that is not at 0", [](std::vector<BYTE>& r) { Put32(r, 16, 4); }, -4},
      {"a first piece with a number", [](std::vector<BYTE>& r) { Put16(r, 24, 7); }, -4},
      {"a piece longer than the image", [](std::vector<BYTE>& r) { Put32(r, 12, 3); }, -4},
      {"an image of no bytes", [](std::vector<BYTE>& r) { Put32(r, 12, 0); }, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each case keeps one spoiled field from leaking into the next.
    std::vector<BYTE> record = good.Record();
    c.spoil(record);
    EXPECT_EQ(Send(record), c.answer);
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(pdev()->escapeState.imageSequence, 0) << "no image begun";
  }
  // Pieces out of step: a gap, then a piece of another image, drop what does not follow on.
  ASSERT_EQ(Send(good), 1);
  // Bytes 0 to 3 have arrived, so the next piece would have to start at 4, not 6.
  EXPECT_EQ(Send(Piece{{5, 6}, 8, 6, 1}), -4) << "a gap";
  EXPECT_EQ(Send(Piece{{5, 6}, 8, 4, 9}), -4) << "another image's number";
  EXPECT_EQ(pdev()->escapeState.imageSequence, 0) << "the image in progress is dropped";
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  ExpectWholeJobChecks();
  const auto images = Images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].size(), 74u + 8u) << "the dropped image is filled up to its announced size";
}

}  // namespace
}  // namespace kvt::test
