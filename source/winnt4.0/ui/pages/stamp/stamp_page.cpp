/*
 * Runs the stamp page: its window procedure looks up the standard step for a message and puts the
 * page's own step in place for initialisation, activation, deactivation, reset and apply. Each of
 * these wraps the standard step. Initialisation also compares the document's stamp with the user's
 * store and settles differences with the user. Activation first builds the font face choices and
 * the LOGFONTW array kept in UiData; they are released at reset, and after a deactivation or apply
 * that returned 0.
 */
#include "pages/stamp/stamp_page.h"

#include "winnt4.0/addon/zpk_ctrl.h"
#include "core/stamps/stamp_store.h"
#include "framework/control_common.h"
#include "framework/lifecycle.h"
#include "framework/page_tables.h"
#include "framework/ui_font_queries.h"
#include "framework/ui_message.h"
#include "pages/stamp/stamp_record.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr LONG kStampPageWindowId = 17;
constexpr LONG kStampPageCaption = 265;
constexpr LONG kHiddenMarkButton = 1547;
constexpr DDMID kStampPageModelName = 0x0103, kStampFace = 0x0131, kHeaderFace = 0x0166, kStampPageNameList = 0x012A;
// These numbers have to agree with the slots that uiMsg_GetMsgFncTemplete reports, as uiDlgStamp
// uses them to choose which standard step is replaced.
constexpr int kStampPageSlotInit = 1, kSlotSetActive = 2, kSlotKillActive = 3, kSlotReset = 4, kSlotApply = 5;
constexpr DWORD kStampPageModelNameChars = 63;

// A fresh context of the page, made after the standard step has stored the page's table.
struct PageContext {
  MsgInfo info{};
  explicit PageContext(HWND dialog, UINT message) {
    uiInitMsgInfo(&info, dialog, nullptr, kStampPageWindowId, message, UI_WND_ROOT);
  }
  ~PageContext() { uiFreeMsgInfo(&info); }
  // The destructor frees what info holds, so a copy would free it a second time.
  PageContext(const PageContext&) = delete;
  PageContext& operator=(const PageContext&) = delete;
};

int StampPageWarn(HWND owner, UINT style, LONG textId) {
  return uiMsgWindow(owner, kStampPageCaption, nullptr, MB_ICONWARNING | style, textId, nullptr);
}

// Button 1547 shown and enabled only when the hidden-mark add-on serves this model.
void local_zpk_DspChangeBtn(MsgInfo* info) {
  const UiData* ui = uiGetUiData(info->dialog);
  HWND button = GetDlgItem(info->dialog, kHiddenMarkButton);
  if (ui == nullptr || button == nullptr) return;
  const std::u16string model = uiStampReadText(kStampPageModelName, info->devmode, info->printerData, kStampPageModelNameChars);
  // A model name that is empty or cannot be read hides the button without asking the add-on.
  const bool usable = !model.empty() && zpk_ctrl_IsAvailable(ui->capabilities, model.c_str()) == 1;
  uiUpdateDisplayByConstAction(button, usable ? 0 : 6);
}

INT_PTR uiDlgStamp_InitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                              DspPrpInfo* prp) {
  const INT_PTR result = uiMsg_InitDialogRoot(dialog, message, wParam, lParam, dialogNo, prp);
  PageContext page(dialog, message);
  if (page.info.devmode == nullptr) return result;
  local_zpk_DspChangeBtn(&page.info);
  // This may open message boxes and change the document's stamp, so it comes last, when the
  // standard step is done and the context is known to have a devmode.
  uiStampCheck(&page.info);
  return result;
}

INT_PTR uiDlgStamp_SetActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                             DspPrpInfo* prp) {
  // The lists are built before the standard activation, so that the face choices are already in
  // the page's table when that step runs.
  if (prp != nullptr) uiStampMakeLogfontlist(dialog, prp->info);
  return uiMsg_SetActive(dialog, message, wParam, lParam, dialogNo, prp);
}

INT_PTR uiDlgStamp_KillActive(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo,
                              DspPrpInfo* prp) {
  const INT_PTR result = uiMsg_KillActive(dialog, message, wParam, lParam, dialogNo, prp);
  // A result other than 0 means that the page stays open, and it then still needs its face lists.
  // Reset has no such test, because it drops them in any case.
  if (result == 0) uiStampDeleteLogfontlist(dialog);
  return result;
}

INT_PTR uiDlgStamp_Apply(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  const INT_PTR result = uiMsg_Apply(dialog, message, wParam, lParam, dialogNo, prp);
  if (result == 0) uiStampDeleteLogfontlist(dialog);
  return result;
}

INT_PTR uiDlgStamp_Reset(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  const INT_PTR result = uiMsg_Reset(dialog, message, wParam, lParam, dialogNo, prp);
  uiStampDeleteLogfontlist(dialog);
  return result;
}

LPWSTR StampPageCopyText(std::u16string_view text) {
  // GPTR returns zeroed memory, which supplies the terminator that text.copy does not write: for 5
  // characters, 6 are allocated and 5 copied. The caller owns the block.
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (copy != nullptr) text.copy(copy, text.size());
  return copy;
}

// A list of face choices: each choice's value and name are the face.
CdmSelectItemInfo* MakeFaceChoices(DDMID id, const std::vector<std::u16string>& faces) {
  auto* select = static_cast<CdmSelectItemInfo*>(GlobalAlloc(GPTR, sizeof(CdmSelectItemInfo)));
  if (select == nullptr) return nullptr;
  select->id = id;
  select->method = kSelectList;
  select->valueType = DdmTypeWStr;
  // The extra element keeps the request above zero bytes when there are no faces, so a null result
  // means a failed allocation and not an empty list.
  select->items = static_cast<CdmSelectItemData*>(GlobalAlloc(GPTR, (faces.size() + 1) * sizeof(CdmSelectItemData)));
  if (select->items == nullptr) {
    cdmSelectInfoFree(select);
    return nullptr;
  }
  for (const std::u16string& face : faces) {
    // The count is raised before the copies are tested, so if one fails, cdmSelectInfoFree is
    // given a list that already includes this item and can release the copy that succeeded.
    CdmSelectItemData& item = select->items[select->count++];
    item.name = StampPageCopyText(face);
    item.value = reinterpret_cast<ULONG_PTR>(StampPageCopyText(face));
    if (item.name == nullptr || item.value == 0) {
      cdmSelectInfoFree(select);
      return nullptr;
    }
  }
  return select;
}

// On Windows a face name that begins with @ is the variant for vertical writing; the stamp lists
// leave these out.
bool IsVerticalFace(std::u16string_view face) { return !face.empty() && face.front() == u'@'; }

}  // namespace

INT_PTR CALLBACK uiDlgStamp(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UiMsgFunc function = nullptr;
  int slot = -1;
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, UI_WND_ROOT, &function, &slot)) return FALSE;
  uiMsg_ReplaceMsgFnc(uiDlgStamp_InitDialog, kStampPageSlotInit, &function, slot);
  uiMsg_ReplaceMsgFnc(uiDlgStamp_SetActive, kSlotSetActive, &function, slot);
  uiMsg_ReplaceMsgFnc(uiDlgStamp_KillActive, kSlotKillActive, &function, slot);
  uiMsg_ReplaceMsgFnc(uiDlgStamp_Reset, kSlotReset, &function, slot);
  uiMsg_ReplaceMsgFnc(uiDlgStamp_Apply, kSlotApply, &function, slot);
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, kStampPageWindowId, UI_WND_ROOT, function);
}

void uiStampCheck(MsgInfo* info) {
  if (info == nullptr || info->devmode == nullptr) return;
  const UiData* ui = uiGetUiData(info->dialog);
  HANDLE printer = ui != nullptr ? ui->printer : nullptr;
  StampInfo record{};
  if (!uiStampGetInfoFromDevmode(info->dialog, info->ddd, info->devmode, info->printerData, &record) ||
      record.szName[0] == u'\0') {
    return;
  }
  // Brings document and store into line. A stamp that is not stored is announced with 430 and
  // registered if RegistrationCheck allows it; otherwise 431 appears and the document goes back to
  // no stamp. If a stored stamp differs, OK writes the document's version into the store, and
  // Cancel loads the stored version into the document. With other results nothing changes.
  switch (qvStamp_AdjustmentCheck(printer, &record, info->ddd)) {
    case kStampNotStored:
      if (qvStamp_RegistrationCheck(printer, record.szName, info->ddd) == kStampOk) {
        StampPageWarn(info->dialog, MB_OK, 430);
        if (qvStamp_Registration(printer, &record, info->ddd) == kStampOk) {
          // The name choices are rebuilt only after a successful registration, since only then has
          // the store gained a name.
          uiSelectinfoReMake(info->dialog, kStampPageWindowId, kStampPageNameList);
        }
      } else {
        StampPageWarn(info->dialog, MB_OK, 431);
        uiStampEntryToDevmode(nullptr, info->dialog, UI_STAMP_ENTRY_NONE, info->ddd, info->devmode, info->printerData);
      }
      break;
    case kStampDiffers:
      if (StampPageWarn(info->dialog, MB_OKCANCEL, 429) == IDOK) {
        qvStamp_Registration(printer, &record, info->ddd);
      } else {
        uiStampEntryToDevmode(record.szName, info->dialog, UI_STAMP_ENTRY_STORED, info->ddd, info->devmode,
                              info->printerData);
      }
      break;
    default: break;
  }
}

BOOL uiStampMakeLogfontlist(HWND dialog, MsgInfo* info) {
  UiData* ui = uiGetUiData(dialog);
  if (ui == nullptr || info == nullptr) return FALSE;
  // The earlier set is released first; otherwise the new array would overwrite the only pointer to
  // the old one.
  uiStampDeleteLogfontlist(dialog);
  UiStampFontInfo* fonts = uiCom_GetStampFontInfo(info->ddd != nullptr ? info->ddd : ui->ddd);
  if (fonts == nullptr) return FALSE;
  std::vector<LOGFONTW> list;
  std::vector<std::u16string> faces;
  for (const UiStampTrueTypeFont* font = fonts->trueType; font != nullptr; font = font->next) {
    const std::u16string face = font->face != nullptr ? std::u16string(font->face) : std::u16string();
    if (face.empty() || IsVerticalFace(face)) continue;
    // Both vectors grow together here, so entry i of the array belongs to face i. Device faces are
    // added to the names later and have no LOGFONTW.
    list.push_back(font->font);
    faces.push_back(face);
  }
  for (WORD i = 0; i < fonts->deviceCount; ++i) {
    const std::u16string face(fonts->deviceNames[i], std::u16string_view(fonts->deviceNames[i]).size());
    // A device face that is already listed is skipped. With three TrueType faces and two device
    // names, one of them a repeat, there are four choices but logFontCount is 3.
    if (face.empty() || IsVerticalFace(face) || std::find(faces.begin(), faces.end(), face) != faces.end()) continue;
    faces.push_back(face);
  }
  uiCom_FreeStampFontInfo(fonts);
  CdmSelectItemInfo* stampFaces = MakeFaceChoices(kStampFace, faces);
  CdmSelectItemInfo* headerFaces = MakeFaceChoices(kHeaderFace, faces);
  auto* array = static_cast<LOGFONTW*>(GlobalAlloc(GPTR, (list.size() + 1) * sizeof(LOGFONTW)));
  const bool made = stampFaces != nullptr && headerFaces != nullptr && array != nullptr;
  if (!made) {
    cdmSelectInfoFree(stampFaces);
    cdmSelectInfoFree(headerFaces);
    if (array != nullptr) GlobalFree(array);
    return FALSE;
  }
  std::copy(list.begin(), list.end(), array);
  ui->logFonts = array;
  ui->logFontCount = static_cast<LONG>(list.size());
  const bool stampSet = uiTabSelInfoSetTbl(dialog, stampFaces);
  // A list that has been handed to uiTabSelInfoSetTbl is not freed directly any more. The header
  // list is freed here only because the failure of the first call means it will never be handed
  // over.
  if (!stampSet) cdmSelectInfoFree(headerFaces);
  if (!stampSet || !uiTabSelInfoSetTbl(dialog, headerFaces)) {
    // Takes the stamp list out again, so that a failure leaves neither list nor array behind and
    // the page is not half set up.
    if (stampSet) uiTabFreeSelInfoByAppointDdmId(dialog, kStampFace);
    GlobalFree(array);
    ui->logFonts = nullptr;
    ui->logFontCount = 0;
    return FALSE;
  }
  return TRUE;
}

void uiStampDeleteLogfontlist(HWND dialog) {
  UiData* ui = uiGetUiData(dialog);
  // The array pointer also marks that the lists are in place, so a second call, such as a reset
  // after a deactivation, does nothing. This works even with no TrueType fonts, because the array
  // is always allocated with one spare element.
  if (ui == nullptr || ui->logFonts == nullptr) return;
  // The page holds one reference of each face list; the dialogs that read them hold their own.
  for (DDMID id : {kStampFace, kHeaderFace}) uiTabFreeSelInfoByAppointDdmId(dialog, id);
  if (ui->logFonts != nullptr) GlobalFree(ui->logFonts);
  ui->logFonts = nullptr;
  ui->logFontCount = 0;
}
