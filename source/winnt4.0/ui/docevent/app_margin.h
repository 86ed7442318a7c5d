// The application margin of a paper: stored per user, sent to kvtrender at each page start and
// appended to the devmode a DC is created with.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

inline constexpr WORD kDefaultAppMargin = 46;
inline constexpr WORD kDefaultAppMarginPaper = 256;

#pragma pack(push, 1)
struct AppMargin {
  WORD paper;
  WORD margins[4];
};
#pragma pack(pop)
static_assert(sizeof(AppMargin) == 10);

// The four margins stored for the paper (the model's defaults when none are): 0, or -1 with the
// outputs at 46 when the DDD cannot be opened.
int _getAppMarginByPaperID(HANDLE printer, WORD paperId, WORD margins[4]);
// The margin record of the devmode's paper: {paper id, its margins}, else {256, 46, 46, 46, 46}.
AppMargin AppMarginOfDevmode(HANDLE printer, BYTE* devmode, BYTE* printerData);
// A replacement devmode for DC creation (devmode item 0x183): a copy, or a copy with the paper's
// AppMargin appended and dmDriverExtra grown by 10; null when none is made. Freed with
// _delAppMarginInfo.
DEVMODEW* _addAppMarginInfo(HANDLE printer, BYTE* devmode, BYTE* printerData);
void _delAppMarginInfo(DEVMODEW* replacement);
