// The rules behind the output page and its dialogs, on their own: the insert positions read from
// and written to text, the mixed-size stapling hint, the fold direction, the finishing icons and
// the cover dialog kind.
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/ui_services/ui_data.h"
#include "framework/insert_position.h"
#include "framework/ui_queries.h"
#include "printer/finishing_handlers.h"
#include "printer/finishing_icons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests call the rule functions directly, with no sheet or dialog open, and mostly run them
// over tables of inputs and expected results. This helper builds the position arrays for the text
// tests: the listed values come first and the remaining places stay zero, which stands for an
// unused place. The list must not be longer than the array, since the copy does not check its
// length.
UiCviPositions Positions(std::initializer_list<WORD> values) {
  UiCviPositions positions{};
  std::copy(values.begin(), values.end(), positions.begin());
  return positions;
}

TEST(InsertPositionText, ShowsTheValuesUpToTheFirstGapAfterAValue) {
  struct Case {
    UiCviPositions positions;
    std::u16string text;
  };
  // In the first row the zero after 7 ends the text, so the 9 behind it is not shown.
  const Case cases[] = {
      {Positions({3, 7, 0, 9}), u"3,7"},
      {Positions({0, 0, 5, 6}), u"5,6"},  // leading zeros skipped
      {Positions({}), u""},
      {Positions({65535}), u"65535"},
  };
  for (const Case& c : cases) EXPECT_EQ(uiCvi_PositionsText(c.positions), c.text);
  // A full array has no zero to end the text, so this covers stopping at the array's end, with 20
  // as the last number.
  UiCviPositions all{};
  for (WORD i = 0; i < UI_CVI_POSITIONS; ++i) all[i] = static_cast<WORD>(i + 1);
  EXPECT_EQ(uiCvi_PositionsText(all), u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
}

TEST(InsertPositionText, ReadsBothDialogKindsAndRefusesWithTheirCodes) {
  const std::string twentyOne = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21";
  struct Case {
    std::string text;
    LONG kind;
    int result;
    UiCviPositions stored;
  };
  // The ordered kind keeps the typed order and refuses a repeated number; the sorted kind turns
  // 5,2,9 into 2,5,9 and keeps both 3s. Empty text is accepted as no positions, while text made
  // only of commas is refused, although stray commas around a number do no harm.
  const Case cases[] = {
      {"5,2,9", UI_CVI_KIND_ORDERED, UI_CVI_OK, Positions({5, 2, 9})},
      {"5,2,9", UI_CVI_KIND_SORTED, UI_CVI_OK, Positions({2, 5, 9})},
      {"3,3", UI_CVI_KIND_ORDERED, UI_CVI_DUPLICATE, Positions({})},
      {"3,3", UI_CVI_KIND_SORTED, UI_CVI_OK, Positions({3, 3})},
      {",,4,,", UI_CVI_KIND_ORDERED, UI_CVI_OK, Positions({4})},
      {"", UI_CVI_KIND_ORDERED, UI_CVI_OK, Positions({})},
      {",,", UI_CVI_KIND_ORDERED, UI_CVI_BAD_TEXT, Positions({})},
      {twentyOne, UI_CVI_KIND_ORDERED, UI_CVI_TOO_MANY, Positions({})},
      {"12345678901", UI_CVI_KIND_ORDERED, UI_CVI_OUT_OF_RANGE, Positions({})},  // longer than 9 bytes
      {"0", UI_CVI_KIND_ORDERED, UI_CVI_OUT_OF_RANGE, Positions({})},
      {"65536", UI_CVI_KIND_ORDERED, UI_CVI_OUT_OF_RANGE, Positions({})},  // never cut to a u16
      {"1-2", UI_CVI_KIND_ORDERED, UI_CVI_NOT_A_NUMBER, Positions({})},
      {"\x82\x50", UI_CVI_KIND_ORDERED, UI_CVI_NOT_A_NUMBER, Positions({})},  // a full-width digit
  };
  for (const Case& c : cases) {
    // The 77 is a leftover that an accepted text must replace: the empty text passes only if the
    // array comes back all zero. After a refusal the array is not compared, so the empty positions
    // in those rows promise nothing about its content.
    UiCviPositions positions = Positions({77});
    EXPECT_EQ(local_CheckDispString(c.text, c.kind, 1, 65535, &positions), c.result) << c.text;
    if (c.result == UI_CVI_OK) {
      EXPECT_EQ(positions, c.stored) << c.text;
    }
  }
  // Twenty numbers fit.
  UiCviPositions positions{};
  // Cutting at the last comma drops ",21" and leaves the numbers 1 to 20, one for each place.
  EXPECT_EQ(local_CheckDispString(twentyOne.substr(0, twentyOne.rfind(',')), UI_CVI_KIND_ORDERED, 1, 65535, &positions),
            UI_CVI_OK);
  EXPECT_EQ(positions[19], 20);
}

TEST(InsertPositionText, EachRefusalHasItsWarning) {
  EXPECT_EQ(uiCvi_MessageOf(UI_CVI_TOO_MANY), 4732);
  EXPECT_EQ(uiCvi_MessageOf(UI_CVI_DUPLICATE), 4731);
  EXPECT_EQ(uiCvi_MessageOf(UI_CVI_OUT_OF_RANGE), 4730);
  EXPECT_EQ(uiCvi_MessageOf(UI_CVI_BAD_TEXT), 4730);
  // This code has no warning number of its own, so callers get 0 and must not take it for a string
  // to load.
  EXPECT_EQ(uiCvi_MessageOf(UI_CVI_NOT_A_NUMBER), 0);
}

TEST(MixedSizeStaplingHint, FollowsPaperOrientationAndOutputSide) {
  struct Case {
    LONG size, orientation, mixed, side;
    BOOL alternative;
    LONG string;
  };
  // The first two rows differ only in the alternative flag, which turns 442 into 749. The third
  // and fourth differ only in the output side, which turns 441 into 442.
  const Case cases[] = {
      {9, 2, 1, 1, TRUE, 749},          // landscape A4: h = 2, f = 0
      {9, 2, 1, 1, FALSE, 442},
      {9, 1, 2, 1, FALSE, 441},         // portrait A4 kept: h = 1, f = 1
      {9, 1, 2, 0, FALSE, 442},         // output side 0 inverts
      {8, 2, 1, 3, TRUE, 749},          // landscape A3: h = 2, f = 1, inverted by side 3
      {9, 1, 3, 1, FALSE, UI_ID_NONE},  // another mixed orientation
      {9, 5, 1, 1, FALSE, UI_ID_NONE},  // another orientation
      {11, 1, 1, 1, FALSE, UI_ID_NONE}, // a size without a rule
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uiMixStapleHelpStringId(c.size, c.orientation, c.mixed, c.side, c.alternative), c.string)
        << c.size << " " << c.orientation << " " << c.mixed << " " << c.side;
  }
}

TEST(FoldDirection, FollowsTheFoldKind) {
  // Kinds 0 and 1 share one item, 2 and 4 the other; a kind outside the rule, such as 5 or -1,
  // gives 0.
  const std::pair<LONG, DDMID> cases[] = {{0, 0x01C1}, {1, 0x01C1}, {2, 0x01C2}, {4, 0x01C2}, {5, 0}, {-1, 0}};
  for (const auto& [kind, item] : cases) EXPECT_EQ(local_DecideDirectionID(kind), item) << kind;
}

// Without settings to read, the staple and punch icons take the portrait and four-hole columns.
TEST(FinishingIcons, PickTheChoicesIconOrNone) {
  using Selector = WORD (*)(LONG, const SHORT*, void*, void*);
  struct Case {
    Selector selector;
    SHORT value;
    WORD icon;
  };
  // A value without an icon gives 0, as with staple 12, punch 6 and fold -1. Zero itself can be a
  // real choice: punch 0 has icon 2408.
  const Case cases[] = {
      {ItemIcon_SelectIconResID_PboDivision, 0x303, 2380}, {ItemIcon_SelectIconResID_PboDivision, 0x505, 0},
      {ItemIcon_SelectIconResID_Staple, 9, 2392},          {ItemIcon_SelectIconResID_Staple, 11, 2424},
      {ItemIcon_SelectIconResID_Staple, 12, 0},            {ItemIcon_SelectIconResID_Punch, 3, 2419},
      {ItemIcon_SelectIconResID_Punch, 0, 2408},           {ItemIcon_SelectIconResID_Punch, 5, 2421},
      {ItemIcon_SelectIconResID_Punch, 6, 0},              {ItemIcon_SelectIconResID_FoldPaper, 4, 2397},
      {ItemIcon_SelectIconResID_FoldPaper, -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.selector(0, &c.value, nullptr, nullptr), c.icon) << c.value;
  // A missing value pointer also gives 0 and must not be read.
  EXPECT_EQ(ItemIcon_SelectIconResID_FoldPaper(0, nullptr, nullptr, nullptr), 0);
}

TEST(CoverDialogKind, FollowsTheCapabilities) {
  struct Case {
    DWORD word0, word1;
    LONG kind;
  };
  // The second word's bit counts only together with the first word's: alone it leaves kind 0, and
  // with 0x8000000 it raises kind 1 to 2.
  const Case cases[] = {
      {0, 0x40, 0}, {0x8000000, 0, 1}, {0x8000000, 0x40, 2}};  // bit 38 is bit 6 of the second word
  for (const Case& c : cases) {
    // Cleared for each case, so no capability bit carries over from the one before.
    UiData data{};
    data.capabilities[0] = c.word0;
    data.capabilities[1] = c.word1;
    EXPECT_EQ(uiCom_GetCoverInsertDlgKind(&data), c.kind);
  }
  EXPECT_EQ(uiCom_GetCoverInsertDlgKind(nullptr), 0);
}

}  // namespace
