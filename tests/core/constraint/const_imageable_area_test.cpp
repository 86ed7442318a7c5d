/*
 * Checks that margins leave printable room on the sheet in three situations: while a margin is
 * edited, while the size of a user paper is edited, and when settings are opened with stored
 * margins that have become too large. The orientation is set first, because it decides which paper
 * side the margins are measured against and is also passed on when margins are stored. The last
 * two tests go through the text pair made at open time, whose texts close up when one of them is
 * missing.
 */
#include "core/constraint/const_imageable_area.h"

#include "core/constraint/const_message.h"
#include "core/usersettings/paper_margin.h"
#include "core/usersettings/user_key.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"
#include "sheet_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using testing::HasSubstr;

class ImageableAreaTest : public constraint_test::SheetTest {
 protected:
  // Stores the same margin on all four sides of a paper for the orientation currently in the
  // devmode, so item 0x0007 has to be set before the call. The key base belongs to the caller and
  // is released with GlobalFree. A failed assertion here leaves this helper but not the test that
  // called it.
  void StoreMargins(WORD paper, LONG each) {
    const LONG margins[4] = {each, each, each, each};
    LPWSTR base = userkey_GetKeyBase(handle_, 0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(PpMgn_SetUiMargin(printer_, handle_, paper, margins, base, static_cast<int>(Get(0x0007))), kMgnOk);
    GlobalFree(base);
  }
};

TEST_F(ImageableAreaTest, MarginsOnTheEditedAxisMustLeaveRoom) {
  // Indexes 0 and 2 share an axis: 1000 + 1100 = 2100 uses up the 210 mm width of A4 in tenths of
  // a millimetre, and an exact match already counts as no area. Index 1 looks at the other axis,
  // where both margins are 0. In orientation 2 the same 2100 is measured against 2970 and fits.
  const LONG margins[4] = {1000, 0, 1100, 0};
  struct Case {
    LONG orientation;
    int index;
    int result;
  } cases[] = {{1, 0, kIaNoArea}, {1, 2, kIaNoArea}, {1, 1, kIaFits}, {2, 0, kIaFits}};
  for (const Case& c : cases) {
    Set(0x0007, c.orientation);
    EXPECT_EQ(local_Const_CheckImageableArea(&ui_, Ctx(), 9, c.index, margins, nullptr, FALSE), c.result)
        << c.orientation << " " << c.index;
  }
  Set(0x0007, 1);
  const LONG fits[4] = {1000, 0, 1000, 0};
  // The edited value replaces the entry at its index before the sum is taken: 1000 + 1100 = 2100
  // leaves nothing, while 1000 + 1099 = 2099 leaves a tenth of a millimetre.
  EXPECT_EQ(uiCnstIA_UICheckImageableArea(&ui_, Ctx(), fits, 9, 2, 1100, FALSE), kIaNoArea);
  EXPECT_EQ(uiCnstIA_UICheckImageableArea(&ui_, Ctx(), fits, 9, 2, 1099, FALSE), kIaFits);
}

TEST_F(ImageableAreaTest, UserPaperSizeAgainstItsStoredMargins) {
  Set(0x0007, 1);
  StoreMargins(262, 250);
  // With TRUE the value is a paper size instead of a margin, and the null margins make the stored
  // ones count: 250 + 250 = 500 leaves nothing of 500 and one unit of 501.
  EXPECT_EQ(uiCnstIA_UICheckImageableArea(&ui_, Ctx(), nullptr, 262, 0, 500, TRUE), kIaNoArea);
  EXPECT_EQ(uiCnstIA_UICheckImageableArea(&ui_, Ctx(), nullptr, 262, 0, 501, TRUE), kIaFits);
}

TEST_F(ImageableAreaTest, OpenTimeResetOfUserPapersThatNoLongerFit) {
  Set(0x0007, 1);
  Set(0x1701, 2100);
  Set(0x1715, 2970);
  Set(0x1702, 400);  // user paper 2: 40 mm wide
  Set(0x1716, 2970);
  SetText(0x172A, u"Narrow");
  // The stored margins need 250 + 250 = 500 across a width of 400, so this paper has to be reset.
  StoreMargins(263, 250);
  WORD reset[kUserPaperSlots] = {};
  EXPECT_EQ(uiCnstIA_CheckUsrDfnPpr_ImageableArea(&ui_, dm(), pd(), handle_, reset), kIaNoArea);
  EXPECT_EQ(reset[0], 0);
  // A paper is reported at its own slot, 262 at index 0 and 263 at index 1, and a slot whose paper
  // still fits stays 0.
  EXPECT_EQ(reset[1], 263);
  ConstCheckTexts* pair = nullptr;
  ASSERT_TRUE(uiComAllConstCheckCreate(resource_get_hInstance(), &ui_, handle_, dm(), nullptr, pd(), FALSE,
                                       kOpenCheckRepair | kOpenCheckPoster, TRUE, kBareListing, nullptr, &pair));
  ASSERT_NE(pair, nullptr);
  int error = 0;
  EXPECT_THAT(Narrow(uiComAllConstCheckStrGet(pair, 0, &error)), HasSubstr("Narrow (40x297mm) margins reset to: "));
  EXPECT_EQ(uiComAllConstCheckStrGet(pair, 1, &error), nullptr);
  // Index 2 lies past the two texts and sets error, whereas an absent text within the pair is
  // simply null.
  EXPECT_EQ(uiComAllConstCheckStrGet(pair, 2, &error), nullptr);
  EXPECT_EQ(error, 1);
  uiComAllConstCheckDestroy(&pair);
  EXPECT_EQ(pair, nullptr);
  // The margins were reset: a second opening has nothing to tell.
  ASSERT_TRUE(uiComAllConstCheckCreate(resource_get_hInstance(), &ui_, handle_, dm(), nullptr, pd(), FALSE,
                                       kOpenCheckRepair, TRUE, kBareListing, nullptr, &pair));
  EXPECT_EQ(pair, nullptr);
  // A listed paper that is no user paper fails the notice.
  const WORD notUser[kUserPaperSlots] = {9};
  LPWSTR text = nullptr;
  EXPECT_FALSE(uiCnstIA_MkErrMsg_UsrDfnPprIA(resource_get_hInstance(), Ctx(), kBareListing, notUser, &text, FALSE));
}

// With no margin notice to report, the poster text moves up to index 0, the place the margin
// notice takes in the test above.
TEST_F(ImageableAreaTest, APosterConflictAloneBecomesTextZero) {
  Poster(100);
  ConstCheckTexts* pair = nullptr;
  ASSERT_TRUE(uiComAllConstCheckCreate(resource_get_hInstance(), &ui_, handle_, dm(), nullptr, pd(), FALSE,
                                       kOpenCheckRepair | kOpenCheckPoster, FALSE, kBareListing, nullptr, &pair));
  ASSERT_NE(pair, nullptr);
  EXPECT_THAT(Narrow(pair->text[0]), HasSubstr("too large for poster printing"));
  EXPECT_EQ(pair->text[1], nullptr);
  uiComAllConstCheckDestroy(&pair);
}

}  // namespace
