// The whole-sheet walk of one variant (the build this test is compiled with) on the colour model with
// every option installed: every page of the document and device sheets, every child dialog a button
// opens, every row of every page table (sheet_walker.h), and the layout of each window in every state
// the walk brings it into. The sheets run in the printer-interface module as the spooler loads it;
// the rows come from the same build's tables. The monochrome models and the Japanese user interface
// are walked whole too (every check box of every model among them); windows that only a model
// capability brings (the accounting page, the cover and insert dialogs) are walked on the colour model
// with that capability.
#include "sheet_walker.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/store/printer_data_access.h"
#include "framework/window_list.h"
#include "compiler.h"
#include "framework/ui_device_queries.h"
#include "hidden_mark_addon_install.h"
#include "platform/gdi/gdi.h"
#include "platform/user/com.h"
#include "platform/spool/spool_hooks.h"
#include "platform/user/controls.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "platform/win/module.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace {

using kvt::test::UiModuleTest;

#if KVT_FAX_UI
constexpr UiBuild kBuild = UiBuild::kFax;
constexpr char16_t kModule[] = u"kvtfaxui.dll";
#else
constexpr UiBuild kBuild = UiBuild::kPrinter;
constexpr char16_t kModule[] = u"kvtprnui.dll";
#endif

// The installed options of the full configuration: duplex unit, finisher (the saddle kind), paper
// feeder, fax unit with its line kit, hard disk.
struct Option {
  DDMID id;
  DWORD value;
};
constexpr Option kFullConfiguration[] = {{0x1001, 1}, {0x1002, 1}, {0x1107, 2}, {0x1003, 1},
                                         {0x1004, 1}, {0x1005, 1}, {0x100F, 1}};
// The same configuration as the device auto-configuration add-on reports it.
const std::pair<const char16_t*, DWORD> kDeviceAnswers[] = {
    {u"DuplexModule", 1}, {u"FinisherType", 4}, {u"InTrayHCF", 1}, {u"HardDisk", 1}};

// The colour model as it is, the two monochrome models, the colour model under a Japanese user interface
// (whose fax cover sheet shows the honorifics), and the colour model with the capabilities that swap
// in other windows or show more controls: the accounting page (0x2000000) with the outside accounting
// component (bit 43, word 1 bit 0x800), the form overlay (0x200) and the hidden-mark add-on (bit 36,
// word 1 bit 0x10) of the stamp page, and the cover and insert dialogs (0x8000000, which the colour
// model has; with capability bit 38, word 1 bit 0x40, which it has too, those of the second finisher
// kind, else the first; a model without 0x8000000 opens the simple cover dialog); in the fax variant
// the simple fax controller (bit 41, word 1 bit 0x200) with its short communication settings. The
// monochrome model is walked row by row as the colour model is: a control of an item it does not
// describe must be dimmed, so the walk meets it disabled and the colour model's walk works it. The
// colour model on a screen of 120 pixels per inch is walked for the layout of its windows; its rows
// are those of the colour model's walk. A model with added
// capabilities walks only the pages they change (the device settings and accounting pages, the stamp,
// output and fax pages), which keeps the walk short.
struct Configuration {
  const char16_t* stem;  // the model's file name without ".DDD"
  DWORD capabilities0;   // added to the model's printer-information capability words
  DWORD capabilities1;
  std::set<LONG> pages;      // the dialog numbers of the pages walked; empty for all
  const char* language = "";  // the language folder of the resource module installed; "" for English
  DWORD withoutCapabilities1 = 0;  // taken away from the model's capability word 1
  bool layoutOnly = false;    // only the layout of its windows counts: the rows are the colour model's
  int pixelsPerInch = 96;     // of the screen the sheets open on
  DWORD withoutCapabilities0 = 0;  // taken away from the model's first capability word
};
const Configuration kConfigurations[] = {{u"MFC4500", 0, 0, {}},
                                         {u"PM2200", 0, 0, {}},
                                         {u"PJ3000", 0, 0, {}},
                                         {u"MFC4500", 0, 0, {}, "", 0, true, 120},
                                         {u"MFC4500", 0, 0, {}, "ja"},
                                         {u"WALKACC", 0x2000000 | 0x200, 0x800 | 0x10, {2, 5, 17, 46}, "", 0x40},
                                         {u"WALKCOV", 0, 0, {2}, "", 0, false, 96, 0x8000000},
                                         {u"PJ3000", 0, 0, {1, 2, 13}}
#if KVT_FAX_UI
                                         ,
                                         {u"WALKFAX", 0, 0x200, {0, 5}}
#endif
};

// Windows no sheet opens: the N-up orientation record and the folding dialog have no opener; the
// fax variant's print-type button has no row, so its job-type dialogs cannot open.
const std::set<LONG> kWithoutOpener = {15, 38
#if KVT_FAX_UI
                                       ,
                                       22, 42, 43, 44
#endif
};

// The outside accounting component: an object that is there when asked for.
struct AccountingComponent : IUnknown {
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
};
AccountingComponent accountingComponent;

class SheetWalk : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    Load(kModule);
    // The device answers the full configuration when the option page asks it.
    HKEY script = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\KvtTest\\Qvzadc", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &script, nullptr),
              ERROR_SUCCESS);
    for (const auto& [key, value] : kDeviceAnswers) {
      RegSetValueExW(script, key, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(script);
    // The outside accounting component is registered; the hidden-mark add-on is installed and serves
    // the colour model.
    kvt::test::RegisterComponent(uiAccountingComponentClass(), [](REFIID, void** object) {
      *object = &accountingComponent;
      return S_OK;
    });
    // The P-J3000 is walked beside the models every sheet test has.
    ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/PJ3000.DDD", kvt::DriverDirectory() + u"\\PJ3000.DDD"));
    ASSERT_NO_FATAL_FAILURE(kvt::test::InstallHiddenMarkAddon());
    ASSERT_NO_FATAL_FAILURE(kvt::test::ListHiddenMarkModels("Ormix MF-C4500"));
  }
  void TearDown() override {
    kvt::test::SetScreen(32, 96);
    kvt::test::UnregisterComponents();
    ClosePrinterOfConfiguration();
    UiModuleTest::TearDown();
  }

  // Installs the resource module of the language and loads the printer-interface module again, which
  // reads its language when it starts.
  void UseLanguage(const std::string& language) {
    if (language == language_) return;
    FreeLibrary(module_);
    module_ = nullptr;
    const std::string folder = std::string(KVT_BIN_DIR) + (language.empty() ? "" : "/" + language);
    ASSERT_TRUE(kvt::test::InstallFile(folder + "/kvtres.vrm", kvt::DriverDirectory() + u"\\kvtres.vrm"));
    Load(kModule);
    language_ = language;
  }

  // Installs the configuration's model and a printer on it with every option installed.
  void InstallConfiguration(const Configuration& configuration) {
    ClosePrinterOfConfiguration();
    ASSERT_NO_FATAL_FAILURE(UseLanguage(configuration.language));
    std::u16string dataFile = std::u16string(configuration.stem) + u".DDD";
    // A sample model the fixture does not install comes from the build.
    const std::string built = std::string(KVT_BIN_DIR) + "/" + kvt::win::ToUtf8(dataFile);
    if (std::filesystem::exists(built)) {
      ASSERT_TRUE(kvt::test::InstallFile(built, kvt::DriverDirectory() + u"\\" + dataFile));
    }
    if (configuration.capabilities0 != 0 || configuration.capabilities1 != 0 || configuration.withoutCapabilities0 != 0 ||
        configuration.withoutCapabilities1 != 0) {
      YAML::Node source = YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
      const std::string stem(configuration.stem, configuration.stem + std::char_traits<char16_t>::length(configuration.stem));
      source["file_name"] = stem + ".DDD";
      source["linked_file_name"] = stem + "L.DDD";
      YAML::Node info = source["printer_info"];
      info["capabilities_0"] =
          (info["capabilities_0"].as<DWORD>() | configuration.capabilities0) & ~configuration.withoutCapabilities0;
      info["capabilities_1"][0] =
          (info["capabilities_1"][0].as<DWORD>() | configuration.capabilities1) & ~configuration.withoutCapabilities1;
      const dddc::CompiledModel compiled = dddc::compileModel(source, dddc::CompileOptions{});
      WriteDriverFile(dataFile, std::string(compiled.main.bytes.begin(), compiled.main.bytes.end()));
      WriteDriverFile(std::u16string(configuration.stem) + u"L.DDD", std::string(compiled.linked.bytes.begin(), compiled.linked.bytes.end()));
    }
    name_ = u"KVT Walk " + std::u16string(configuration.stem) + kvt::win::FromUtf8(configuration.language);
    kvt::spool::PrinterSetup setup;
    setup.name = name_;
    setup.dataFile = dataFile;
    setup.configFile = kModule;
    ASSERT_TRUE(kvt::spool::AddPrinterWithDriver(setup));
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name_.data(), &handle_, &allAccess));
    ddd_ = cddd_Open(handle_);
    ASSERT_NE(ddd_, nullptr);
    std::vector<BYTE> printerData(kPrinterDataSize, 0);
    pd_GetPrinterData(handle_, printerData.data(), ddd_);
    for (const Option& option : kFullConfiguration) {
      DWORD type = 0, size = 0;
      ULONG_PTR now = 0;
      ASSERT_EQ(ddm_GetValue(option.id, dm(), printerData.data(), &type, &size, &now), DdmOk) << option.id;
      ctl_SetDDMValue(dm(), printerData.data(), option.id, type, option.value);
      ASSERT_EQ(ctl_GetDDMValue(dm(), printerData.data(), option.id, type), option.value) << option.id;
    }
    ASSERT_TRUE(pd_SetPrinterData(handle_, printerData.data(), ddd_, TRUE));
  }

  void ClosePrinterOfConfiguration() {
    if (ddd_ != nullptr) cddd_Close(ddd_);
    if (handle_ != nullptr) ClosePrinter(handle_);
    ddd_ = nullptr;
    handle_ = nullptr;
  }

  // The record of the page the sheet shows, by its template.
  static const UiWndInfo* PageRecord(HWND page) {
    for (const UiWndInfo* root : walk::SheetWalker::RootWindows()) {
      try {
        if (root->tabSheet != nullptr && kvt::test::FindDialog(static_cast<int>(root->tabSheet->templateId)) == page) return root;
      } catch (const kvt::test::DriverError&) {
      }
    }
    return nullptr;
  }

  // Opens the sheet once per page and walks that page, then OK; open() opens the sheet and answers
  // whether it ended with OK, handed() checks what OK handed on. When only some pages are named, the
  // others are passed over as a user clicks through the tabs.
  void WalkSheet(walk::SheetWalker& walker, const std::string& sheet, const std::set<LONG>& only,
                 const std::function<bool()>& open, const std::function<void(const std::string&)>& handed) {
    int pages = 1;
    for (int t = 0; t < pages; ++t) {
      std::string where = sheet + " page " + std::to_string(t);
      bool walking = false;
      kvt::test::QueueDialogScript([&](HWND frame) {
        pages = static_cast<int>(SendMessageW(GetDlgItem(frame, IDC_PS_TABCONTROL), TCM_GETITEMCOUNT, 0, 0));
        try {
          const UiWndInfo* record = nullptr;
          for (;; ++t) {
            where = sheet + " page " + std::to_string(t);
            kvt::test::SwitchTab(frame, t);
            record = PageRecord(kvt::test::CurrentPage(frame));
            if (record == nullptr) {
              findings_.push_back(where + ": no window record of the build describes the page");
              return kvt::test::Cancel(frame);
            }
            if (only.empty() || only.count(record->dialogNo) != 0) {
              where = sheet + " dialog " + std::to_string(record->dialogNo);
              break;
            }
            if (t + 1 == pages) return kvt::test::Cancel(frame);
          }
          walking = true;
          walker.WalkPage(frame, *record, where);
          kvt::test::Ok(frame);
        } catch (const kvt::test::DriverError& e) {
          findings_.push_back(where + ": the walk stopped: " + e.what());
        }
      });
      const bool ended = open();
      if (!walking) continue;
      if (!ended) findings_.push_back(where + ": OK did not end the sheet");
      handed(where);
    }
  }

  void WalkConfiguration(const Configuration& configuration, std::set<LONG>* walked) {
    InstallConfiguration(configuration);
    kvt::test::SetScreen(32, configuration.pixelsPerInch);
    const std::string prefix =
        std::string(configuration.stem, configuration.stem + std::char_traits<char16_t>::length(configuration.stem)) +
        configuration.language + (configuration.pixelsPerInch == 96 ? "" : "@" + std::to_string(configuration.pixelsPerInch));
    walk::SheetWalker walker(handle_, ddd_, kBuild);
    std::vector<BYTE> output(kDevmodeLongSize);
    WalkSheet(
        walker, prefix + " document", configuration.pages,
        [&] {
          return ui_.documentProperties(nullptr, handle_, name_.data(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                                        DM_PROMPT | DM_COPY) == 1;
        },
        [&](const std::string& where) { walker.CheckHandedOn(output.data(), nullptr, where); });
    WalkSheet(
        walker, prefix + " device", configuration.pages, [&] { return ui_.printerProperties(nullptr, handle_) != FALSE; },
        [&](const std::string& where) {
          std::vector<BYTE> stored(kPrinterDataSize, 0);
          pd_GetPrinterData(handle_, stored.data(), ddd_);
          walker.CheckHandedOn(nullptr, stored.data(), where);
        });
    for (const std::string& finding : walker.findings()) {
      if (!configuration.layoutOnly || finding.find(": layout: ") != std::string::npos) findings_.push_back(finding);
    }
    if (configuration.layoutOnly) return;
    walked->insert(walker.walked().begin(), walker.walked().end());
    skipped_.insert(skipped_.end(), walker.skipped().begin(), walker.skipped().end());
    worked_.insert(walker.worked().begin(), walker.worked().end());
  }

  std::string language_;  // of the resource module installed; "" for English
  std::u16string name_;
  HANDLE handle_ = nullptr;
  CdddHandle* ddd_ = nullptr;
  std::vector<std::string> findings_;
  std::vector<walk::SheetWalker::Skipped> skipped_;
  std::set<std::pair<LONG, LONG>> worked_;
};

TEST_F(SheetWalk, EveryRowOfEveryPageAndChildDialog) {
  std::set<LONG> walked;
  for (const Configuration& configuration : kConfigurations) WalkConfiguration(configuration, &walked);
  // Every window of the build that a sheet can open was walked.
  for (const UiWindowListing& window : uiWindowList()) {
    if (!uiWindowInBuild(window, kBuild) || uiWindowTemplate(window, kBuild) == 0 || kWithoutOpener.count(window.dialogNo) != 0) {
      continue;
    }
    if (walked.count(window.dialogNo) == 0) {
      findings_.push_back("dialog " + std::to_string(window.dialogNo) + " (" + window.role + "): not reached");
    }
  }
  // Every row the walk met hidden or disabled was worked in another state or on another model.
  for (const walk::SheetWalker::Skipped& row : skipped_) {
    const std::pair<LONG, LONG> key{row.dialogNo, row.controlId};
    if (worked_.count(key) == 0) findings_.push_back(row.row + ": the walk cannot reach it");
  }
  std::string found;
  for (const std::string& finding : findings_) found += finding + "\n";
  EXPECT_TRUE(found.empty()) << "the walk finds:\n" << found;
}

}  // namespace
