// The cover-sheet dialog over a page of the colour model's fax variant: its preview against golden
// pictures, the sample print through a printer DC of the fax driver, and the dialog as a user
// plays it.
#include "core/devmode/ddm_access.h"
#include "core/zolt/fax_records.h"
#include "fax/cover_preview.h"
#include "fax/cover_sample_print.h"
#include "fax/cover_sheet_dialog.h"
#include "fax/helpers/fax_reg_list.h"
#include "fax/sender/sender_dialog.h"
#include "framework/ui_fax_address.h"
#include "framework/button_child.h"
#include "framework/page_fixture.h"
#include "framework/window_records.h"
#include "kvtui/dialog_picture.h"
#include "kvtui/layout_check.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/win/module.h"
#include "platform/spool/printer_interface.h"
#include "platform/spool/spool_hooks.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/codepage.h"
#include "platform/win/path_map.h"
#include "core/tempreg/driver_temp_path.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/golden.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace kvt::test;

constexpr int kCoverTemplate = 4100;
constexpr DDMID kPrintQuality = 0x14, kCoverKind = 0x179;
constexpr int kSetFaxAddressInfo = 0x5024;

// The driver's temporary files left in the user's temporary folder.
std::vector<std::string> TempFilesLeft() {
  // The size is counted in characters, with room for the longest path GetTempPathW can return and
  // its terminator.
  WCHAR temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  std::vector<std::string> left;
  const std::string folder = kvt::HostPath(temp);
  // directory_iterator throws on a folder that does not exist; a missing folder simply holds no
  // files.
  if (!std::filesystem::exists(folder)) return left;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    // rfind with position 0 tests the start of the name: kvt12.tmp counts, xkvt.tmp does not.
    if (e.path().filename().string().rfind("kvt", 0) == 0) left.push_back(e.path().filename().string());
  }
  return left;
}

// Opens the send page with one recipient, a title and a comment, which the tests then preview or
// show in the dialog. The tests change the same working data through Info and SetValue before they
// draw or open anything.
class CoverSheetTest : public ui_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // A list of one font keeps the drawn text from depending on the fonts of the machine, which
    // the golden pictures need.
    SetFontList(std::vector<FontFace>{{u"Arial", u"Regular", u"Arial", true}});
    // The cover-sheet and sender windows are registered along with the base so that the page's
    // buttons can open them. The wrapper is needed because a fatal failure inside MakeSheet would
    // end only MakeSheet.
    ASSERT_NO_FATAL_FAILURE(MakeSheet({&uiWndInfoBase, &cover_, &sender_}));
    page_ = OpenPage(0, UI_WND_ROOT, 4000);
    ASSERT_NE(page_, nullptr);
    FaxAddressData first{};
    // u16string::copy writes no terminator; the zeroed record supplies it as long as the text is
    // shorter than the field.
    std::u16string(u"0312345678").copy(first.number, 128);
    std::u16string(u"Akiko Tanaka").copy(first.name, 40);
    // The line break in the company is deliberate: the question before a sample print has to show
    // it as two lines.
    std::u16string(u"Ormix Office\r\nSales").copy(first.company, 82);
    Info()->recipients = {first};
    std::u16string(u"Quarterly report").copy(Info()->title, 40);
    std::u16string(u"Three pages follow.").copy(Info()->comment, 670);
  }

  void TearDown() override {
    SetFontList(std::nullopt);
    PageTest::TearDown();
  }

  // Points into the table's current data and does not copy it, so a change made here is what the
  // preview, the sample print and the dialog work with.
  UiFaxAdrInfo* Info() { return static_cast<UiFaxAdrInfo*>(table_->current.faxAddress); }

  // The preview as a 24-bit picture of the template's control size.
  std::optional<Picture> Preview() {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC, because a fresh memory DC holds a monochrome bitmap
    // and would pass that format on. Its colour depth is thus the screen's, which is why the tests
    // call SetScreen first.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 213, 305);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT area{0, 0, 213, 305};
    const BOOL drawn = uiCoverSheet_DrawPaper(page_, page_, dc, area);
    // The bitmap is taken out of the DC before it is inspected and deleted, since GDI does not
    // delete a bitmap that is still selected. Inspection comes before DeleteObject, and a failed
    // drawing gives an empty optional.
    SelectObject(dc, old);
    DeleteDC(dc);
    std::optional<Picture> picture = drawn ? InspectBitmap(bitmap) : std::nullopt;
    DeleteObject(bitmap);
    return picture;
  }

  // Opens the cover sheet from the send page as its button does; the scripts queued play in it.
  void OpenCoverSheet() {
    // The button runs the dialog to its end before it returns, so scripts must be queued
    // beforehand, and what they captured can be checked afterwards.
    MsgInfo info{};
    uiInitMsgInfo(&info, page_, nullptr, 0, WM_COMMAND, UI_WND_ROOT);
    const UiButtonParam open = {UI_BTN_DIALOG, &ButtonFaxCoverSheetRecord, 0};
    EXPECT_EQ(uiButtonMakeScreen(page_, &info, nullptr, &open), 1);
    uiFreeMsgInfo(&info);
  }

  // MakeSheet is given the addresses of these two records, so they are members and not locals of
  // SetUp.
  const UiWndInfo cover_ = {30, &uiCtlInfoFaxCoverSheet, nullptr};
  const UiWndInfo sender_ = {32, &uiCtlInfoSender, nullptr};
  HWND page_ = nullptr;
};

TEST_F(CoverSheetTest, PreviewMatchesItsGoldenPictures) {
  ASSERT_TRUE(SetScreen(24, 96));
  const std::string golden = std::string(KVT_SOURCE_DIR) + "/tests/ui/pages/faxlib/golden/";
  struct Case {
    const char* name;
    LONG kind;
    LONG quality;
  } cases[] = {{"cover_base_300", 0, 300}, {"cover_base_600", 0, 600}, {"cover_form_300", 1, 300},
               {"cover_form_600", 1, 600}};
  // The four cases cross the two cover kinds with two print qualities. The picture goes through a
  // PNG file in the test's own folder, so that it is compared with its golden in the same form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetValue(kCoverKind, c.kind);
    SetValue(kPrintQuality, c.quality);
    const auto picture = Preview();
    ASSERT_TRUE(picture.has_value());
    const std::string made = root() + "/" + c.name + ".png";
    ASSERT_TRUE(WritePngOfPicture(*picture, made));
    kvt::test::ExpectPictureLikeGolden(made, golden + c.name + ".png");
  }
}

// Pictures are compared with each other instead of with a golden. The first must differ from the
// one at zero, which proves that text is drawn at 300 at all; otherwise the equalities below would
// hold trivially.
TEST_F(CoverSheetTest, APrintQualityOfZeroOrBelowDrawsNoText) {
  ASSERT_TRUE(SetScreen(24, 96));
  SetValue(kPrintQuality, 300);
  const auto withText = Preview();
  SetValue(kPrintQuality, 0);
  const auto zero = Preview();
  SetValue(kPrintQuality, -4);
  const auto negative = Preview();
  // The quality is still -4 here. With recipient and title gone, the picture must equal the one
  // drawn at 0 while both were present, so neither left a mark on it.
  Info()->recipients.clear();
  std::fill(std::begin(Info()->title), std::end(Info()->title), u'\0');
  const auto emptyZero = Preview();
  ASSERT_TRUE(withText && zero && negative && emptyZero);
  EXPECT_NE(withText->pixels, zero->pixels);
  EXPECT_EQ(zero->pixels, negative->pixels);
  EXPECT_EQ(zero->pixels, emptyZero->pixels) << "nothing of the recipient or title shows";
}

TEST_F(CoverSheetTest, TheQuestionCutsEachInsertAtACharacterBoundary) {
  // Code page 932 has to be set first, as the limit is counted in its bytes. The number is cut
  // from 45 digits to 40; the name, at two bytes a character, from 30 characters to 20, also 40
  // bytes. The company's CR LF comes out as a single line feed.
  ASSERT_TRUE(SetAnsiCodePage(932));
  FaxAddressData d{};
  std::u16string(30, u'\u3042').copy(d.name, 40);  // 60 bytes in Shift-JIS
  std::u16string(45, u'9').copy(d.number, 128);
  std::u16string(u"First line\r\nSecond line").copy(d.company, 82);
  std::u16string text;
  ASSERT_TRUE(GetPortNameMakePrintStartMessage(d, u"IP_10.0.0.5", &text));
  EXPECT_EQ(text, u"Send the fax through IP_10.0.0.5 to " + std::u16string(40, u'9') + u" " +
                      std::u16string(20, u'\u3042') + u"?\nFirst line\nSecond line");
}

// The sample print's files hold the box passwords: each is new, under its own name, and the user's
// alone.
TEST_F(CoverSheetTest, TheSampleFilesAreNewAndPrivate) {
  WCHAR first[MAX_PATH] = {}, second[MAX_PATH] = {};
  ASSERT_TRUE(MakeSamplePrintFilename(first));
  // The first file still exists when the second is asked for, so the two names have to differ. The
  // call creates the file as well as naming it, which the stat below relies on.
  ASSERT_TRUE(MakeSamplePrintFilename(second));
  EXPECT_NE(std::u16string(first), std::u16string(second));
  for (LPCWSTR path : {first, second}) {
    EXPECT_TRUE(drvtmp_IsDriverTempPath(path));
    struct stat st {};
    ASSERT_EQ(stat(kvt::HostPath(path).c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves read and write to the owner and nothing to
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    DeleteFileW(path);
  }
}

// Adds a fax printer with its driver modules and makes it the page's printer. An observer on the
// printer DC keeps the document events and the address block sent to the driver, so a test can
// check what was printed without a device.
class SamplePrintTest : public CoverSheetTest {
 protected:
  void SetUp() override {
    CoverSheetTest::SetUp();
    for (const char* module : {"kvtfaxui", "kvtrender", "kvtdma"}) ASSERT_TRUE(InstallModule(module));
    // The printer's driver file: the resource image the DC reads before it loads the graphics driver.
    ASSERT_TRUE(InstallFile(KVT_BIN_DIR "/kvtrender_driver_file.vrm", kvt::DriverDirectory() + u"\\kvtrender.dll"));
    kvt::spool::PrinterSetup setup;
    setup.name = u"Fax sample";
    setup.dataFile = kvt::test::kColorModel;
    setup.configFile = u"kvtfaxui.dll";
    ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
    std::u16string name = setup.name;
    ASSERT_TRUE(OpenPrinterW(name.data(), &faxPrinter_, nullptr));
    ui_.printer = faxPrinter_;
    // Events at a depth other than 0 are left out, so a nested one is not counted twice. The
    // address block is copied because the input belongs to the caller of the escape, and a later
    // escape replaces an earlier one. The callback captures this fixture, so TearDown must remove
    // it.
    SetPrinterDcObserver([this](HDC, const PrinterDcCall& call) {
      if (call.kind == PrinterDcCall::Event && call.depth == 0) events_.push_back(call.code);
      if (call.kind == PrinterDcCall::Escape && call.code == kSetFaxAddressInfo) {
        const auto* bytes = static_cast<const BYTE*>(call.input);
        block_.assign(bytes, bytes + call.inputSize);
      }
    });
  }
  void TearDown() override {
    SetPrinterDcObserver(nullptr);
    // The base fixture's printer is put back before faxPrinter_ is closed, so ui_ does not go on
    // holding a closed handle.
    ui_.printer = printer_;
    if (faxPrinter_ != nullptr) ClosePrinter(faxPrinter_);
    CoverSheetTest::TearDown();
  }

  HANDLE faxPrinter_ = nullptr;
  std::vector<int> events_;
  std::vector<BYTE> block_;
};

TEST_F(SamplePrintTest, MakesOnePageToTheFirstRecipientAndLeavesNoFile) {
  ScriptMessageBoxAnswers({IDOK});
  // A guard that no dialog should play: if one opened, it would take this script and fail the
  // test. One script still pending after the print shows that none did.
  QueueDialogScript([](HWND) { ADD_FAILURE() << "no sheet may open"; });
  ASSERT_EQ(uiSamplePrint(page_), 1);
  EXPECT_EQ(PendingDialogScripts(), 1u);
  QueueDialogScript(nullptr);
  EXPECT_EQ(std::count(events_.begin(), events_.end(), DOCUMENTEVENT_ENDPAGE), 1);
  // The block is a header followed by the recipient records, so its size tells that exactly one
  // was sent.
  ASSERT_EQ(block_.size(), FaxAddressInfoSize(1));
  FaxAddressHeaderInfo header{};
  std::memcpy(&header, block_.data(), sizeof header);
  EXPECT_EQ(header.count, 1);
  EXPECT_EQ(std::u16string(header.title), u"Quarterly report");
  FaxAddressData sent{};
  // The record starts at kFaxAddressHeaderSize, not at sizeof header. memcpy is used because a
  // byte buffer may not be read through a struct pointer.
  std::memcpy(&sent, block_.data() + kFaxAddressHeaderSize, sizeof sent);
  EXPECT_EQ(std::u16string(sent.number), u"0312345678");
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Send the fax through LPT1: to 0312345678 Akiko Tanaka?\nOrmix Office\nSales");
  EXPECT_TRUE(TempFilesLeft().empty());
}

TEST_F(SamplePrintTest, DecliningOrAnEmptyListStillLeavesNoFile) {
  // Cancelling the question returns 0 before the printer DC sees any document event.
  ScriptMessageBoxAnswers({IDCANCEL});
  EXPECT_EQ(uiSamplePrint(page_), 0);
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(TempFilesLeft().empty());

  // With no recipient the print still goes ahead and sends one record: an empty number, with box
  // number and relay station both 1.
  Info()->recipients.clear();
  ScriptMessageBoxAnswers({IDOK});
  ASSERT_EQ(uiSamplePrint(page_), 1);
  ASSERT_EQ(block_.size(), FaxAddressInfoSize(1));
  FaxAddressData sent{};
  std::memcpy(&sent, block_.data() + kFaxAddressHeaderSize, sizeof sent);
  EXPECT_EQ(sent.boxNumber, 1);
  EXPECT_EQ(sent.relayStation, 1);
  EXPECT_EQ(sent.number[0], u'\0');
  EXPECT_TRUE(TempFilesLeft().empty());
}

TEST_F(SamplePrintTest, APrinterWithoutItsDriverPrintsNothingAndLeavesNoFile) {
  kvt::spool::PrinterSetup setup;
  setup.name = u"Fax without driver";
  setup.dataFile = kvt::test::kColorModel;
  // The printer installs and opens although its driver file does not exist, so the failure comes
  // later, when the print needs the driver. The question is answered with IDOK, which rules out a
  // declined print as the reason for the 0.
  setup.driverFile = u"missing.dll";
  setup.configFile = u"kvtfaxui.dll";
  ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
  HANDLE printer = nullptr;
  std::u16string name = setup.name;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  ui_.printer = printer;
  ScriptMessageBoxAnswers({IDOK});
  EXPECT_EQ(uiSamplePrint(page_), 0);
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(TempFilesLeft().empty());
  // ui_ gets the fixture's printer back before this one is closed, as TearDown expects.
  ui_.printer = faxPrinter_;
  ClosePrinter(printer);
}

TEST_F(CoverSheetTest, TheDialogKeepsTheTitleWithinFortyBytesAndAMissingFormKeepsItOpen) {
  std::u16string shownTitle;
  QueueDialogScript([&](HWND dialog) {
    HWND title = Control(kCoverTemplate, 4107);
    // The field opens with the title from SetUp and is emptied first, so the 41 typed characters
    // alone meet the limit; the last one is refused and 40 remain.
    SetWindowTextW(title, u"");
    Type(title, std::u16string(41, u'x'));
    shownTitle = Text(title);
    EXPECT_EQ(kvt::ui::FaultTexts(kvt::ui::FindLayoutFaults(dialog)), std::vector<std::string>{});
    // The picture of the live dialog is written only when KVT_UI_PICTURES names a folder; an
    // ordinary run skips it.
    if (const char* folder = std::getenv("KVT_UI_PICTURES")) {
      std::string error;
      EXPECT_TRUE(kvt::ui::WriteDialogPicture(dialog, std::string(folder) + "/cover_sheet_live.png", &error)) << error;
    }
    Click(Control(kCoverTemplate, 1092));  // a saved form is chosen, and its file does not exist
    EXPECT_NE(FindDialog(kCoverTemplate), nullptr) << "the dialog stays";
    // The dialog shows the form by its bare file name: C:\\forms\\gone.zfd becomes gone, without
    // folder or extension.
    EXPECT_EQ(Text(Control(kCoverTemplate, 4104)), u"gone");
    // Button 1092 was refused because of the missing form; 1091 closes the dialog without that
    // check, so the modal call below can return.
    Click(Control(kCoverTemplate, 1091));
    (void)dialog;
  });
  SetValue(kCoverKind, 1);
  const std::u16string form = u"C:\\forms\\gone.zfd";
  const WCHAR* formText = form.c_str();
  // The size is in bytes and includes the terminator: 17 characters and one more, at two bytes,
  // make 36. The value is passed as the address of a pointer to the text, hence formText.
  ASSERT_EQ(ddm_SetValue(0x726, table_->current.devmode, table_->current.printerData, DdmTypeWStr,
                         static_cast<DWORD>((form.size() + 1) * sizeof(WCHAR)), &formText),
            DdmOk);
  MsgInfo info{};
  uiInitMsgInfo(&info, page_, nullptr, 0, WM_COMMAND, UI_WND_ROOT);
  const UiButtonParam open = {UI_BTN_DIALOG, &ButtonFaxCoverSheetRecord, 0};
  EXPECT_EQ(uiButtonMakeScreen(page_, &info, nullptr, &open), 1);
  uiFreeMsgInfo(&info);
  EXPECT_EQ(shownTitle, std::u16string(40, u'x'));
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The cover sheet form cannot be opened.");
}

TEST_F(CoverSheetTest, ATextWithCharactersTheDeviceCannotSendIsRefusedAndTheStoredOneComesBack) {
  std::u16string commentAfter;
  QueueDialogScript([&](HWND) {
    HWND comment = Control(kCoverTemplate, 4108);
    Type(comment, u"\u00E9t\u00E9");
    // The text is read back after the focus has moved to the title field, when the refused text
    // has already been replaced. The working data must keep the old comment too, not just the
    // field.
    Focus(Control(kCoverTemplate, 4107));
    commentAfter = Text(comment);
    Click(Control(kCoverTemplate, 1091));
  });
  MsgInfo info{};
  uiInitMsgInfo(&info, page_, nullptr, 0, WM_COMMAND, UI_WND_ROOT);
  const UiButtonParam open = {UI_BTN_DIALOG, &ButtonFaxCoverSheetRecord, 0};
  EXPECT_EQ(uiButtonMakeScreen(page_, &info, nullptr, &open), 1);
  uiFreeMsgInfo(&info);
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The text contains characters that cannot be sent.");
  EXPECT_EQ(commentAfter, u"Three pages follow.");
  EXPECT_EQ(std::u16string(Info()->comment), u"Three pages follow.");
}

// Uses one name as both registration name and sender name. The zeroed record ends the strings, so
// a name must stay under 40 characters and a fax number under 30.
FaxSenderInfo Sender(const std::u16string& name, const std::u16string& fax) {
  FaxSenderInfo record{};
  name.copy(record.registrationName, 40);
  name.copy(record.senderName, 40);
  fax.copy(record.faxNumber, 30);
  return record;
}

// The sender combo lists the stored senders and a none line; a chosen one becomes the sheet's
// sender, and what the sender dialog stored shows when it closes.
TEST_F(CoverSheetTest, TheSenderComboTakesTheStoredSendersAgainAfterTheSenderDialog) {
  constexpr WCHAR kKey[] = u"Software\\Talvo Brennic\\QV KVT Printer Driver\\Telvane\\SenderInfo";
  const FaxSenderInfo first[] = {Sender(u"Head office", u"0311110000")};
  ASSERT_TRUE(uiFax_RegWriteStruct(kKey, u"KVT_FAX_SENDER", first, 1));
  std::vector<std::u16string> before, after;
  // Two scripts are queued because two dialogs open, one inside the other: the first plays in the
  // cover sheet, and its click on 4106 opens the sender dialog, which takes the second. That click
  // returns once the inner dialog has closed, so after holds the reloaded list.
  QueueDialogScript([&](HWND) {
    HWND combo = Control(kCoverTemplate, 4116);
    before = Lines(combo);
    for (int label : {4118, 4122, 4123}) EXPECT_TRUE(Visible(Control(kCoverTemplate, label))) << label;
    Select(combo, 0);
    Click(Control(kCoverTemplate, 4106));
    after = Lines(combo);
    Click(Control(kCoverTemplate, 1092));
  });
  // The list is written straight to the registry instead of through the dialog's controls. Branch
  // can therefore reach the combo only if the cover sheet reads the store again.
  QueueDialogScript([&](HWND) {  // the sender dialog: a second sender is stored meanwhile
    const FaxSenderInfo both[] = {Sender(u"Head office", u"0311110000"), Sender(u"Branch", u"0622220000")};
    EXPECT_TRUE(uiFax_RegWriteStruct(kKey, u"KVT_FAX_SENDER", both, 2));
    Click(Control(4300, 1091));
  });
  OpenCoverSheet();
  EXPECT_EQ(before, (std::vector<std::u16string>{u"Head office", u"(none)"}));
  EXPECT_EQ(after, (std::vector<std::u16string>{u"Head office", u"Branch", u"(none)"}));
  // Head office was selected before the sender dialog opened. Its fax number in the devmode shows
  // that the choice outlasted the reload of the combo.
  FaxSenderInfo chosen{};
  ASSERT_TRUE(uiSenderInfoCopy(table_->current.devmode, table_->current.printerData, &chosen));
  EXPECT_EQ(std::u16string(chosen.faxNumber), u"0311110000");
}

}  // namespace
