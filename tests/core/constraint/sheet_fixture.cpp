/*
 * Adds to the model fixture what a settings page needs: a printer, the UI document built from a
 * small table of edit rows, the parameter table made from both, and a window that carries this
 * table. Checks that receive just a window can therefore reach the UI data. The poster model and
 * the two helpers at the end bring the devmode or the stamp store into a state that several tests
 * share. Teardown releases the parts from the window back to the model.
 */
#include "sheet_fixture.h"

#include "core/stamps/stamp_store.h"
#include "framework/drv_ui_doc.h"
#include "framework/typed_text.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "platform/spool/spooler.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"
#include "support/model_source.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace constraint_test {

namespace {

// Copies and the zoom (whole numbers) and the binding margins (scaled, one decimal, in the sheet's
// length unit) as edit rows of one page; the paper is only a label.
const UiEditNum kWhole{0, 0}, kScaledTenths{1, 1};
const UiEditInfo kWholeInfo{UI_EDIT_NUMBER, 3, nullptr, &kWhole, 0};
const UiEditInfo kMarginInfo{UI_EDIT_NUMBER | UI_EDIT_DECIMAL | UI_EDITF_LENGTH_UNIT, 5, nullptr, &kScaledTenths, 0};
const UiEditTbl kWholeEdit{&kWholeInfo}, kMarginEdit{&kMarginInfo};
const UiDspInfo kCopiesItem[] = {{0x000C, 3}};
const UiDspInfo kPaperItem[] = {{0x0008, 3}};
const UiDspInfo kZoomItem[] = {{0x0107, 3}};
const UiDspInfo kMarginItems[] = {{0x010C, 3}, {0x010D, 3}};
// The second value of a row is the length of its item array: 2 for the margins, which share one
// row, and 1 elsewhere.
const UiControlTbl kEditRows[] = {
    {1001, 1, kCopiesItem, UI_CTL_STATICTEXT, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1002, 1, kCopiesItem, UI_CTL_EDIT, 0, nullptr, &kWholeEdit, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1003, 1, kZoomItem, UI_CTL_EDIT, 0, nullptr, &kWholeEdit, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1004, 1, kPaperItem, UI_CTL_STATICTEXT, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1005, 2, kMarginItems, UI_CTL_EDIT, 0, nullptr, &kMarginEdit, UI_ID_NONE, UI_ID_NONE, nullptr},
};
constexpr UiHelpPair kNoHelp[] = {{0, 0}};
// The 5 is the number of rows in kEditRows and has to change with them.
const UiControlInfo kEditInfo = {kEditRows, 5, 0, 0, kNoHelp, nullptr, 0};

}  // namespace

// The colour source with the layout, poster-tile, zoom-flag and zoom items in the shapes the poster
// texts of these tests name.
YAML::Node PosterSource() {
  YAML::Node source = ColorSource();
  struct Item {
    int id;
    const char* name;
    const char* type;
    std::vector<std::pair<const char*, int>> values;
  } added[] = {{0x0141, "Layout", "u8", {{"Normal", 0}, {"Poster", 1}}},
               {0x0128, "Poster tiles", "u16", {{"2 x 2", 0x0202}, {"3 x 3", 0x0303}}},
               {0x0501, "Zoom", "flag", {{"Off", 0}, {"On", 1}}},
               {0x0107, "Zoom percent", "u16", {{"25", 25}, {"400", 400}}}};
  // An item the sample model already describes gives way to the one added here.
  YAML::Node items = source["document_items"], choices = source["document_option_items"];
  // items and choices are handles into source, so what is added through them ends up in the
  // returned tree.
  for (const Item& item : added) {
    // The clone supplies the fields not set here and keeps the edits away from the first item. Its
    // list of choices is replaced, because it would otherwise still name those of the first item.
    YAML::Node n = YAML::Clone(items[0]);
    n["id"] = item.id;
    n["name"] = item.name;
    n["select_items"] = YAML::Node(YAML::NodeType::Sequence);
    for (const auto& [name, value] : item.values) {
      YAML::Node c = YAML::Clone(choices[0]);
      // Choice ids count from 1 in list order, so with 40 choices present the next one gets 41.
      // The size must be read before the choice is appended.
      c["id"] = static_cast<int>(choices.size()) + 1;
      c["name"] = name;
      c["value"]["type"] = item.type;
      // A flag has to be written as a YAML boolean, the other types as numbers.
      c["value"]["value"] = std::string(item.type) == "flag" ? YAML::Node(value != 0) : YAML::Node(value);
      n["select_items"].push_back(c["id"]);
      choices.push_back(c);
    }
    kvt::test::PutItem(items, n);
  }
  return source;
}

void SheetTest::SetUp() {
  ConstraintTest::SetUp();
  // The assertions stop SetUp at the first part that fails. The test body is then skipped but
  // TearDown still runs, so it has to cope with parts that were not made.
  ASSERT_NE(Open(PosterSource()), nullptr);
  AddPrinter(u"Constraint boxes", kvt::test::kColorModel);
  std::u16string name = u"Constraint boxes";
  // Full access is requested because the tests store stamps and margins through this handle.
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &all));
  DWORD stamps = 0;
  ASSERT_EQ(qvStamp_GetEntryNum(printer_, &stamps, handle_), kStampOk);
  ui_.printer = printer_;
  ui_.ddd = handle_;
  ui_.shownDialogNo = UI_DLGNO_NONE;
  static const UiWndInfo page = {kEditPage, &kEditInfo, nullptr};
  const UiWndInfo* windows[] = {&page};
  ui_.drvUiDoc = uiData_CreateDrvUiDoc(windows, 1);
  ASSERT_NE(ui_.drvUiDoc, nullptr);
  // These settings are needed just to build the table and are released right after it.
  UiSettingData source{};
  ASSERT_TRUE(uiSetDat_AllocSettingData(&source));
  table_ = uiLParamMakeLParamTbl(nullptr, &ui_, &source, nullptr);
  uiSetDat_FreeSettingData(&source);
  ASSERT_NE(table_, nullptr);
  window_ = CreateWindowExW(0, WC_DIALOGW, u"Page", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  // The table is stored in the dialog's user slot, where code that is given a window can find it.
  // The window is created without WS_VISIBLE and does not appear.
  SetWindowLongPtrW(window_, DWLP_USER, reinterpret_cast<LONG_PTR>(table_));
  kvt::test::ResetMessageBoxes();
}

void SheetTest::TearDown() {
  // The window goes first because it holds a pointer to the table. The model is closed last, in
  // the base class, since the UI data refers to its handle.
  if (window_ != nullptr) DestroyWindow(window_);
  uiLParamDeleteLParamTbl(&table_);
  uiData_DestroyDrvUiDoc(ui_.drvUiDoc);
  if (printer_ != nullptr) ClosePrinter(printer_);
  ConstraintTest::TearDown();
}

void SheetTest::StoreStamps(DWORD count) {
  StampInfo record;
  SetValueStampInfo(&record, kStampDefaultRows[0]);
  DWORD stored = 0;
  // Fills the store up to count instead of adding count records, so what it already holds is
  // included. The letters start again at A in a later call, so registration has to accept a name
  // that is already stored, and the loop goes by the number read back, not by its own turns.
  for (int n = 0; qvStamp_GetEntryNum(printer_, &stored, handle_) == kStampOk && stored < count; ++n) {
    const std::u16string name = u"Mine " + std::u16string(1, static_cast<char16_t>(u'A' + n));
    std::fill(std::begin(record.szName), std::end(record.szName), u'\0');
    name.copy(record.szName, kStampNameChars);
    ASSERT_EQ(qvStamp_Registration(printer_, &record, handle_), kStampOk) << "stamp " << stored + 1;
  }
  // This also fails when the count could not be read or the store already held more than count.
  ASSERT_EQ(stored, count);
}

// Fixes everything the poster check depends on except the zoom: poster layout, 2 x 2 tiles, zoom
// switched on, A4, and output on the same paper size. The caller's zoom alone then decides whether
// the paper fits.
void SheetTest::Poster(LONG zoom) {
  Set(0x0141, 1);
  Set(0x0128, 0x0202);
  Set(0x0501, 1);
  Set(0x0008, 9);
  Set(0x0106, 267);
  Set(0x0107, zoom);
}

}  // namespace constraint_test
