// What a user sees wrong in the layout of an open dialog or property sheet: a label cut at its
// control's edge, a control lying over another, a line of a drop-down list that would run under the
// combo box's arrow when chosen, an access letter that two controls of the window mark, and, where the
// window shows settings, a shown group of radio buttons with none chosen (a disabled group shows its
// setting greyed), a shown drop-down list without lines or that shows none of them, and an icon
// control that draws no icon.
// kvtui looks for them in every picture it writes; each one found is a fault of the session.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

namespace kvt::ui {

enum class LayoutFaultKind { kCutLabel, kOverlap, kUnderArrow, kLetterTwice, kNoRadioChosen, kEmptyList, kBlankIcon };

struct LayoutFault {
  LayoutFaultKind kind;
  int control;  // its ID
  int other;    // kOverlap: the ID of the control it lies over; kLetterTwice: of the other control
  std::string text;  // what a user sees, for messages
};

// What the window holds: a dialog played by the driver's code shows settings; a template played
// alone shows none (its radio buttons all start unchosen).
enum class Shows { kSettings, kTemplateOnly };

// The faults of the visible controls under window (the pages of a sheet included).
std::vector<LayoutFault> FindLayoutFaults(HWND window, Shows shows = Shows::kSettings);

// The faults as a user reads them.
std::vector<std::string> FaultTexts(const std::vector<LayoutFault>& faults);

// Writes each fault under window not reported before to stderr, after "where"; false when there is any.
bool ReportLayoutFaults(HWND window, const std::string& where, Shows shows = Shows::kSettings);
// Whether any report so far found a fault.
bool LayoutFaultsFound();

}  // namespace kvt::ui
