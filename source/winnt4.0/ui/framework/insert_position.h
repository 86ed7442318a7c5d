// The insert-position edit of the cover and insert sheet dialogs: the page numbers before which
// insert sheets go, typed as one comma-separated text and stored in 20 u16 items (0 ends the list).
#pragma once

#include "framework/edit_info.h"
#include "framework/msg_info.h"

#include <array>
#include <string>

inline constexpr int UI_CVI_POSITIONS = 20;
inline constexpr DDMID UI_CVI_FIRST_ITEM = 0x072A;
inline constexpr DWORD UI_CVI_TEXT_LIMIT = 99;

// Results of reading the text.
inline constexpr int UI_CVI_OK = 0;
inline constexpr int UI_CVI_NOT_A_NUMBER = -1;   // no message
inline constexpr int UI_CVI_BAD_TEXT = -10;      // message 4730
inline constexpr int UI_CVI_OUT_OF_RANGE = -20;  // message 4730
inline constexpr int UI_CVI_DUPLICATE = -30;     // message 4731
inline constexpr int UI_CVI_TOO_MANY = -40;      // message 4732

// Dialog kinds: 1 keeps the typed order and refuses repeats, 2 sorts and allows them.
inline constexpr LONG UI_CVI_KIND_ORDERED = 1;
inline constexpr LONG UI_CVI_KIND_SORTED = 2;

using UiCviPositions = std::array<WORD, UI_CVI_POSITIONS>;

extern const UiEditStr EditStrInsertPosition;
extern const UiEditInfo EditInfoInsertPosition;
extern const UiEditTbl EditTblInsertPosition;

// The positions of the 20 items as text: leading zeros skipped, values joined with "," until the
// last item or the first 0 after a value (3, 7, 0, 9 gives "3,7").
std::u16string uiCvi_PositionsText(const UiCviPositions& positions);
// The same read from the settings' items in list order; 1 when every item was read and the text fit
// outChars (with its end).
BOOL uiCvi_MakeDispPosStrByDmValue(LPWSTR out, int outChars, KVTDEVMODE* devmode, PrinterData* printerData,
                                   const DDMID* items, int count);

// The numbers of an ANSI text that passed the character check, each within [minimum, maximum]:
// UI_CVI_OK with *positions (unused ones 0; an empty text gives all 0) or a refusal code.
int local_CheckDispString(const std::string& text, LONG kind, LONG minimum, LONG maximum, UiCviPositions* positions);
// The warning of a refusal code; 0 for none.
LONG uiCvi_MessageOf(int result);

int uiDspCvi_InsertPositionEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                const void* param);
