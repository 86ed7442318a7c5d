// The control rows of a page as the data core reads them: the items a row shows and, for an edit
// control, its edit information (decimals, unit and scaling flags the range check needs). The
// printer-interface framework builds its description records from these.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

struct MsgInfo;
struct UiControlTbl;

// Custom and generic handlers alike: (context, message, wParam, lParam, row, the row's parameter).
using UiControlFunc = int (*)(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param);

// One item a control can show.
struct UiDspInfo {
  DDMID ddmId;  // 0x9000 and above: the UI's own pseudo items
  SHORT passMask;
};

// One control row.
struct UiControlTbl {
  LONG controlId;
  DWORD dspCount;
  const UiDspInfo* dsp;
  WORD type;  // UiControlType
  WORD reserved;
  UiControlFunc custom;
  const void* param;  // the type's parameter record; for variant rows the UiIdTbl of alternatives
  LONG labelId;
  LONG accessKeyId;
  const WORD* subId;
};

// The control type of an edit row.
inline constexpr WORD UI_CTL_EDIT_TYPE = 4;

// Edit flags (number edits / text edits).
inline constexpr WORD UI_EDITF_NUMBER = 0x0001;
inline constexpr WORD UI_EDITF_TEXT = 0x0002;
inline constexpr WORD UI_EDITF_SIGNED = 0x0010;
inline constexpr WORD UI_EDITF_UNSIGNED = 0x0020;
inline constexpr WORD UI_EDITF_DECIMAL = 0x0040;
inline constexpr WORD UI_EDITF_NO_BLANK_ONLY = 0x0100;
inline constexpr WORD UI_EDITF_LOOSE = 0x0200;
inline constexpr WORD UI_EDITF_LENGTH_UNIT = 0x0400;  // numbers: shown in the sheet's length unit
inline constexpr WORD UI_EDITF_HALF_STEP = 0x1000;
inline constexpr WORD UI_EDITF_SCRAMBLED = 0x2000;

// Character rules of a text edit: 0-ended lists of class string IDs.
struct UiEditStr {
  const UINT* allowed1;
  const UINT* allowed2;
  const UINT* forbidden1;  // or null
  const UINT* forbidden2;  // or null
  LONG messageId;          // -3: no message
  DWORD reserved;
};

// Number rules of a number edit.
struct UiEditNum {
  LONG decimals;
  LONG scaling;  // 1: converted between stored and shown form (uiCalcSetData)
};

struct UiEditInfo {
  WORD flags;
  DWORD limit;  // the edit's text limit in characters
  const UiEditStr* str;
  const UiEditNum* num;
  WORD checkMask;
};

// The parameter record of an edit row: one pointer to its edit information.
struct UiEditTbl {
  const UiEditInfo* info;  // shared by rows and sheets and never written
};
