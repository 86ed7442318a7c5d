// What a user sees wrong in the layout of an open dialog or property sheet: a label cut at its
// control's edge, a control lying over another, the text of a combo box running under its arrow.
// kvtui looks for them in every picture it writes; each one found is a fault of the session.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

namespace kvt::ui {

enum class LayoutFaultKind { kCutLabel, kOverlap, kUnderArrow };

struct LayoutFault {
  LayoutFaultKind kind;
  int control;  // its ID
  int other;    // kOverlap: the ID of the control it lies over
  std::string text;  // what a user sees, for messages
};

// The faults of the visible controls under window (the pages of a sheet included).
std::vector<LayoutFault> FindLayoutFaults(HWND window);

// The faults as a user reads them.
std::vector<std::string> FaultTexts(const std::vector<LayoutFault>& faults);

// Writes each fault under window not reported before to stderr, after "where"; false when there is any.
bool ReportLayoutFaults(HWND window, const std::string& where);
// Whether any report so far found a fault.
bool LayoutFaultsFound();

}  // namespace kvt::ui
