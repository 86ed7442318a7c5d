// The dispatch's help, root-page end and open-time conflict slots, driven through a page's dialog
// procedure as the user's clicks and keys reach it.
#include "core/constraint/const_imageable_area.h"
#include "framework/msg_slots.h"
#include "page_fixture.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/shell_help.h"
#include "platform/user/user_messages.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"
#include "platform/win/wstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr LONG kSlotPageNo = 12;
constexpr UiDspInfo kSlotPaper[] = {{0x0008, 3}};
const UiControlTbl kSlotRows[] = {
    {3295, 1, kSlotPaper, UI_CTL_CUSTOM, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};
// Each pair is a control id and its help id, and the pair of zeros ends the list. Control 1044,
// used below, is left out on purpose, as a control without help.
constexpr UiHelpPair kSlotHelp[] = {{3290, 501}, {3295, 502}, {0, 0}};
// 9999 is the help id of the page as a whole, which PSN_HELP asks for.
const UiControlInfo kSlotInfo = {kSlotRows, 1, 0, 9999, kSlotHelp, nullptr, 0};
const UiWndInfo kSlotPage = {kSlotPageNo, &kSlotInfo, nullptr};

// Packs a point as WM_CONTEXTMENU carries it, with x in the low word and y in the high word. The
// casts through WORD stop a negative x from spreading its sign into y: (-150, 40) becomes
// 0x0028FF6A.
LPARAM ScreenPoint(LONG x, LONG y) {
  return static_cast<LPARAM>(static_cast<WORD>(static_cast<SHORT>(x)) |
                             static_cast<DWORD>(static_cast<WORD>(static_cast<SHORT>(y))) << 16);
}

class MsgSlotsTest : public PageTest {
 protected:
  // The sheet must exist before the page opens, because OpenPage hands the sheet's table to the
  // new dialog.
  void SetUp() override {
    PageTest::SetUp();
    lstrcpyW(ui_.helpFile, u"c:\\driver\\kvt.hlp");
    MakeSheet({&kSlotPage});
    page_ = OpenPage(kSlotPageNo);
    ASSERT_NE(page_, nullptr);
  }

  // Moves the page's top window so that the centre of the control lies at the screen point (x, y).
  void PlaceControlAt(int controlId, LONG x, LONG y) {
    // A child page moves with its frame, so the frame is the window to shift; a page that is no
    // child is moved itself.
    const HWND top = (GetWindowLongW(page_, GWL_STYLE) & WS_CHILD) != 0 ? frame_ : page_;
    RECT frame{}, control{};
    GetWindowRect(top, &frame);
    GetWindowRect(GetDlgItem(page_, controlId), &control);
    // The distance from the control's present centre to the wanted point is applied to the whole
    // window. A control from 100 to 140 has its centre at 120, so reaching x = -150 shifts the
    // window by -270.
    const LONG dx = x - (control.left + control.right) / 2, dy = y - (control.top + control.bottom) / 2;
    MoveWindow(top, frame.left + dx, frame.top + dy, frame.right - frame.left, frame.bottom - frame.top, FALSE);
  }

  // The help calls a message makes.
  std::vector<kvt::test::HelpCall> HelpOf(UINT message, WPARAM wParam, LPARAM lParam) {
    // The record of help calls only grows during a test, so its length is noted first and just the
    // calls added after it are returned.
    const size_t before = kvt::test::HelpCalls().size();
    SendMessageW(page_, message, wParam, lParam);
    const std::vector<kvt::test::HelpCall> all = kvt::test::HelpCalls();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }

  HWND page_ = nullptr;
};

TEST_F(MsgSlotsTest, ContextMenuHelpFindsTheControlUnderASignedPoint) {
  const std::vector<DWORD> pairs = {3290, 501, 3295, 502};
  // Points with a negative coordinate are real places on a desktop with a monitor to the left or
  // above, and must find their control. The exception is (-1, -1), which Windows sends when the
  // menu is opened from the keyboard: it gets no help even with a control lying there.
  struct Case {
    const char* what;
    int placed;     // the control placed under the point
    LONG x, y;      // the point clicked
    bool helped;
  } cases[] = {
      {"left of the screen", 3295, -150, 40, true},
      {"above the screen", 3290, 60, -90, true},
      {"a control without help", 1044, -150, 40, false},
      {"the menu key's point over a control", 3295, -1, -1, false},
  };
  for (const Case& c : cases) {
    PlaceControlAt(c.placed, c.x, c.y);
    const auto wParam = reinterpret_cast<WPARAM>(GetDlgItem(page_, c.placed));
    const auto calls = HelpOf(WM_CONTEXTMENU, wParam, ScreenPoint(c.x, c.y));
    // An assertion and not an expectation, since the checks below read the first call and need it
    // to exist.
    ASSERT_EQ(calls.size(), c.helped ? 1u : 0u) << c.what;
    if (!c.helped) continue;
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXTMENU)) << c.what;
    EXPECT_EQ(calls[0].window, reinterpret_cast<HWND>(wParam)) << c.what;
    EXPECT_EQ(calls[0].file, u"c:\\driver\\kvt.hlp") << c.what;
    // The pairs arrive as one flat list without the closing zeros.
    EXPECT_EQ(calls[0].pairs, pairs) << c.what;
  }
}

TEST_F(MsgSlotsTest, HelpKeyAndPageHelp) {
  HELPINFO help{sizeof(HELPINFO), 0, 3295, GetDlgItem(page_, 3295), 0, {0, 0}};
  auto calls = HelpOf(WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_WM_HELP));
  EXPECT_EQ(calls[0].window, GetDlgItem(page_, 3295));

  // Only the handle changes while the control id in the structure stays 3295, so the empty result
  // shows that the control is identified by its handle.
  help.hItemHandle = GetDlgItem(page_, 3292);  // not in the help pairs
  EXPECT_TRUE(HelpOf(WM_HELP, 0, reinterpret_cast<LPARAM>(&help)).empty());

  NMHDR notify{page_, 0, static_cast<UINT>(PSN_HELP)};
  calls = HelpOf(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[0].data, 9999u);
  EXPECT_EQ(calls[0].window, page_);

  // A sheet without a help file (its path did not fit) shows no help at all.
  ui_.helpFile[0] = u'\0';
  // The handle goes back to a control that has help, which leaves the empty file name as the only
  // reason for silence.
  help.hItemHandle = GetDlgItem(page_, 3295);
  EXPECT_TRUE(HelpOf(WM_HELP, 0, reinterpret_cast<LPARAM>(&help)).empty());
  EXPECT_TRUE(HelpOf(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify)).empty());
  // Nor does a window of no dialog number.
  lstrcpyW(ui_.helpFile, u"c:\\driver\\kvt.hlp");
  // The file name is back, so the missing dialog number alone causes the refusal, reported as 1.
  // The help slot gives the same answer to a message that is not its own.
  EXPECT_EQ(uiHelp(page_, WM_HELP, 0, reinterpret_cast<LPARAM>(&help), UI_DLGNO_NONE), 1);
  EXPECT_EQ(uiMsg_Help(page_, WM_PAINT, 0, 0, kSlotPageNo, nullptr), 1);
}

TEST_F(MsgSlotsTest, ARootPageClosesTheHelpWhenItEnds) {
  const size_t before = kvt::test::HelpCalls().size();
  // The slot is called directly, so the page itself is not destroyed and can be used for the calls
  // that follow.
  EXPECT_EQ(uiMsg_Destroy(page_, WM_DESTROY, 0, 0, kSlotPageNo, nullptr), 0);
  kvt::test::SetWinHelpFails(true);
  EXPECT_EQ(uiMsg_Destroy(page_, WM_DESTROY, 0, 0, kSlotPageNo, nullptr), 1);
  kvt::test::SetWinHelpFails(false);
  const auto calls = kvt::test::HelpCalls();
  // Both calls are recorded, the failed one too; the failure shows only in the return value of 1.
  ASSERT_EQ(calls.size(), before + 2);
  EXPECT_EQ(calls.back().command, static_cast<UINT>(HELP_QUIT));
  EXPECT_EQ(uiMsg_Destroy(frame_, WM_DESTROY, 0, 0, kSlotPageNo, nullptr), 0);  // no sheet: nothing to close
}

TEST_F(MsgSlotsTest, ItemHeightsAreMeasuredBeforeThePageHasItsTable) {
  // Owner-drawn boxes are measured while the dialog is made, before WM_INITDIALOG keeps the table.
  const LONG_PTR table = SetWindowLongPtrW(page_, DWLP_USER, 0);
  struct Case {
    UINT control;
    UINT height;
  } cases[] = {{0x3F4, 26}, {0x4C9, 26}, {3295, 15}};
  for (const Case& c : cases) {
    // The height starts at 0, so a message that nobody handled could not pass for a measured one.
    MEASUREITEMSTRUCT measure{ODT_COMBOBOX, c.control, 0, 0, 0, 0};
    SendMessageW(page_, WM_MEASUREITEM, c.control, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemHeight, c.height) << c.control;
  }
  SetWindowLongPtrW(page_, DWLP_USER, table);
}

// Makes a heap copy with room for the terminator, since the slot that shows the texts also frees
// them and a literal could not be freed.
LPWSTR NewText(const char16_t* text) {
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR)));
  lstrcpyW(copy, text);
  return copy;
}

// The texts are read in order and the first null ends them. In the second case the first text is
// missing, so the second is not shown, yet it still has to be freed with the rest.
TEST_F(MsgSlotsTest, OpenTimeWarningsAreShownOnceAndFreed) {
  struct Case {
    const char16_t* first;
    const char16_t* second;
    std::vector<std::u16string> shown;
  } cases[] = {
      {u"Paper was reset.", u"Poster was reset.", {u"Paper was reset.", u"Poster was reset."}},
      {nullptr, u"Never shown.", {}},
  };
  for (const Case& c : cases) {
    // Boxes of the case before would otherwise be counted again.
    kvt::test::ResetMessageBoxes();
    // GPTR zeroes the structure, so text slots that are not filled below read as null.
    ui_.conflictTexts = static_cast<ConstCheckTexts*>(GlobalAlloc(GPTR, sizeof(ConstCheckTexts)));
    ui_.conflictTexts->text[0] = c.first == nullptr ? nullptr : NewText(c.first);
    ui_.conflictTexts->text[1] = NewText(c.second);
    SendMessageW(page_, UIMSG_DISPLAYCONSTMSG, 0, 0);
    EXPECT_EQ(ui_.conflictTexts, nullptr);
    std::vector<std::u16string> shown;
    for (const auto& box : kvt::test::ShownMessageBoxes()) {
      EXPECT_EQ(box.caption, u"Printer Settings");
      EXPECT_EQ(box.owner, page_);
      shown.push_back(box.text);
    }
    EXPECT_EQ(shown, c.shown);
  }
  // Nothing left to show.
  EXPECT_EQ(uiMsg_DisplayConstMsg(page_, UIMSG_DISPLAYCONSTMSG, 0, 0, kSlotPageNo, nullptr), 0);
  // A message of another kind is answered with 1, while the slot's own message gives 0 even when
  // there is nothing to show.
  EXPECT_EQ(uiMsg_DisplayConstMsg(page_, WM_PAINT, 0, 0, kSlotPageNo, nullptr), 1);
}

}  // namespace
}  // namespace ui_test
