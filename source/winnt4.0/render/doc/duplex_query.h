// Whether a sheet can be printed on both faces with an output paper, the tray it is fed from and the
// output tray of the devmode, as the model describes them.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::render {

struct Pdev;

constexpr WORD kTrayAutomatic = 7;
constexpr WORD kTrayManual = 4;

// 1 when both faces can be printed, else 0. paper may be null (any paper).
INT queryDup_isEnableDuplex(const Pdev* pdev, const stream::KvtPaperRecord* paper, WORD tray);

}  // namespace kvt::render
