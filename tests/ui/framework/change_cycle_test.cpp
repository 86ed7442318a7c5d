// The change cycle on a page of the colour model: every result of uiSetRightData with the settings
// it leaves, the redisplay it causes, and restoring a dialog's defaults.
#include "framework/change_cycle.h"
#include "framework/redisplay.h"
#include "page_fixture.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ui_test {
namespace {

using kvt::test::ScriptMessageBoxAnswers;
using kvt::test::ShownMessageBoxes;

// What the user asks for through the rows' handler, and what the change cycle answered.
LONG g_cycleRequest = 0;
// One entry per WM_COMMAND the handler served, in the order the changes finished, so a nested
// change comes before the one that surrounds it.
std::vector<int> g_results;
std::vector<UINT> g_cycleHeard;
// A change asked for from inside a confirmation box (posted to the page before the change).
LONG g_nestedRequest = 0;

// Plays the part of a control's own handler: it records every message, and on WM_COMMAND runs one
// change cycle for the row's item. The new value comes from a global because the message carries
// only the control ID.
int UserHandler(MsgInfo* info, UINT message, WPARAM, LPARAM, const UiControlTbl* row, const void*) {
  g_cycleHeard.push_back(message);
  if (message != WM_COMMAND) return 0;
  UiDmData* data = uiGetNowDmData(info->dialog, row);
  const LONG request = row->controlId == 3290 ? g_nestedRequest : g_cycleRequest;
  BYTE value[4] = {};
  // The low bytes come first, so an item type narrower than LONG still reads the right number: 11
  // is stored as 0B 00 00 00, and its first two bytes alone are 11 too.
  std::memcpy(value, &request, sizeof value);  // the value in its type's width (little-endian)
  DDMID* changed = nullptr;
  const int result = uiSetRightData(info, row, data, uiGetDmDataType(data), value, &changed);
  g_results.push_back(result);
  // Only a stored change has a list of changed items to pass on. The list goes to the message info
  // and is not freed here; a caller that keeps it must release it with GlobalFree, as the
  // allocation test does.
  if (result == UI_SET_STORED) uiSetUpDateMsgInfo(info, TRUE, changed, row);
  return 0;
}

constexpr UiDspInfo kCyclePaper[] = {{0x0008, 3}};
constexpr UiDspInfo kStaple[] = {{0x0140, 3}};
constexpr UiDspInfo kCycleDuplex[] = {{0x0010, 3}};
constexpr UiDspInfo kSource[] = {{0x000D, 3}};
// Row order matters: restoring defaults reports items in this order, and tests address the paper
// row as index 0. The last row, the paper source, carries the marker that keeps it out of
// restore-defaults.
const UiControlTbl kCycleRows[] = {
    {3295, 1, kCyclePaper, UI_CTL_COMBOBOX, 0, UserHandler, nullptr, 3291, UI_ID_NONE, nullptr},
    {3297, 1, kStaple, UI_CTL_COMBOBOX, 0, UserHandler, nullptr, 3296, UI_ID_NONE, nullptr},
    {3292, 1, kCycleDuplex, UI_CTL_COMBOBOX, 0, UserHandler, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {3290, 1, kSource, UI_CTL_COMBOBOX, 0, UserHandler, nullptr, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_NoRestore},
};
const UiControlInfo kCycleInfo = {kCycleRows, 4, 0, 9999, kNoHelp, nullptr, 0};
const UiWndInfo kCyclePage = {13, &kCycleInfo, nullptr};

class ChangeCycleTest : public PageTest {
 protected:
  ChangeCycleTest() { warningModel_ = true; }
  void SetUp() override {
    PageTest::SetUp();
    MakeSheet({&kCyclePage});
    page_ = OpenPage(13);
    ASSERT_NE(page_, nullptr);
    MsgInfo info = Context(page_, 13);
    // The tables must exist before item data is read into them, and the constraints are worked out
    // last, from that data. Clearing the logs afterwards keeps messages caused by this preparation
    // out of the tests.
    ASSERT_TRUE(uiTabMakeAllDataTbl(page_, &info, table_, kCycleRows, 4));
    ASSERT_TRUE(uiGetAllDmIdData(&info, kCycleRows, 4));
    ASSERT_TRUE(uiTabDspTblPosChange(&info, kCycleRows, 4));
    ASSERT_TRUE(uiGetAllConstraintsUpdate(&info, kCycleRows, 4, UI_CNST_PASS_ACTIVATE, nullptr));
    g_results.clear();
    g_cycleHeard.clear();
  }
  void TearDown() override {
    MsgInfo info = Context(page_, 13);
    uiTabFreeAllDataTbl(&info, kCycleRows, 4);
    PageTest::TearDown();
  }
  // The user changes the item of the control to value.
  int Change(LONG controlId, LONG value) {
    g_cycleRequest = value;
    // SendMessageW returns only after the handler has run, so exactly one new result is expected.
    // 99 reports that the handler ran not at all or more than once, which is why the nested test
    // sends its message itself.
    const size_t before = g_results.size();
    SendMessageW(page_, WM_COMMAND, static_cast<WPARAM>(controlId), 0);
    return g_results.size() == before + 1 ? g_results.back() : 99;
  }
  // Copies the device mode and the printer data back to back, so a comparison notices a change to
  // any byte and not just to the item under test.
  std::vector<BYTE> Settings() {
    std::vector<BYTE> bytes(kDevmodeLongSize + sizeof(PrinterData));
    std::memcpy(bytes.data(), table_->current.devmode, kDevmodeLongSize);
    std::memcpy(bytes.data() + kDevmodeLongSize, table_->current.printerData, sizeof(PrinterData));
    return bytes;
  }
  bool Redisplayed() const {
    for (UINT m : g_cycleHeard) {
      if (m == UIMSG_REDISPLAY) return true;
    }
    return false;
  }
  HWND page_ = nullptr;
};

TEST_F(ChangeCycleTest, ResultsOfAChange) {
  SetValue(0x1002, 1);  // the finisher is installed
  // The same paper change from 9 to 11 is stored or dropped depending on the answer to the
  // warning. In the prohibited case IDOK merely closes the box, and the staple item stays 0.
  struct Case {
    const char* what;
    LONG paperBefore;
    LONG source;
    LONG control;
    LONG value;
    std::vector<int> answers;
    int result;
    DDMID item;
    LONG stored;
  } cases[] = {
      {"a value outside the choices", 9, 7, 3295, 4711, {}, UI_SET_ERROR, 0x0008, 9},
      {"the value already stored", 9, 7, 3295, 9, {}, UI_SET_UNCHANGED, 0x0008, 9},
      {"a free choice", 9, 7, 3295, 8, {}, UI_SET_STORED, 0x0008, 8},
      {"a warning accepted", 9, 1, 3295, 11, {IDOK}, UI_SET_STORED, 0x0008, 11},
      {"a warning declined", 9, 2, 3295, 11, {IDCANCEL}, UI_SET_NOT_STORED, 0x0008, 9},
      {"a prohibited choice", 11, 4, 3297, 1, {IDOK}, UI_SET_NOT_STORED, 0x0140, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetValue(0x0008, c.paperBefore);
    SetValue(0x0140, 0);
    SetValue(0x000D, c.source);
    MsgInfo info = Context(page_, 13);
    // The settings were just changed behind the page's back, so its item data is read again before
    // the change cycle works with it.
    ASSERT_TRUE(uiGetAllDmIdData(&info, kCycleRows, 4));
    kvt::test::ResetMessageBoxes();
    ScriptMessageBoxAnswers(c.answers);
    g_cycleHeard.clear();
    const std::vector<BYTE> before = Settings();
    EXPECT_EQ(Change(c.control, c.value), c.result);
    EXPECT_EQ(Value(c.item), c.stored);
    // Each scripted answer stands for one expected box, so an empty list also asserts that no box
    // appears.
    EXPECT_EQ(ShownMessageBoxes().size(), c.answers.size());
    EXPECT_EQ(Redisplayed(), c.result == UI_SET_STORED);
    if (c.result != UI_SET_STORED) {
      EXPECT_EQ(Settings(), before);
    }
  }
  // The busy mark has to be cleared on every way out, refusals and errors included, or later
  // changes would be refused.
  EXPECT_FALSE(ui_.busy);
}

TEST_F(ChangeCycleTest, EnforcedItemsAreRefusedEvenWithTheSameValue) {
  PreConfigItemEntry entry{0x0008, 0, kPrCfgEnforced};
  PreConfigData preConfig{1, 0, &entry, nullptr};
  PreConfigData* kept = ui_.ddd->preConfig;
  ui_.ddd->preConfig = &preConfig;
  // 9 is the value already stored, which would normally give UI_SET_UNCHANGED; the enforced entry
  // takes precedence over that comparison.
  EXPECT_EQ(Change(3295, 9), UI_SET_NOT_STORED);
  EXPECT_EQ(Change(3295, 8), UI_SET_NOT_STORED);
  // The entry and its table live on this test's stack, so the former pointer must be back before
  // the test returns and TearDown runs.
  ui_.ddd->preConfig = kept;
  EXPECT_EQ(Value(0x0008), 9);
  EXPECT_FALSE(ui_.busy);
}

TEST_F(ChangeCycleTest, AChangeFromInsideTheConfirmationIsRefused) {
  g_nestedRequest = 4;  // the bypass tray, asked for while the A5 warning is up
  // Posted, not sent: the message waits in the queue until the confirmation box pumps messages,
  // which is in the middle of the paper change below.
  PostMessageW(page_, WM_COMMAND, 3290, 0);
  ScriptMessageBoxAnswers({IDOK});
  g_cycleRequest = 11;
  SendMessageW(page_, WM_COMMAND, 3295, 0);
  // The nested change is refused while the first runs; the first is stored.
  EXPECT_EQ(g_results, (std::vector<int>{UI_SET_NOT_STORED, UI_SET_STORED}));
  EXPECT_EQ(Value(0x0008), 11);
  EXPECT_EQ(Value(0x000D), 7);
  EXPECT_FALSE(ui_.busy);
  kvt::test::ResetMessageBoxes();
  g_results.clear();
  // The same request for value 4 now succeeds, showing that the earlier refusal came from the
  // running change and not from the value.
  SendMessageW(page_, WM_COMMAND, 3290, 0);  // and possible afterwards
  EXPECT_EQ(g_results, std::vector<int>{UI_SET_STORED});
}

TEST_F(ChangeCycleTest, AFailureAfterStoringLeavesTheSettingsAsTheyWere) {
  ScriptMessageBoxAnswers({});
  int stored = 0;
  // Fails the first allocation of a change, then the second, and so on. Once n exceeds the number
  // a change makes, the failure is never reached and the change is stored.
  for (uint64_t n = 1; n < 60; ++n) {
    // An earlier round may have stored 8; without going back to 9 the next change would count as
    // unchanged.
    SetValue(0x0008, 9);
    MsgInfo info = Context(page_, 13);
    ASSERT_TRUE(uiGetAllDmIdData(&info, kCycleRows, 4));
    const std::vector<BYTE> before = Settings();
    UiDmData* data = uiGetNowDmData(page_, &kCycleRows[0]);
    const SHORT a3 = 8;
    DDMID* changed = nullptr;
    kvt::test::FailAllocationAt(n);
    const int result = uiSetRightData(&info, &kCycleRows[0], data, data->type, &a3, &changed);
    // Disarms a failure that was not reached, so it cannot strike the checks or the next round's
    // preparation.
    kvt::test::FailAllocationAt(0);
    if (result == UI_SET_STORED) {
      ++stored;
      GlobalFree(changed);
      continue;
    }
    EXPECT_EQ(changed, nullptr) << n;
    EXPECT_EQ(Settings(), before) << n;
    EXPECT_FALSE(ui_.busy) << n;
  }
  // Without at least one success the loop might have ended before reaching the last allocation.
  EXPECT_GT(stored, 0);
}

TEST_F(ChangeCycleTest, RestoringDefaultsSkipsMarkedRowsAndReportsItemsInRowOrder) {
  SetValue(0x0008, 8);
  SetValue(0x0010, 2);
  SetValue(0x000D, 4);
  MsgInfo info = Context(page_, 13);
  LONG count = 0;
  // The three unmarked rows count; the source row does not. The number is then passed in as the
  // limit and comes back as the number of items reported.
  ASSERT_TRUE(uiGetMaxNumOfDefaultDdmId(&info, &count));
  EXPECT_EQ(count, 3);
  DDMID* changed = nullptr;
  ASSERT_TRUE(uiSetDefaultCurrentDialog(&info, table_->current.devmode, table_->current.printerData, &count, &changed));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(changed[0], 0x0008);
  EXPECT_EQ(changed[1], 0x0140);
  EXPECT_EQ(changed[2], 0x0010);
  // A zero ends the list, so it needs room for one entry more than the count.
  EXPECT_EQ(changed[3], 0);
  GlobalFree(changed);
  EXPECT_EQ(Value(0x0008), 9);
  EXPECT_EQ(Value(0x0010), 1);
  EXPECT_EQ(Value(0x000D), 4);  // kept out of restore-defaults
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

}  // namespace
}  // namespace ui_test
