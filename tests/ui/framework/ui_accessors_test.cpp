// The sheet's UiData fields as the sheet fills them from the spooler, the locale and the device
// description, and the device queries that read the sheet's settings.
#include "framework/msg_info_access.h"
#include "framework/ui_accessors.h"
#include "framework/ui_device_queries.h"
#include "framework/ui_queries.h"
#include "framework/ui_layout_queries.h"
#include "framework/tooltips.h"
#include "platform/user/controls.h"
#include "platform/user/propsheet.h"
#include "core/util/resource_service.h"
#include "platform/win/wstring.h"
#include "preview/picture_settings.h"
#include "platform/user/window.h"
#include "page_fixture.h"
#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/user/com.h"
#include "platform/win/memory.h"
#include "platform/win/system.h"
#include "platform/win/test_hooks.h"

#include "compiler.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <functional>
#include <string>

namespace ui_test {
namespace {

// Adds printers with a chosen help file and compiled variants of the colour model to the page
// fixture. Printer handles opened here stay in opened_ until TearDown, so a test may point
// ui_.printer at them freely.
class UiAccessorsTest : public PageTest {
 protected:
  // A printer of the colour model whose driver names helpFile; its handle.
  HANDLE PrinterWithHelp(const std::u16string& helpFile) {
    kvt::spool::PrinterSetup setup;
    // The counter gives each printer of one test its own name, Help A, then Help B, so a later one
    // never replaces an earlier one.
    setup.name = u"Help " + std::u16string(1, static_cast<char16_t>(u'A' + helpPrinters_++));
    setup.port = u"IP_10.0.0.7";
    setup.dataFile = kvt::test::kColorModel;
    setup.helpFile = helpFile;
    EXPECT_TRUE(kvt::spool::InstallPrinter(setup));
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    EXPECT_TRUE(OpenPrinterW(setup.name.data(), &printer, &all));
    opened_.push_back(printer);
    return printer;
  }

  // The port name and the fax list hang on ui_, so they are released before the base class takes
  // the page down. A test may have released them already; a second release finds nothing and does
  // no harm.
  void TearDown() override {
    for (HANDLE printer : opened_) ClosePrinter(printer);
    uiData_ReleasePortName(&ui_);
    uiData_FreeFaxAdrListInfo(&ui_);
    PageTest::TearDown();
  }

  // A variant of the colour model compiled into the driver directory as NAME.DDD and NAMEL.DDD;
  // its device description.
  CdddHandle* Variant(const std::string& name, const std::function<void(YAML::Node&)>& change) {
    // The source is loaded afresh on each call, so a change made for one variant does not carry
    // over into the next.
    YAML::Node source = YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
    source["file_name"] = name + ".DDD";
    source["linked_file_name"] = name + "L.DDD";
    change(source);
    const dddc::CompiledModel compiled = dddc::compileModel(source, dddc::CompileOptions{});
    const std::u16string main(name.begin(), name.end());
    // Both files must be in the driver directory before OpenModel, since the description names its
    // linked file.
    WriteDriverFile(main + u".DDD", std::string(compiled.main.bytes.begin(), compiled.main.bytes.end()));
    WriteDriverFile(main + u"L.DDD", std::string(compiled.linked.bytes.begin(), compiled.linked.bytes.end()));
    return OpenModel(main + u".DDD");
  }

  int helpPrinters_ = 0;
  std::vector<HANDLE> opened_;
};

TEST_F(UiAccessorsTest, AHelpPathThatDoesNotFitGivesNoHelpNeverACutPath) {
  ui_.printer = PrinterWithHelp(u"kvt.hlp");
  ASSERT_TRUE(uiData_SetHelpFileName(nullptr, &ui_));
  const std::u16string path(ui_.helpFile);
  // Guards the substr below: with a shorter path the unsigned subtraction would wrap and substr
  // would throw.
  ASSERT_GT(path.size(), 8u);
  EXPECT_EQ(path.substr(path.size() - 8), u"\\kvt.hlp");

  // The driver directory and a name of 240 characters pass 259 characters.
  ui_.printer = PrinterWithHelp(std::u16string(236, u'h') + u".hlp");
  EXPECT_FALSE(uiData_SetHelpFileName(nullptr, &ui_));
  // The first call left a valid path in the field, so an empty string here shows that a failure
  // clears the old path as well.
  EXPECT_EQ(ui_.helpFile[0], u'\0');

  // A driver without a help file gives a null name, and the setter then fails in the same way as
  // for a path that is too long.
  ui_.printer = PrinterWithHelp(u"");
  EXPECT_EQ(uiGetHelpFileNameForReg(ui_.printer), nullptr);
  EXPECT_FALSE(uiData_SetHelpFileName(nullptr, &ui_));
  EXPECT_FALSE(uiData_SetHelpFileName(nullptr, nullptr));
}

TEST_F(UiAccessorsTest, ThePortNameIsReadOnce) {
  ui_.printer = PrinterWithHelp(u"");
  // FALSE is no failure here: it says that no name was held before the call. TRUE below means that
  // a name was already held and nothing was read.
  EXPECT_FALSE(uiData_RegistPortName(&ui_));  // read now
  ASSERT_NE(ui_.portName, nullptr);
  EXPECT_EQ(std::u16string(ui_.portName), u"IP_10.0.0.7");
  ui_.printer = printer_;  // another port: the held name stays
  EXPECT_TRUE(uiData_RegistPortName(&ui_));
  EXPECT_EQ(std::u16string(ui_.portName), u"IP_10.0.0.7");
  EXPECT_TRUE(uiData_ReleasePortName(&ui_));
  // The first release dropped the name, so the second has nothing to release and says so with
  // FALSE.
  EXPECT_FALSE(uiData_ReleasePortName(&ui_));
}

// Only the capability bit 0x800000 together with the locale value "1" gives unit 1. A missing
// value, or one such as "2", gives 0.
TEST_F(UiAccessorsTest, TheDefaultUnitComesFromTheLocaleOnlyWithTheCapability) {
  struct Case {
    DWORD word0;
    std::optional<std::u16string> measure;
    SHORT unit;
  } cases[] = {
      {0x800000, u"1", 1}, {0x800000, u"0", 0}, {0, u"1", 0}, {0x800000, std::nullopt, 0}, {0x800000, u"2", 0},
  };
  for (const Case& c : cases) {
    kvt::test::SetLocaleValue(LOCALE_IMEASURE, c.measure);
    ui_.capabilities[0] = c.word0;
    // 7 is neither unit, so a call that failed to write the field would show up even where 0 is
    // expected.
    ui_.defaultUnit = 7;
    ASSERT_TRUE(uiData_InitDefaultUnit(&ui_));
    // The display unit is expected to equal the default unit, so it is initialised after it.
    ASSERT_TRUE(uiData_InitDspUnit(&ui_));
    SHORT unit = -1;
    ASSERT_TRUE(uiData_GetDefaultUnit(&ui_, &unit));
    EXPECT_EQ(unit, c.unit) << c.word0 << " " << (c.measure ? "set" : "none");
    EXPECT_EQ(ui_.displayUnit, c.unit);
  }
}

TEST_F(UiAccessorsTest, FaxAddressListColumnsForTheScreensPixels) {
  ASSERT_TRUE(uiData_InitFaxAdrListInfo(&ui_));
  SHORT widths[UI_FAX_LIST_COLUMNS] = {};
  ASSERT_TRUE(uiData_GetFaxAdrListInfo(&ui_, widths));
  EXPECT_EQ(widths[0], 14);
  EXPECT_EQ(widths[1], 10);
  EXPECT_EQ(widths[2], 12);
  // After the free the getter must fail instead of handing out widths from a released list.
  // TearDown frees once more, which is allowed.
  uiData_FreeFaxAdrListInfo(&ui_);
  EXPECT_FALSE(uiData_GetFaxAdrListInfo(&ui_, widths));
}

class AccountingTest : public UiAccessorsTest {
 protected:
  // The colour model with the outside accounting component's capability (number 43: bit 11 of word 1).
  CdddHandle* AccountingModel() {
    // Capability 43 is 32 + 11, hence bit 11 of the second word, which is 0x800. The result is
    // 0x883.
    return Variant("ACCT", [](YAML::Node& source) { source["printer_info"]["capabilities_1"][0] = 0x00000083 | 0x800; });
  }
};

// A component that only counts its references. It lives on the test's stack and Release never
// deletes it, so the count can still be read after the code under test has let go. The count
// starts at 1 for the test's own reference.
struct Counted : IUnknown {
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  ULONG references = 1;
};

TEST_F(AccountingTest, TheComponentIsAskedForOnlyWithTheCapabilityAndReleasedAtOnce) {
  Counted component;
  int made = 0;
  kvt::test::RegisterComponent(uiAccountingComponentClass(), [&](REFIID iid, void** object) {
    EXPECT_TRUE(iid == uiAccountingComponentInterface());
    ++made;
    // A COM factory hands out a reference that the caller must release; without this AddRef the
    // caller's Release would take away the test's own reference.
    component.AddRef();
    *object = &component;
    return S_OK;
  });
  CdddHandle* accounting = AccountingModel();
  ASSERT_NE(accounting, nullptr);
  BOOL usable = FALSE;
  ASSERT_TRUE(uiData_InitEnableAltQMR(&ui_, accounting));
  ASSERT_TRUE(uiData_GetEnableAltQMR(&ui_, &usable));
  EXPECT_TRUE(usable);
  EXPECT_EQ(made, 1);
  // Back at the starting count: the reference handed out by the factory was released before the
  // call returned.
  EXPECT_EQ(component.references, 1u);
  // COM was started for the question only: this thread is not left initialised.
  IUnknown* object = nullptr;
  // This call must fail before it reaches the factory, so it does not add to made.
  EXPECT_EQ(CoCreateInstance(uiAccountingComponentClass(), nullptr, 1, uiAccountingComponentInterface(),
                             reinterpret_cast<void**>(&object)),
            CO_E_NOTINITIALIZED);
  // A thread that had COM already keeps it.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  ASSERT_TRUE(uiCom_IsEnableAltQMR(accounting, &usable));
  EXPECT_TRUE(usable);
  // Creation works after the query, so the query balanced its own COM use and did not end the
  // initialisation made by the thread.
  EXPECT_EQ(CoCreateInstance(uiAccountingComponentClass(), nullptr, 1, uiAccountingComponentInterface(),
                             reinterpret_cast<void**>(&object)),
            S_OK);
  object->Release();
  CoUninitialize();

  // Without the capability, or without the component, it cannot be used.
  usable = TRUE;
  // The fixture's ordinary model lacks the capability. usable was set to TRUE first, so the call
  // must write FALSE itself.
  ASSERT_TRUE(uiCom_IsEnableAltQMR(ui_.ddd, &usable));
  EXPECT_FALSE(usable);
  // The three creations are the initial query, the query under CoInitialize and the direct
  // CoCreateInstance. The query without the capability added none.
  EXPECT_EQ(made, 3);
  kvt::test::UnregisterComponents();
  ASSERT_TRUE(uiCom_IsEnableAltQMR(accounting, &usable));
  EXPECT_FALSE(usable);
  EXPECT_FALSE(uiCom_IsEnableAltQMR(accounting, nullptr));
}

// The quality depends on which setting changed. With 271 at 257, a change of 271 gives 300 but a
// change of 8 gives 600. A depth of 1, an unlisted resolution such as 1, or a missing capability
// bit 0x80000 leaves both values alone.
TEST_F(UiAccessorsTest, PrintQualityFollowsTheResolutionWithTheCapability) {
  MakeSheet({&kRowlessPage});
  const HWND page = OpenPage(3);
  ASSERT_NE(page, nullptr);
  const MsgInfo info = Context(page, 3);
  struct Case {
    DWORD word0;
    DDMID changed;
    LONG resolution, depth;
    LONG quality;  // 0: left alone
  } cases[] = {
      {0x80000, 271, 257, 0, 300}, {0x80000, 271, 257, 1, 0},  {0x80000, 8, 257, 0, 600},
      {0x80000, 8, 776, 0, 600},   {0x80000, 8, 264, 0, 300},  {0x80000, 8, 1, 0, 0},
      {0, 8, 257, 0, 0},
  };
  for (const Case& c : cases) {
    ui_.capabilities[0] = c.word0;
    SetValue(271, c.resolution);
    SetValue(443, c.depth);
    // 77 is none of the qualities that can be set, so it shows whether settings 20 and 21 were
    // written or left alone.
    SetValue(20, 77);
    SetValue(21, 77);
    // The call succeeds for each row, also where it changes nothing, so the result alone does not
    // tell whether the quality was set.
    EXPECT_TRUE(uiCom_SetPrtQltyByDpthAndRsltn(&info, c.changed));
    const LONG expected = c.quality == 0 ? 77 : c.quality;
    EXPECT_EQ(Value(20), expected) << c.changed << " " << c.resolution;
    EXPECT_EQ(Value(21), expected) << c.changed << " " << c.resolution;
  }
  LONG value = 0;
  // Reads what the last row of the table stored, so a new last row with another resolution changes
  // the value expected here.
  ASSERT_TRUE(uiCom_GetDmWordValue(&info, 271, &value));
  EXPECT_EQ(value, 257);
  EXPECT_FALSE(uiCom_GetDmWordValue(nullptr, 271, &value));
}

TEST_F(UiAccessorsTest, ColourOfTheModel) {
  // Printer-information item 5: 2 colour, another non-zero value monochrome, 0 says nothing.
  struct Case {
    int colourItem;
    LONG support;
    LONG grey;  // previews of the default settings
  } cases[] = {{2, 1, 2}, {1, 2, 1}, {3, 2, 1}, {0, -1, -1}};
  for (const Case& c : cases) {
    // The item is part of the name, as in COL2, so each case compiles and opens its own pair of
    // files.
    CdddHandle* model = Variant("COL" + std::to_string(c.colourItem),
                                [&](YAML::Node& source) { source["printer_info"]["color_device"] = c.colourItem; });
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(uiCom_CheckPrinterSupportColor(model), c.support) << c.colourItem;
    // The preview answers with the opposite numbers: a colour model gives support 1 and grey 2, a
    // monochrome one support 2 and grey 1. Both give -1 when the item says nothing.
    EXPECT_EQ(kvt::preview::uiCom_IsUiGray(source_.devmode, model), c.grey) << c.colourItem;
  }
  EXPECT_EQ(uiCom_CheckPrinterSupportColor(nullptr), -1);
}

// Papers: A4 9, A3 8, A5 11; output paper 267 is the document paper.
class ZoomTest : public UiAccessorsTest {
 protected:
  void SetUp() override {
    UiAccessorsTest::SetUp();
    // The sheet must exist before info_ is filled below, because info_ borrows the devmode and
    // printer data of its table.
    MakeSheet({&kRowlessPage});
    // A5's imageable area exactly half of A3's on each axis; Letter's empty.
    model_ = Variant("ZOOM", [](YAML::Node& source) {
      source["sizes"][12]["lower"] = YAML::Load("[1443, 2058]");
      source["sizes"][12]["upper"] = YAML::Load("[1443, 2058]");
      source["sizes"][4]["lower"] = YAML::Load("[0, 0]");
      source["sizes"][4]["upper"] = YAML::Load("[0, 0]");
    });
    ASSERT_NE(model_, nullptr);
    info_.ddd = model_;
    // info_ borrows the table's current settings, so what a test stores with SetValue is what the
    // zoom query reads. Only the description differs from the sheet's own.
    info_.devmode = table_->current.devmode;
    info_.printerData = table_->current.printerData;
    // Starts with the switches off, so that a test turns on only what its case needs.
    for (DDMID id : {DDMID{0x501}, DDMID{383}, DDMID{1283}, DDMID{321}}) SetValue(id, 0);
  }

  CdddHandle* model_ = nullptr;
  MsgInfo info_{};
};

// The percentage compares imageable areas: A5 has 1443 by 2058 and A3 twice that, hence 200 one
// way and 50 the other. The typed zoom of 150 counts only with the switch on and another output
// paper; the first row has the switch on and still gives 100. A binding margin makes the output
// area smaller, and an area with nothing left gives no zoom.
TEST_F(ZoomTest, FitToPaperZoomOfTheTwoImageableAreas) {
  struct Case {
    const char* what;
    LONG paper, output, zoomOn, binding, side, margin;
    LONG percent;  // -1: no zoom
  } cases[] = {
      {"the document paper, zoom on", 9, 267, 1, 0, 0, 0, 100},
      {"the same paper", 9, 9, 0, 0, 0, 0, 100},
      {"twice as wide and high", 11, 8, 0, 0, 0, 0, 200},
      {"half as wide and high", 8, 11, 0, 0, 0, 0, 50},
      {"the typed zoom", 9, 8, 1, 0, 0, 0, 150},
      {"binding switch off", 9, 9, 0, 0, 1, 100, 100},
      {"binding margin on the left", 9, 9, 0, 1, 1, 100, 97},
      {"binding margin at the top", 9, 9, 0, 1, 4, 100, 98},
      {"binding margin wider than the paper", 9, 9, 0, 1, 1, 3000, -1},
      {"an empty output area", 9, 1, 0, 0, 0, 0, -1},
      {"an empty document area", 1, 9, 0, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SetValue(8, c.paper);
    SetValue(262, c.output);
    SetValue(0x501, c.zoomOn);
    SetValue(263, 150);
    SetValue(1283, c.binding);
    SetValue(267, c.side);
    SetValue(268, c.margin);
    LONG percent = -1;
    EXPECT_EQ(uiCom_GetZoomScale(&info_, &percent) != FALSE, c.percent >= 0) << c.what;
    // The percentage means something only after success, so refused cases check the result alone.
    if (c.percent >= 0) {
      EXPECT_EQ(percent, c.percent) << c.what;
    }
  }
}

TEST_F(ZoomTest, TheZoomTextIsBounded) {
  SetValue(8, 11);
  SetValue(262, 8);
  SetValue(295, 1);
  WCHAR text[64] = {};
  ASSERT_TRUE(local_MakeZoomConditionString(&info_, text, 64));
  EXPECT_EQ(std::u16string(text), u"A5 to A3 (200%)");
  // With 321 at 2 the text ends in a word instead of the percentage, although the papers are
  // unchanged.
  SetValue(321, 2);  // a poster is not zoomed to fit
  ASSERT_TRUE(local_MakeZoomConditionString(&info_, text, 64));
  EXPECT_EQ(std::u16string(text), u"A5 to A3 (fit)");
  // Eight characters leave room for seven and the terminator, so the text is cut after "A5 to A".
  // The call still reports success, unlike the help path, which is refused when it does not fit.
  WCHAR small[8] = {};
  ASSERT_TRUE(local_MakeZoomConditionString(&info_, small, 8));
  EXPECT_EQ(std::u16string(small), u"A5 to A");
}

// A single static text whose handler is the function under test, so the page carries nothing else
// that could change the text.
const UiControlTbl kZoomRows[] = {
    {3291, 0, nullptr, UI_CTL_STATICTEXT, 0, uiZoomCondition, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
};
const UiControlInfo kZoomInfo = {kZoomRows, 1, 0, 0, kNoHelp, nullptr, 0};
const UiWndInfo kZoomPage = {2, &kZoomInfo, nullptr};

TEST_F(UiAccessorsTest, TheZoomTextShowsTheDescriptionAndKeepsItForItsTooltip) {
  MakeSheet({&kZoomPage});
  const HWND page = OpenPage(2);
  ASSERT_NE(page, nullptr);
  ui_.toolTipRoot = uiTltp_InitToolTip(page, 0, resource_get_hInstance());
  ASSERT_NE(ui_.toolTipRoot, nullptr);
  SetValue(8, 9);
  SetValue(262, 8);
  SetValue(295, 1);
  SetValue(0x501, 0);
  SetValue(321, 0);
  MsgInfo info = Context(page, 2, WM_INITDIALOG);
  // Supplies the general static-text handler, found by control type, which the context does not
  // set up for a direct call.
  info.common = uiSearchControlFunc(UI_CTL_STATICTEXT);
  // Old text in the buffer makes it visible that WM_INITDIALOG empties it; the description itself
  // comes only with the redisplay message.
  lstrcpyW(ui_.zoomToolTip, u"stale");
  uiZoomCondition(&info, WM_INITDIALOG, 0, 0, &kZoomRows[0], nullptr);
  EXPECT_EQ(ui_.zoomToolTip[0], u'\0');
  uiZoomCondition(&info, UIMSG_REDISPLAY, 0, 0, &kZoomRows[0], nullptr);
  WCHAR shown[64] = {};
  GetWindowTextW(GetDlgItem(page, 3291), shown, 64);
  // The ratio is that of the model's imageable areas. The bare sheet sizes, 210 to 297 mm, would
  // give about 141.
  EXPECT_EQ(std::u16string(shown), u"A4 to A3 (143%)");
  EXPECT_EQ(std::u16string(ui_.zoomToolTip), u"A4 to A3 (143%)");
  // Without the sheet's data the handler answers 0 and touches nothing.
  MsgInfo none{};
  EXPECT_EQ(uiZoomCondition(&none, UIMSG_REDISPLAY, 0, 0, &kZoomRows[0], nullptr), 0);
  DestroyWindow(ui_.toolTipRoot);
}

// Ties the row to setting 8 as its one display entry; the chooser below is asked about that
// setting.
constexpr UiDspInfo kPaperShown[] = {{0x0008, 3}};
const UiControlTbl kIconRow = {3291, 1, kPaperShown, UI_CTL_STATICTEXT, 0, nullptr, nullptr, UI_ID_NONE, UI_ID_NONE,
                               nullptr};

// A chooser answers 0 when it has stored an icon and 1 when it has none for the setting.
int IconForPaper(MsgInfo*, DDMID id, LONG controlId, UINT* icon) {
  EXPECT_EQ(controlId, 3291);
  if (id != 0x0008) return 1;
  *icon = 253;
  return 0;
}

int NoIcon(MsgInfo*, DDMID, LONG, UINT*) { return 1; }

const UiControlInfo kIconInfo = {&kIconRow, 1, 0, 0, kNoHelp, nullptr, 0};
const UiWndInfo kIconPage = {2, &kIconInfo, nullptr};

TEST_F(UiAccessorsTest, AnIconChosenBySettingIsSetAtActivationAndRedisplay) {
  MakeSheet({&kIconPage});
  const HWND page = OpenPage(2);
  ASSERT_NE(page, nullptr);
  MsgInfo info = Context(page, 2, WM_PAINT);
  // The handler is called directly here, so the row's data is built by hand. It is freed again at
  // the end, before the message info that goes with it.
  ASSERT_TRUE(uiTabMakeAllDataTbl(page, &info, table_, &kIconRow, 1));
  const HWND control = GetDlgItem(page, 3291);
  EXPECT_EQ(uiCom_DrawIconByUiSetting(&info, WM_PAINT, 0, 0, &kIconRow, IconForPaper), 0);
  EXPECT_EQ(SendMessageW(control, STM_GETICON, 0, 0), 0);  // not a moment to draw
  // Redisplay is a moment to draw, so here it is the chooser's refusal that leaves the control
  // without an icon.
  EXPECT_EQ(uiCom_DrawIconByUiSetting(&info, UIMSG_REDISPLAY, 0, 0, &kIconRow, NoIcon), 0);
  EXPECT_EQ(SendMessageW(control, STM_GETICON, 0, 0), 0);
  // Activation arrives as WM_NOTIFY with this header behind lParam, and the code in the header
  // tells it from other notifications.
  NMHDR activate{page, 0, static_cast<UINT>(PSN_SETACTIVE)};
  EXPECT_EQ(uiCom_DrawIconByUiSetting(&info, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate), &kIconRow,
                                      IconForPaper),
            0);
  EXPECT_NE(SendMessageW(control, STM_GETICON, 0, 0), 0);
  uiTabFreeAllDataTbl(&info, &kIconRow, 1);
  uiFreeMsgInfo(&info);
}

}  // namespace
}  // namespace ui_test
