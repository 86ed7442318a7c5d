/*
 * Plays a parsed script on an open window step by step, printing and picturing what happens, and
 * stops at the first failure. PlayFrom is the loop: it hands plain steps to PlayStep, and child
 * and dialog blocks to methods that queue a callback which calls PlayFrom again on the inner
 * window. Message boxes and file dialogs are matched to answers by counting, so the counters are
 * shared by all nesting levels. The calls go in order: QueueOpeningAnswers before the window
 * opens, Play while it is up, Finish once it has closed. Any Fail sets failed_, which is never
 * reset.
 */
#include "session.h"

#include "control_report.h"
#include "dialog_picture.h"
#include "drawing_report.h"
#include "tool_files.h"
#include "layout_check.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvt::ui {
namespace {

// Shared by every dialog that uses RecordingProc, so lines from a child and its parent stand in
// the order they arrived.
std::vector<std::string> g_recorded;

bool IsAnswer(const Step& step) { return step.verb == "answer" || step.verb == "answer-file"; }

// A message box's icon and buttons as its flags ask for them: "warning; OK Cancel".
std::string BoxLook(UINT flags) {
  static const std::map<UINT, const char*> icons = {{MB_ICONHAND, "error"}, {MB_ICONQUESTION, "question"},
                                                    {MB_ICONEXCLAMATION, "warning"}, {MB_ICONASTERISK, "information"}};
  // Indexed by the type bits, so the order must follow the MB_ constants from MB_OK (0) to
  // MB_CANCELTRYCONTINUE (6). Flags 0x31 split into icon 0x30 and type 1, which gives "warning; OK
  // Cancel".
  static const char* const buttons[] = {"OK", "OK Cancel", "Abort Retry Ignore", "Yes No Cancel", "Yes No", "Retry Cancel",
                                        "Cancel Try-again Continue"};
  const auto icon = icons.find(flags & MB_ICONMASK);
  const UINT set = flags & MB_TYPEMASK;
  std::string look = icon != icons.end() ? icon->second : "no icon";
  look += "; ";
  look += set < std::size(buttons) ? buttons[set] : "unknown buttons";
  if ((flags & MB_HELP) != 0) look += " Help";
  return look;
}

// Throws instead of returning null, so a step that names a missing control is reported as refused,
// just like one the test driver turns down.
HWND ControlOf(HWND window, int id) {
  HWND control = GetDlgItem(window, id);
  // A property sheet's controls are on its current page; a dialog of its own has no pages to look on.
  if (control == nullptr) {
    try {
      if (HWND page = kvt::test::CurrentPage(window); page != nullptr) control = GetDlgItem(page, id);
    } catch (const kvt::test::DriverError&) {
    }
  }
  if (control == nullptr) throw kvt::test::DriverError("no control " + std::to_string(id));
  return control;
}

// Notification codes by the class of the control that sends them.
// The folder a file dialog started in, when it was given one.
void PrintStartingFolder(const std::u16string& folder) {
  if (!folder.empty()) std::printf("    starting in \"%s\"\n", OneLine(folder).c_str());
}

// The class is part of the key because codes overlap between classes: 1 is CBN_SELCHANGE from a
// ComboBox but LBN_SELCHANGE from a ListBox. A pair not in the table is printed as its number.
std::string CodeName(LPARAM control, WORD code) {
  static const std::map<std::pair<std::u16string, WORD>, const char*> names = {
      {{u"Edit", EN_SETFOCUS}, "EN_SETFOCUS"},       {{u"Edit", EN_KILLFOCUS}, "EN_KILLFOCUS"},
      {{u"Edit", EN_CHANGE}, "EN_CHANGE"},           {{u"Edit", EN_UPDATE}, "EN_UPDATE"},
      {{u"Button", BN_CLICKED}, "BN_CLICKED"},       {{u"ComboBox", CBN_SELCHANGE}, "CBN_SELCHANGE"},
      {{u"ComboBox", CBN_DROPDOWN}, "CBN_DROPDOWN"}, {{u"ComboBox", CBN_CLOSEUP}, "CBN_CLOSEUP"},
      {{u"ComboBox", CBN_SELENDOK}, "CBN_SELENDOK"}, {{u"ComboBox", CBN_SELENDCANCEL}, "CBN_SELENDCANCEL"},
      {{u"ComboBox", CBN_SETFOCUS}, "CBN_SETFOCUS"}, {{u"ComboBox", CBN_KILLFOCUS}, "CBN_KILLFOCUS"},
      {{u"ListBox", LBN_SELCHANGE}, "LBN_SELCHANGE"}, {{u"ListBox", LBN_DBLCLK}, "LBN_DBLCLK"}};
  WCHAR cls[64] = {};
  GetClassNameW(reinterpret_cast<HWND>(control), cls, 64);
  const auto found = names.find({cls, code});
  return found == names.end() ? "code " + std::to_string(code) : found->second;
}

std::string Describe(UINT message, WPARAM wParam, LPARAM lParam) {
  static const std::map<UINT, const char*> names = {
      {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_COMMAND, "WM_COMMAND"},     {WM_NOTIFY, "WM_NOTIFY"},
      {WM_DRAWITEM, "WM_DRAWITEM"},     {WM_MEASUREITEM, "WM_MEASUREITEM"}, {WM_HSCROLL, "WM_HSCROLL"},
      {WM_VSCROLL, "WM_VSCROLL"},       {WM_DESTROY, "WM_DESTROY"}};
  const auto name = names.find(message);
  // An empty text tells RecordingProc to leave the message out of the record.
  if (name == names.end()) return "";
  std::string text = name->second;
  if (message == WM_COMMAND) {
    text += " " + std::to_string(LOWORD(wParam));
    // Without a control handle, as for a menu or an accelerator, there is no class to look the
    // code up by, so only the id is printed.
    if (lParam != 0) text += " " + CodeName(lParam, HIWORD(wParam));
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Common control codes are negative numbers kept in an unsigned field; the cast prints
    // TCN_SELCHANGE as -551 rather than 4294966745.
    text += " " + std::to_string(header->idFrom) + " code " + std::to_string(static_cast<int>(header->code));
  }
  return text;
}

}  // namespace

ScriptPlayer::ScriptPlayer(SessionOptions options) : options_(std::move(options)) {}

void ScriptPlayer::Fail(int line, const std::string& what) {
  failed_ = true;
  if (line > 0) {
    std::fprintf(stderr, "kvtui: %s:%d: %s\n", options_.scriptName.c_str(), line, what.c_str());
  } else {
    std::fprintf(stderr, "kvtui: %s: %s\n", options_.scriptName.c_str(), what.c_str());
  }
}

void ScriptPlayer::QueueOpeningAnswers(const std::vector<Step>& steps) {
  // The member itself is the loop counter, so it ends at the first step that is not an answer. For
  // answer, answer-file, click it stops at 2, and Play starts with the click.
  for (openingAnswers_ = 0; openingAnswers_ < steps.size() && IsAnswer(steps[openingAnswers_]); ++openingAnswers_) {
    const Step& step = steps[openingAnswers_];
    std::printf("line %d: %s (for the opening)\n", step.line, step.verb.c_str());
    // A null window is fine here: the two answer verbs return before PlayStep uses it.
    PlayStep(nullptr, step, options_.prefix);
  }
}

bool ScriptPlayer::Play(HWND window, const std::vector<Step>& steps) {
  return PlayFrom(window, steps, openingAnswers_, options_.prefix);
}

// Prints each box and file dialog once, going on from where the last call stopped. An unanswered
// one does not end the loop, so all new ones are reported together.
bool ScriptPlayer::CheckAnswers(int line) {
  const auto boxes = kvt::test::ShownMessageBoxes();
  bool answered = true;
  for (; boxesPrinted_ < boxes.size(); ++boxesPrinted_) {
    const auto& box = boxes[boxesPrinted_];
    std::printf("  message box \"%s\": \"%s\" (%s) -> %d\n", OneLine(box.caption).c_str(), OneLine(box.text).c_str(),
                BoxLook(box.flags).c_str(), box.answer);
    // Answers are matched by position: with two answer lines given so far, boxes 0 and 1 are
    // covered and box 2 fails.
    if (boxesPrinted_ >= boxAnswers_) {
      Fail(line, "no line answers the message box \"" + OneLine(box.caption) + "\": \"" + OneLine(box.text) + "\"");
      answered = false;
    }
  }
  const auto files = kvt::test::ShownFileDialogs();
  for (; fileDialogsPrinted_ < files.size(); ++fileDialogsPrinted_) {
    const auto& dialog = files[fileDialogsPrinted_];
    std::printf("  file dialog \"%s\" -> %s\n", OneLine(dialog.title).c_str(),
                dialog.ok ? ("\"" + OneLine(dialog.path) + "\"").c_str() : "cancel");
    PrintStartingFolder(dialog.initialDir);
    if (fileDialogsPrinted_ >= fileAnswers_) {
      Fail(line, "no line answers the file dialog \"" + OneLine(dialog.title) + "\"");
      answered = false;
    }
  }
  return answered;
}

bool ScriptPlayer::Finish() {
  PrintRecorded();
  CheckAnswers(0);
  // CheckAnswers has just counted the last boxes, so what remains is surplus: three answers and
  // two boxes leave one answer line that nothing took.
  if (boxesPrinted_ < boxAnswers_) Fail(0, std::to_string(boxAnswers_ - boxesPrinted_) + " answer line(s) found no message box");
  if (fileDialogsPrinted_ < fileAnswers_) {
    Fail(0, std::to_string(fileAnswers_ - fileDialogsPrinted_) + " answer-file line(s) found no file dialog");
  }
  return !failed_;
}

// Writes a picture and a text of the window's state under the same base name. Callers may ignore
// the result, since a failure is also kept in failed_.
bool ScriptPlayer::Snap(HWND window, const std::string& prefix, const std::string& name, int line) {
  const std::string path = options_.outDir + "/" + prefix + name + ".png";
  // Beside each picture, the window's state as "show" prints it.
  const std::string state = options_.outDir + "/" + prefix + name + ".txt";
  // A picture named like an input (a script or devmode in the out folder, a link to one) would destroy it.
  if (const std::string over = kvt::cli::OutputOverInput({path, state}, options_.inputs); !over.empty()) {
    Fail(line, "picture not written: " + over);
    return false;
  }
  // A signal waits until the files written are named for its clean-up.
  kvt::cli::CleanupPause pause;
  if (window == snapped_) {
    // The same picture and its state again: their bytes under the new names, whole or not at all.
    std::string bytes, text, error;
    // If the name is also the same, the files are already in place and nothing is copied.
    // Otherwise the chain stops at the first read or write that fails, with its reason in error.
    if (path != snappedPath_ &&
        !(kvt::cli::ReadInput(snappedPath_, {"a picture", kvt::cli::kLargest32BitFile}, &bytes, &error) && kvt::cli::WriteOutput(path, bytes, &error) &&
          kvt::cli::ReadInput(std::filesystem::path(snappedPath_).replace_extension(".txt").string(), {"a picture's state", kvt::cli::kLargest32BitFile}, &text, &error) &&
          kvt::cli::WriteOutput(state, text, &error))) {
      Fail(line, "picture not written: " + error);
      return false;
    }
  } else {
    std::string error;
    // Every step may write one: quick files keep a session's pace.
    if (!WriteDialogPicture(window, path, &error, kvt::test::PngEffort::kQuick) ||
        !WriteWindowState(window, state, &error)) {
      Fail(line, "picture not written: " + error);
      return false;
    }
    ReportLayoutFaults(window, prefix + name, options_.shows);
    // Remembered only after both files are written, so a later copy never starts from a picture
    // that failed.
    snapped_ = window;
    snappedPath_ = path;
  }
  for (const std::string& file : {path, state}) written_.push_back(kvt::cli::Cleanup::RemovePath(file));
  std::printf("  picture %s\n", path.c_str());
  return true;
}

// Carries out one step that is not a block. A DriverError from the test driver or from ControlOf
// passes through to the caller, which reports it with the step's line.
void ScriptPlayer::PlayStep(HWND window, const Step& step, const std::string& prefix) {
  const std::string& verb = step.verb;
  if (verb == "answer") {
    // Counted together with the queued answer, because CheckAnswers compares this count with the
    // boxes shown.
    ++boxAnswers_;
    return kvt::test::ScriptMessageBoxAnswers({step.control});
  }
  if (verb == "answer-file") {
    ++fileAnswers_;
    return kvt::test::QueueFileDialogAnswer({step.hasText, step.text, 0});
  }
  if (verb == "click") return kvt::test::Click(ControlOf(window, step.control));
  if (verb == "dblclick") return kvt::test::DoubleClick(ControlOf(window, step.control));
  if (verb == "type") return kvt::test::TypeOver(ControlOf(window, step.control), step.text);
  if (verb == "append") return kvt::test::Type(ControlOf(window, step.control), step.text);
  if (verb == "select") {
    const auto keys = static_cast<WORD>(step.keys);
    // The script may name the entry by its text or by its number; hasText chooses between the two
    // overloads.
    if (step.hasText) return kvt::test::Select(ControlOf(window, step.control), std::u16string_view(step.text), keys);
    return kvt::test::Select(ControlOf(window, step.control), step.number, keys);
  }
  if (verb == "key") return kvt::test::Key(ControlOf(window, step.control), static_cast<WORD>(step.number));
  if (verb == "scroll") return kvt::test::Scroll(ControlOf(window, step.control), step.number);
  if (verb == "spin") return kvt::test::Spin(ControlOf(window, step.control), step.number);
  if (verb == "tab") return kvt::test::SwitchTab(window, step.control);
  if (verb == "show") return PrintWindowState(window);
  if (verb == "drawn") return PrintDrawn(ControlOf(window, step.control));
  if (verb == "tips") return PrintTooltipTools(window);
  if (verb == "snap") {
    Snap(window, prefix, step.name, step.line);
    return;
  }
  if (verb == "help") return kvt::test::Help(window);
  if (verb == "apply") return kvt::test::Apply(window);
  if (verb == "tip") {
    // The tip a pointer resting on the control's centre would bring up.
    HWND control = ControlOf(window, step.control);
    RECT area{};
    GetClientRect(control, &area);
    // A client area starts at 0,0, so half its right and bottom edges is the centre: a control of
    // 80 by 24 is probed at 40,12.
    const auto tip = kvt::test::TooltipAt(control, POINT{area.right / 2, area.bottom / 2});
    std::printf("  tip %d: %s\n", step.control, tip ? ("\"" + OneLine(*tip) + "\"").c_str() : "none");
    return;
  }
  // OK and Cancel end the dialog: its last picture goes first.
  Snap(window, prefix, "final", step.line);
  // The window is closed even if its final picture failed; PlayFrom then stops on failed_.
  if (verb == "ok") return kvt::test::Ok(window);
  if (verb == "cancel") return kvt::test::Cancel(window);
}

namespace {

// The steps of the block that starts at *n, up to its "end" (where *n is left).
std::vector<Step> BlockAt(const std::vector<Step>& steps, size_t* n) {
  std::vector<Step> block;
  // Depth starts at 1 for the block's own start. In child, click, child, ok, end, ok, end the
  // first end only brings depth from 2 back to 1 and is kept, so the inner block can find it
  // later; the last one reaches 0. Without a matching end, *n stops at steps.size().
  for (int depth = 1; ++*n < steps.size();) {
    const std::string& verb = steps[*n].verb;
    depth += verb == "child" || verb == "dialog" ? 1 : verb == "end" ? -1 : 0;
    if (depth == 0) break;
    block.push_back(steps[*n]);
  }
  return block;
}

}  // namespace

// A dialog block: the modal dialog that the step after its "end" makes a page open by itself plays
// the block's steps (its pictures named after the block's line).
bool ScriptPlayer::PlayOpenedDialog(HWND window, const std::vector<Step>& steps, size_t* n, const std::string& prefix) {
  const Step& start = steps[*n];
  const std::vector<Step> block = BlockAt(steps, n);
  // Also catches a block with no end, as BlockAt then leaves *n past the last step.
  if (*n + 1 >= steps.size()) {
    Fail(start.line, "no step follows the dialog block to open its dialog");
    return false;
  }
  // Moving *n on to the opener consumes it here, so PlayFrom does not play it a second time.
  const Step& opener = steps[++*n];
  auto opened = std::make_shared<std::pair<bool, bool>>(false, false);  // opened, played as written
  const std::string inner = prefix + "dialog" + std::to_string(start.line) + "-";
  // Queued before the opener runs, because a modal dialog keeps that step from returning until it
  // has closed. The block is captured by value and the flags are shared, so neither depends on
  // this call's locals.
  kvt::test::QueueDialogScript([this, opened, block, inner](HWND dialog) {
    opened->first = true;
    opened->second = PlayFrom(dialog, block, 0, inner);
  });
  std::printf("line %d: %s\n", opener.line, opener.verb.c_str());
  try {
    PlayStep(window, opener, prefix);
  } catch (const kvt::test::DriverError& e) {
    kvt::test::ForgetDialogScripts();
    Fail(opener.line, std::string("refused: ") + e.what());
    return false;
  }
  if (!opened->first) {
    kvt::test::ForgetDialogScripts();  // the block must not play in a later window
    Fail(opener.line, "the step opened no dialog for the block of line " + std::to_string(start.line));
    return false;
  }
  std::printf("line %d: dialog closed\n", start.line);
  PrintRecorded();
  // The inner script must have run without failure, and the boxes shown while the dialog closed
  // must have answers too.
  return opened->second && CheckAnswers(opener.line);
}

// A child block: the button's dialog plays the block's steps (its pictures named after the button).
bool ScriptPlayer::PlayChild(HWND window, const std::vector<Step>& steps, size_t* n, const std::string& prefix) {
  const Step& button = steps[*n];
  const std::vector<Step> block = BlockAt(steps, n);
  // The block's state outlives this call when no dialog takes it now.
  struct Child {
    bool opened = false;
    bool played = false;
  };
  auto child = std::make_shared<Child>();
  const std::string inner = prefix + "child" + std::to_string(button.control) + "-";
  kvt::test::QueueDialogScript([this, child, block, inner](HWND dialog) {
    child->opened = true;
    child->played = PlayFrom(dialog, block, 0, inner);
  });
  try {
    kvt::test::Click(ControlOf(window, button.control));
  } catch (const kvt::test::DriverError& e) {
    Fail(button.line, std::string("refused: ") + e.what());
    return false;
  }
  // The click returns only after a modal child has closed, so a flag still false here means that
  // no window took the script.
  if (!child->opened) {
    kvt::test::ForgetDialogScripts();  // the block must not play in a later window
    Fail(button.line, "button " + std::to_string(button.control) + " opened no dialog");
    return false;
  }
  std::printf("line %d: child %d closed\n", button.line, button.control);
  PrintRecorded();
  return child->played && CheckAnswers(button.line);
}

bool ScriptPlayer::PlayFrom(HWND window, const std::vector<Step>& steps, size_t first, const std::string& prefix) {
  PrintRecorded();
  // What happened while the window opened is settled before the first step: recorded messages,
  // boxes that need answers, and a picture named "open".
  if (!CheckAnswers(steps.empty() ? 0 : steps.front().line) || !Snap(window, prefix, "open", 0)) return false;
  for (size_t n = first; n < steps.size(); ++n) {
    const Step& step = steps[n];
    std::printf("line %d: %s\n", step.line, step.verb.c_str());
    if (step.verb == "child" || step.verb == "dialog") {
      const bool played = step.verb == "child" ? PlayChild(window, steps, &n, prefix) : PlayOpenedDialog(window, steps, &n, prefix);
      // The block may have changed this window, and the last picture was taken of the inner one,
      // so neither may be reused.
      snapped_ = nullptr;
      if (!played) return false;
      continue;
    }
    try {
      PlayStep(window, step, prefix);
      // Only a snap leaves the window as pictured. A snap right after another copies its files,
      // and so does the "final" picture of an ok that follows a snap, because this line runs after
      // PlayStep.
      if (step.verb != "snap") snapped_ = nullptr;
    } catch (const kvt::test::DriverError& e) {
      Fail(step.line, std::string("refused: ") + e.what());
      PrintRecorded();
      return false;
    }
    PrintRecorded();
    // failed_ is tested as well because Snap reports its failures there and not by an exception.
    if (failed_ || !CheckAnswers(step.line)) return false;
    // The window is gone after ok or cancel, so steps written after them are not played.
    if (step.verb == "ok" || step.verb == "cancel") break;
  }
  return true;
}

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::string text = Describe(message, wParam, lParam);
  // Recorded before the dialog is ended, so the command that closes it is listed ahead of the
  // WM_DESTROY it causes.
  if (!text.empty()) g_recorded.push_back(text);
  // OK and Cancel end the dialog with their ids, as a plain dialog procedure does.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  // TRUE for WM_INITDIALOG lets the system set the default focus; FALSE for the rest leaves them
  // to the dialog's default handling.
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

void PrintRecorded() {
  for (const std::string& line : g_recorded) std::printf("  heard %s\n", line.c_str());
  // Emptied after printing, so each message appears once, under the step that caused it.
  g_recorded.clear();
}

}  // namespace kvt::ui
