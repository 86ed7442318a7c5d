// The output page and the dialogs its buttons open, as a user clicks them on a sheet of the colour
// model: the manual-tray button offers the bypass tray first, the cover button opens the dialog the
// device's capabilities name, and the insert-position edit of the cover and insert dialogs stores
// what is typed or warns.
#include "core/devmode/ddm_access.h"
#include "framework/window_records.h"
#include "page_fixture.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/user/window.h"
#include "framework/control_common.h"
#include "framework/page_tables.h"
#include "framework/insert_position.h"
#include "printer/output_handlers.h"
#include "printer/printer_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr LONG kOutputNo = 2;
constexpr int kOutputTemplate = 521;
constexpr LONG kManualTrayButton = 1006, kCoverButton = 1004, kPaperSourceCombo = 1016;
constexpr LONG kInsertEdit = 1632, kFrontCover = 1620;
constexpr DDMID kPaperSource = 0x0109;
constexpr LONG kBypassTray = 4, kTray1 = 1;
constexpr DWORD kCapCoverInsert = 0x8000000, kCapSecondFinisherWord1 = 0x40;

// The child windows of the page as the sheet's window list carries them.
const UiWndInfo kChildren[] = {{10, &uiCtlInfoOhpSheet, nullptr},        {20, &uiCtlInfoMixStaple, nullptr},
                               {21, &uiCtlInfoCoverSheet, nullptr},      {37, &uiCtlInfoCoverInsert, nullptr},
                               {38, &uiCtlInfoFoldPaper, nullptr},       {40, &uiCtlInfoManualTray, nullptr},
                               {41, &uiCtlInfoPaperTypeForAPS, nullptr}, {48, &uiCtlInfoCoverInsertDFinisher, nullptr}};

std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class OutputPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    kvt::test::ResetMessageBoxes();
  }
  void TearDown() override {
    EXPECT_EQ(kvt::test::PendingDialogScripts(), 0u);
    EXPECT_EQ(kvt::test::PendingMessageBoxAnswers(), 0u);
    PageTest::TearDown();
  }
  // The page open and active, with the cover capabilities given.
  void Open(DWORD word0 = 0, DWORD word1 = 0) {
    ui_.capabilities[0] = word0;
    ui_.capabilities[1] = word1;
    std::vector<const UiWndInfo*> windows = {&uiWndInfoOutput};
    for (const UiWndInfo& child : kChildren) windows.push_back(&child);
    MakeSheet(windows);
    page_ = OpenPage(kOutputNo, UI_WND_ROOT, kOutputTemplate, true);
    ASSERT_NE(page_, nullptr);
    ShowWindow(frame_, SW_SHOW);
    ShowWindow(page_, SW_SHOW);
    NMHDR activate{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
    SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate));
  }
  // The texts of the message boxes shown so far.
  static std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> texts;
    for (const auto& box : kvt::test::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  LONG Position(int i) { return Value(static_cast<DDMID>(UI_CVI_FIRST_ITEM + i)); }

  HWND page_ = nullptr;
};

// The manual-tray button: asked whether to switch to the bypass tray (Yes switches it, No keeps the
// source), never asked when it is set already; its dialog opens in every case.
TEST_F(OutputPageTest, ManualTrayButtonOffersTheBypassTrayThenOpensItsDialog) {
  struct Case {
    LONG source;
    std::vector<int> answers;
    LONG after;
  };
  const Case cases[] = {
      {kTray1, {IDYES}, kBypassTray},
      {kTray1, {IDNO}, kTray1},
      {kBypassTray, {}, kBypassTray},
  };
  Open();
  for (const Case& c : cases) {
    kvt::test::ResetMessageBoxes();
    SetValue(kPaperSource, c.source);
    kvt::test::ScriptMessageBoxAnswers(c.answers);
    int opened = 0;
    kvt::test::QueueDialogScript([&](HWND dialog) {
      opened = GetDlgItem(dialog, 3464) != nullptr ? 40 : -1;
      kvt::test::Click(GetDlgItem(dialog, kDialogCancel));
    });
    kvt::test::Click(GetDlgItem(page_, kManualTrayButton));
    EXPECT_EQ(opened, 40) << c.source;
    EXPECT_EQ(Value(kPaperSource), c.after);
    const std::vector<std::u16string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), c.answers.size());
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0], u"Input tray must be set to Bypass tray for this.\nSet it to Bypass tray now?");
    }
  }
  // The combo shows the switched source.
  EXPECT_EQ(kvt::test::ShownText(GetDlgItem(page_, kPaperSourceCombo)), u"Bypass tray");
}

// A bypass tray that the sheet's rules restrict is never offered.
TEST_F(OutputPageTest, ARestrictedBypassTrayIsNotOffered) {
  Open();
  SetValue(kPaperSource, kTray1);
  const CdmSelectItemInfo* select = nullptr;
  MsgInfo info = Context(page_, kOutputNo);
  select = uiTabGetSelInfoTblPtr(&info, kPaperSource);
  uiFreeMsgInfo(&info);
  ASSERT_NE(select, nullptr);
  LONG bypass = -1;
  for (LONG i = 0; i < cdmGetSelectItemNum(select); ++i) {
    if (cdmGetSelectItemDevData(select, i) == static_cast<ULONG_PTR>(kBypassTray)) bypass = i;
  }
  ASSERT_GE(bypass, 0);
  ASSERT_TRUE(uiTabSetConstInfoByAppointDdmId(page_, kPaperSource, bypass, 1));
  kvt::test::QueueDialogScript([&](HWND dialog) { kvt::test::Click(GetDlgItem(dialog, kDialogCancel)); });
  kvt::test::Click(GetDlgItem(page_, kManualTrayButton));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Value(kPaperSource), kTray1);
}

// After a change, staple values 9 and 10 or punch value 5 post a click of the mixed-size stapling
// button, so that its dialog opens by itself; a staple change decides before a punch change.
TEST_F(OutputPageTest, MixedSizeFinishingOpensItsDialogByItself) {
  struct Case {
    std::vector<std::pair<DDMID, LONG>> changed;
    bool opens;
  };
  const Case cases[] = {
      {{{0x0140, 9}}, true},   {{{0x0140, 10}}, true}, {{{0x0140, 1}}, false},
      {{{0x0155, 5}}, true},   {{{0x0155, 4}}, false},
      {{{0x0140, 2}, {0x0155, 5}}, false},
  };
  Open();
  const UiControlTbl* row = uiSameIdTbl(page_, kOutputNo, 1003);
  ASSERT_NE(row, nullptr);
  for (const Case& c : cases) {
    MsgInfo info = Context(page_, kOutputNo, UIMSG_REDISPLAY);
    for (const auto& [id, value] : c.changed) {
      SetValue(id, value);
      ASSERT_TRUE(uiAddChangedId(&info, &id, 1));
    }
    uiOutMixStaple(&info, UIMSG_REDISPLAY, 0, 0, row, row->param);
    uiFreeMsgInfo(&info);
    MSG posted{};
    const bool found = PeekMessageW(&posted, nullptr, 0, 0, PM_REMOVE) != FALSE;
    EXPECT_EQ(found, c.opens) << c.changed[0].second;
    if (found) {
      EXPECT_EQ(posted.message, static_cast<UINT>(WM_COMMAND));
      EXPECT_EQ(LOWORD(posted.wParam), 1003);
    }
  }
}

// The cover button opens the cover sheet (21), the cover and insert dialog (37) or its second
// finisher form (48), by the capabilities.
TEST_F(OutputPageTest, CoverButtonOpensTheDialogOfTheDevice) {
  struct Case {
    DWORD word0, word1;
    int control;  // a control only that dialog has
  };
  const Case cases[] = {{0, 0, 1558}, {kCapCoverInsert, 0, 1634}, {kCapCoverInsert, kCapSecondFinisherWord1, 3671}};
  for (const Case& c : cases) {
    ui_.capabilities[0] = c.word0;
    ui_.capabilities[1] = c.word1;
    if (page_ == nullptr) Open(c.word0, c.word1);
    bool found = false;
    kvt::test::QueueDialogScript([&](HWND dialog) {
      found = GetDlgItem(dialog, c.control) != nullptr;
      kvt::test::Click(GetDlgItem(dialog, kDialogCancel));
    });
    kvt::test::Click(GetDlgItem(page_, kCoverButton));
    EXPECT_TRUE(found) << c.control;
  }
}

// Typed insert positions in both cover and insert dialogs: stored on leaving the edit in the
// dialog's order, or refused with the warning and the items as they were.
TEST_F(OutputPageTest, InsertPositionsAreStoredOrRefusedOnLeavingTheEdit) {
  struct Case {
    DWORD word1;  // 0: dialog 37, the second finisher bit: dialog 48
    std::u16string text;
    std::vector<LONG> stored;  // the first items afterwards
    std::u16string warning;
  };
  const std::u16string badText = u"Enter page numbers from 1 to 99999, separated by commas.";
  const Case cases[] = {
      {0, u"5,2,9", {5, 2, 9, 0}, u""},
      {kCapSecondFinisherWord1, u"5,2,9", {2, 5, 9, 0}, u""},
      {0, u"3,3", {0, 0}, u"A page number is given twice."},
      {kCapSecondFinisherWord1, u"3,3", {3, 3, 0}, u""},
      {0, u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21", {0}, u"At most 20 page numbers can be given."},
      {0, u"12345678901", {0}, badText},
      {0, u"4a", {0}, badText},
      {0, u",,4,,", {4, 0}, u""},
  };
  Open(kCapCoverInsert, 0);
  SetValue(0x0196, 1);  // insert sheets on: their positions are typed
  for (const Case& c : cases) {
    ui_.capabilities[1] = c.word1;
    for (int i = 0; i < UI_CVI_POSITIONS; ++i) SetValue(static_cast<DDMID>(UI_CVI_FIRST_ITEM + i), 0);
    kvt::test::ResetMessageBoxes();
    if (!c.warning.empty()) kvt::test::ScriptMessageBoxAnswers({IDOK});
    std::vector<LONG> stored;
    kvt::test::QueueDialogScript([&](HWND dialog) {
      HWND edit = GetDlgItem(dialog, kInsertEdit);
      kvt::test::Focus(edit);
      kvt::test::Type(edit, c.text);
      kvt::test::Focus(GetDlgItem(dialog, kFrontCover));
      if (!c.warning.empty()) {
        EXPECT_EQ(kvt::test::Focused(), edit) << Ascii(c.text);
      }
      const UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
      for (size_t i = 0; i < c.stored.size(); ++i) {
        DWORD type = 0, size = 0;
        ULONG_PTR value = 0;
        ddm_GetValue(static_cast<DDMID>(UI_CVI_FIRST_ITEM + i), table->current.devmode, table->current.printerData,
                     &type, &size, &value);
        stored.push_back(static_cast<LONG>(value));
      }
      EXPECT_EQ(kvt::test::Text(edit), c.text);  // the text stays as typed
      kvt::test::Click(GetDlgItem(dialog, kDialogCancel));
    });
    kvt::test::Click(GetDlgItem(page_, kCoverButton));
    EXPECT_EQ(stored, c.stored) << Ascii(c.text);
    const std::vector<std::u16string> boxes = Boxes();
    if (c.warning.empty()) {
      EXPECT_TRUE(boxes.empty()) << Ascii(c.text);
    } else {
      EXPECT_EQ(boxes, std::vector<std::u16string>{c.warning}) << Ascii(c.text);
    }
  }
}

// OK of the cover and insert dialog hands the positions back to the page; an empty edit that is
// enabled is refused by OK with the warning although leaving it alone accepts it.
TEST_F(OutputPageTest, OkStoresThePositionsAndRefusesAnEmptyEdit) {
  Open(kCapCoverInsert, 0);
  SetValue(0x0196, 1);
  kvt::test::QueueDialogScript([&](HWND dialog) {
    HWND edit = GetDlgItem(dialog, kInsertEdit);
    kvt::test::Focus(edit);
    kvt::test::Type(edit, u"");
    kvt::test::Focus(GetDlgItem(dialog, kFrontCover));
    EXPECT_TRUE(Boxes().empty());
    kvt::test::ScriptMessageBoxAnswers({IDOK});
    kvt::test::Click(GetDlgItem(dialog, kDialogOk));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Enter page numbers from 1 to 99999, separated by commas."});
    kvt::test::Type(edit, u"7,3");
    kvt::test::Click(GetDlgItem(dialog, kDialogOk));
  });
  kvt::test::Click(GetDlgItem(page_, kCoverButton));
  EXPECT_EQ(Position(0), 7);
  EXPECT_EQ(Position(1), 3);
  EXPECT_EQ(Position(2), 0);
}

// Without insert sheets their positions are dimmed, and OK with nothing changed asks for none.
TEST_F(OutputPageTest, OkWithoutInsertSheetsAsksForNoPositions) {
  Open(kCapCoverInsert, 0);
  kvt::test::QueueDialogScript([&](HWND dialog) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kInsertEdit)));
    kvt::test::Click(GetDlgItem(dialog, kDialogOk));
  });
  kvt::test::Click(GetDlgItem(page_, kCoverButton));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace ui_test
