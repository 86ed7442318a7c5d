// The device sheet as the spooler opens it (kvtprnui's printer properties): what a user types into
// the password edit reaches the settings but never the trace, and the dialogs of the settings
// page's buttons open with their own procedures, filled, and store what the user confirms.
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "core/store/printer_data_access.h"
#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/module.h"
#include "platform/win/registry.h"
#include "platform/win/test_hooks.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using kvt::test::UiModuleTest;

constexpr LONG kFontButton = 1064, kUserPaperButton = 1065;
// The user-defined paper dialog.
constexpr LONG kPaperList = 1286, kWidth = 1010, kLength = 1011, kWidthRange = 1275, kLengthRange = 1276,
               kWidthUnit = 1278, kSizeSpin = 1029, kName = 1204, kPaperOk = 1306;
// The font substitution dialog.
constexpr LONG kFaceList = 1223, kPrinterFonts = 1268, kFontCancel = 1308;

class DeviceSheetTest : public UiModuleTest {
 protected:
  // The device sheet of the printer with the steps played on it; the steps of each dialog the
  // page's buttons open follow as dialog scripts.
  void Play(HANDLE printer, std::function<void(HWND page)> steps) {
    kvt::test::QueueDialogScript([&](HWND sheet) {
      steps(kvt::test::CurrentPage(sheet));
      kvt::test::Ok(sheet);
    });
    ui_.printerProperties(nullptr, printer);
    EXPECT_EQ(kvt::test::PendingDialogScripts(), 0u);
  }
  // The dialog a page's button opens, played by the steps.
  static void Open(HWND page, LONG button, std::function<void(HWND dialog)> steps) {
    kvt::test::QueueDialogScript(std::move(steps));
    kvt::test::Click(GetDlgItem(page, button));
  }
  static void TypeInto(HWND dialog, LONG id, std::u16string_view text) {
    SetDlgItemTextW(dialog, id, u"");
    kvt::test::Type(GetDlgItem(dialog, id), text);
  }
  // The spooler form's size in thousandths of a millimetre; zero when the form is missing.
  SIZE Form(HANDLE printer, std::u16string name) {
    DWORD needed = 0;
    GetFormW(printer, name.data(), 1, nullptr, 0, &needed);
    if (needed < sizeof(FORM_INFO_1W)) return {0, 0};
    std::vector<BYTE> buffer(needed);
    if (!GetFormW(printer, name.data(), 1, buffer.data(), needed, &needed)) return {0, 0};
    return reinterpret_cast<const FORM_INFO_1W*>(buffer.data())->Size;
  }
  // The printer's stored printer data, and an item of it.
  std::vector<BYTE> StoredPrinterData(HANDLE printer) {
    std::vector<BYTE> data(kPrinterDataSize, 0);
    CdddHandle* ddd = cddd_Open(printer);
    EXPECT_TRUE(pd_GetPrinterData(printer, data.data(), ddd));
    cddd_Close(ddd);
    return data;
  }
  ULONG_PTR Item(std::vector<BYTE>& data, WORD id) {
    std::vector<BYTE> devmode = DefaultDevmode();
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(id, devmode.data(), data.data(), &type, &size, &value), DdmOk) << id;
    return value;
  }
  // A printer of another model, installed as the spooler installs it, open with all access.
  HANDLE InstalledPrinterOf(const std::u16string& name, const std::u16string& dataFile) {
    kvt::spool::PrinterSetup setup;
    setup.name = name;
    setup.dataFile = dataFile;
    EXPECT_TRUE(kvt::spool::AddPrinterWithDriver(setup));
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(setup.name.data(), &printer, &allAccess));
    return printer;
  }
};

TEST_F(DeviceSheetTest, ATypedPasswordNeverReachesTheTrace) {
  TraceOn();
  Load();
  HANDLE printer = InstalledPrinter();  // full access: the user may change the settings
  bool typed = false;
  Play(printer, [&](HWND page) {
    kvt::test::Select(GetDlgItem(page, 1061), u"Name entered below");
    kvt::test::Type(GetDlgItem(page, 1347), u"97531");
    typed = kvt::test::Text(GetDlgItem(page, 1347)) == u"97531";
  });
  EXPECT_TRUE(typed);
  const std::string trace = TraceText();
  EXPECT_FALSE(trace.empty());
  EXPECT_EQ(trace.find("97531"), std::string::npos);
}

// The user-defined paper dialog opened from the settings page: its list, sizes and range texts are
// filled, a typed width is checked as the edit is left, and OK stores the edited slot as the spooler
// form and the printer's items while the untouched slots keep their sizes.
TEST_F(DeviceSheetTest, TheUserPaperDialogChecksWhatIsTypedAndStoresTheEditedSlot) {
  Load();
  HANDLE printer = InstalledPrinter();
  std::vector<std::u16string> shown;
  Play(printer, [&](HWND page) {
    Open(page, kUserPaperButton, [&](HWND dialog) {
      const auto lines = kvt::test::Lines(GetDlgItem(dialog, kPaperList));
      ASSERT_EQ(lines.size(), 20u);
      for (LONG id : {kWidth, kLength, kWidthRange, kLengthRange, kWidthUnit}) {
        shown.push_back(kvt::test::Text(GetDlgItem(dialog, id)));
      }
      kvt::test::Select(GetDlgItem(dialog, kPaperList), 1);
      struct Refused {
        LONG edit;
        std::u16string typed, message;
      };
      const Refused refused[] = {
          {kWidth, u"210.55", u"Width must lie between 90.0 and 297.0."},  // two decimals in millimetres
          {kLength, u"200.0", u"The length may not be smaller than the width."},
          {kWidth, u"296.0", u"The width may not be larger than the length."},
      };
      TypeInto(dialog, kLength, u"250.0");
      for (const Refused& r : refused) {
        kvt::test::ResetMessageBoxes();
        TypeInto(dialog, r.edit, r.typed);
        kvt::test::Focus(GetDlgItem(dialog, kPaperList));
        const auto boxes = kvt::test::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << std::string(r.typed.begin(), r.typed.end());
        EXPECT_EQ(boxes[0].text, r.message);
      }
      TypeInto(dialog, kWidth, u"148.0");
      kvt::test::Click(GetDlgItem(dialog, kPaperOk));
    });
  });
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"210.0", u"297.0", u"&Width (90.0 - 297.0 mm):",
                                                u"&Length (148.0 - 1200.0 mm):", u"mm"}));
  EXPECT_EQ(Form(printer, u"User Paper 2").cx, 148000);
  EXPECT_EQ(Form(printer, u"User Paper 2").cy, 250000);
  EXPECT_EQ(Form(printer, u"User Paper 1").cx, 210000);
  std::vector<BYTE> data = StoredPrinterData(printer);
  EXPECT_EQ(Item(data, 0x1702), 1480u);
  EXPECT_EQ(Item(data, 0x1716), 2500u);
  EXPECT_EQ(Item(data, 0x1701), 2100u);
  EXPECT_EQ(Item(data, 0x1715), 2970u);
}

// Without administrator rights the sizes cannot be edited, while a display name still can and is
// stored; the forms stay as they were.
TEST_F(DeviceSheetTest, WithoutAdministratorRightsOnlyTheNamesOfUserPapersChange) {
  Load();
  HANDLE printer = InstalledPrinter();
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_LOCAL_MACHINE, u"SOFTWARE", KEY_READ));
  // A form the administrator made earlier: the dialog shows it and a user cannot change it.
  std::u16string formName = u"User Paper 1";
  FORM_INFO_1W form{FORM_USER, formName.data(), {100000, 200000}, {0, 0, 100000, 200000}};
  ASSERT_TRUE(SetFormW(printer, formName.data(), 1, reinterpret_cast<LPBYTE>(&form)));
  Play(printer, [&](HWND page) {
    Open(page, kUserPaperButton, [&](HWND dialog) {
      for (LONG id : {kWidth, kLength, kSizeSpin}) EXPECT_FALSE(kvt::test::Enabled(GetDlgItem(dialog, id))) << id;
      EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, kWidth)), u"100.0");
      TypeInto(dialog, kName, u"Postcard");
      kvt::test::Click(GetDlgItem(dialog, kPaperOk));
    });
  });
  EXPECT_EQ(Form(printer, formName).cx, 100000);
  EXPECT_EQ(Form(printer, formName).cy, 200000);
  std::vector<BYTE> data = StoredPrinterData(printer);
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(Item(data, 0x1729))), u"Postcard");
}

// The font substitution dialog lists the system's TrueType faces, each with its printer font or
// "(none)", and offers "(none)" and every font of the model, for each of the sample models.
TEST_F(DeviceSheetTest, TheFontSubstitutionDialogListsFacesAndThePrinterFontsOfEachModel) {
  ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/PJ3000.DDD", kvt::DriverDirectory() + u"\\PJ3000.DDD"));
  Load();
  struct Case {
    std::u16string model;
    std::vector<std::u16string> fonts;
  };
  const Case cases[] = {{kvt::test::kColorModel, {u"(none)", u"Ormix Sans", u"Ormix Sans Bold", u"Ormix Serif", u"Ormix Mono"}},
                        {kvt::test::kMonoModel, {u"(none)", u"Ormix Mono"}},
                        {u"PJ3000.DDD", {u"(none)", u"Ormix Gothic"}}};
  for (const Case& c : cases) {
    HANDLE printer = InstalledPrinterOf(u"Fonts on " + c.model, c.model);
    std::vector<std::u16string> faces, fonts;
    Play(printer, [&](HWND page) {
      Open(page, kFontButton, [&](HWND dialog) {
        faces = kvt::test::Lines(GetDlgItem(dialog, kFaceList));
        fonts = kvt::test::Lines(GetDlgItem(dialog, kPrinterFonts));
        kvt::test::Click(GetDlgItem(dialog, kFontCancel));
      });
    });
    ClosePrinter(printer);
    EXPECT_EQ(fonts, c.fonts);
    EXPECT_FALSE(faces.empty());
    EXPECT_NE(std::find(faces.begin(), faces.end(), u"Liberation Sans\t(none)"), faces.end());
  }
}

}  // namespace
