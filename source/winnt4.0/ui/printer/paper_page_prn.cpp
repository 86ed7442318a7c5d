/*
 * Both row handlers prepare something of their own and then leave the message to the framework's
 * generic handler: the copies edit gets its text limit at activation, and the print-type button
 * hands on a variant row in place of its own.
 */
#include "printer/paper_page_prn.h"

#include "framework/button_control.h"
#include "framework/dispatch.h"
#include "framework/edit_control.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_item_read.h"
#include "framework/ui_queries.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"

namespace {

constexpr DDMID kPrintType = 0x014E;
constexpr DWORD kCapOpenPrintTypeDialog = 0x10000000;

}  // namespace

int uiDecimalDigits(LONG value) {
  int digits = 1;
  // Divides by ten until one digit is left: 999 goes to 99 and then 9, which gives 3. A negative
  // value is taken as 0 and gives 1.
  for (LONG rest = value < 0 ? 0 : value; rest >= 10; rest /= 10) ++digits;
  return digits;
}

int uiDspEditCopies(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  if (info != nullptr && row != nullptr && uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE)) {
    LONG minimum = 0, maximum = 0;
    // When the item has no readable range the limit is left as it was.
    if (uiGetMinMax(info, row, &minimum, &maximum)) {
      SendDlgItemMessageW(info->dialog, row->controlId, EM_LIMITTEXT,
                          static_cast<WPARAM>(uiDecimalDigits(maximum)), 0);
    }
  }
  return uiEdit(info, message, wParam, lParam, row, param);
}

int uiPrintTypeBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  const auto* variants = static_cast<const UiIdTbl*>(param);
  if (info == nullptr || row == nullptr || variants == nullptr || variants->count == 0) return 0;
  LONG type = 0;
  // An unreadable or out-of-range type becomes 0, which also keeps the index into the variant rows
  // within bounds.
  if (!uiReadItem(info->devmode, info->printerData, kPrintType, &type) || type < 0 || type >= variants->count) {
    type = 0;
  }
  // Type 0 is left out because its row has no dialog. The click is posted, not sent, so the dialog
  // opens only after this redisplay has returned.
  if (message == UIMSG_REDISPLAY && uiSearchChangedId(info, kPrintType) && type != 0 &&
      uiCom_CheckCapability(uiGetUiData(info->dialog), kCapOpenPrintTypeDialog)) {
    PostMessageW(info->dialog, WM_COMMAND, static_cast<WPARAM>(MAKELONG(row->controlId, BN_CLICKED)),
                 reinterpret_cast<LPARAM>(GetDlgItem(info->dialog, row->controlId)));
  }
  const UiControlTbl& variant = variants->rows[type];
  return uiButton(info, message, wParam, lParam, &variant, variant.param);
}
