/*
 * Runs the dialog that assigns a printer font to each TrueType face. Opening it gathers the faces,
 * a working copy of the substitution table and the model's font names into one UiFontSubstInfo
 * held by the dialog's UiData. Each face is a node whose printerFont is 0 for none or a 1-based
 * position in printerFonts, the same number as its combo entry. Edits change the node first, then
 * the working table, then the list line; only OK stores the table on the printer. The list keeps
 * raw node pointers as item data, so it is emptied before the nodes are freed.
 */
#include "pages/device_dialogs/font_subst_dialog.h"

#include "core/ddd/ddd_read.h"
#include "core/fontsub/sys_tt_list.h"
#include "core/fontsub/tt_subst_table.h"
#include "core/util/ordered_sprintf.h"
#include "core/util/resource_service.h"
#include "framework/dispatch.h"
#include "framework/lifecycle.h"
#include "framework/ui_message.h"
#include "pages/device_dialogs/full_access_printer.h"
#include "pages/device_dialogs/own_slots_proc.h"
#include "pages/device_dialogs/plain_lines.h"
#include "platform/res/resource.h"
#include "platform/spool/spooler.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"

#include <cstring>
#include <new>

namespace {

constexpr LONG kFontSubstDialogDialogNo = 23;
constexpr LONG kFaceList = 1223, kPrinterFonts = 1268, kFontSubstDialogOk = 1307, kFontSubstDialogCancel = 1308, kFontSubstDialogDefaults = 1309;
constexpr DWORD kFontSubstDialogHelpContext = 4150;
constexpr UINT kNoneText = 81, kFontSubstDialogCaption = 265, kFontSubstDialogNotSaved = 9321;
constexpr int kNoneChars = 256;
// Used both for LB_SETTABSTOPS and for the owner drawing, so that the two agree on where the
// second column starts.
constexpr int kFontSubstDialogTabStops[] = {115};
// A face (at most 64 characters) and a printer-font text (at most 256) with the tab.
constexpr int kFontSubstDialogLineChars = 64 + kNoneChars + 2;

UiFontSubstInfo* Info(HWND dialog) {
  UiData* data = uiGetUiData(dialog);
  return data == nullptr ? nullptr : data->fontSubstInfo;
}

bool FontSubstDialogPermitted(HWND dialog) {
  const UiData* data = uiGetUiData(dialog);
  return data != nullptr && data->permission;
}

// Faces were allocated with GlobalAlloc and nodes with new, so each is released by its own
// counterpart. Afterwards the chain is empty and can be filled again.
void FreeNodes(UiFontSubstInfo* info) {
  while (info->faces != nullptr) {
    UiFontSubstNode* next = info->faces->next;
    if (info->faces->faceName != nullptr) GlobalFree(info->faces->faceName);
    delete info->faces;
    info->faces = next;
  }
  info->faceCount = 0;
}

// Appends the system's TrueType faces, each once, in enumeration order.
bool ReadFaces(UiFontSubstInfo* info) {
  UiFontInfo faces;
  const bool complete = uiEnumTrueTypeFaces(&faces) != FALSE;
  // Pointing at the last link appends without walking the chain. It starts at the head, so the
  // chain must be empty on entry or its old nodes would be lost.
  UiFontSubstNode** tail = &info->faces;
  for (const std::u16string& name : faces.names) {
    // An incomplete enumeration adds no faces at all, and the function then reports failure.
    if (!complete) break;
    auto* node = new (std::nothrow) UiFontSubstNode{};
    auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (name.size() + 1) * sizeof(WCHAR)));
    // Frees whichever half was allocated. Nodes already in the chain are left to the caller, which
    // frees the whole information on failure.
    if (node == nullptr || copy == nullptr) {
      delete node;
      if (copy != nullptr) GlobalFree(copy);
      return false;
    }
    std::memcpy(copy, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    node->faceName = copy;
    *tail = node;
    tail = &node->next;
    ++info->faceCount;
  }
  return complete;
}

// The names of the model's font records, in record order, cut to 32 characters.
bool ReadPrinterFonts(UiFontSubstInfo* info, CdddHandle* ddd) {
  if (ddd == nullptr) return false;
  // Record numbers start at 1, and running past the last one is the normal end. A model without
  // font records therefore succeeds with an empty list.
  for (WORD index = 1;; ++index) {
    DddRecordHeader* record = nullptr;
    const WORD read = ddd_GetDataByIndexX(TRUE, ddd->main, ddd->linked, DDD_CAT_FONT, index, &record);
    if (read == DDD_ERR_NOT_FOUND) return true;
    if (read != DDD_OK || record == nullptr) return false;
    const auto* font = reinterpret_cast<const DddFontData*>(record);
    // A record without a name still adds an empty entry, so positions in the list keep matching
    // the record numbers.
    std::u16string name = font->name.text != nullptr ? std::u16string(font->name.text) : std::u16string();
    if (name.size() > UI_PRN_FONT_NAME_CHARS) name.resize(UI_PRN_FONT_NAME_CHARS);
    info->printerFonts.push_back(std::move(name));
    // The name has been copied by now; font points into this record and is invalid after the call.
    ddd_Free(&record);
  }
}

// The text of combo entry n: string 81 for none, else the n-th printer font.
std::u16string FontSubstDialogChoiceText(const UiFontSubstInfo* info, WORD index) {
  // An index beyond the list also reads as none, so a text is returned for any number.
  if (index == 0 || index > info->printerFonts.size()) {
    WCHAR none[kNoneChars] = {};
    LoadStringW(resource_get_hInstance(), kNoneText, none, kNoneChars);
    return none;
  }
  return info->printerFonts[index - 1];
}

// Each node's index from the working table; a pair naming a font the model lacks shows none.
void uiSelectPRNFontSel(UiFontSubstInfo* info) {
  for (UiFontSubstNode* node = info->faces; node != nullptr; node = node->next) {
    LPCWSTR device = ttsb_FindTrueTypeSubstTable(info->table, node->faceName);
    // A face without a pair in the table gets 0 as well.
    node->printerFont = device != nullptr ? uiFindPRNFont(info, device) : 0;
  }
}

// uiInitPRNFontCB.
void uiInitPRNFontCB(HWND dialog, UiFontSubstInfo* info) {
  SendDlgItemMessageW(dialog, kPrinterFonts, CB_RESETCONTENT, 0, 0);
  // Entry 0 is the none text and entry n is printer font n. Selections rely on this order, so the
  // combo must not sort its entries.
  for (WORD n = 0; n <= info->printerFonts.size(); ++n) {
    const std::u16string text = FontSubstDialogChoiceText(info, n);
    SendDlgItemMessageW(dialog, kPrinterFonts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendDlgItemMessageW(dialog, kPrinterFonts, CB_SETCURSEL, 0, 0);
  // Computes the nodes' indexes, which uiInitFontLB needs for its line texts.
  uiSelectPRNFontSel(info);
}

std::u16string LineOf(const UiFontSubstInfo* info, const UiFontSubstNode* node) {
  WCHAR line[kFontSubstDialogLineChars] = {};
  const std::u16string choice = FontSubstDialogChoiceText(info, node->printerFont);
  OrderedSprintf(line, kFontSubstDialogLineChars, u"%1s\t%2s", node->faceName, choice.c_str());
  return line;
}

UiFontSubstNode* NodeAt(HWND dialog, int index) {
  const LRESULT data = SendDlgItemMessageW(dialog, kFaceList, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<UiFontSubstNode*>(data);
}

// uiSelectFontLB.
void uiSelectFontLB(HWND dialog, int index, BOOL permission) {
  // LB_SETCURSEL sends no notification, so the combo is brought in step here by hand.
  SendDlgItemMessageW(dialog, kFaceList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (const UiFontSubstNode* node = NodeAt(dialog, index)) {
    SendDlgItemMessageW(dialog, kPrinterFonts, CB_SETCURSEL, node->printerFont, 0);
  }
  // The combo can be used only with permission, while the list stays available for looking.
  EnableWindow(GetDlgItem(dialog, kPrinterFonts), permission);
}

// uiInitFontLB.
void uiInitFontLB(HWND dialog, UiFontSubstInfo* info) {
  SendDlgItemMessageW(dialog, kFaceList, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessageW(dialog, kFaceList, LB_SETTABSTOPS, std::size(kFontSubstDialogTabStops), reinterpret_cast<LPARAM>(kFontSubstDialogTabStops));
  for (UiFontSubstNode* node = info->faces; node != nullptr; node = node->next) {
    const std::u16string line = LineOf(info, node);
    const LRESULT at = SendDlgItemMessageW(dialog, kFaceList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (at >= 0) {
      // The node pointer ties a line to its face, so the code does not depend on the list showing
      // the faces in chain order.
      SendDlgItemMessageW(dialog, kFaceList, LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(node));
    }
  }
  uiSelectFontLB(dialog, 0, FontSubstDialogPermitted(dialog));
}

// uiUpdateFontLB: the working table and the entry follow the node's index.
void uiUpdateFontLB(HWND dialog, UiFontSubstInfo* info, int index, BOOL permission) {
  UiFontSubstNode* node = NodeAt(dialog, index);
  if (node == nullptr) return;
  const std::u16string font = FontSubstDialogChoiceText(info, node->printerFont);
  // A null font name stands for no substitution. The call returns a new table, and the old one is
  // freed only after this has succeeded.
  LPWSTR table = ttsb_ModifyTrueTypeSubstTable(info->table, node->faceName,
                                               node->printerFont == 0 ? nullptr : font.c_str());
  if (table == nullptr) return;  // no memory: the table stays as it was
  GlobalFree(info->table);
  info->table = table;
  const std::u16string line = LineOf(info, node);
  // A list box cannot change a line's text, so the line is deleted and inserted again.
  // LB_INSERTSTRING keeps the given index even in a sorted list. Deleting also drops the item data
  // and the selection, so both are set again below.
  SendDlgItemMessageW(dialog, kFaceList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  SendDlgItemMessageW(dialog, kFaceList, LB_INSERTSTRING, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(line.c_str()));
  SendDlgItemMessageW(dialog, kFaceList, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(node));
  uiSelectFontLB(dialog, index, permission);
}

int CurrentLine(HWND dialog) {
  const auto line = static_cast<int>(SendDlgItemMessageW(dialog, kFaceList, LB_GETCURSEL, 0, 0));
  // Without a selection the first line is taken; in an empty list NodeAt then returns null.
  return line < 0 ? 0 : line;
}

// uiFontSubstList.
int uiFontSubstList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl*, const void*) {
  // Drawing comes before the check of the font information because it needs nothing from it.
  if (message == WM_DRAWITEM) return uiDrawPlainLine(info->dialog, lParam, false, kFontSubstDialogTabStops);
  HWND dialog = info->dialog;
  UiFontSubstInfo* fonts = Info(dialog);
  // The information is absent when initialization failed or after it has been freed, and messages
  // can still arrive then.
  if (fonts == nullptr || message != WM_COMMAND) return 0;
  const BOOL permission = FontSubstDialogPermitted(dialog);
  switch (HIWORD(wParam)) {
    case LBN_SELCHANGE:
      uiSelectFontLB(dialog, CurrentLine(dialog), permission);
      return 0;
    case LBN_DBLCLK: {
      if (!permission) return 0;
      const int line = CurrentLine(dialog);
      UiFontSubstNode* node = NodeAt(dialog, line);
      if (node == nullptr) return 0;
      // A double click steps to the next font and wraps to none. With three printer fonts the
      // index goes 0, 1, 2, 3 and back to 0.
      node->printerFont = static_cast<WORD>((node->printerFont + 1) % (fonts->printerFonts.size() + 1));
      uiUpdateFontLB(dialog, fonts, line, permission);
      return 0;
    }
    default:
      return 1;
  }
}

// uiPRNFontSubstCombo.
int uiPRNFontSubstCombo(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl*,
                        const void*) {
  if (message == WM_DRAWITEM) return uiDrawPlainLine(info->dialog, lParam, true);
  HWND dialog = info->dialog;
  UiFontSubstInfo* fonts = Info(dialog);
  if (fonts == nullptr || message != WM_COMMAND || HIWORD(wParam) != CBN_SELCHANGE) return 0;
  const int line = CurrentLine(dialog);
  UiFontSubstNode* node = NodeAt(dialog, line);
  const LRESULT choice = SendDlgItemMessageW(dialog, kPrinterFonts, CB_GETCURSEL, 0, 0);
  // A choice equal to the font count is valid, because entry 0 is none: three fonts give choices 0
  // to 3. CB_ERR is negative and is refused here too.
  if (node == nullptr || choice < 0 || static_cast<size_t>(choice) > fonts->printerFonts.size()) return 0;
  node->printerFont = static_cast<WORD>(choice);
  uiUpdateFontLB(dialog, fonts, line, FontSubstDialogPermitted(dialog));
  return 0;
}

void FontSubstDialogEndWith(HWND dialog, INT_PTR result) {
  // Freeing comes before EndDialog and clears the pointer in UiData, so the later WM_DESTROY finds
  // nothing left to free.
  uiFreeFontSubstInfo(dialog, uiGetUiData(dialog));
  EndDialog(dialog, result);
}

// uiSaveFontSubstTable: with full access to the printer; a table that cannot be stored is told.
bool uiSaveFontSubstTable(HWND dialog, const UiFontSubstInfo* fonts) {
  const UiData* data = uiGetUiData(dialog);
  if (data == nullptr) return false;
  // This handle is opened for the store alone and closed whether or not the store succeeds;
  // data->printer stays open.
  HANDLE full = uiOpenPrinterFullAccess(data->printer);
  if (full == nullptr) return false;
  const BOOL saved = ttsb_SetTrueTypeSubstTable(full, 0, fonts->table);
  ClosePrinter(full);
  return saved != FALSE;
}

bool FontSubstDialogIsClick(UINT message, WPARAM wParam) { return message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED; }

// uiFontSubstOK.
int uiFontSubstOK(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  HWND dialog = info->dialog;
  UiFontSubstInfo* fonts = Info(dialog);
  if (fonts == nullptr || !FontSubstDialogIsClick(message, wParam)) return 0;
  // A failed save brings a warning but does not keep the dialog open. The working table is freed
  // either way.
  if (!uiSaveFontSubstTable(dialog, fonts)) {
    uiMsgWindow(dialog, static_cast<LONG>(kFontSubstDialogCaption), nullptr, MB_OK | MB_ICONWARNING, static_cast<LONG>(kFontSubstDialogNotSaved),
                nullptr);
  }
  FontSubstDialogEndWith(dialog, kFontSubstDialogOk);
  return 0;
}

// uiFontSubstCANCEL.
int uiFontSubstCANCEL(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  // The working table is dropped without being stored, so the printer keeps its earlier
  // substitutions.
  if (Info(info->dialog) == nullptr || !FontSubstDialogIsClick(message, wParam)) return 0;
  FontSubstDialogEndWith(info->dialog, kFontSubstDialogCancel);
  return 0;
}

// uiFontSubstDEFAULT (uiSetDefaultFontSubstTable): nothing is stored until OK.
int uiFontSubstDEFAULT(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  HWND dialog = info->dialog;
  UiFontSubstInfo* fonts = Info(dialog);
  const UiData* data = uiGetUiData(dialog);
  if (fonts == nullptr || data == nullptr || !FontSubstDialogIsClick(message, wParam)) return 0;
  SetFocus(GetDlgItem(dialog, kFontSubstDialogDefaults));
  LPWSTR table = ttsb_DefaultTrueTypeSubstTable(data->ddd);
  // Without a default table the current working table and the list stay unchanged.
  if (table == nullptr) return 0;
  GlobalFree(fonts->table);
  fonts->table = table;
  // The indexes must be worked out again from the new table before the list is rebuilt, since the
  // lines are made from them. The combo's entries do not change, but the selection returns to the
  // first line.
  uiSelectPRNFontSel(fonts);
  uiInitFontLB(dialog, fonts);
  return 0;
}

// uiDlgFontSubst_InitDialog.
INT_PTR FontSubstDialogInitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  auto* table = reinterpret_cast<UiLParamTbl*>(lParam);
  SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  if (table == nullptr || table->uiData == nullptr || table->current.printerData == nullptr) return 0;
  if (!uiInitFontInfo(dialog, table->uiData)) return 0;
  // Must run before uiInitFontLB: it sets each node's printerFont from the table, and without that
  // every line would show none.
  uiInitPRNFontCB(dialog, table->uiData->fontSubstInfo);
  uiInitFontLB(dialog, table->uiData->fontSubstInfo);
  return uiMsg_InitDialogChildDlg(dialog, message, wParam, lParam, dialogNo, prp);
}

// uiDlgFontSubst_Command: the close command frees the font information and ends the dialog.
INT_PTR FontSubstDialogCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  // Does not ask for the font information first, so the dialog can be closed this way even if its
  // initialization failed.
  if (LOWORD(wParam) == IDCANCEL) {
    FontSubstDialogEndWith(dialog, IDCANCEL);
    return 1;
  }
  return uiMsg_SndMsgTargetControl(dialog, message, wParam, lParam, dialogNo, prp);
}

constexpr WORD kFontSubstDialogAdmin = UI_SUBID_ADMIN;
// These rows carry no setting items, hence the 0 and nullptr: the handlers work on the font
// information instead. Only the handler, the help key and the sub-id differ between rows.
#define KVT_FONTSUBSTDIALOG_ROW(id, handler, key, subId) {id, 0, nullptr, UI_CTL_CUSTOM, 0, handler, nullptr, UI_ID_NONE, key, subId}
const UiControlTbl kFontSubstDialogRows[] = {
    KVT_FONTSUBSTDIALOG_ROW(kFaceList, uiFontSubstList, 9046, &kFontSubstDialogAdmin),
    KVT_FONTSUBSTDIALOG_ROW(kPrinterFonts, uiPRNFontSubstCombo, 9047, nullptr),
    KVT_FONTSUBSTDIALOG_ROW(kFontSubstDialogOk, uiFontSubstOK, UI_ID_NONE, nullptr),
    KVT_FONTSUBSTDIALOG_ROW(kFontSubstDialogCancel, uiFontSubstCANCEL, UI_ID_NONE, &kFontSubstDialogAdmin),
    KVT_FONTSUBSTDIALOG_ROW(kFontSubstDialogDefaults, uiFontSubstDEFAULT, UI_ID_NONE, nullptr),
};
#undef KVT_FONTSUBSTDIALOG_ROW
constexpr UiHelpPair kFontSubstDialogHelp[] = {{kFaceList, 9046}, {kPrinterFonts, 9047}, {0, 0}};

}  // namespace

const UiControlInfo uiCtlInfoFontSubst = {kFontSubstDialogRows, static_cast<WORD>(std::size(kFontSubstDialogRows)), 0, kFontSubstDialogHelpContext, kFontSubstDialogHelp,
                                          nullptr, 0};

// Returns the position plus one, so the second font gives 2, and 0 means not found or a null
// argument. The comparison is exact and case-sensitive, and the first of equal names wins.
WORD uiFindPRNFont(const UiFontSubstInfo* info, LPCWSTR name) {
  if (info == nullptr || name == nullptr) return 0;
  for (size_t n = 0; n < info->printerFonts.size(); ++n) {
    if (info->printerFonts[n] == name) return static_cast<WORD>(n + 1);
  }
  return 0;
}

BOOL uiInitFontInfo(HWND dialog, UiData* data) {
  if (data == nullptr) return FALSE;
  // An existing structure is reused, and its old contents are released below before it is filled
  // again.
  if (data->fontSubstInfo == nullptr) data->fontSubstInfo = new (std::nothrow) UiFontSubstInfo{};
  UiFontSubstInfo* info = data->fontSubstInfo;
  if (info == nullptr) return FALSE;
  FreeNodes(info);
  info->printerFonts.clear();
  if (info->table != nullptr) GlobalFree(info->table);
  info->table = nullptr;
  // The steps run in this order and stop at the first failure. The table is assigned inside the
  // condition so that the cleanup can free it if reading the printer fonts then fails.
  const bool built = ReadFaces(info) && (info->table = ttsb_CurrentTrueTypeSubstTable(data->printer, 0)) != nullptr &&
                     ReadPrinterFonts(info, data->ddd);
  // This deletes info and clears the pointer in UiData, so info must not be used after it.
  if (!built) uiFreeFontSubstInfo(dialog, data);
  return built ? TRUE : FALSE;
}

// May be called repeatedly and with either argument null. The list is emptied first because its
// lines point to the nodes freed below.
void uiFreeFontSubstInfo(HWND dialog, UiData* data) {
  if (dialog != nullptr) SendDlgItemMessageW(dialog, kFaceList, LB_RESETCONTENT, 0, 0);
  if (data == nullptr || data->fontSubstInfo == nullptr) return;
  UiFontSubstInfo* info = data->fontSubstInfo;
  FreeNodes(info);
  if (info->table != nullptr) GlobalFree(info->table);
  delete info;
  data->fontSubstInfo = nullptr;
}

INT_PTR CALLBACK uiDlgFontSubst(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Covers a dialog destroyed without going through OK or Cancel; after either of them there is
  // nothing left to free.
  if (message == WM_DESTROY) uiFreeFontSubstInfo(dialog, uiGetUiData(dialog));
  return uiCallChildDlgWithOwnSlots(dialog, message, wParam, lParam, kFontSubstDialogDialogNo, FontSubstDialogInitDialog, FontSubstDialogCommand);
}
