// One scripted session on an open dialog or sheet: plays the steps with the test driver as a user
// would, prints what happens (what a plain dialog heard, the message boxes, control states) and
// writes the PNG pictures. Every step that does not go as the script says is a failure, reported on
// standard error with the script's line: a refused step, a message box or file dialog that no script
// line answers (or an answer no window took), a child button that opens nothing, a picture that
// cannot be written or whose file is one of the run's inputs. The pictures written are removed should
// a signal end the run.
#pragma once

#include "layout_check.h"
#include "ui_script.h"

#include "platform/win/types.h"
#include "signal_end.h"
#include "tool_files.h"

#include <string>
#include <vector>

namespace kvt::ui {

struct SessionOptions {
  std::string outDir;      // where the pictures go
  std::string prefix;      // picture names start with it
  std::string scriptName;  // the script as error messages name it
  Shows shows = Shows::kSettings;  // what the windows hold, for the layout checks
  std::vector<kvt::cli::InputFile> inputs;  // the run's inputs, which no picture may replace
};

class ScriptPlayer {
 public:
  explicit ScriptPlayer(SessionOptions options);

  // Queues the answers of the script's first lines when they are answer lines: the message boxes
  // the window shows while it opens take them. Call before the window opens; Play skips them.
  void QueueOpeningAnswers(const std::vector<Step>& steps);
  // Plays the steps on the window; false at the first failure.
  bool Play(HWND window, const std::vector<Step>& steps);
  // After the window closed: the message boxes and file dialogs shown since the last step, and
  // answers that no window took. False when the session failed anywhere.
  bool Finish();
  bool failed() const { return failed_; }

  // Reports a failure at a script line (0: the script as a whole).
  void Fail(int line, const std::string& what);

 private:
  bool PlayFrom(HWND window, const std::vector<Step>& steps, size_t first, const std::string& prefix);
  bool PlayChild(HWND window, const std::vector<Step>& steps, size_t* n, const std::string& prefix);
  bool PlayOpenedDialog(HWND window, const std::vector<Step>& steps, size_t* n, const std::string& prefix);
  void PlayStep(HWND window, const Step& step, const std::string& prefix);
  bool Snap(HWND window, const std::string& prefix, const std::string& name, int line);
  // The boxes and file dialogs shown so far against the answers given; false (reported) when one
  // went unanswered.
  bool CheckAnswers(int line);

  SessionOptions options_;
  size_t openingAnswers_ = 0;
  size_t boxAnswers_ = 0;
  size_t fileAnswers_ = 0;
  size_t boxesPrinted_ = 0;
  size_t fileDialogsPrinted_ = 0;
  bool failed_ = false;
  // The last picture written and its window, while no step has run since: a picture of the same
  // window then shows the same, and its layout was checked.
  HWND snapped_ = nullptr;
  std::string snappedPath_;
  std::vector<kvt::cli::Cleanup> written_;  // the pictures and their states, removed on a signal
};

// The dialog procedure that records what a plain template's dialog hears; PrintRecorded prints and
// forgets it.
INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void PrintRecorded();

}  // namespace kvt::ui
