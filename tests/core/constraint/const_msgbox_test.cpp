/*
 * Exercises the checks that depend on the user interface: the stamp buttons, the solution for a
 * poster layout, and the message boxes with their answers. Boxes are recorded instead of waiting
 * for a user, and answers can be queued beforehand, so a test can compare both what was shown and
 * what the caller got back. The recording is reset before a case that counts boxes. Calls made
 * with a null window take the path where no box can be built.
 */
#include "core/constraint/const_msgbox.h"

#include "sheet_fixture.h"
#include "core/constraint/const_builtin.h"
#include "core/constraint/const_poster.h"
#include "core/stamps/stamp_store.h"
#include "core/util/resource_service.h"
#include "platform/spool/spooler.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using constraint_test::ColorSource;
using kvt::test::ScriptMessageBoxAnswers;
using kvt::test::ShownMessageBoxes;
using testing::ElementsAre;
using testing::HasSubstr;

class MsgBoxTest : public constraint_test::SheetTest {};

TEST_F(MsgBoxTest, AddStampButtonWarnsAndRefusesOnceTheStoreIsFull) {
  WORD kind = 0;
  const ConstItemValue add{0x9001, DdmTypeFlag, nullptr};
  ConstData* data = const_AllocConstData();
  // The same ConstData serves every call, so it is cleared first. Otherwise the action left by the
  // previous evaluation could be taken for the new one.
  auto addButton = [&] {
    cnstUtil_ClearConstInfo(data);
    EXPECT_EQ(const_UpdateConstDataX(kPassNormal, &ui_, handle_, dm(), pd(), nullptr, 0x9001, DdmTypeFlag, nullptr,
                                     data, nullptr, FALSE),
              kConstOk);
    return data->action;
  };
  EXPECT_EQ(const_HardCheckConstraints(&ui_, Ctx(), add, &kind), kConstNothingWritten);
  EXPECT_EQ(addButton(), kActionNone);
  StoreStamps(31);  // fewer than 32: one more may be added
  EXPECT_EQ(const_HardCheckConstraints(&ui_, Ctx(), add, &kind), kConstNothingWritten);
  EXPECT_EQ(addButton(), kActionNone);
  StoreStamps(32);
  EXPECT_EQ(addButton(), kActionButtonWarning);
  EXPECT_EQ(const_HardCheckConstraints(&ui_, Ctx(), add, &kind), kConstConflict);
  // The conflict also reports its kind, which is 3 for a full stamp store.
  EXPECT_EQ(kind, 3);
  // The poster layout disables the button whatever the store holds.
  Set(0x0141, 1);
  EXPECT_EQ(addButton(), kActionDisabled);
  const_FreeConstData(data);
  // Item 0x0110 has no check that objects and simply goes on, while the layout item without a
  // value is a failure, not a conflict.
  EXPECT_EQ(const_HardCheckConstraints(&ui_, Ctx(), ConstItemValue{0x0110, DdmTypeFlag, nullptr}, &kind), kConstGoOn);
  EXPECT_EQ(const_HardCheckConstraints(&ui_, Ctx(), ConstItemValue{0x0141, DdmTypeFlag, nullptr}, &kind), kConstFailure);
}

TEST_F(MsgBoxTest, DeleteStampButtonOnlyForAStoredUserStamp) {
  StampInfo mine;
  SetValueStampInfo(&mine, kStampDefaultRows[0]);
  // The record starts as a copy of a default stamp. Its name is zeroed first because copy() writes
  // no terminator and would leave the tail of a longer name behind "Mine".
  std::fill(std::begin(mine.szName), std::end(mine.szName), u'\0');
  std::u16string(u"Mine").copy(mine.szName, kStampNameChars);
  ASSERT_EQ(qvStamp_Registration(printer_, &mine, handle_), kStampOk);
  ConstData* data = const_AllocConstData();
  auto deleteButton = [&] {
    cnstUtil_ClearConstInfo(data);
    EXPECT_EQ(const_UpdateConstDataX(kPassNormal, &ui_, handle_, dm(), pd(), nullptr, 0x9003, DdmTypeFlag, nullptr,
                                     data, nullptr, FALSE),
              kConstOk);
    return data->action;
  };
  // The button follows the stamp name in the devmode: an empty name and a name the store does not
  // hold both disable it, and the registered one leaves it usable.
  SetText(0x0129, u"");
  EXPECT_EQ(deleteButton(), kActionDisabled);
  SetText(0x0129, u"Mine");
  EXPECT_EQ(deleteButton(), kActionNone);
  SetText(0x0129, u"Not stored");
  EXPECT_EQ(deleteButton(), kActionDisabled);
  const_FreeConstData(data);
}

TEST_F(MsgBoxTest, StampNoneSolutionClearsNameAndText) {
  SetText(0x0129, u"Draft");
  SetText(0x012B, u"DRAFT");
  // These are WORDs passed below as a byte value, of which the low byte comes first: 1 stays 1,
  // the poster layout, and 0x0202 is read as 2, another layout.
  const WORD poster = 1, tiles = 0x0202;
  ConstSolutionPack pack{};
  EXPECT_EQ(const_MakeHardSolution(&ui_, Ctx(), ConstItemValue{0x0141, DdmTypeByte, &tiles}, &pack), kConstOk);
  EXPECT_EQ(pack.count, 0u);  // a layout other than poster needs nothing
  ASSERT_EQ(const_MakeHardSolution(&ui_, Ctx(), ConstItemValue{0x0141, DdmTypeByte, &poster}, &pack), kConstOk);
  // Two items are to be written, the stamp's name and its text, yet before and after show them as
  // a single stamp line.
  ASSERT_EQ(pack.count, 2u);
  EXPECT_EQ(std::u16string(pack.before), u"Stamp: Draft\n");
  EXPECT_EQ(std::u16string(pack.after), u"Stamp: None\n");
  ConstChangedList changed{};
  cnstUtil_Init(changed);
  // Applying the pack writes the devmode and records the written ids in the list, in the order of
  // the pack. The list and the pack hold separate memory, so both are released.
  EXPECT_EQ(cnstDDD_ApplySolutionData(Ctx(), &changed, pack.count, pack.values), kConstWritten);
  EXPECT_THAT(std::vector<WORD>(changed.array.entries, changed.array.entries + changed.array.count),
              ElementsAre(0x0129, 0x012B));
  cnstUtil_Free(changed);
  local_FreeSolutionDataPack(&pack);
  EXPECT_EQ(pack.values, nullptr);
  ConstScalar name{};
  // Reads the text back from the devmode to show that the solution really was written and not just
  // listed.
  ASSERT_EQ(cnstUtil_ReadCurrent(Ctx(), 0x012B, &name), kReadOk);
  EXPECT_EQ(std::u16string(name.text), u"");
  // Without a stamp no solution is needed.
  EXPECT_EQ(const_MakeHardSolution(&ui_, Ctx(), ConstItemValue{0x0128, DdmTypeU16, &tiles}, &pack), kConstOk);
  EXPECT_EQ(pack.count, 0u);
}

TEST_F(MsgBoxTest, PosterBoxesWarnWithOkOnlyAndTheOpenTimeTextNamesTheSettings) {
  // On 2 x 2 tiles of A4, 200 percent gives 420 x 594 mm, exactly two sheets each way. At 250
  // percent the picture needs 525 x 742.5 mm and the paper is too small, and at 100 percent one
  // sheet would hold it, so the paper is too large. The result is to go on in all three cases,
  // because the box has just an OK button and does not stop the change.
  struct Case {
    LONG zoom;
    WORD result;
    const char* text;
  } cases[] = {{200, kConstGoOn, nullptr},
               {250, kConstGoOn, "the paper is too small for poster printing"},
               {100, kConstGoOn, "the paper is too large for poster printing"}};
  for (const Case& c : cases) {
    kvt::test::ResetMessageBoxes();
    Poster(c.zoom);
    const WORD zoom = static_cast<WORD>(c.zoom);
    EXPECT_EQ(cnst_HardCheckPOSTER(window_, Ctx(), ConstItemValue{0x0107, DdmTypeU16, &zoom}), c.result);
    const auto shown = ShownMessageBoxes();
    ASSERT_EQ(shown.size(), c.text != nullptr ? 1u : 0u) << c.zoom;
    if (c.text == nullptr) continue;
    EXPECT_EQ(shown[0].caption, u"Printer Settings");
    EXPECT_EQ(shown[0].flags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_THAT(Narrow(shown[0].text), HasSubstr(c.text));
    EXPECT_THAT(Narrow(shown[0].text), HasSubstr("Paper size: A4\n"));
  }
  // Without the window's UI data no box is built and the change is not made.
  const WORD zoom = 100;
  EXPECT_EQ(cnst_HardCheckPOSTER(nullptr, Ctx(), ConstItemValue{0x0107, DdmTypeU16, &zoom}), kConstNothingWritten);

  LPWSTR text = nullptr;
  // The devmode still holds 100 percent from the last case above. Here the conflict comes back as
  // a text for the caller to release, and no box is involved.
  EXPECT_EQ(const_CheckDEVMODE_POSTER(resource_get_hInstance(), &ui_, handle_, dm(), pd(), nullptr, &text),
            kConstConflict);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(GlobalSize(text), 1024u);
  EXPECT_THAT(Narrow(text), HasSubstr("The paper is too large for poster printing"));
  GlobalFree(text);
  Set(0x0107, 200);
  EXPECT_EQ(const_CheckDEVMODE_POSTER(resource_get_hInstance(), &ui_, handle_, dm(), pd(), nullptr, &text), kPosterFits);
  // A fitting poster sets the pointer to null, which until then held the address of the block
  // released above.
  EXPECT_EQ(text, nullptr);
}

TEST_F(MsgBoxTest, ActionKindsChooseTheBoxAndTheAnswer) {
  Set(0x1001, 0);
  const SHORT longEdge = 2;
  const ConstItemValue duplex{0x0010, DdmTypeI16, &longEdge};
  ConstData* data = const_AllocConstData();
  // One real evaluation fills in the conflict and its solution, so that the boxes below have
  // something to say. The loop then overwrites just the action.
  ASSERT_EQ(const_UpdateConstDataX(kPassNormal, &ui_, handle_, dm(), pd(), nullptr, 0x0010, DdmTypeI16, &longEdge,
                                   data, nullptr, FALSE),
            kConstOk);
  // The action decides the buttons, and the answer then decides the result. Cancelling a warning
  // leaves the value unwritten, while cancelling a button warning stops the operation. An error
  // and a setting that cannot be opened offer OK alone, yet end differently: nothing written for
  // the first, stopped for the second. An unknown action such as 99 fails without showing a box.
  struct Case {
    SHORT action;
    int answer;  // 0: no box expected
    WORD result;
    UINT flags;
  } cases[] = {
      {kActionNone, 0, kConstGoOn, 0},
      {kActionNoMessage, 0, kConstGoOn, 0},
      {kActionChangeConfirm, 0, kConstGoOn, 0},
      {kActionError, IDOK, kConstNothingWritten, MB_OK | MB_ICONWARNING},
      {kActionWarning, IDOK, kConstGoOn, MB_OKCANCEL | MB_ICONINFORMATION},
      {kActionWarning, IDCANCEL, kConstNothingWritten, MB_OKCANCEL | MB_ICONINFORMATION},
      {kActionNotOpen, IDOK, kConstStopped, MB_OK | MB_ICONWARNING},
      {kActionButtonWarning, IDOK, kConstGoOn, MB_OKCANCEL | MB_ICONINFORMATION},
      {kActionButtonWarning, IDCANCEL, kConstStopped, MB_OKCANCEL | MB_ICONINFORMATION},
      {10, IDOK, kConstNothingWritten, MB_OK | MB_ICONWARNING},
      {12, IDOK, kConstNothingWritten, MB_OK | MB_ICONWARNING},
      {99, 0, kConstFailure, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    kvt::test::ResetMessageBoxes();
    // An answer is queued just for the cases that expect a box, so that none is left over for a
    // later one.
    if (c.answer != 0) ScriptMessageBoxAnswers({c.answer});
    data->action = c.action;
    EXPECT_EQ(constDDD_ActionConfirmMsg(window_, Ctx(), duplex, *data, nullptr, nullptr), c.result);
    const auto shown = ShownMessageBoxes();
    ASSERT_EQ(shown.size(), c.answer != 0 ? 1u : 0u);
    if (c.answer == 0) continue;
    EXPECT_EQ(shown[0].flags, c.flags);
    EXPECT_EQ(shown[0].caption, u"Printer Settings");
  }
  kvt::test::ResetMessageBoxes();
  data->action = kActionWarning;
  // The two extra texts are appended to different lists: the first follows the conflicting
  // settings, the second the settings that will be changed. No answer is queued here, and the box
  // then counts as confirmed.
  EXPECT_EQ(constDDD_ActionConfirmMsg(window_, Ctx(), duplex, *data, u"Stamp: Draft\n", u"Stamp: None\n"), kConstGoOn);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_THAT(Narrow(ShownMessageBoxes()[0].text),
              HasSubstr("Duplex unit: Not installed\nStamp: Draft\n\nThese settings will be changed:\n\n"
                        "2-sided printing: Off\nStamp: None\n"));
  // Without UI data there is no box: a warning counts as cancelled, a button warning stops.
  EXPECT_EQ(constDDD_ActionConfirmMsg(nullptr, Ctx(), duplex, *data, nullptr, nullptr), kConstNothingWritten);
  data->action = kActionButtonWarning;
  EXPECT_EQ(constDDD_ActionConfirmMsg(nullptr, Ctx(), duplex, *data, nullptr, nullptr), kConstStopped);
  const_FreeConstData(data);
}

TEST_F(MsgBoxTest, ChangedSettingsBoxAnswersOkCancelOrNothingToShow) {
  Set(0x0010, 1);
  const WORD changed[] = {0x0010, 0};
  const WORD hidden[] = {0x200D, 0};
  // One answer is queued for the two boxes that follow, so the first call returns 8 for Cancel and
  // the second gets the default OK and returns 0.
  ScriptMessageBoxAnswers({IDCANCEL});
  EXPECT_EQ(const_ShowChengeDevmodeConfirm(window_, Ctx(), changed, 1), 8);
  EXPECT_EQ(const_ShowChengeDevmodeConfirm(window_, Ctx(), changed, 1), 0);
  EXPECT_EQ(const_ShowChengeDevmodeConfirm(window_, Ctx(), hidden, 1), 0);
  // Three calls gave two boxes: the hidden item has nothing to show and returns 0, as OK does,
  // without asking.
  EXPECT_EQ(ShownMessageBoxes().size(), 2u);
  // A last argument of 0 gives 1 instead of an answer, and so does a missing window.
  EXPECT_EQ(const_ShowChengeDevmodeConfirm(window_, Ctx(), changed, 0), 1);
  EXPECT_EQ(const_ShowChengeDevmodeConfirm(nullptr, Ctx(), changed, 1), 1);
}

}  // namespace
