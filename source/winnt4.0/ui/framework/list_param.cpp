/*
 * Maps each list step to its list box or combo box code, so one handler can drive both kinds.
 */
#include "framework/list_param.h"

#include "platform/user/controls.h"

namespace {

// Rows follow the order of UiLbCbStep, since the step itself is the row number; a step added to
// the enum without a row here reads as 0.
constexpr UINT UiLbCbCmd[UI_LBCB_STEP_COUNT][2] = {
    {LB_SELECTSTRING, CB_SELECTSTRING},
    {LB_ADDSTRING, CB_ADDSTRING},
    {LB_SETITEMDATA, CB_SETITEMDATA},
    {LB_GETITEMDATA, CB_GETITEMDATA},
    {LB_GETTEXT, CB_GETLBTEXT},
    {LB_GETCURSEL, CB_GETCURSEL},
    {LB_GETTEXTLEN, CB_GETLBTEXTLEN},
    {LB_RESETCONTENT, CB_RESETCONTENT},
    {LB_SETCURSEL, CB_SETCURSEL},
    {LB_SETTABSTOPS, 0},
    {LBN_SELCHANGE, CBN_SELENDOK},
    {LBN_KILLFOCUS, CBN_KILLFOCUS},
    {0, CBN_CLOSEUP},
    {LB_DELETESTRING, CB_DELETESTRING},
    {LB_INSERTSTRING, CB_INSERTSTRING},
};

}  // namespace

UINT uiLbCbCmd(int step, int index) {
  if (step < 0 || step >= UI_LBCB_STEP_COUNT || index < 0 || index > 1) return 0;
  return UiLbCbCmd[step][index];
}

// The sort style of a list box and of a combo box.
constexpr DWORD UiLbCbStyle[2] = {LBS_SORT, CBS_SORT};

// Unlike uiLbCbCmd, an index other than 1 is not refused but gives LBS_SORT.
DWORD uiLbCbSortStyle(int index) { return UiLbCbStyle[index == UI_LBCB_COMBOBOX ? 1 : 0]; }

const UiLbCbParam LbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
const UiLbCbParam LbCbNormalBitmap = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_CONST_ICON, nullptr, nullptr, nullptr, 0};
