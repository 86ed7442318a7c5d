/*
 * Builds the device sheet that the page tests run on. A model source is loaded, given the wanted
 * capability words and perhaps a tray picture, compiled, and written out as driver files; a
 * printer is then opened on them and its defaults and window records make up the sheet. Opened
 * pages and the text helpers work on that sheet's current settings, so a test chooses its model
 * first and sets values afterwards.
 */
#include "device_page_fixture.h"

#include "compiler.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "framework/tab_list.h"
#include "framework/ui_accessors.h"
#include "framework/window_records.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/win/memory.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <map>
#include <tuple>
#include <utility>

namespace ui_test {

namespace {

// The variant's main and linked files, compiled once per capability word for the whole run.
// Tray 1's picture item (0x1201) in place of the model's tray pictures, which it leaves out: installed
// by default, its choice naming a size record of its own.
void AddTrayPicture(YAML::Node& source) {
  // The list is rebuilt from the items to keep, and those with IDs 0x1201 to 0x120B are left out.
  YAML::Node kept = YAML::Node(YAML::NodeType::Sequence);
  for (const YAML::Node& item : source["document_items"]) {
    const auto id = item["id"].as<unsigned>();
    if (id < 0x1201 || id > 0x120B) kept.push_back(item);
  }
  source["document_items"] = kept;
  // Both counts are taken before anything is appended, because the new records are numbered from 1
  // and get the next free IDs.
  const size_t sizes = source["sizes"].size(), items = source["document_option_items"].size();
  source["sizes"].push_back(YAML::Load("{id: " + std::to_string(sizes + 1) + ", lower: [10, 20], upper: [60, 40]}"));
  // The order matters: "false" becomes the first option without a size record, "true" the second
  // with the new one. With 100 options before, they get IDs 101 and 102, and default_index 2 picks
  // 102, so the tray starts as installed.
  for (const char* value : {"false", "true"}) {
    const size_t id = source["document_option_items"].size() + 1;
    source["document_option_items"].push_back(YAML::Load(
        "{id: " + std::to_string(id) + ", name: Tray 1, ref_category: 0, ref_id: 0, size: " +
        (std::string(value) == "true" ? std::to_string(sizes + 1) : "0") +
        ", conflicts: [], requirements: [], value: {type: flag, value: " + value + "}, icon: 0}"));
  }
  source["document_items"].push_back(YAML::Load(
      "{id: 0x1201, name: Tray 1, select_method: 1, default_index: 2, size: 0, select_items: [" +
      std::to_string(items + 1) + ", " + std::to_string(items + 2) +
      "], conflicts: [], requirements: [], icon: 0, second_text: Tray 1}"));
}

// The returned reference stays valid for the whole run, since a map does not move its entries when
// others are added.
const std::pair<std::string, std::string>& CompiledVariant(DWORD capabilities, DWORD capabilities1,
                                                           bool trayPicture) {
  static std::map<std::tuple<DWORD, DWORD, bool>, std::pair<std::string, std::string>> compiled;
  auto found = compiled.find({capabilities, capabilities1, trayPicture});
  if (found != compiled.end()) return found->second;
  // The source is loaded afresh for each new variant, so edits made for one cannot show up in
  // another.
  YAML::Node source = YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
  source["file_name"] = "DEVP.DDD";
  source["linked_file_name"] = "DEVPL.DDD";
  source["printer_info"]["capabilities_0"] = capabilities;
  source["printer_info"]["capabilities_1"][0] = capabilities1;
  if (trayPicture) AddTrayPicture(source);
  const dddc::CompiledModel model = dddc::compileModel(source, dddc::CompileOptions{});
  return compiled[{capabilities, capabilities1, trayPicture}] = {std::string(model.main.bytes.begin(), model.main.bytes.end()),
                                   std::string(model.linked.bytes.begin(), model.linked.bytes.end())};
}

}  // namespace

// May be called again within a test to change the model. An ASSERT that fails here leaves only
// this function, not the calling test.
void DevicePageTest::UseModel(DWORD capabilities, BOOL permission, DWORD capabilities1, bool trayPicture) {
  const auto& [main, linked] = CompiledVariant(capabilities, capabilities1, trayPicture);
  // Both files must be in place before the printer is opened, under the names that were compiled
  // into the model.
  WriteDriverFile(u"DEVP.DDD", main);
  WriteDriverFile(u"DEVPL.DDD", linked);
  cddd_Close(ui_.ddd);
  printer_ = AddPrinter(u"Device page", u"DEVP.DDD");
  ASSERT_NE(printer_, nullptr);
  ui_.printer = printer_;
  ui_.ddd = cddd_Open(printer_);
  ASSERT_NE(ui_.ddd, nullptr);
  ui_.permission = permission;
  ASSERT_TRUE(uiData_InitDDDCapabilities(&ui_, ui_.ddd));
  uiData_RegistPortName(&ui_);
  // The defaults overwrite the source settings, so this comes before the sheet is made from them.
  ASSERT_TRUE(cdm_SetDefaultDevmode(ui_.ddd, source_.devmode, source_.printerData, u"Device page"));
#if KVT_FAX_UI
  const UiWndInfo* const roots[] = {&uiWndInfoInit, &uiWndInfoInitQMR, &uiWndInfoOptionFax};
#else
  const UiWndInfo* const roots[] = {&uiWndInfoInit, &uiWndInfoInitQMR, &uiWndInfoOptionPrt};
#endif
  int count = 0;
  const UiWndInfo** windows = uiSetWndInfoTbl(roots, 3, &count);
  ASSERT_NE(windows, nullptr);
  MakeSheet(std::vector<const UiWndInfo*>(windows, windows + count));
  // Only the array is released; the vector passed on holds its own copies of the pointers.
  GlobalFree(windows);
}

// The port names belong to this class and go first, before the base class takes down the rest.
void DevicePageTest::TearDown() {
  uiData_ReleasePortName(&ui_);
  PageTest::TearDown();
}

HWND DevicePageTest::OpenActive(LONG dialogNo, int templateId, SHORT kind) {
  HWND page = OpenPage(dialogNo, kind, templateId, true);
  // EXPECT with an explicit return is used because ASSERT works only in functions that return
  // void.
  EXPECT_NE(page, nullptr);
  if (page == nullptr) return nullptr;
  ShowWindow(frame_, SW_SHOW);
  ShowWindow(page, SW_SHOW);
  // Sends the page the notification a property sheet gives on activation, which the tests repeat
  // to make a page read changed settings.
  NMHDR activate{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
  SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&activate));
  return page;
}

// A value that is no wide string or has a null pointer also reads as empty, so an empty result
// alone does not prove that the item holds a string.
std::u16string DevicePageTest::Text(DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  EXPECT_EQ(ddm_GetValue(id, table_->current.devmode, table_->current.printerData, &type, &size, &value), DdmOk);
  return type == DdmTypeWStr && value != 0 ? std::u16string(reinterpret_cast<LPCWSTR>(value)) : std::u16string();
}

void DevicePageTest::SetText(DDMID id, const std::u16string& text) {
  // The size is in bytes with the terminator, so "bob" counts 8.
  const CdmValue value = {DdmTypeWStr, static_cast<LONG>((text.size() + 1) * 2), reinterpret_cast<ULONG_PTR>(text.c_str())};
  ASSERT_TRUE(cdm_SetValue(id, table_->current.devmode, table_->current.printerData, value));
}

}  // namespace ui_test
