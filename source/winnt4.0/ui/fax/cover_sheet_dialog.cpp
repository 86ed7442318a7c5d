/*
 * Runs the fax cover-sheet dialog from a table of control rows: the framework's page procedure
 * takes the messages, and rows with a handler of their own add special work, often before passing
 * the message on to uiCallCommonHandler. Settings live in two places. The title and comment belong
 * to the page's UiFaxAdrInfo block and are stored there only after passing their checks, while the
 * other settings are devmode items reached by id. Edits of the title and comment invalidate the
 * preview at once, before anything is stored. OK first needs every row to accept and a chosen form
 * file to open, and only then goes on to the common handler.
 */
#include "fax/cover_sheet_dialog.h"

#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "core/util/user_locale.h"
#include "fax/cover_preview.h"
#include "fax/cover_sample_print.h"
#include "fax/edit_info_fax.h"
#include "fax/fax_page_items.h"
#include "fax/send_page/send_page_context.h"
#include "fax/sender/sender_dialog.h"
#include "framework/ui_fax_address.h"
#include "framework/control_common.h"
#include "framework/list_line.h"
#include "framework/list_param.h"
#include "framework/msg_info.h"
#include "framework/page_proc.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/typed_text.h"
#include "framework/ui_accessors.h"
#include "framework/ui_item_read.h"
#include "framework/ui_message.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <string>

namespace {

constexpr LONG kCoverSheetDialogDialogNo = 30;
constexpr DWORD kCoverSheetDialogTemplate = 4100;
constexpr int kBaseRadio = 4102, kFormRadio = 4103, kFormName = 4104, kTitle = 4107, kComment = 4108;
constexpr int kPreview = 4117, kSender = 4116, kCoverSheetDialogSendNum = 4114, kLanguage = 4115, kCommonName = 4110;
constexpr int kNameHonorific = 4111, kCompanyHonorific = 4112, kSample = 4101, kCoverSheetDialogOk = 1092, kCoverSheetDialogDefaults = 1090;
constexpr DDMID kCoverSheetDialogCoverKind = 0x179, kCoverSheetDialogFormPath = 0x726, kLanguageItem = 0x70C, kSendNumItem = 0x70D;
constexpr DDMID kCommonNameItem = 0x70E, kNameHonorificItem = 0x70F, kCompanyHonorificItem = 0x710;
// These two bound a loop in the Defaults handler that clears every id between them, so the range
// 0x71B to 0x71F may hold nothing but items that Defaults should empty.
constexpr DDMID kFirstSenderItem = 0x71B, kLastSenderItem = 0x71F;
constexpr WORD kCoverSheetDialogJapaneseUi = 1041;
constexpr SHORT kCoverSheetDialogHidden = 6;
// Counted in ANSI bytes, not characters: 20 double-byte characters already fill the title.
constexpr size_t kTitleBytes = 40;
constexpr int kCommentLines = 16, kCommentLineBytes = 40;
constexpr LONG kCoverSheetDialogCaption = 265, kInvalidText = 5006, kFormMissing = 5018;

// The lists of ids end with 0. The comment's first list is the title's with 9231 added; both rules
// share the second list and the message.
constexpr UINT kTextAllowed1[] = {9235, 9220, 9234, 9221, 0};
constexpr UINT kCoverSheetDialogCommentAllowed1[] = {9231, 9235, 9220, 9234, 9221, 0};
constexpr UINT kTextAllowed2[] = {9232, 0};
constexpr UiEditStr kTitleRule = {kTextAllowed1, kTextAllowed2, nullptr, nullptr, kInvalidText, 0};
constexpr UiEditStr kCoverSheetDialogCommentRule = {kCoverSheetDialogCommentAllowed1, kTextAllowed2, nullptr, nullptr, kInvalidText, 0};

// The pointer leads into the page's current settings, so what a handler writes through it changes
// them directly. It is null when the page has no table yet, and callers test for that.
UiFaxAdrInfo* CoverSheetDialogFaxInfoOf(HWND dialog) {
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  return table == nullptr ? nullptr : static_cast<UiFaxAdrInfo*>(table->current.faxAddress);
}

std::u16string CoverSheetDialogControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  const int length = std::max(GetWindowTextLengthW(control), 0);
  // The buffer has one place more than the text because GetWindowTextW writes a terminating null;
  // the resize afterwards drops it, so size() is the text's length alone.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

int CoverSheetDialogAnsiBytes(const std::u16string& text) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here. The call
  // itself gets no output buffer and therefore only returns the number of bytes needed.
  if (text.empty()) return 0;
  return WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
}

// Empty text passes, as UI_EDIT_EMPTY_ALLOWED is given. If the text marks cannot be loaded, the
// text counts as refused.
bool ValidText(const UiEditStr& rule, const std::u16string& text) {
  UiTextMarks marks{};
  return uiLoadTextMarks(resource_get_hInstance(), &marks) &&
         uiEditCheckChars(resource_get_hInstance(), marks, &rule, text.c_str(), UI_EDIT_TEXT | UI_EDIT_EMPTY_ALLOWED,
                          0) == UI_EDIT_VALID;
}

// The comment as the fixed-pitch box breaks it: lines of at most 40 bytes, broken anywhere.
bool CommentFits(const std::u16string& text) {
  // Counting starts at one line, so an empty comment uses 1 of the 16. A CR LF pair opens a new
  // line and takes no bytes; a lone CR or LF is measured like other text. With 39 bytes on a line,
  // a 2-byte character would make 41, so it opens the next line, which then holds 2 bytes. 41
  // single-byte characters thus take two lines, while 40 take one.
  int lines = 1, bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++lines;
      bytes = 0;
      ++i;
      continue;
    }
    const int width = CoverSheetDialogAnsiBytes(std::u16string(1, text[i]));
    if (bytes + width > kCommentLineBytes) {
      ++lines;
      bytes = 0;
    }
    bytes += width;
  }
  return lines <= kCommentLines;
}

template <size_t N>
void CoverSheetDialogStore(WCHAR (&field)[N], const std::u16string& text) {
  // The whole field is cleared first, so no remains of a longer earlier text stay behind the new
  // one. At most N - 1 characters are copied, which keeps the last place as the terminator.
  std::fill(field, field + N, u'\0');
  std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

bool JapaneseUi() {
  WORD language = 0;
  // When the language cannot be read the answer is false, so the dialog then behaves as outside
  // the Japanese UI.
  return qvLib_GetLANGID(&language) && language == kCoverSheetDialogJapaneseUi;
}

// Title (4107): an ANSI form over 40 bytes is undone while typing; a refused text at leaving.
int uiFaxCoverSheetTitle(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  HWND dialog = info->dialog;
  UiFaxAdrInfo* fax = CoverSheetDialogFaxInfoOf(dialog);
  if (fax == nullptr) return 0;
  const WORD code = message == WM_COMMAND ? HIWORD(wParam) : 0;
  if (message == WM_INITDIALOG) {
    // EM_LIMITTEXT counts characters, so 40 double-byte characters could still be typed, 80 ANSI
    // bytes in all. The byte check under EN_CHANGE enforces the real limit.
    SendDlgItemMessageW(dialog, kTitle, EM_LIMITTEXT, kTitleBytes, 0);
    SetDlgItemTextW(dialog, kTitle, fax->title);
  } else if (code == EN_CHANGE) {
    std::u16string text = CoverSheetDialogControlText(dialog, kTitle);
    if (static_cast<size_t>(CoverSheetDialogAnsiBytes(text)) > kTitleBytes) {
      // The typing that made it too long is taken back: the longest start that fits stays.
      while (!text.empty() && static_cast<size_t>(CoverSheetDialogAnsiBytes(text)) > kTitleBytes) text.pop_back();
      // Setting the text can raise EN_CHANGE again. The shortened text fits by then, so that
      // nested pass does not set it once more and the recursion ends.
      SetDlgItemTextW(dialog, kTitle, text.c_str());
    }
    uiPreviewReDraw(dialog);
  } else if (code == EN_KILLFOCUS || message == UIMSG_OKCHECK) {
    const std::u16string text = CoverSheetDialogControlText(dialog, kTitle);
    // Only here does the typed title reach the settings block. Until then fax->title keeps the
    // last accepted text, which the refusal below puts back.
    if (ValidText(kTitleRule, text) && static_cast<size_t>(CoverSheetDialogAnsiBytes(text)) <= kTitleBytes) {
      CoverSheetDialogStore(fax->title, text);
      return 0;
    }
    if (message == UIMSG_OKCHECK) {
      // No message is shown on this path. If the title has the focus, moving it to the preview
      // brings EN_KILLFOCUS to this same handler, and that pass shows the message and restores the
      // stored title.
      SetFocus(GetDlgItem(dialog, kPreview));
    } else {
      uiMsgWindow(dialog, kCoverSheetDialogCaption, nullptr, MB_ICONWARNING | MB_OK, kInvalidText, nullptr);
      SetDlgItemTextW(dialog, kTitle, fax->title);
      SetFocus(GetDlgItem(dialog, kTitle));
    }
    return 1;
  }
  return 0;
}

// Comment (4108): 16 lines of 40 bytes.
int uiFaxCoverSheetComment(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  HWND dialog = info->dialog;
  UiFaxAdrInfo* fax = CoverSheetDialogFaxInfoOf(dialog);
  if (fax == nullptr) return 0;
  const WORD code = message == WM_COMMAND ? HIWORD(wParam) : 0;
  if (message == WM_INITDIALOG) {
    // 670 characters are 16 lines of 40 (640) plus the 15 CR LF pairs between them (30). This is
    // only the outer bound; CommentFits applies the line and byte rules.
    SendDlgItemMessageW(dialog, kComment, EM_LIMITTEXT, 670, 0);
    SetDlgItemTextW(dialog, kComment, fax->comment);
  } else if (code == EN_CHANGE) {
    std::u16string text = CoverSheetDialogControlText(dialog, kComment);
    if (!CommentFits(text)) {
      while (!text.empty() && !CommentFits(text)) text.pop_back();
      SetDlgItemTextW(dialog, kComment, text.c_str());
    }
    uiPreviewReDraw(dialog);
  } else if (code == EN_KILLFOCUS || message == UIMSG_OKCHECK) {
    const std::u16string text = CoverSheetDialogControlText(dialog, kComment);
    // Both checks are needed: the first looks at which characters are allowed, the second at how
    // the text breaks into lines.
    if (ValidText(kCoverSheetDialogCommentRule, text) && CommentFits(text)) {
      CoverSheetDialogStore(fax->comment, text);
      return 0;
    }
    // Unlike the title, the comment shows its message on the OK check as well as on leaving the
    // field. The stored comment then replaces the refused one, and the preview is redrawn to
    // match.
    uiMsgWindow(dialog, kCoverSheetDialogCaption, nullptr, MB_ICONWARNING | MB_OK, kInvalidText, nullptr);
    SetDlgItemTextW(dialog, kComment, fax->comment);
    uiPreviewReDraw(dialog);
    SetFocus(GetDlgItem(dialog, kComment));
    return 1;
  }
  return 0;
}

// Send count (4114): a text of only "0" becomes a single space before the generic check.
int uiSendNumEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  const bool leaving = (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) || message == UIMSG_OKCHECK;
  if (leaving) {
    const std::u16string text = CoverSheetDialogControlText(info->dialog, kCoverSheetDialogSendNum);
    // Any run of zeros counts, so "000" is replaced as well as "0", while "10" and an empty edit
    // stay as they are. The replacement comes before the common handler so that it finds the space
    // and not the zeros.
    if (!text.empty() && text.find_first_not_of(u'0') == std::u16string::npos) SetDlgItemTextW(info->dialog, kCoverSheetDialogSendNum, u" ");
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// True when the page is shown or redisplayed, the moments at which handlers refresh what depends
// on other settings. lParam is read as a notification header only under WM_NOTIFY, since other
// messages carry something else in it.
bool Activating(UINT message, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  return message == UIMSG_REDISPLAY ||
         (message == WM_NOTIFY && header != nullptr && header->code == static_cast<UINT>(PSN_SETACTIVE));
}

// Honorifics (4111, 4112): hidden outside the Japanese UI.
int uiHideJapaneseTitle(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  // One handler serves both honorific rows by taking the item id from the row itself. The hidden
  // state is set before the common handler runs, so that the handler works with it already in
  // place.
  if (Activating(message, lParam) && !JapaneseUi() && row->dsp != nullptr) {
    uiTabSetFuncConstAction(info->dialog, row->dsp[0].ddmId, kCoverSheetDialogHidden);
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// Language (4115): outside the Japanese UI the choice whose device value is 0 is hidden.
int uiLanguageCombo(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  // The 0 before the hidden state is the device value of the choice to hide; the other languages
  // stay available.
  if (Activating(message, lParam) && !JapaneseUi()) uiTabSetConstInfoByAppointDdmId(info->dialog, kLanguageItem, 0, kCoverSheetDialogHidden);
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// Form name (4104): the form file's name without folder and extension when a form is chosen; dimmed
// with the standard cover sheet.
int uiFormNameDisplay(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (!Activating(message, lParam)) return 0;
  LONG kind = 0;
  std::u16string path;
  uiReadItem(info->devmode, info->printerData, kCoverSheetDialogCoverKind, &kind);
  // With kind 0 the path is not read and stays empty, which clears the displayed name.
  if (kind != 0) uiFaxReadTextItem(info->dialog, kCoverSheetDialogFormPath, &path);
  EnableWindow(GetDlgItem(info->dialog, kFormName), kind != 0);
  // Only the last separator and the last dot count: "C:\forms\a.b.frm" becomes "a.b.frm" and then
  // "a.b". A path without a separator is taken whole, and a name without a dot is left as it is.
  const size_t slash = path.find_last_of(u"\\/:");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  SetDlgItemTextW(info->dialog, kFormName, name.c_str());
  return 0;
}

// Common addressee (4110): the language's default wording when the language just changed.
int uiEditConcernName(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  // Only the first changed id is looked at. On other redisplays the wording is left alone, so text
  // the user typed survives until the language is changed again.
  if (Activating(message, lParam) && info->changedIds != nullptr && info->changedIds[0] == kLanguageItem) {
    LONG language = 0;
    uiReadItem(info->devmode, info->printerData, kLanguageItem, &language);
    // Room for 28 characters and the terminating null; the same 29 is passed as the limit when the
    // string is loaded.
    WCHAR text[29] = {};
    resource_LoadString(language == 0 ? 5093 : 5094, text, 29);
    const WCHAR* data = text;
    const auto size = static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR));
    // The new wording goes into the devmode before the common handler is called below, so the
    // handler already finds it there.
    ddm_SetValue(kCommonNameItem, info->devmode, info->printerData, DdmTypeWStr, size, &data);
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// Preview (4117): the control paints through uiCoverSheetDraw; it is redrawn with the settings.
int uiCoverSheetPreview(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  HWND control = GetDlgItem(info->dialog, kPreview);
  if (message == WM_INITDIALOG) {
    UiData* data = uiGetUiData(info->dialog);
    // SetWindowLongPtrW returns the procedure it replaces, and this is the one chance to get hold
    // of it. It is kept in the shared UiData only if none is stored yet, so opening the dialog
    // again does not overwrite it.
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(uiCoverSheetDraw)));
    if (data != nullptr && data->pictureWindowProc == nullptr) data->pictureWindowProc = previous;
  } else if (Activating(message, lParam) || message == WM_QUERYNEWPALETTE || message == WM_PALETTECHANGED) {
    uiPreviewReDraw(info->dialog);
  }
  return 0;
}

// Sender (4116): the stored senders and a none line; the chosen one becomes the cover sheet's.
int uiFromRegistCB(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (message == WM_INITDIALOG) {
    uiSenderListInit(info, kSender, 1);
  } else if (message == WM_DRAWITEM) {
    LcbxLine line{};
    line.index = UI_LBCB_COMBOBOX;
    // For WM_DRAWITEM lParam points to the DRAWITEMSTRUCT of the line to draw; the combo is
    // owner-drawn.
    uiLbCbReadAndDrawLine(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), line);
  } else if (const UINT code = uiNotifyCode(message, lParam);
             code == static_cast<UINT>(PSN_RESET) || code == static_cast<UINT>(PSN_APPLY)) {
    // The dialog ends: with Cancel, or with an OK that every control accepted.
    uiFreeSenderInfo(info->dialog, kSender);
  } else if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
    const FaxSenderInfo* chosen = uiSenderSelected(info->dialog, kSender);
    // The list of changed ids ends with 0 and names just the first sender item to stand for the
    // change. It is reported only when a sender was selected and written to the devmode.
    static constexpr DDMID kChanged[] = {kFirstSenderItem, 0};
    if (chosen != nullptr && uiSetSenderInfoToDevmode(info->devmode, info->printerData, chosen)) {
      uiFaxMarkChanged(info, kChanged, row);
    }
  }
  return 0;
}

// Sender button (4106): the sender dialog, after which the combo is filled again from what it stored.
int uiFromSettingButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  // The common handler has to run first: it opens the sender dialog, and filling the combo before
  // that would show the old senders. The former list is freed before the new one is built, and the
  // handler's own result is returned.
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    uiFreeSenderInfo(info->dialog, kSender);
    uiSenderListInit(info, kSender, 1);
  }
  return result;
}

int uiSamplePrintButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) uiSamplePrint(info->dialog);
  return 0;
}

// OK: with a saved form, its file must open for reading.
int uiFaxCoverSheetOKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                            const void* param) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // Returning 1 here ends the click before the common handler sees it, so the dialog's OK
    // processing does not begin while a row refuses.
    if (!uiFaxAllRowsAccept(info)) return 1;
    LONG kind = 0;
    uiReadItem(info->devmode, info->printerData, kCoverSheetDialogCoverKind, &kind);
    if (kind == 1) {
      std::u16string path;
      // An unreadable or empty path gives INVALID_HANDLE_VALUE without trying to open anything, so
      // it ends in the same message as a missing file. The file is opened only to prove that it
      // can be read; its contents are not looked at, and the handle is closed at once.
      HANDLE file = uiFaxReadTextItem(info->dialog, kCoverSheetDialogFormPath, &path) && !path.empty()
                        ? CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr)
                        : INVALID_HANDLE_VALUE;
      if (file == INVALID_HANDLE_VALUE) {
        uiMsgWindow(info->dialog, kCoverSheetDialogCaption, nullptr, MB_ICONWARNING | MB_OK, kFormMissing, nullptr);
        return 1;
      }
      CloseHandle(file);
    }
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

// Defaults: the title and comment go empty with the rest.
int uiFaxCoverSheetDefaultButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                 const void* param) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // The stored title and comment are cleared directly because their rows have no item id through
    // which a default could reach them. The windows are emptied separately below, as they do not
    // follow the block by themselves.
    if (UiFaxAdrInfo* fax = CoverSheetDialogFaxInfoOf(info->dialog)) {
      CoverSheetDialogStore(fax->title, u"");
      CoverSheetDialogStore(fax->comment, u"");
    }
    SetDlgItemTextW(info->dialog, kTitle, u"");
    SetDlgItemTextW(info->dialog, kComment, u"");
    const WCHAR* empty = u"";
    // Five items, 0x71B to 0x71F, are each set to an empty string. The size is one WCHAR because
    // the terminating null counts.
    for (DDMID id = kFirstSenderItem; id <= kLastSenderItem; ++id) {
      ddm_SetValue(id, info->devmode, info->printerData, DdmTypeWStr, sizeof(WCHAR), &empty);
    }
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

constexpr UiDspInfo kCoverKindDsp[] = {{kCoverSheetDialogCoverKind, 3}};
constexpr UiDspInfo kLanguageDsp[] = {{kLanguageItem, 3}};
constexpr UiDspInfo kSendNumDsp[] = {{kSendNumItem, 3}};
constexpr UiDspInfo kOneAddresseeDsp[] = {{0x17B, 3}};
constexpr UiDspInfo kCommonNameDsp[] = {{kCommonNameItem, 3}};
constexpr UiDspInfo kCompanyHonorificDsp[] = {{kCompanyHonorificItem, 3}};
constexpr UiDspInfo kNameHonorificDsp[] = {{kNameHonorificItem, 3}};
constexpr UiDspInfo kLineNumberDsp[] = {{0x711, 3}};

// The count in the table below has to match this list. Both radio rows point to the same table and
// the same item, so they act as one group.
constexpr LONG kCoverRadios[] = {kBaseRadio, kFormRadio};
const UiRadioTbl UiRadioTblFaxCoverSheet = {2, kCoverRadios};
const UiLbCbParam CoverSheetDialogLbCbNormal = {UI_LBCB_NORMAL, 0, 0, 0, nullptr, nullptr, nullptr, 0};
const UiEditTbl EditTblSendNum = {&EditInfoSendNum};
const UiEditTbl EditTblCommonName = {&EditInfoCommonName};
// The dialog number 33 stands both in the procedure's template argument and in the record; a
// change has to be made to both.
const UiDialogBox kFormSelectionBox = {4200, uiFrameworkPageProc<33, UI_WND_CHILDDLG>, 33, UI_ID_NONE, 0, 0};
const UiButtonMakeDisp kFormSelectionRecord = {&kFormSelectionBox, 0, 0, 0};
const UiButtonParam ButtonSelectForm = {UI_BTN_DIALOG, &kFormSelectionRecord, 0};
const UiDialogBox kSenderBox = {4300, uiDlgFrom, 32, UI_ID_NONE, 0, 0};
const UiButtonMakeDisp kSenderRecord = {&kSenderBox, 0, 0, 0};
const UiButtonParam ButtonSender = {UI_BTN_DIALOG, &kSenderRecord, 0};
constexpr UiDspInfo kSelectFormDsp[] = {{0x9009, 3}};
const UiButtonParam ShtButtonOK = {UI_BTN_OK, nullptr, 0};
const UiButtonParam ShtButtonDefault = {UI_BTN_DEFAULT, nullptr, 0};

// Rows with a count of 0 and no item list are bound to no devmode item, so their handlers do any
// reading and storing themselves. Rows with a null handler and an item list have no special work
// in this dialog. A third group has both, and its handlers prepare something and then call
// uiCallCommonHandler.
const UiControlTbl kCoverSheetDialogRows[] = {
    {kBaseRadio, 1, kCoverKindDsp, UI_CTL_RADIO, 0, nullptr, &UiRadioTblFaxCoverSheet, UI_ID_NONE, 9182, nullptr},
    {kFormRadio, 1, kCoverKindDsp, UI_CTL_RADIO, 0, nullptr, &UiRadioTblFaxCoverSheet, UI_ID_NONE, 9183, nullptr},
    // The form name's row is on the edit that shows it: a second row of 4103 would share the radio's state.
    {kFormName, 0, nullptr, UI_CTL_CUSTOM, 0, uiFormNameDisplay, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {4105, 1, kSelectFormDsp, UI_CTL_BUTTON, 0, nullptr, &ButtonSelectForm, UI_ID_NONE, 9184, nullptr},
    {kPreview, 0, nullptr, UI_CTL_CUSTOM, 0, uiCoverSheetPreview, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kTitle, 0, nullptr, UI_CTL_CUSTOM, 0, uiFaxCoverSheetTitle, nullptr, 4122, 9185, nullptr},
    {kComment, 0, nullptr, UI_CTL_CUSTOM, 0, uiFaxCoverSheetComment, nullptr, 4123, 9186, nullptr},
    {kSender, 0, nullptr, UI_CTL_COMBOBOX, 0, uiFromRegistCB, &CoverSheetDialogLbCbNormal, 4118, 9187, nullptr},
    {kLanguage, 1, kLanguageDsp, UI_CTL_COMBOBOX, 0, uiLanguageCombo, &CoverSheetDialogLbCbNormal, 4119, 9188, nullptr},
    {kCoverSheetDialogSendNum, 1, kSendNumDsp, UI_CTL_EDIT, 0, uiSendNumEdit, &EditTblSendNum, 4120, 9189, nullptr},
    {4106, 0, nullptr, UI_CTL_BUTTON, 0, uiFromSettingButton, &ButtonSender, UI_ID_NONE, 9190, &SubIdTbl_Admin},
    {4109, 1, kOneAddresseeDsp, UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9191, nullptr},
    {kCommonName, 1, kCommonNameDsp, UI_CTL_EDIT, 0, uiEditConcernName, &EditTblCommonName, 4125, 9192, nullptr},
    {kCompanyHonorific, 1, kCompanyHonorificDsp, UI_CTL_COMBOBOX, 0, uiHideJapaneseTitle, &CoverSheetDialogLbCbNormal, 4126, 9193,
     nullptr},
    {kNameHonorific, 1, kNameHonorificDsp, UI_CTL_COMBOBOX, 0, uiHideJapaneseTitle, &CoverSheetDialogLbCbNormal, 4127, 9194, nullptr},
    {4113, 1, kLineNumberDsp, UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9195, nullptr},
    {kSample, 0, nullptr, UI_CTL_CUSTOM, 0, uiSamplePrintButton, nullptr, UI_ID_NONE, 9196, &SubIdTbl_Admin},
    {kCoverSheetDialogOk, 0, nullptr, UI_CTL_BUTTON, 0, uiFaxCoverSheetOKButton, &ShtButtonOK, UI_ID_NONE, UI_ID_NONE,
     &SubIdTbl_Admin},
    {kCoverSheetDialogDefaults, 0, nullptr, UI_CTL_BUTTON, 0, uiFaxCoverSheetDefaultButton, &ShtButtonDefault, UI_ID_NONE,
     UI_ID_NONE, nullptr},
};

constexpr UiHelpPair UiHelpFaxCoverSheet[] = {{0, 0}};

}  // namespace

// The row count is taken from the array, so adding a row to the table needs no change here.
const UiControlInfo uiCtlInfoFaxCoverSheet = {kCoverSheetDialogRows, static_cast<WORD>(std::size(kCoverSheetDialogRows)), 0, 38100,
                                              UiHelpFaxCoverSheet, nullptr, 0};
const UiDialogBox uiDlgBoxFaxCoverSheet = {kCoverSheetDialogTemplate, uiDlgFaxCoverSheet, kCoverSheetDialogDialogNo, UI_ID_NONE, 0, 0};
const UiButtonMakeDisp ButtonFaxCoverSheetRecord = {&uiDlgBoxFaxCoverSheet, 0, 0, 0};

// Holds no logic of its own: the dialog number picks the instance of the framework procedure, and
// it is the same constant that uiDlgBoxFaxCoverSheet records.
INT_PTR CALLBACK uiDlgFaxCoverSheet(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<kCoverSheetDialogDialogNo, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}
