#include "session.h"

#include "dialog_picture.h"
#include "platform/user/controls.h"
#include "platform/win/path_map.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace kvt::ui {
namespace {

std::vector<std::string> g_recorded;
size_t g_boxesPrinted = 0;

// One line of output: line breaks of the text become blanks.
std::string Utf8(const std::u16string& text) {
  std::string line = kvt::win::ToUtf8(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

// The selected line of a list, combo box or tree; -1 when none is selected.
int SelectedLine(HWND control) {
  try {
    return kvt::test::Selection(control);
  } catch (const kvt::test::DriverError&) {
    return -1;  // a tree with nothing selected
  }
}

std::string ClassOf(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return Utf8(name);
}

void PrintMessageBoxes() {
  const auto boxes = kvt::test::ShownMessageBoxes();
  for (; g_boxesPrinted < boxes.size(); ++g_boxesPrinted) {
    const auto& box = boxes[g_boxesPrinted];
    std::printf("  message box \"%s\": \"%s\" -> %d\n", Utf8(box.caption).c_str(), Utf8(box.text).c_str(), box.answer);
  }
}

// Every control of the window: id, class, text as shown (passwords masked), state, lines.
void PrintControls(HWND window) {
  for (HWND control = GetWindow(window, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    const std::string cls = ClassOf(control);
    std::printf("  %d %s \"%s\"%s%s", GetDlgCtrlID(control), cls.c_str(), Utf8(kvt::test::ShownText(control)).c_str(),
                kvt::test::Visible(control) ? "" : " hidden", kvt::test::Enabled(control) ? "" : " disabled");
    if (cls == "Button") {
      const UINT checked = kvt::test::Checked(control);
      if (checked != BST_UNCHECKED) std::printf(checked == BST_CHECKED ? " checked" : " indeterminate");
    }
    if (cls == "ListBox" || cls == "ComboBox" || cls == "SysTreeView32") {
      std::printf(" selection %d [", SelectedLine(control));
      const auto lines = kvt::test::Lines(control);
      for (size_t i = 0; i < lines.size(); ++i) std::printf("%s\"%s\"", i == 0 ? "" : ", ", Utf8(lines[i]).c_str());
      std::printf("]");
    }
    std::printf("\n");
  }
}

bool Snap(HWND window, const SessionOptions& options, const std::string& name) {
  const std::string path = options.outDir + "/" + options.prefix + name + ".png";
  std::string error;
  // Every step may write one: quick files keep a session's pace.
  if (!WriteDialogPicture(window, path, &error, kvt::test::PngEffort::kQuick)) {
    std::printf("  picture not written: %s\n", error.c_str());
    return false;
  }
  std::printf("  picture %s\n", path.c_str());
  return true;
}

// The page a property sheet shows, or null for a window that is no sheet.
HWND ShownPage(HWND window) {
  try {
    return kvt::test::CurrentPage(window);
  } catch (const kvt::test::DriverError&) {
    return nullptr;
  }
}

HWND ControlOf(HWND window, int id) {
  HWND control = GetDlgItem(window, id);
  // A property sheet's controls are on its current page.
  if (control == nullptr) {
    if (HWND page = kvt::test::CurrentPage(window); page != nullptr) control = GetDlgItem(page, id);
  }
  if (control == nullptr) throw kvt::test::DriverError("no control " + std::to_string(id));
  return control;
}

void Play(HWND window, const Step& step, const SessionOptions& options) {
  const std::string& verb = step.verb;
  if (verb == "click") return kvt::test::Click(ControlOf(window, step.control));
  if (verb == "dblclick") return kvt::test::DoubleClick(ControlOf(window, step.control));
  if (verb == "type") return kvt::test::Type(ControlOf(window, step.control), step.text);
  if (verb == "select") {
    if (step.hasText) return kvt::test::Select(ControlOf(window, step.control), std::u16string_view(step.text));
    return kvt::test::Select(ControlOf(window, step.control), step.number);
  }
  if (verb == "key") return kvt::test::Key(ControlOf(window, step.control), static_cast<WORD>(step.number));
  if (verb == "scroll") return kvt::test::Scroll(ControlOf(window, step.control), step.number);
  if (verb == "spin") return kvt::test::Spin(ControlOf(window, step.control), step.number);
  if (verb == "tab") return kvt::test::SwitchTab(window, step.control);
  if (verb == "answer") return kvt::test::ScriptMessageBoxAnswers({step.control});
  if (verb == "show") {
    PrintControls(window);
    // A property sheet's page shown, with its controls.
    if (HWND page = ShownPage(window)) PrintControls(page);
    return;
  }
  if (verb == "snap") {
    Snap(window, options, step.name);
    return;
  }
  if (verb == "help") return kvt::test::Help(window);
  if (verb == "tip") {
    // The tip a pointer resting on the control's centre would bring up.
    HWND control = ControlOf(window, step.control);
    RECT area{};
    GetClientRect(control, &area);
    const auto tip = kvt::test::TooltipAt(control, POINT{area.right / 2, area.bottom / 2});
    std::printf("  tip %d: %s\n", step.control, tip ? ("\"" + Utf8(*tip) + "\"").c_str() : "none");
    return;
  }
  // OK and Cancel end the dialog: its last picture goes first.
  Snap(window, options, "final");
  if (verb == "ok") return kvt::test::Ok(window);
  if (verb == "cancel") return kvt::test::Cancel(window);
}

// Notification codes by the class of the control that sends them.
std::string CodeName(LPARAM control, WORD code) {
  static const std::map<std::pair<std::string, WORD>, const char*> names = {
      {{"Edit", EN_SETFOCUS}, "EN_SETFOCUS"},       {{"Edit", EN_KILLFOCUS}, "EN_KILLFOCUS"},
      {{"Edit", EN_CHANGE}, "EN_CHANGE"},           {{"Edit", EN_UPDATE}, "EN_UPDATE"},
      {{"Button", BN_CLICKED}, "BN_CLICKED"},       {{"ComboBox", CBN_SELCHANGE}, "CBN_SELCHANGE"},
      {{"ComboBox", CBN_DROPDOWN}, "CBN_DROPDOWN"}, {{"ComboBox", CBN_CLOSEUP}, "CBN_CLOSEUP"},
      {{"ComboBox", CBN_SELENDOK}, "CBN_SELENDOK"}, {{"ComboBox", CBN_SELENDCANCEL}, "CBN_SELENDCANCEL"},
      {{"ComboBox", CBN_SETFOCUS}, "CBN_SETFOCUS"}, {{"ComboBox", CBN_KILLFOCUS}, "CBN_KILLFOCUS"},
      {{"ListBox", LBN_SELCHANGE}, "LBN_SELCHANGE"}, {{"ListBox", LBN_DBLCLK}, "LBN_DBLCLK"}};
  const auto found = names.find({ClassOf(reinterpret_cast<HWND>(control)), code});
  return found == names.end() ? "code " + std::to_string(code) : found->second;
}

std::string Describe(UINT message, WPARAM wParam, LPARAM lParam) {
  static const std::map<UINT, const char*> names = {
      {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_COMMAND, "WM_COMMAND"},     {WM_NOTIFY, "WM_NOTIFY"},
      {WM_DRAWITEM, "WM_DRAWITEM"},     {WM_MEASUREITEM, "WM_MEASUREITEM"}, {WM_HSCROLL, "WM_HSCROLL"},
      {WM_VSCROLL, "WM_VSCROLL"},       {WM_DESTROY, "WM_DESTROY"}};
  const auto name = names.find(message);
  if (name == names.end()) return "";
  std::string text = name->second;
  if (message == WM_COMMAND) {
    text += " " + std::to_string(LOWORD(wParam));
    if (lParam != 0) text += " " + CodeName(lParam, HIWORD(wParam));
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    text += " " + std::to_string(header->idFrom) + " code " + std::to_string(static_cast<int>(header->code));
  }
  return text;
}

}  // namespace

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::string text = Describe(message, wParam, lParam);
  if (!text.empty()) g_recorded.push_back(text);
  // OK and Cancel end the dialog with their ids, as a plain dialog procedure does.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

void PrintRecorded() {
  for (const std::string& line : g_recorded) std::printf("  heard %s\n", line.c_str());
  g_recorded.clear();
  PrintMessageBoxes();
}

bool PlaySteps(HWND window, const Script& script, const SessionOptions& options) {
  PrintRecorded();
  Snap(window, options, "open");
  for (int id : LabelsOutsideTheirControls(window)) {
    std::printf("  the label of control %d does not fit its rectangle\n", id);
  }
  for (size_t n = 0; n < script.steps.size(); ++n) {
    const Step& step = script.steps[n];
    std::printf("line %d: %s\n", step.line, step.verb.c_str());
    if (step.verb == "child") {
      // The block's steps play in the dialog the button opens.
      Script child{script.templateId, {}};
      for (int depth = 1; ++n < script.steps.size();) {
        depth += script.steps[n].verb == "child" ? 1 : script.steps[n].verb == "end" ? -1 : 0;
        if (depth == 0) break;
        child.steps.push_back(script.steps[n]);
      }
      SessionOptions inner = options;
      inner.prefix += "child" + std::to_string(step.control) + "-";
      bool played = true;
      kvt::test::QueueDialogScript([&](HWND dialog) { played = PlaySteps(dialog, child, inner); });
      try {
        kvt::test::Click(ControlOf(window, step.control));
      } catch (const kvt::test::DriverError& e) {
        std::printf("  refused: %s\n", e.what());
        return false;
      }
      std::printf("line %d: child %d closed\n", step.line, step.control);
      PrintRecorded();
      if (!played) return false;
      continue;
    }
    try {
      Play(window, step, options);
    } catch (const kvt::test::DriverError& e) {
      std::printf("  refused: %s\n", e.what());
      PrintRecorded();
      return false;
    }
    PrintRecorded();
    if (step.verb == "ok" || step.verb == "cancel") break;
  }
  return true;
}

}  // namespace kvt::ui
