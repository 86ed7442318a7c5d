#include "sheet_walker.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/handle/select_item_info.h"
#include "core/util/resource_service.h"
#include "framework/button_control.h"
#include "framework/simple_controls.h"
#include "framework/ui_accessors.h"
#include "framework/window_records.h"
#include "layout_check.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "platform/win/path_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace walk {
namespace {

using kvt::test::DriverError;

std::string Utf8(const std::u16string& text) { return kvt::win::ToUtf8(text); }

std::string ClassOf(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return Utf8(name);
}

DWORD ButtonKind(HWND control) { return static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK; }

std::string Hex(DDMID id) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", id);
  return text;
}

std::string Show(const Value& value) { return value.text ? "\"" + Utf8(value.string) + "\"" : std::to_string(value.number); }

// Buttons the walk leaves alone: the dialog's own ends and help, and those that throw settings or
// stores away.
bool LeftAlone(HWND button, const UiControlTbl& row) {
  const LONG id = GetDlgCtrlID(button);
  if (id == IDOK || id == IDCANCEL || id == 9 || id == 1090) return true;
  // A row that makes its button the window's OK, Cancel, Defaults or Help ends or resets the window.
  if (const auto* param = static_cast<const UiButtonParam*>(row.param); param != nullptr) {
    if (param->kind == UI_BTN_OK || param->kind == UI_BTN_CANCEL || param->kind == UI_BTN_DEFAULT || param->kind == UI_BTN_HELP) {
      return true;
    }
  }
  const std::string text = Utf8(kvt::test::Text(button));
  for (const char* word : {"Delete", "De&lete", "&Delete", "Remove", "Defaults", "&Defaults", "Web", "Clear"}) {
    if (text.find(word) != std::string::npos) return true;
  }
  return false;
}

// A list whose lines are items with their values, "name\tvalue".
bool ManyItemList(HWND control) {
  if (ClassOf(control) != "ListBox") return false;
  const auto lines = kvt::test::Lines(control);
  return !lines.empty() &&
         std::all_of(lines.begin(), lines.end(), [](const std::u16string& line) { return line.find(u'\t') != std::u16string::npos; });
}

// Whether a text shows the number, in whole units or with decimals ("01", "0.0" for 0).
// The number as shown with its decimal places: "10.0" shows the stored 100.
bool ShowsNumber(const std::u16string& text, ULONG_PTR number) {
  const std::string shown = Utf8(text);
  char* end = nullptr;
  const double read = std::strtod(shown.c_str(), &end);
  const size_t point = shown.find('.');
  const double scale = point == std::string::npos ? 1.0 : std::pow(10.0, static_cast<double>(shown.size() - point - 1));
  return !shown.empty() && end != nullptr && *end == '\0' &&
         std::lround(read * scale) == static_cast<long>(static_cast<LONG>(number));
}

// The print-type button opens the dialog of the job type chosen beside it.
struct ChosenDialogButton {
  LONG dialogNo;
  LONG chooser;
  LONG button;
};
constexpr ChosenDialogButton kChosenDialogButtons[] = {{1, 1699, 3833}};

}  // namespace

// The states a user brings a window into, step by step, for rows the first state leaves hidden or
// disabled: the typed owner name and password, a user paper type with its name, a fax recipient
// typed, added and chosen, a sender being made and then stored, a favourite of the user chosen, the
// poster layout chosen, the standard colour profiles chosen.
struct OtherState {
  enum Step { kSelect, kClick, kType };
  LONG dialogNo;
  Step step;
  LONG control;
  const char16_t* text;  // the line to choose or the text to type
};
namespace {

constexpr OtherState kOtherStates[] = {
    {5, OtherState::kSelect, 1061, u"Name entered below"},
    {47, OtherState::kSelect, 1061, u"Name entered below"},
    {6, OtherState::kSelect, 1741, u"User type 1 (13)"},
    {46, OtherState::kClick, 3479, nullptr},
    {0, OtherState::kSelect, 4016, nullptr},
    {0, OtherState::kType, 4018, u"0311112222"},
    {0, OtherState::kClick, 4003, nullptr},
    {0, OtherState::kSelect, 4002, nullptr},
    {0, OtherState::kType, 4008, u"C:\\Fax\\Addresses.csv"},
    {32, OtherState::kClick, 4319, nullptr},
    {32, OtherState::kClick, 4320, nullptr},
    {35, OtherState::kType, 1698, u"Walked"},
    {36, OtherState::kSelect, 1707, u"Walked"},
    {16, OtherState::kClick, 1514, nullptr},
    {27, OtherState::kClick, 1191, nullptr},
};

struct SelectInfoDeleter {
  void operator()(CdmSelectItemInfo* info) const { cdmSelectInfoFree(info); }
};
using SelectInfo = std::unique_ptr<CdmSelectItemInfo, SelectInfoDeleter>;

// The name of the choice whose value is the number, or empty.
std::u16string ChoiceName(const CdmSelectItemInfo* info, ULONG_PTR number) {
  if (info == nullptr || info->items == nullptr || (info->method != kSelectOnOff && info->method != kSelectList)) return u"";
  for (LONG i = 0; i < info->count; ++i) {
    if (info->items[i].value == number && info->items[i].name != nullptr) return info->items[i].name;
  }
  return u"";
}

// The value of a check box's item that means on: the greatest of its choices (a set flag, 1 over 0,
// the bold weight over the regular one).
ULONG_PTR OnValue(const CdmSelectItemInfo* info) {
  ULONG_PTR on = 0;
  for (LONG i = 0; i < info->count; ++i) on = std::max(on, info->items[i].value);
  return on;
}

}  // namespace

SheetWalker::SheetWalker(HANDLE printer, CdddHandle* ddd, UiBuild build) : printer_(printer), ddd_(ddd), build_(build) {
  for (const UiWndInfo* root : RootWindows()) {
    records_.emplace(root->dialogNo, root);
    if (root->tabSheet == nullptr) continue;
    for (DWORD i = 0; i < root->tabSheet->childCount; ++i) records_.emplace(root->tabSheet->children[i]->dialogNo, root->tabSheet->children[i]);
  }
}

std::vector<const UiWndInfo*> SheetWalker::RootWindows() {
  std::vector<const UiWndInfo*> roots = {&uiWndInfoPaper, &uiWndInfoGraphicsColor, &uiWndInfoGrpMono, &uiWndInfoInit,
                                         &uiWndInfoInitQMR, &uiWndInfoDetail, &uiWndInfoStamp};
#if KVT_FAX_UI
  roots.push_back(&uiWndInfoBase);
  roots.push_back(&uiWndInfoOptionFax);
#else
  roots.push_back(&uiWndInfoOutput);
  roots.push_back(&uiWndInfoOptionPrt);
#endif
  return roots;
}

const UiWndInfo* SheetWalker::RecordOf(HWND dialog) const {
  // Windows that share a template (new and edit stamp) are told apart by which was walked already.
  const UiWndInfo* walkedOne = nullptr;
  for (const UiWindowListing& listing : uiWindowList()) {
    const DWORD templateId = uiWindowTemplate(listing, build_);
    if (templateId == 0 || !uiWindowInBuild(listing, build_) || listing.kind == UiWindowKind::kRoot) continue;
    try {
      if (kvt::test::FindDialog(static_cast<int>(templateId)) != dialog) continue;
    } catch (const DriverError&) {
      continue;
    }
    const auto found = records_.find(listing.dialogNo);
    if (found == records_.end()) continue;
    if (walkedDialogs_.count(listing.dialogNo) == 0) return found->second;
    if (walkedOne == nullptr) walkedOne = found->second;
  }
  return walkedOne;
}

bool SheetWalker::Read(HWND window, DDMID id, Value* value) const {
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  if (!uiGetDdmPrtDataByHDlg(window, &devmode, &printerData)) return false;
  DWORD type = 0, size = 0;
  ULONG_PTR read = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &read) != DdmOk || type == DdmTypeLogFont) return false;
  value->text = type == DdmTypeWStr;
  value->number = value->text ? 0 : read;
  value->string = value->text && read != 0 ? reinterpret_cast<const char16_t*>(read) : u"";
  return true;
}

std::vector<DDMID> SheetWalker::Items(const UiControlTbl& row) const {
  std::vector<DDMID> items;
  for (DWORD i = 0; i < row.dspCount; ++i) {
    const DDMID id = row.dsp[i].ddmId;
    if (id != 0 && id < kDdmPseudoFirst) items.push_back(id);
  }
  return items;
}

void SheetWalker::WalkPage(HWND sheet, const UiWndInfo& page, const std::string& where) {
  page_ = kvt::test::CurrentPage(sheet);
  lastValues_.clear();
  WalkWindow(page_, page, where, 0);
  // What the page holds at the end is what OK must hand on.
  for (auto& [id, value] : lastValues_) Read(page_, id, &value);
}

void SheetWalker::CheckLayout(HWND window, const std::string& where) {
  // The whole dialog or sheet: its own buttons share the access letters of the page it shows.
  HWND top = window;
  while ((GetWindowLongW(top, GWL_STYLE) & WS_CHILD) != 0 && GetParent(top) != nullptr) top = GetParent(top);
  for (const std::string& fault : kvt::ui::FaultTexts(kvt::ui::FindLayoutFaults(top))) {
    if (layoutFaults_.insert(fault).second) Find(where, "layout: " + fault);
  }
  if (const auto record = windowRecords_.find(window); record != windowRecords_.end()) CheckRadioGroups(window, *record->second, where);
}

void SheetWalker::CheckRadioGroups(HWND window, const UiWndInfo& info, const std::string& where) {
  if (info.controls == nullptr) return;
  std::set<const UiRadioTbl*> judged;
  for (WORD r = 0; r < info.controls->rowCount; ++r) {
    const UiControlTbl& row = info.controls->rows[r];
    const auto* radios = static_cast<const UiRadioTbl*>(row.param);
    if (row.type != UI_CTL_RADIO || radios == nullptr || !judged.insert(radios).second) continue;
    bool shown = false, chosen = false;
    for (DWORD i = 0; i < radios->count; ++i) {
      HWND button = GetDlgItem(window, radios->controlIds[i]);
      shown |= button != nullptr && kvt::test::Visible(button);
      chosen |= button != nullptr && kvt::test::Checked(button) == BST_CHECKED;
    }
    if (!shown || chosen) continue;
    // The item holds a value the model names among the group's choices: its button must show it,
    // dimmed or not.
    for (DDMID id : Items(row)) {
      Value value;
      KVTDEVMODE* devmode = nullptr;
      PrinterData* printerData = nullptr;
      if (!Read(window, id, &value) || value.text || !uiGetDdmPrtDataByHDlg(window, &devmode, &printerData)) continue;
      const SelectInfo choices(cdmCreateSelectItemInfo(resource_get_hInstance(), ddd_, id, devmode, printerData, nullptr, printer_));
      const std::u16string name = ChoiceName(choices.get(), value.number);
      if (name.empty()) continue;
      const std::string fault = "none of the buttons of " + std::to_string(radios->controlIds[0]) + " is chosen while " + Hex(id) +
                                " holds " + Show(value) + " \"" + Utf8(name) + "\"";
      if (layoutFaults_.insert(fault).second) Find(where, "layout: " + fault);
      break;
    }
  }
}

void SheetWalker::WalkWindow(HWND window, const UiWndInfo& info, const std::string& where, int depth) {
  walkedDialogs_.insert(info.dialogNo);
  windowRecords_[window] = &info;
  CheckLayout(window, where);
  if (info.controls == nullptr) return;
  // Every setting is changed, then the buttons open their dialogs in the state that leaves.
  std::vector<const UiControlTbl*> unworked;
  for (const bool buttons : {false, true}) {
    for (WORD r = 0; r < info.controls->rowCount; ++r) {
      const UiControlTbl& row = info.controls->rows[r];
      if ((row.type == UI_CTL_BUTTON) == buttons && !WalkRow(window, info.dialogNo, row, where, depth)) unworked.push_back(&row);
    }
  }
  // The rows left are walked again in each further state of the window; a state may also be what a
  // later window needs (a favourite named before OK stores it).
  for (const OtherState& state : kOtherStates) {
    if (state.dialogNo != info.dialogNo || !BringState(window, state, where)) continue;
    CheckLayout(window, where + " " + std::to_string(state.control));
    std::vector<const UiControlTbl*> still;
    for (const UiControlTbl* row : unworked) {
      if (!WalkRow(window, info.dialogNo, *row, where, depth)) still.push_back(row);
    }
    unworked = std::move(still);
  }
  for (const UiControlTbl* row : unworked) {
    HWND control = GetDlgItem(window, row->controlId);
    const std::string at = where + " " + std::to_string(row->controlId);
    skipped_.push_back({at + (kvt::test::Visible(control) ? " disabled" : " hidden"), info.dialogNo, row->controlId});
  }
  // Buttons whose dialog follows a choice on the same window: each choice, then the button.
  for (const ChosenDialogButton& chosen : kChosenDialogButtons) {
    HWND chooser = GetDlgItem(window, chosen.chooser), button = GetDlgItem(window, chosen.button);
    if (info.dialogNo != chosen.dialogNo || chooser == nullptr || button == nullptr) continue;
    const auto lines = kvt::test::Lines(chooser);
    for (size_t line = 0; line < lines.size(); ++line) {
      const std::string at = where + " " + std::to_string(chosen.button) + " with \"" + Utf8(lines[line]) + "\"";
      try {
        kvt::test::Select(chooser, static_cast<int>(line));
      } catch (const DriverError& e) {
        Find(at, std::string("the choice cannot be made: ") + e.what());
        continue;
      }
      if (kvt::test::Visible(button) && kvt::test::Enabled(button)) WalkButton(window, button, at, depth);
    }
  }
}

bool SheetWalker::BringState(HWND window, const OtherState& state, const std::string& where) {
  HWND control = GetDlgItem(window, state.control);
  const std::string at = where + " " + std::to_string(state.control);
  if (control == nullptr || !kvt::test::Visible(control) || !kvt::test::Enabled(control)) return false;
  try {
    switch (state.step) {
      case OtherState::kSelect:
        if (state.text == nullptr) {
          if (kvt::test::Lines(control).empty()) return false;
          kvt::test::Select(control, 0);
        } else {
          kvt::test::Select(control, std::u16string_view(state.text));
        }
        break;
      case OtherState::kClick:
        kvt::test::Click(control);
        break;
      case OtherState::kType:
        kvt::test::TypeOver(control, state.text);
        kvt::test::Key(control, 0x09);
        break;
    }
  } catch (const DriverError& e) {
    Find(at, std::string("the user cannot bring the window into its other state: ") + e.what());
    return false;
  }
  return true;
}

bool SheetWalker::WalkRow(HWND window, LONG dialogNo, const UiControlTbl& row, const std::string& where, int depth) {
  if (row.controlId == UI_ID_NONE) return true;
  const std::string at = where + " " + std::to_string(row.controlId);
  HWND control = GetDlgItem(window, row.controlId);
  const std::vector<DDMID> items = Items(row);
  if (control == nullptr) {
    if (!items.empty() || row.type != UI_CTL_CUSTOM) Find(at, "the row's control is not in the dialog");
    return true;
  }
  // A control the user works shows the first of its items the model has: one at least must be
  // described. Items of pictures and texts are only read.
  std::string undescribed;
  const bool worked = row.type == UI_CTL_COMBOBOX || row.type == UI_CTL_LISTBOX || row.type == UI_CTL_EDIT ||
                      row.type == UI_CTL_RADIO || row.type == UI_CTL_CHECKBOX || row.type == UI_CTL_SCROLL ||
                      row.type == UI_CTL_SPIN || row.type == UI_CTL_SLIDER;
  for (DDMID id : worked ? items : std::vector<DDMID>{}) {
    KVTDEVMODE* devmode = nullptr;
    PrinterData* printerData = nullptr;
    uiGetDdmPrtDataByHDlg(window, &devmode, &printerData);
    const SelectInfo info(cdmCreateSelectItemInfo(resource_get_hInstance(), ddd_, id, devmode, printerData, nullptr, printer_));
    if (info != nullptr && info->method != 0) {
      undescribed.clear();
      break;
    }
    undescribed += (undescribed.empty() ? "" : ", ") + Hex(id);
  }
  // Texts, pictures and value holders are not worked by the user.
  if (!worked && row.type != UI_CTL_BUTTON) return true;
  if (!kvt::test::Visible(control) || !kvt::test::Enabled(control)) return false;
  worked_.insert({dialogNo, row.controlId});
  if (!undescribed.empty()) Find(at, "the model describes none of its items (" + undescribed + ")");
  const std::string cls = ClassOf(control);
  if (cls == "Button" && (ButtonKind(control) == BS_PUSHBUTTON || ButtonKind(control) == BS_DEFPUSHBUTTON)) {
    if (!LeftAlone(control, row)) WalkButton(window, control, at, depth);
    return true;
  }
  if (items.empty()) return true;
  if (ManyItemList(control)) {
    // Each line is an item and its value: both must show.
    for (const std::u16string& line : kvt::test::Lines(control)) {
      const size_t tab = line.find(u'\t');
      if (tab == 0 || tab + 1 >= line.size()) Find(at, "a line shows no item name or no value: \"" + Utf8(line) + "\"");
    }
    return true;
  }
  // A row with a handler of its own shows its items its own way.
  if (row.custom == nullptr) CheckShown(window, control, row, at);
  Change(window, control, row, at);
  return true;
}

void SheetWalker::CheckShown(HWND window, HWND control, const UiControlTbl& row, const std::string& at) {
  const std::string cls = ClassOf(control);
  std::vector<std::string> held;
  bool shown = false;
  for (DDMID id : Items(row)) {
    Value value;
    if (!Read(window, id, &value)) continue;
    KVTDEVMODE* devmode = nullptr;
    PrinterData* printerData = nullptr;
    uiGetDdmPrtDataByHDlg(window, &devmode, &printerData);
    const SelectInfo info(cdmCreateSelectItemInfo(resource_get_hInstance(), ddd_, id, devmode, printerData, nullptr, printer_));
    const std::u16string name = ChoiceName(info.get(), value.number);
    held.push_back(Hex(id) + "=" + Show(value) + (name.empty() ? "" : " " + Utf8(name)));
    if (cls == "ComboBox" || cls == "ListBox") {
      const int line = kvt::test::Selection(control);
      const auto lines = kvt::test::Lines(control);
      if (line >= 0 && line < static_cast<int>(lines.size()) && !name.empty() && lines[line].rfind(name, 0) == 0) shown = true;
      if (line >= 0 && line < static_cast<int>(lines.size()) && value.text && lines[line] == value.string) shown = true;
      // A combo box of a range shows the number (in its own decimal places).
      if (info != nullptr && info->method == kSelectRange && ShowsNumber(kvt::test::Text(control), value.number)) shown = true;
    } else if (cls == "Button" && ButtonKind(control) == BS_AUTOCHECKBOX) {
      // Checked exactly when the setting means on, whichever place the model lists that choice in.
      if (info != nullptr && info->count >= 1 && (kvt::test::Checked(control) == BST_CHECKED) == (value.number == OnValue(info.get()))) shown = true;
    } else if (cls == "Button" && (ButtonKind(control) == BS_AUTORADIOBUTTON || ButtonKind(control) == BS_RADIOBUTTON)) {
      const auto* radios = static_cast<const UiRadioTbl*>(row.param);
      for (DWORD i = 0; radios != nullptr && info != nullptr && i < radios->count && static_cast<LONG>(i) < info->count; ++i) {
        if (radios->controlIds[i] == row.controlId) shown |= (kvt::test::Checked(control) == BST_CHECKED) == (value.number == info->items[i].value);
      }
    } else if (cls == "Edit") {
      const std::u16string text = kvt::test::Text(control);
      shown = value.text ? (text == value.string || SendMessageW(control, EM_GETPASSWORDCHAR, 0, 0) != 0) : !text.empty();
    } else {
      shown = true;  // statics, pictures, up-down controls and sliders show their values their own way
    }
  }
  if (!shown && !held.empty()) {
    std::string settings;
    for (const std::string& h : held) settings += (settings.empty() ? "" : ", ") + h;
    Find(at, "shows \"" + Utf8(kvt::test::ShownText(control)) + "\" while the settings hold " + settings);
  }
}

bool SheetWalker::Change(HWND window, HWND control, const UiControlTbl& row, const std::string& at) {
  const std::string cls = ClassOf(control);
  std::map<DDMID, Value> before;
  for (DDMID id : Items(row)) Read(window, id, &before[id]);
  const size_t boxes = kvt::test::ShownMessageBoxes().size();
  std::u16string chosen;
  try {
    if (cls == "ComboBox" || cls == "ListBox") {
      const auto lines = kvt::test::Lines(control);
      if (lines.size() < 2) return false;
      const int line = (kvt::test::Selection(control) + 1) % static_cast<int>(lines.size());
      chosen = lines[static_cast<size_t>(line)];
      kvt::test::Select(control, line);
    } else if (cls == "Button") {
      if (ButtonKind(control) != BS_AUTOCHECKBOX && kvt::test::Checked(control) == BST_CHECKED) return false;
      kvt::test::Click(control);
    } else if (cls == "Edit") {
      if ((GetWindowLongW(control, GWL_STYLE) & ES_READONLY) != 0) return false;
      const Value& first = before.begin()->second;
      std::u16string text;
      if (first.text) {
        text = kvt::test::Text(control) == u"12" ? u"34" : u"12";
      } else {
        // A number of the item's range other than the one shown (1 or 2 without a range).
        KVTDEVMODE* devmode = nullptr;
        PrinterData* printerData = nullptr;
        uiGetDdmPrtDataByHDlg(window, &devmode, &printerData);
        const SelectInfo info(
            cdmCreateSelectItemInfo(resource_get_hInstance(), ddd_, before.begin()->first, devmode, printerData, nullptr, printer_));
        LONG low = 1, high = 2;
        if (info != nullptr && info->method == kSelectRange && info->count >= 2) {
          low = static_cast<LONG>(info->items[0].value);
          high = static_cast<LONG>(info->items[1].value);
        }
        const LONG typed = ShowsNumber(kvt::test::Text(control), static_cast<ULONG_PTR>(low)) ? high : low;
        text = kvt::win::FromUtf8(std::to_string(typed));
      }
      kvt::test::TypeOver(control, text);
      kvt::test::Key(control, 0x09);
    } else if (cls == "msctls_updown32") {
      // The spun number is taken when the focus leaves its edit, as a user's next Tab does. A number
      // already at the top of its range is spun down instead.
      for (int clicks : {1, -1}) {
        kvt::test::Spin(control, clicks);
        if (HWND focus = GetFocus(); focus != nullptr && focus != control) kvt::test::Key(focus, 0x09);
        bool moved = false;
        for (auto& [id, old] : before) {
          Value now;
          moved |= Read(window, id, &now) && !(now == old);
        }
        if (moved) break;
      }
    } else if (cls == "msctls_trackbar32" || cls == "ScrollBar") {
      const auto now = static_cast<int>(SendMessageW(control, cls == "ScrollBar" ? SBM_GETPOS : TBM_GETPOS, 0, 0));
      kvt::test::Scroll(control, now == 1 ? 2 : 1);
    } else {
      return false;
    }
  } catch (const DriverError& e) {
    Find(at, std::string("the user cannot change it: ") + e.what());
    return false;
  }
  bool changed = false;
  for (auto& [id, old] : before) {
    Value now;
    if (!Read(window, id, &now) || now == old) continue;
    changed = true;
    lastValues_[id] = now;
  }
  if (!changed && kvt::test::ShownMessageBoxes().size() == boxes) Find(at, "a change as a user makes it changes no setting");
  CheckLayout(window, at);
  return changed;
}

void SheetWalker::WalkButton(HWND window, HWND control, const std::string& at, int depth) {
  if (depth > 2) return;
  // The lists of the window before the dialog: none may be left empty by it.
  std::vector<std::pair<HWND, size_t>> lists;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == "ListBox" || ClassOf(child) == "ComboBox") lists.emplace_back(child, kvt::test::Lines(child).size());
  }
  auto opened = std::make_shared<HWND>(nullptr);
  kvt::test::QueueDialogScript([this, opened, at, depth](HWND child) {
    *opened = child;
    WalkChild(child, at, depth + 1);
  });
  const size_t pending = kvt::test::PendingDialogScripts();
  try {
    kvt::test::Click(control);
  } catch (const DriverError& e) {
    Find(at, std::string("the button cannot be pressed: ") + e.what());
  }
  // Nothing opened: the script must not play in a later window.
  if (*opened == nullptr && kvt::test::PendingDialogScripts() == pending) kvt::test::ForgetDialogScripts();
  for (const auto& [list, lines] : lists) {
    if (*opened != nullptr && lines > 0 && kvt::test::Lines(list).empty()) {
      Find(at, "after its dialog, list " + std::to_string(GetDlgCtrlID(list)) + " of the window is empty");
    }
  }
}

void SheetWalker::WalkChild(HWND child, const std::string& at, int depth) {
  if (GetDlgItem(child, IDC_PS_TABCONTROL) != nullptr) {
    // A child sheet: each of its tabs.
    HWND tabs = GetDlgItem(child, IDC_PS_TABCONTROL);
    const int count = tabs == nullptr ? 1 : static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int t = 0; t < count; ++t) {
      try {
        kvt::test::SwitchTab(child, t);
      } catch (const DriverError& e) {
        Find(at, std::string("a tab of its sheet cannot be shown: ") + e.what());
        continue;
      }
      HWND tab = kvt::test::CurrentPage(child);
      const UiWndInfo* record = RecordOf(tab);
      if (record == nullptr) {
        Find(at, "opens a tab \"" + Utf8(kvt::test::Text(tab)) + "\" that no window record of the build describes");
        continue;
      }
      WalkWindow(tab, *record, at + " > dialog " + std::to_string(record->dialogNo), depth);
    }
  } else {
    const UiWndInfo* record = RecordOf(child);
    if (record == nullptr) {
      Find(at, "opens \"" + Utf8(kvt::test::Text(child)) + "\", which no window record of the build describes");
    } else {
      WalkWindow(child, *record, at + " > dialog " + std::to_string(record->dialogNo), depth);
    }
  }
  // A dialog without OK (a chooser that closes itself) is left as Esc leaves it.
  try {
    kvt::test::Ok(child);
  } catch (const DriverError&) {
    kvt::test::Cancel(child);
  }
}

void SheetWalker::CheckHandedOn(const void* devmode, const void* printerData, const std::string& where) {
  std::vector<BYTE> dm(kDevmodeShortSize, 0), pd(kPrinterDataSize, 0);
  if (devmode != nullptr) std::memcpy(dm.data(), devmode, dm.size());
  if (printerData != nullptr) std::memcpy(pd.data(), printerData, pd.size());
  for (const auto& [id, expected] : lastValues_) {
    const auto item = std::find_if(std::begin(kDdmItems), std::end(kDdmItems), [id](const DdmItemInfo& i) { return i.id == id; });
    if (item == std::end(kDdmItems) || item->area == DdmAreaNonDevDat) continue;
    if ((item->area == DdmAreaDevmode && devmode == nullptr) || (item->area == DdmAreaPrinterData && printerData == nullptr)) continue;
    DWORD type = 0, size = 0;
    ULONG_PTR read = 0;
    if (ddm_GetValue(id, dm.data(), pd.data(), &type, &size, &read) != DdmOk) continue;
    Value handed{type == DdmTypeWStr, type == DdmTypeWStr ? 0 : read,
                 type == DdmTypeWStr && read != 0 ? std::u16string(reinterpret_cast<const char16_t*>(read)) : u""};
    if (!(handed == expected)) Find(where + " " + Hex(id), "OK hands on " + Show(handed) + " instead of " + Show(expected));
  }
}

}  // namespace walk
