// The arguments of a physical page start: the tray the sheet is fed from and its input-bin byte, and
// the paper byte with its dimensions, all as the model describes them.
#pragma once

#include "platform/engine/engine.h"
#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::render {

struct Pdev;

// The tray of the job's sheets: the devmode's source, or its form source tray; several pages to a
// sheet keep the job's first tray.
WORD GetInputTray(Pdev* pdev);

// The tray's one-byte argument from the model; 0 for a tray the model does not list.
BYTE InputBinArgument(const Pdev* pdev, WORD tray);

struct PaperArgument {
  BYTE code;
  FLOATL width, length;  // millimetres; 0, 0 when the code names the size
};
// 'Q' with the record's size, or the model paper's own code. False when a paper of variable size
// has a code other than 'Q' (the page cannot start).
bool GetPaperArgument(const Pdev* pdev, const stream::KvtPaperRecord& paper, PaperArgument* argument);

}  // namespace kvt::render
