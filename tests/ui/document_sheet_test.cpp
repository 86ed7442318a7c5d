// The printer variant's document sheet as an application opens it (DrvDocumentProperties with
// DM_PROMPT): the paper page's manual zoom, the job-type, poster and version dialogs its buttons
// open, the output page's manual-tray offer, the sheet's title, and a button whose sheet cannot
// open. What the user confirms comes back in the application's devmode.
#include "core/devmode/kvtdevmode.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/user/window.h"
#include "platform/win/codepage.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kvt::test {
namespace {

// Paper page.
constexpr LONG kManualZoom = 1184, kZoom = 1010, kZoomStatus = 3838, kJobType = 1699, kJobTypeButton = 3833,
               kPosterButton = 1352, kMarginsButton = 1354;
// Child dialogs.
constexpr LONG kDialogOk = 1092, kDialogCancel = 1091, kHour = 3371, kHourSpin = 3372, kMinute = 3374,
               kBookletMargin = 1511, kInches = 1753;
// Output page (tab 1) and the manual-tray dialog.
constexpr LONG kPaperSource = 1016, kManualTrayButton = 1006;
// Favourites of the paper page, their add and edit dialogs.
constexpr LONG kFavourites = 1013, kAddFavourite = 1355, kEditFavourite = 1356, kFavouriteName = 1698,
               kFavouriteList = 1707, kDeleteFavourite = 1708, kEditedName = 1705, kEditedComment = 1702;
// Detail page (tab 4) and the version dialog.
constexpr LONG kVersionButton = 3312, kProductText = 1215;

class DocumentSheetTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    Load();
    printer_ = InstalledPrinter();
  }
  // Plays the steps on the sheet, then OK; the devmode the application gets back.
  std::vector<BYTE> Play(std::function<void(HWND sheet)> steps) {
    QueueDialogScript([&](HWND sheet) {
      title_ = Text(sheet);
      steps(sheet);
      Ok(sheet);
    });
    std::vector<BYTE> output(kDevmodeShortSize);
    std::u16string name = kUiPrinter;
    EXPECT_EQ(ui_.documentProperties(nullptr, printer_, name.data(), reinterpret_cast<DEVMODEW*>(output.data()),
                                     nullptr, DM_PROMPT | DM_COPY),
              IDOK);
    EXPECT_EQ(PendingDialogScripts(), 0u);
    return output;
  }
  static HWND Page(HWND sheet, LONG id) { return GetDlgItem(CurrentPage(sheet), id); }
  // The dialog a page's button opens, played by the steps.
  static void Open(HWND sheet, LONG button, std::function<void(HWND dialog)> steps) {
    QueueDialogScript(std::move(steps));
    Click(Page(sheet, button));
  }
  static void Retype(HWND control, std::u16string_view text) {
    SetWindowTextW(control, u"");
    Type(control, text);
  }

  HANDLE printer_ = nullptr;
  std::u16string title_;
};

// The printer variant's sheet is titled by the printer's name alone.
TEST_F(DocumentSheetTest, TheTitleIsThePrintersName) {
  Play([](HWND) {});
  EXPECT_EQ(title_, std::u16string(kUiPrinter) + u" Properties");
}

// Switching manual zoom on puts 100 into the zoom edit and the focus there; both items come back.
TEST_F(DocumentSheetTest, ManualZoomStartsAtOneHundredInTheFocusedEdit) {
  std::u16string zoom, status;
  HWND focused = nullptr, edit = nullptr;
  const std::vector<BYTE> devmode = Play([&](HWND sheet) {
    Click(Page(sheet, kManualZoom));
    zoom = Text(Page(sheet, kZoom));
    status = Text(Page(sheet, kZoomStatus));
    focused = Focused();
    edit = Page(sheet, kZoom);
  });
  EXPECT_EQ(zoom, u"100");
  EXPECT_EQ(status, u"A4 (100%)");
  EXPECT_EQ(focused, edit);
  EXPECT_EQ(DevmodeItem(devmode.data(), 0x0501), 1u);
  EXPECT_EQ(DevmodeItem(devmode.data(), 0x0107), 100u);
}

// A delay typed into the delayed-print dialog and confirmed is there when it opens again; the hour
// goes round from 00 down to 23.
TEST_F(DocumentSheetTest, TheDelayedPrintTimeIsKeptAndTheHourGoesRound) {
  std::u16string reopened;
  const std::vector<BYTE> devmode = Play([&](HWND sheet) {
    Select(Page(sheet, kJobType), u"Delayed print");
    Open(sheet, kJobTypeButton, [](HWND dialog) {
      Retype(GetDlgItem(dialog, kMinute), u"7");
      Click(GetDlgItem(dialog, kDialogOk));  // the focused minute is taken first
    });
    Open(sheet, kJobTypeButton, [&](HWND dialog) {
      reopened = Text(GetDlgItem(dialog, kHour)) + u":" + Text(GetDlgItem(dialog, kMinute));
      Spin(GetDlgItem(dialog, kHourSpin), -1);
      Click(GetDlgItem(dialog, kDialogOk));
    });
  });
  EXPECT_EQ(reopened, u"00:07");
  EXPECT_EQ(DevmodeItem(devmode.data(), 0x01C3), 23u);
  EXPECT_EQ(DevmodeItem(devmode.data(), 0x01C4), 7u);
}

// A job type the model refuses without the hard disk says which setting stands in the way.
TEST_F(DocumentSheetTest, ARefusedJobTypeNamesTheSettingThatRefusesIt) {
  std::u16string jobType;
  ResetMessageBoxes();
  Play([&](HWND sheet) {
    Select(Page(sheet, kJobType), u"Secure print");
    jobType = Text(Page(sheet, kJobType));
  });
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Job type cannot be set to Secure print with the following settings:\n\nHard disk: Not installed\n");
  EXPECT_EQ(jobType, u"Normal print");
}

// The booklet margin's range text follows the unit the dialog shows.
TEST_F(DocumentSheetTest, TheBookletMarginRangeFollowsTheUnit) {
  std::u16string millimetres, inches;
  Play([&](HWND sheet) {
    Open(sheet, kPosterButton, [&](HWND dialog) {
      millimetres = Text(GetDlgItem(dialog, kBookletMargin));
      Click(GetDlgItem(dialog, kInches));
      inches = Text(GetDlgItem(dialog, kBookletMargin));
      Click(GetDlgItem(dialog, kDialogCancel));
    });
  });
  EXPECT_EQ(millimetres, u"Bindin&g margin (0 - 40 mm):");
  EXPECT_EQ(inches, u"Bindin&g margin (0.0 - 1.6 in):");
}

// The manual-tray button offers the bypass tray; after Yes and the dialog's Cancel the page's
// paper source shows it.
TEST_F(DocumentSheetTest, TheManualTrayOfferLeavesThePaperSourceOnTheBypassTray) {
  std::u16string source;
  bool enabled = false;
  Play([&](HWND sheet) {
    SwitchTab(sheet, 1);
    ScriptMessageBoxAnswers({IDYES});
    Open(sheet, kManualTrayButton, [](HWND dialog) { Click(GetDlgItem(dialog, kDialogCancel)); });
    source = Text(Page(sheet, kPaperSource));
    enabled = Enabled(Page(sheet, kPaperSource));
  });
  EXPECT_EQ(source, u"Bypass tray");
  EXPECT_TRUE(enabled);
}

// Deleting a newer favourite in the edit dialog keeps the page on the favourite it had chosen; the
// question names the favourites; names and comments typed there stay within their bytes in code
// page 932.
TEST_F(DocumentSheetTest, TheEditDialogKeepsThePagesFavouriteAcrossADeletion) {
  std::u16string chosen, question, name, comment;
  Play([&](HWND sheet) {
    for (const char16_t* added : {u"Older", u"Newer"}) {
      Open(sheet, kAddFavourite, [added](HWND dialog) {
        Retype(GetDlgItem(dialog, kFavouriteName), added);
        Click(GetDlgItem(dialog, kDialogOk));
      });
    }
    Select(Page(sheet, kFavourites), u"Older");
    Open(sheet, kEditFavourite, [&](HWND dialog) {
      ASSERT_TRUE(SetAnsiCodePage(932));
      Select(GetDlgItem(dialog, kFavouriteList), u"Older");
      Retype(GetDlgItem(dialog, kEditedName), std::u16string(20, u'\u30E1'));
      name = Text(GetDlgItem(dialog, kEditedName));
      Retype(GetDlgItem(dialog, kEditedComment), std::u16string(130, u'\u30E1'));
      comment = Text(GetDlgItem(dialog, kEditedComment));
      Retype(GetDlgItem(dialog, kEditedName), u"Older");
      ASSERT_TRUE(SetAnsiCodePage(1252));
      Select(GetDlgItem(dialog, kFavouriteList), u"Newer");
      ResetMessageBoxes();
      ScriptMessageBoxAnswers({IDOK});
      Click(GetDlgItem(dialog, kDeleteFavourite));
      const auto boxes = ShownMessageBoxes();
      if (!boxes.empty()) question = boxes[0].text;
      Click(GetDlgItem(dialog, kDialogOk));
    });
    chosen = Text(Page(sheet, kFavourites));
  });
  EXPECT_EQ(chosen, u"Older");
  EXPECT_EQ(question, u"Favourites: do you want to delete the selected entry?");
  EXPECT_EQ(name, std::u16string(16, u'\u30E1'));  // 32 bytes
  EXPECT_EQ(comment, std::u16string(127, u'\u30E1'));  // 254 bytes
}

// The version dialog of the detail page shows the model's product text.
TEST_F(DocumentSheetTest, TheVersionDialogShowsTheProduct) {
  std::u16string product;
  Play([&](HWND sheet) {
    SwitchTab(sheet, 4);
    Open(sheet, kVersionButton, [&](HWND dialog) {
      UpdateWindow(dialog);
      product = Text(GetDlgItem(dialog, kProductText));
      Click(GetDlgItem(dialog, kDialogOk));
    });
  });
  EXPECT_EQ(product, u"Ormix MF-C4500 PCL-free colour MFP");
}

// A button that opens a child sheet either opens it or is disabled: never a click that does nothing.
TEST_F(DocumentSheetTest, TheMarginsButtonOpensItsSheetOrIsDisabled) {
  bool enabled = false, opened = false;
  Play([&](HWND sheet) {
    HWND button = Page(sheet, kMarginsButton);
    enabled = Enabled(button);
    if (!enabled) return;
    Open(sheet, kMarginsButton, [&](HWND child) {
      opened = true;
      Cancel(child);
    });
  });
  EXPECT_EQ(opened, enabled);
}

}  // namespace
}  // namespace kvt::test
