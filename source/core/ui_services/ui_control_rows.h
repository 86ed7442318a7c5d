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

// Edit flag of number edits shown in the sheet's length unit (millimetres or inches); the other
// edit flags are the framework's (framework/typed_text.h, framework/edit_info.h).
inline constexpr WORD UI_EDIT_LENGTH_UNIT = 0x0400;

// Character rules: 0-ended lists of class string IDs (null: no such class).
struct UiEditStr {
  const UINT* allowed1;
  const UINT* allowed2;
  const UINT* forbidden1;
  const UINT* forbidden2;
  LONG messageId;
  DWORD reserved;
};

struct UiEditNum {
  LONG decimals;
  LONG scaling;  // 1: converted between stored and shown form (uiCalcSetData)
};

// Shared by rows and sheets and never written: what a length-unit edit shows in the current unit
// is worked out per window (uiEdit_ShownForm).
struct UiEditInfo {
  WORD flags;
  DWORD limit;  // characters
  const UiEditStr* str;
  const UiEditNum* num;
  WORD checkMask;
};

// The row parameter of an edit.
struct UiEditTbl {
  const UiEditInfo* info;
};
