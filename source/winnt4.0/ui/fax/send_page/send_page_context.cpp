/*
 * Turns a page context or window handle into what the send page's handlers work with: the
 * recipient list, item values, admission facts and message boxes. Reads and writes go to the
 * devmode and printer data of the context, so a value written by one handler is what the next one
 * reads. An unreadable text comes back empty and cannot be told from an empty one. Writing an item
 * does not show it; uiFaxMarkChanged is the separate step that asks for the redisplay.
 */
#include "fax/send_page/send_page_context.h"

#include "core/devmode/ddm_access.h"
#include "core/util/capability.h"
#include "core/util/resource_service.h"
#include "core/zolt/fax_code.h"
#include "fax/fax_page_items.h"
#include "fax/recipients/fax_entry_items.h"
#include "framework/change_cycle.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/page_tables.h"
#include "framework/msg_info_access.h"
#include "framework/ui_item_read.h"
#include "framework/ui_message.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"

namespace {

constexpr DWORD kSimpleControllerCapability = 0xFFFF0000u + 41;

// All destinations share one cover sheet unless a cover sheet is attached for each addressee; an
// unreadable item counts as sharing.
BOOL SharedCover(const MsgInfo* info) {
  LONG cover = 0, one = 0;
  // Cover 1 with one 0 is the single pair that gives FALSE; cover 0, or one 1, gives TRUE.
  if (!uiFaxReadItem(info, kItemCoverSheet, &cover) || !uiFaxReadItem(info, kItemOneAddressee, &one)) return TRUE;
  return cover == 1 && one == 0 ? FALSE : TRUE;
}

}  // namespace

BOOL uiDevmodeToFaxData(const MsgInfo* info, FaxAddressData* record) {
  // The record may be filled even when the answer is 0, because an empty number is noticed after
  // the copy.
  return uiCopyDevmodeToFaxData(info->devmode, info->printerData, record) && record->number[0] != u'\0';
}

UiFaxAdrInfo* uiFaxAdr_GetAFaxInfo(HWND window) {
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(window);
  // The list belongs to the window's table; callers change it in place and must not free it.
  return table == nullptr ? nullptr : static_cast<UiFaxAdrInfo*>(table->current.faxAddress);
}

bool uiFaxReadItem(const MsgInfo* info, DDMID id, LONG* value) {
  return info != nullptr && uiReadItem(info->devmode, info->printerData, id, value) == TRUE;
}

std::u16string uiFaxReadText(const MsgInfo* info, DDMID id) {
  if (info == nullptr) return {};
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &value) != DdmOk || type != DdmTypeWStr ||
      value == 0) {
    return {};
  }
  // The size is in bytes and bounds the search for the end: 8 bytes give at most 4 characters,
  // even without a zero. The result is a copy, so it outlives a later write to the same item.
  const auto* text = reinterpret_cast<const WCHAR*>(value);
  size_t length = 0;
  while (length < size / sizeof(WCHAR) && text[length] != u'\0') ++length;
  return std::u16string(text, length);
}

bool uiFaxWriteText(MsgInfo* info, DDMID id, const std::u16string& text) {
  if (info == nullptr) return false;
  LPCWSTR data = text.c_str();
  // The size includes the terminating zero, so "abc" counts 8 bytes. The call is given the address
  // of the text pointer, not the text itself.
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
  return ddm_SetValue(id, info->devmode, info->printerData, DdmTypeWStr, bytes, &data) == DdmOk;
}

BOOL uiCom_GetFaxControlerKind(HWND window, WORD* kind) {
  if (window == nullptr || kind == nullptr) return FALSE;
  const UiData* data = uiGetUiData(window);
  *kind = data != nullptr && qvLib_CheckCapability(data->capabilities, kSimpleControllerCapability) ? 1 : 0;
  return TRUE;
}

FaxAdmissionFacts uiFaxAdmissionFacts(MsgInfo* info, const FaxAddressData* record) {
  FaxAdmissionFacts facts{0, FALSE, SharedCover(info), FALSE};
  WORD kind = 0;
  if (info != nullptr && uiCom_GetFaxControlerKind(info->dialog, &kind)) facts.simple = kind == 1;
  if (info != nullptr) facts.maxDestinations = uiFaxMaxDestinations(info->ddd);
  // With a record the context must not be null. Without one codesFit stays FALSE, so such facts
  // suit checks of the whole list and not the admission of a record.
  if (record != nullptr) {
    LineKitInfo kit{};
    uiMakeLineKitInfo(info->dialog, &kit);
    int size = 0;
    // No output buffer is passed, as just the success and the size matter; a size of -1 means that
    // the codes do not fit.
    facts.codesFit = GetFANUString(kFaxFormFanu, record, &kit, 0, TRUE, FALSE, nullptr, &size) && size != -1;
  }
  return facts;
}

int uiFaxMessage(const MsgInfo* info, LONG textId, UINT style) {
  return uiMsgWindow(info == nullptr ? nullptr : info->dialog, kCaptionString, nullptr, style, textId, nullptr);
}

int uiFaxMessageText(const MsgInfo* info, LPCWSTR text, UINT style) {
  return uiMsgWindow(info == nullptr ? nullptr : info->dialog, kCaptionString, nullptr, style, UI_MSG_NO_STRING, text);
}

std::u16string uiFaxString(UINT id) {
  // A longer string is cut to 259 characters.
  WCHAR text[MAX_PATH] = {};
  return LoadStringW(resource_get_hInstance(), id, text, MAX_PATH) > 0 ? std::u16string(text) : std::u16string();
}

BOOL uiIsSpace(LPCWSTR text) {
  if (text == nullptr) return TRUE;
  for (; *text != u'\0'; ++text) {
    // Just the space character counts as blank; a tab makes the text count as filled.
    if (*text != u' ') return FALSE;
  }
  return TRUE;
}

bool uiFaxAllRowsAccept(MsgInfo* info) {
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  // A window without a control table counts as a refusal, which keeps the page open.
  if (info == nullptr || !uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, &rows, &count)) return false;
  return uiAllControl(info, UIMSG_OKCHECK, 0, 0, rows, count, 0) == 0;
}

bool uiFaxSetDestinationCount(MsgInfo* info, size_t count) {
  if (info == nullptr) return false;
  const DWORD value = static_cast<DWORD>(count);
  // Two bytes are taken from the front of the DWORD, its low half on little-endian Windows, so the
  // count has to stay below 65536.
  return ddm_SetValue(kItemDestinationCount, info->devmode, info->printerData, DdmTypeU16, 2, &value) == DdmOk;
}

bool uiFaxMarkChanged(MsgInfo* info, const DDMID* ids, const UiControlTbl* row) {
  LONG count = 0;
  while (ids[count] != 0) ++count;
  // The context is marked as updated only after the ids were recorded. changedRow keeps the
  // pointer, so the row has to outlive the call.
  if (!uiAddChangedId(info, ids, count)) return false;
  info->updated = TRUE;
  info->changedRow = row;
  return true;
}
