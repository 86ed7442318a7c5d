#include "paper_model.h"

#include "framework/window_records.h"
#include "pages/paper/paper_rows.h"
#include "platform/spool/spooler.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "core/util/resource_service.h"

#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

namespace ui_test {

namespace {

// Items of the area the sample model leaves out: full-scale printing, print area, the margin paper
// list (A4, A3, A5), four margins from 0 to 90 mm, the zoom with its manual switch, five print positions, box numbers up to 200, the
// user ID, the delay time.
// Adds an option item (its id is its position) and gives that id.
int AddOption(YAML::Node& source, const std::string& name, const std::string& value, int category = 0,
              int ref = 0) {
  const int id = static_cast<int>(source["document_option_items"].size()) + 1;
  source["document_option_items"].push_back(YAML::Load(
      "{id: " + std::to_string(id) + ", name: \"" + name + "\", ref_category: " + std::to_string(category) +
      ", ref_id: " + std::to_string(ref) + ", size: 0, conflicts: [], requirements: [], value: " + value +
      ", icon: 0}"));
  return id;
}

// Adds a document item; one the sample model already describes gives way to this one.
void AddItem(YAML::Node& source, const std::string& id, const std::string& name, int method,
             const std::vector<int>& options) {
  YAML::Node kept(YAML::NodeType::Sequence);
  for (const YAML::Node& item : source["document_items"]) {
    if (item["id"].as<int>() != std::stoi(id, nullptr, 16)) kept.push_back(item);
  }
  source["document_items"] = kept;
  std::string list;
  for (int option : options) list += (list.empty() ? "" : ", ") + std::to_string(option);
  source["document_items"].push_back(YAML::Load("{id: " + id + ", name: '" + name + "', select_method: " +
                                                std::to_string(method) + ", default_index: 1, size: 0, select_items: [" +
                                                list + "], conflicts: [], requirements: [], icon: 0, second_text: '" +
                                                name + "'}"));
}

void AddPaperItems(YAML::Node& source) {
  const int off = AddOption(source, "Off", "{type: u8, value: 0}");
  const int on = AddOption(source, "On", "{type: u8, value: 1}");
  const int standard = AddOption(source, "Standard", "{type: u8, value: 0}");
  const int extended = AddOption(source, "Extended", "{type: u8, value: 1}");
  const int a4 = AddOption(source, "A4", "{type: u16, value: 9}", 10, 9);
  const int a3 = AddOption(source, "A3", "{type: u16, value: 8}", 10, 8);
  const int a5 = AddOption(source, "A5", "{type: u16, value: 11}", 10, 11);
  // Ranges: lower bound, upper bound, step.
  const std::vector<int> margin = {AddOption(source, "0", "{type: i16, value: 0}"),
                                   AddOption(source, "900", "{type: i16, value: 900}"),
                                   AddOption(source, "1", "{type: i16, value: 1}")};
  const std::vector<int> zoom = {AddOption(source, "25", "{type: i16, value: 25}"),
                                 AddOption(source, "400", "{type: i16, value: 400}"), margin[2]};
  std::vector<int> positions;
  for (int position = 0; position < 5; ++position) {
    positions.push_back(AddOption(source, "Position " + std::to_string(position),
                                  "{type: u8, value: " + std::to_string(position) + "}"));
  }
  AddItem(source, "0x0183", "Full-scale printing", 1, {off, on});
  AddItem(source, "0x017F", "Print area", 2, {standard, extended});
  AddItem(source, "0x0720", "Paper", 2, {a4, a3, a5});
  AddItem(source, "0x0721", "Left margin", 4, margin);
  AddItem(source, "0x0722", "Right margin", 4, margin);
  AddItem(source, "0x0723", "Top margin", 4, margin);
  AddItem(source, "0x0724", "Bottom margin", 4, margin);
  AddItem(source, "0x0501", "Manual zoom", 1, {off, on});
  AddItem(source, "0x0107", "Zoom", 4, zoom);
  AddItem(source, "0x017E", "Print position", 2, positions);
  // The box number: a text of at most as many characters as it has choices (four); the name of its
  // second choice carries the largest number.
  std::vector<int> boxes;
  for (const char* name : {"Box", "Boxes\\r200", "Box 3", "Box 4"}) {
    boxes.push_back(AddOption(source, name, "{type: text, value: ''}"));
  }
  AddItem(source, "0x01B3", "Box number", 2, boxes);
  // The user ID: a text of at most as many characters as it has choices (eight).
  std::vector<int> users;
  for (int n = 1; n <= 8; ++n) users.push_back(AddOption(source, "User " + std::to_string(n), "{type: text, value: ''}"));
  AddItem(source, "0x1409", "User ID", 2, users);
  // The delay time: hours 0 to 23, minutes 0 to 59.
  const int zero = AddOption(source, "0", "{type: i16, value: 0}");
  const int one = AddOption(source, "1", "{type: i16, value: 1}");
  AddItem(source, "0x01C3", "Hour", 4, {zero, AddOption(source, "23", "{type: i16, value: 23}"), one});
  AddItem(source, "0x01C4", "Minute", 4, {zero, AddOption(source, "59", "{type: i16, value: 59}"), one});
}

}  // namespace

void PaperSheetTest::SetUp() {
  installModel_ = [this] { return InstallModelVariant(u"PAPER", AddPaperItems); };
  PageTest::SetUp();
  // The margin store names the user's key by the printer's identifier, which only an administrator's
  // handle may make.
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  std::u16string name = u"Page test";
  ASSERT_TRUE(OpenPrinterW(name.data(), &adminPrinter_, &all));
  ui_.printer = adminPrinter_;
  // The paper page with the windows its buttons open, as the document sheet lists them.
  std::vector<const UiWndInfo*> windows = {&uiWndInfoPaper};
  const UiTabSheet* sheet = uiWndInfoPaper.tabSheet;
  windows.insert(windows.end(), sheet->children, sheet->children + sheet->childCount);
  MakeSheet(windows);
}

void PaperSheetTest::TearDown() {
  PageTest::TearDown();
  if (adminPrinter_ != nullptr) ClosePrinter(adminPrinter_);
}

HWND PaperSheetTest::OpenOwnPage(int templateId, DLGPROC procedure) {
  if (frame_ == nullptr) {
    frame_ = CreateWindowExW(0, WC_DIALOGW, u"Sheet", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  PROPSHEETPAGEW description{};
  description.dwSize = sizeof(PROPSHEETPAGEW);
  description.lParam = reinterpret_cast<LPARAM>(table_);
  HWND page = CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(templateId), frame_, procedure,
                                 reinterpret_cast<LPARAM>(&description));
  if (page == nullptr) return nullptr;
  pages_.push_back(page);
  ShowWindow(frame_, SW_SHOW);
  ShowWindow(page, SW_SHOW);
  Notify(page, PSN_SETACTIVE);
  return page;
}

void PaperSheetTest::Notify(HWND page, int code) {
  NMHDR header{frame_, 0, static_cast<UINT>(code)};
  SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

std::vector<std::u16string> PaperSheetTest::Messages() {
  std::vector<std::u16string> texts;
  for (const auto& box : kvt::test::ShownMessageBoxes()) texts.push_back(box.text);
  kvt::test::ResetMessageBoxes();
  return texts;
}

}  // namespace ui_test
