// Booklets on the job road: every page is stored, and the faces ask the pages back in folding order,
// two to a face, each placed on its half.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

#include "job_fixture.h"
#include "winnt4.0/render/storing/page_storing.h"

namespace kvt::test {
namespace {

using Codes = std::vector<std::string>;

constexpr DWORD kItemLayoutKind = 0x0141;
constexpr DWORD kItemBookletType = 0x01BE;
constexpr DWORD kItemBookletSheetsType2 = 0x0143;
constexpr DWORD kItemBookletBinding = 0x0142;

// One stored-page output (00 EE) as written.
struct Replay {
  int page;
  int flags;
  int other;
  float matrix[6];
};

class BookletStoringTest : public JobRoadTest {
 protected:
  using ByHand = std::function<void(stream::JobInfo&)>;

  void PrintBooklet(int pages, DWORD type, DWORD sheets, const ByHand& byHand = {}) {
    SetItem(pdev(), kItemLayoutKind, 2);
    SetItem(pdev(), kItemBookletType, type);
    if (sheets != 0) SetItem(pdev(), kItemBookletSheetsType2, sheets);
    std::u16string name = u"Booklet";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    for (int i = 0; i < pages; ++i) {
      ASSERT_TRUE(DrvStartPage(surface()));
      ASSERT_TRUE(Draw());
      if (i == 0 && byHand) byHand(pdev()->jobInfo);
      ASSERT_TRUE(DrvSendPage(surface()));
    }
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
    ExpectWholeJobChecks();
  }

  std::vector<Replay> Replays() {
    std::vector<dump::KvtIssue> issues;
    std::vector<Replay> replays;
    for (const auto& c : dump::SplitStream(Output().data(), Output().size(), issues)) {
      if (c.code != stream::KvtOutputStoredPage || c.length < 38) continue;
      Replay r{};
      uint16_t page = 0, other = 0;
      uint32_t flags = 0;
      std::memcpy(&page, c.payload, 2);
      std::memcpy(&flags, c.payload + 2, 4);
      std::memcpy(r.matrix, c.payload + 6, 24);
      std::memcpy(&other, c.payload + 30, 2);
      r.page = page;
      r.flags = static_cast<int>(flags);
      r.other = static_cast<int16_t>(other);
      replays.push_back(r);
    }
    return replays;
  }

  static std::vector<std::vector<int>> PagesAndFlags(const std::vector<Replay>& replays) {
    std::vector<std::vector<int>> out;
    for (const Replay& r : replays) out.push_back({r.page, r.flags, r.other});
    return out;
  }
};

// Five pages on two sheets: the outer sheet holds the first page beside a blank half, its back the
// second; the inner sheet's faces hold 5 and 2 (page 5 missing: blank), then 4 and 3, the higher page
// starting the face and the lower one showing it.
TEST_F(BookletStoringTest, FacesTakeThePagesInFoldingOrderWithBlankHalves) {
  PrintBooklet(5, 0, 0);
  EXPECT_EQ(PagesAndFlags(Replays()), (std::vector<std::vector<int>>{
                                          {0, 15, -100}, {1, 15, -100}, {2, 15, -100}, {4, 9, 3}, {3, 14, 4}}));
  const Codes codes = Written();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF F2"), 1) << "one run for the whole booklet";
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF F1"), 5);
}

// The two pages of a face sit on the two halves of the sheet: same size, side by side along the
// sheet's length; binding kind 2 turns both half round.
TEST_F(BookletStoringTest, HalvesOfAFaceLieSideBySideAndTurnWithTheSecondBinding) {
  PrintBooklet(4, 0, 0);
  const std::vector<Replay> plain = Replays();
  ASSERT_EQ(plain.size(), 4u);
  const Replay& high = plain[0];
  const Replay& low = plain[1];
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(high.matrix[i], low.matrix[i]) << "same turn and scale";
  EXPECT_FLOAT_EQ(high.matrix[4], low.matrix[4]) << "the halves share the sheet's width";
  EXPECT_NE(high.matrix[5], low.matrix[5]) << "and split its length";
  EXPECT_LT(std::abs(high.matrix[1]), 72.0f / 600.0f) << "a page is shrunk onto its half";

  engine::Reset();
  engine::BindDevice(device(), printer());
  SetItem(pdev(), kItemBookletBinding, 1);
  PrintBooklet(4, 0, 0);
  const std::vector<Replay> turned = Replays();
  ASSERT_EQ(turned.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(turned[0].matrix[i], -high.matrix[i]) << "half round";
}

// A booklet of threshold sheets is finished, and its run disposed, as soon as its last page is stored;
// the next page starts the next booklet.
TEST_F(BookletStoringTest, ThresholdBookletsAreFinishedAsTheyComplete) {
  PrintBooklet(6, 2, 1);
  const Codes codes = Written();
  std::vector<std::string> storing;
  for (const std::string& c : codes)
    if (c == "FF F2" || c == "00 EF" || c == "00 EE") storing.push_back(c);
  EXPECT_EQ(storing, (std::vector<std::string>{"FF F2", "00 EE", "00 EE", "00 EE", "00 EE", "00 EF", "FF F2",
                                               "00 EE", "00 EE", "00 EF"}));
}

// 20 stored pages in booklets of 2 sheets after a simplex banner sheet: the first booklet is two
// pages short (0-5), the others hold 6-13 and 14-19; no page is lost.
TEST_F(BookletStoringTest, StoredThresholdBookletsAfterASimplexBannerHoldEveryPage) {
  PrintBooklet(20, 2, 2, [](stream::JobInfo& job) {
    job.storeAllPages = 1;
    job.bannerSimplex = 1;
  });
  const std::vector<Replay> replays = Replays();
  std::multiset<int> pages;
  for (const Replay& r : replays) pages.insert(r.page);
  std::multiset<int> every;
  for (int i = 0; i < 20; ++i) every.insert(i);
  EXPECT_EQ(pages, every) << "each page once";
  // The pages before the first of the next booklet are exactly those of the booklet before it.
  const auto before = [&](int firstOfNext) {
    std::set<int> seen;
    for (const Replay& r : replays) {
      if (r.page >= firstOfNext) break;
      seen.insert(r.page);
    }
    return seen;
  };
  EXPECT_EQ(before(6), (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(before(14), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

// Only pages of the run come back, in a range that runs forwards; nothing is written otherwise.
TEST_F(BookletStoringTest, RefusesRangesOutsideTheStoredPages) {
  SetItem(pdev(), kItemLayoutKind, 2);
  std::u16string name = u"Booklet";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(DrvStartPage(surface()));
    ASSERT_TRUE(Draw());
    ASSERT_TRUE(DrvSendPage(surface()));
  }
  const size_t before = Output().size();
  struct Range {
    WORD first, last;
  };
  for (const Range& range : {Range{2, 1}, Range{0, 3}, Range{5, 9}, Range{0, 0xFFFF}}) {
    EXPECT_EQ(render::_outputStoredPage_forBookletWithPage(pdev(), range.first, range.last), -1)
        << range.first << ".." << range.last;
  }
  EXPECT_EQ(Output().size(), before);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  EXPECT_EQ(Replays().size(), 3u) << "the booklet still comes out whole";
}

}  // namespace
}  // namespace kvt::test
