// A hidden-mark copy: every page is stored, and at the document end the whole job (its deferred
// header, the replayed pages and the footer) is written between the brackets that send it to the
// temporary file the hidden-mark add-on marks.
#include <algorithm>
#include <array>

#include "job_fixture.h"

namespace kvt::test {
namespace {

constexpr ULONG kEscapeZpkData = 0x502D;
constexpr DWORD kItemHiddenMarkCopy = 0x053B;

TEST_F(JobRoadTest, HiddenMarkCopyBracketsTheWholeJobAtItsEnd) {
  SetItem(pdev(), kItemLanguageVersion, 0x1020007);
  SetItem(pdev(), kItemHiddenMarkCopy, 1);
  std::u16string name = u"Marked";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  const std::array<DWORD, 2> status{1, 1};  // hidden mark on, one marked output
  ASSERT_EQ(Escape(kEscapeZpkStatus, status.data(), sizeof(status)), 1u);
  const std::array<BYTE, 9> settings{5, 0, 0, 0, 1, 0, 0, 0, 'X'};
  ASSERT_EQ(Escape(kEscapeZpkData, settings.data(), sizeof(settings)), 1u);
  PrintPagesAndEnd(2);

  const std::vector<std::string> codes = Written();
  const auto at = [&](const char* code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
  const auto last = [&](const char* code) {
    return codes.rend() - std::find(codes.rbegin(), codes.rend(), code) - 1;
  };
  ASSERT_EQ(std::count(codes.begin(), codes.end(), "FF D3"), 1);
  ASSERT_EQ(std::count(codes.begin(), codes.end(), "FF D2"), 1);
  const auto open = at("FF D3");
  const auto close = at("FF D2");
  EXPECT_LT(at("FF D1"), open) << "the add-on's settings come first";
  EXPECT_LT(last("FF F0"), open) << "both pages are stored before the bracket opens";
  EXPECT_EQ(std::count(codes.begin() + open, codes.begin() + close, "00 EE"), 2) << "the pages inside";
  EXPECT_EQ(std::count(codes.begin(), codes.begin() + open, "00 EE"), 0) << "and not before";
  EXPECT_LT(last("00 EE"), close);
  EXPECT_EQ(std::count(codes.begin() + close, codes.end(), "00 EE"), 0);
}

}  // namespace
}  // namespace kvt::test
