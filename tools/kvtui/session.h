// One scripted session on an open dialog: plays the steps with the test driver, prints what the
// dialog heard, the message boxes and control states, and writes the PNG pictures.
#pragma once

#include "ui_script.h"

#include "platform/win/types.h"

#include <string>

namespace kvt::ui {

struct SessionOptions {
  std::string outDir;  // where the pictures go
  std::string prefix;  // picture names start with it
};

// Plays the steps on the window; false when a step could not be played (printed with its line).
bool PlaySteps(HWND window, const Script& script, const SessionOptions& options);

// The dialog procedure that records what it hears; PrintRecorded prints and forgets it.
INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void PrintRecorded();

}  // namespace kvt::ui
