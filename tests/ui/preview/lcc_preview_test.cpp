/*
 * Adjusts the colours of an 8-bit sample picture and checks which pixels change. One sample record
 * lives through a whole test and is painted again and again with different settings, so a change
 * left over from an earlier call would show. Pixels are matched to their colour-table index,
 * because each kind of object on the sample owns a range of indexes. The last test feeds hand-made
 * DIBs to the code that accepts or refuses a sample.
 */
#include "lcc_preview.h"
#include "preview_fixture.h"

namespace kvt::previewtest {
namespace {

using kvt::preview::BmpResult;
using kvt::preview::LccSettings;

class LccPreview : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    auto made = kvt::preview::bmp_InitLCC(Resources());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<kvt::preview::LccWork>>(made));
    // The assertion has just shown that the variant holds the record and not a status, so get<0>
    // cannot throw.
    work_ = std::move(std::get<0>(made));
  }
  // Returns a copy of the pixels, which stays valid after the layer and the palette go at the end
  // of the call.
  std::vector<DWORD> Paint(const LccSettings& settings) {
    kvt::preview::UiPalette palette;
    kvt::preview::UiLayer layer;
    EXPECT_EQ(kvt::preview::bmp_MakeLayerLCC(nullptr, work_.get(), settings, palette, layer), BmpResult::kDone);
    return kvt::test::InspectBitmap(layer.Parts().at(0).bitmap).value().pixels;
  }
  // The colour-table index of each pixel, top row first.
  std::vector<BYTE> Indexes() const {
    const auto& h = *work_->source.header;
    // Each row of a DIB is padded to a multiple of 4 bytes: a width of 186 takes 188.
    const std::size_t stride = (static_cast<std::size_t>(h.biWidth) + 3) / 4 * 4;
    std::vector<BYTE> out;
    // The rows are stored bottom-up, so they are read from the last to the first to line up with
    // the pixels Paint returns.
    for (LONG y = h.biHeight - 1; y >= 0; --y) {
      for (LONG x = 0; x < h.biWidth; ++x) out.push_back(work_->source.bits[static_cast<std::size_t>(y) * stride + x]);
    }
    return out;
  }
  std::unique_ptr<kvt::preview::LccWork> work_;
};

TEST_F(LccPreview, AdjustmentsChangeOnlyTheirRangeAndNeverAccumulate) {
  LccSettings zero{};
  zero.colorMode = 2;
  const auto original = Paint(zero);
  LccSettings text = zero;
  text.perObject = true;
  text.adjustments[2] = {30, 0, 0};
  const auto lighter = Paint(text);
  const auto indexes = Indexes();
  int changed = 0;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    // Indexes 98 to 113 belong to the adjusted object. A pixel outside them must keep its exact
    // colour.
    if (indexes[i] < 98 || indexes[i] > 113) {
      ASSERT_EQ(lighter[i], original[i]) << "index " << int(indexes[i]);
    } else {
      // A pixel inside the range may stay as it was, so the test asks for one changed pixel at
      // least.
      changed += lighter[i] != original[i];
    }
  }
  EXPECT_GT(changed, 0);
  // Whole-page values only after switching back; zero gives the resource picture again.
  EXPECT_EQ(Paint(zero), original);
}

TEST_F(LccPreview, BlackAndWhiteIsGreyWhateverTheChroma) {
  LccSettings grey{};
  grey.colorMode = 1;
  const auto flat = Paint(grey);
  grey.adjustments[0].chroma = 50;
  EXPECT_EQ(Paint(grey), flat);
  const auto indexes = Indexes();
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    // Entries 0, 1 and those from 128 up are not part of the adjusted colours and need not be
    // grey.
    if (indexes[i] < 2 || indexes[i] > 127) continue;
    const DWORD c = flat[i];
    // Grey means three equal bytes. The last shift has no mask, so the top byte must be 0 too.
    ASSERT_TRUE((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == (c >> 16)) << std::hex << c;
  }
}

TEST(LccSample, OnlyAnEightBitSampleIsTaken) {
  std::vector<DWORD> table16(16, 0);
  auto four = MakeDib(2, 1, 4, table16, {0, 0, 0, 0});
  EXPECT_EQ(std::get<BmpResult>(kvt::preview::MakeLccWork(four.data(), four.size())), BmpResult::kResourceMissing);
  // The depth is right, but 100 entries do not reach the end of the ranges the adjustments use,
  // such as 98 to 113.
  std::vector<DWORD> table(100, 0);
  auto small = MakeDib(2, 1, 8, table, {0, 0, 0, 0}, 100);
  EXPECT_EQ(std::get<BmpResult>(kvt::preview::MakeLccWork(small.data(), small.size())), BmpResult::kResourceMissing);
  std::vector<DWORD> full(256, 0);
  auto good = MakeDib(2, 1, 8, full, {0, 0, 0, 0});
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<kvt::preview::LccWork>>(
      kvt::preview::MakeLccWork(good.data(), good.size())));
  // Two pixels and two bytes of padding make the row, so the cut removes padding alone. The full
  // padded row is required all the same.
  good.resize(good.size() - 2);  // pixels past the end
  EXPECT_EQ(std::get<BmpResult>(kvt::preview::MakeLccWork(good.data(), good.size())), BmpResult::kResourceMissing);
  LccSettings any{};
  kvt::preview::UiPalette palette;
  kvt::preview::UiLayer layer;
  EXPECT_EQ(kvt::preview::bmp_MakeLayerLCC(nullptr, nullptr, any, palette, layer), BmpResult::kDrawFailed);
}

}  // namespace
}  // namespace kvt::previewtest
