/*
 * Runs a tab on which a monitor and an image profile are chosen, each from a combo with fixed
 * entries and at most one file entry. A combo's choice is stored as flag items, and the file's
 * path in an item of its own. A file picked in the open dialog reaches TakeProfile, which checks
 * it and writes flags and path; the next show message lets ProfileComboStep rebuild the file entry
 * from the stored path and select it. In the other direction, the combo's selection is written
 * back to the flags at each step. Both combos share the code and differ only in their ProfileCombo
 * record.
 */
#include "pages/graphics/profile_tab.h"

#include "core/color/icc_check.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/fields/cdm_item_io.h"
#include "core/util/resource_service.h"
#include "framework/button_control.h"
#include "framework/control_common.h"
#include "framework/list_param.h"
#include "framework/msg_info_access.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_message.h"
#include "framework/ui_text.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/res/resource.h"

#include <array>
#include <iterator>

namespace profile_tab {
namespace {

constexpr DDMID kMonitorOn = 0x517, kImageOn = 0x518, kImageStandard = 0x519, kMonitorPath = 0x728,
                kImagePath = 0x729;
constexpr LONG kMonitorCombo = 1081, kImageCombo = 1082;
constexpr LONG kWarningCaption = 265, kPathTooLong = 380, kCannotOpen = 381, kNotUsable = 388;
constexpr LONG kNoProfile = 79, kStandardProfile = 80;
// The one result of the profile check that gets a message of its own, naming the file; other
// non-zero results share a general warning.
constexpr int kCannotOpenResult = -2;

// A combo of profiles: fixed entries, then the file entry while its path item holds a file name.
// Each entry stands for values of the flag items.
struct ProfileCombo {
  LONG controlId;
  // The item with the full path; the combo shows only the file name part.
  DDMID pathItem;
  std::array<LONG, 2> fixedStrings;  // 0 ends
  std::array<DDMID, 2> flags;        // 0 ends
  // The flag values of entries 0, 1, 2 (the file entry is the last).
  std::array<std::array<LONG, 2>, 3> entryFlags;
  // Equals the number of fixed strings, so that the entry appended after them gets exactly this
  // index: 1 for the monitor, 2 for the image.
  LONG fileEntry;
};

// Entry 0 stands for 0x517 = 0 and entry 1, the file, for 0x517 = 1. The second value of each pair
// is not used, as there is only one flag.
const ProfileCombo kMonitor = {kMonitorCombo, kMonitorPath, {kNoProfile, 0}, {kMonitorOn, 0}, {{{0, 0}, {1, 0}}}, 1};
// Pairs are 0x518 and 0x519: the standard profile is 1, 1, no profile is 0, 0 and a file is 1, 0.
// The order must match the fixed strings, since the selected index picks the pair.
const ProfileCombo kImage = {kImageCombo,
                             kImagePath,
                             {kStandardProfile, kNoProfile},
                             {kImageOn, kImageStandard},
                             {{{1, 1}, {0, 0}, {1, 0}}},
                             2};

bool ReadNumber(const MsgInfo* info, DDMID id, LONG* value) {
  return cdm_ReadNumber(id, info->devmode, info->printerData, value) == TRUE;
}

// An equal value counts as success without a write. ProfileComboStep stores the flags even when
// the tab is merely shown, so without this test looking at the tab would mark the settings as
// changed. If the old value cannot be read, the write is still tried.
bool WriteNumber(MsgInfo* info, DDMID id, LONG value) {
  LONG old = 0;
  if (ReadNumber(info, id, &old) && old == value) return true;
  if (!cdm_WriteNumber(id, info->devmode, info->printerData, value)) return false;
  uiSetUpDateFlag(info, TRUE);
  return true;
}

// The size is in bytes and includes the terminator: a path of 8 characters gives (8 + 1) * 2 = 18,
// an empty one 2. Unlike WriteNumber, this sets the update flag after each successful write, even
// of the same path.
bool WritePath(MsgInfo* info, DDMID id, const std::u16string& path) {
  const WCHAR* data = path.c_str();
  const auto bytes = static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR));
  if (ddm_SetValue(id, info->devmode, info->printerData, DdmTypeWStr, bytes, &data) != DdmOk) return false;
  uiSetUpDateFlag(info, TRUE);
  return true;
}

// A zero in the second place marks a record with a single flag; loops over the flags must stop
// there, as 0 is not an item to read or write.
int FlagCount(const ProfileCombo& combo) { return combo.flags[1] != 0 ? 2 : 1; }

// The flag values stand for the file entry.
bool FileChosen(const ProfileCombo& combo, const std::array<LONG, 2>& values) {
  const auto& file = combo.entryFlags[combo.fileEntry];
  for (int i = 0; i < FlagCount(combo); ++i) {
    if (values[i] != file[i]) return false;
  }
  return true;
}

// An index outside the record falls back to entry 0. Writing stops at the first failure, so an
// earlier flag may already hold its new value when false is returned.
bool WriteFlags(MsgInfo* info, const ProfileCombo& combo, LONG entry) {
  if (entry < 0 || entry > combo.fileEntry) entry = 0;
  for (int i = 0; i < FlagCount(combo); ++i) {
    if (!WriteNumber(info, combo.flags[i], combo.entryFlags[entry][i])) return false;
  }
  return true;
}

// LoadStringW returns the length without the terminator, and 0 when the string is missing, which
// gives an empty result. Longer strings are cut to 255 characters.
std::u16string LoadText(HINSTANCE resource, LONG id) {
  WCHAR text[256] = {};
  const int n = LoadStringW(resource, static_cast<UINT>(id), text, static_cast<int>(std::size(text)));
  return std::u16string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

// An empty text means that the string with the given id is shown; otherwise the text replaces it
// and the id plays no part.
void Warn(HWND dialog, LONG textId, const std::u16string& text) {
  uiMsgWindow(dialog, kWarningCaption, nullptr, MB_OK | MB_ICONWARNING, text.empty() ? textId : UI_MSG_NO_STRING,
              text.empty() ? nullptr : text.c_str());
}

LRESULT ProfileTabSend(HWND combo, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageW(combo, message, wParam, lParam);
}

// With two fixed entries, a count of 3 means that a file entry exists at index 2; a count of 2
// means there is none, and nothing is deleted. Deleting the selected entry leaves the combo
// without a selection.
void RemoveFileEntry(HWND combo, const ProfileCombo& record) {
  if (ProfileTabSend(combo, CB_GETCOUNT) > record.fileEntry) ProfileTabSend(combo, CB_DELETESTRING, record.fileEntry);
}

// The combo's algorithm at its messages: fill, file entry, opening check, selection and flags.
int ProfileComboStep(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const ProfileCombo& record) {
  const bool opening = message == WM_INITDIALOG;
  const bool activation = uiIsShowMessage(message, lParam);
  const bool command = message == WM_COMMAND && LOWORD(wParam) == record.controlId;
  // The lines are drawn as every combo box draws them.
  if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
    // Drawing messages return here, before any setting is read or written.
    return uiCallCommonHandler(info, message, wParam, lParam, row, row->param);
  }
  if (!opening && !activation && !command) return 0;
  HWND combo = GetDlgItem(info->dialog, record.controlId);
  if (combo == nullptr) return 1;
  const HINSTANCE resource = resource_get_hInstance();
  std::array<LONG, 2> flags = {0, 0};
  for (int i = 0; i < FlagCount(record); ++i) {
    // All flags are read before the combo is touched, so a failed read leaves its contents alone.
    if (!ReadNumber(info, record.flags[i], &flags[i])) return 1;
  }
  if (opening) {
    // Emptying the combo first puts the fixed strings at indices 0 and up, where the record
    // expects them.
    ProfileTabSend(combo, CB_RESETCONTENT);
    for (LONG id : record.fixedStrings) {
      if (id == 0) continue;
      const std::u16string text = LoadText(resource, id);
      ProfileTabSend(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The image combo opens on "no profile" when both flags are clear.
    const bool none = record.fileEntry == 2 && flags[0] == 0 && flags[1] == 0;
    ProfileTabSend(combo, CB_SETCURSEL, none ? 1 : 0);
  }
  std::u16string path;
  const bool readable = uiDspPro_ReadPath(info, record.pathItem, &path);
  if (!readable && opening) Warn(info->dialog, kPathTooLong, {});
  // The name points into `path`, so `path` must not change while the name is in use.
  LPCWSTR name = readable ? uiCom_GetFileNamePointer(path.c_str()) : nullptr;
  if (name != nullptr && *name != u'\0') {
    // The file entry is made again with the stored name; a user's choice of it stays chosen.
    const LRESULT chosen = ProfileTabSend(combo, CB_GETCURSEL);
    // Any old entry goes first, so the list holds one file entry at most. The selection was noted
    // above because this deletion clears it when the file entry was chosen.
    RemoveFileEntry(combo, record);
    ProfileTabSend(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (chosen == record.fileEntry) ProfileTabSend(combo, CB_SETCURSEL, record.fileEntry);
    if (opening) {
      // The stored file is checked only on opening, so later redisplays do not repeat the warning.
      // A rejected file loses its path, its entry and its selection.
      if (!local_CheckICCProfile(info->dialog, resource, path.c_str())) {
        WritePath(info, record.pathItem, u"");
        if (record.fileEntry == 1) WriteNumber(info, kMonitorOn, 0);
        RemoveFileEntry(combo, record);
        ProfileTabSend(combo, CB_SETCURSEL, 0);
      } else if (FileChosen(record, flags)) {
        ProfileTabSend(combo, CB_SETCURSEL, record.fileEntry);
      }
    }
  } else {
    RemoveFileEntry(combo, record);
    // A stored path that cannot be read is dropped when the tab opens.
    if (!readable && opening) WritePath(info, record.pathItem, u"");
  }
  // Runs at show messages only: on a command the flags still describe the previous choice and
  // would undo the one just made. The count is tested because `flags` was read at the start, and
  // the file entry may have been removed since.
  if (activation && FileChosen(record, flags) && ProfileTabSend(combo, CB_GETCOUNT) > record.fileEntry) {
    ProfileTabSend(combo, CB_SETCURSEL, record.fileEntry);
  }
  LRESULT selected = ProfileTabSend(combo, CB_GETCURSEL);
  // CB_GETCURSEL gives -1 without a selection, for instance after the chosen file entry was
  // removed; the first entry then applies.
  if (selected < 0) selected = 0;
  // From here on the selection decides. Picking index 1 in the image combo, for example, writes 0
  // to both 0x518 and 0x519.
  if (!WriteFlags(info, record, static_cast<LONG>(selected))) return 1;
  ProfileTabSend(combo, CB_SETCURSEL, static_cast<WPARAM>(selected));
  if (activation) {
    uiTabSetDspPos(info->dialog, row, 0);
    SHORT action = 0;
    // Position 0 is the combo's first flag item, so the constraint check looks at that flag and
    // not at the path.
    uiCheckFuncConst(info->dialog, row, &action);
  }
  return 0;
}

// Takes a checked profile for a combo: its flags say "file", its path item the path.
BOOL TakeProfile(MsgInfo* info, const ProfileCombo& record, LPCWSTR path) {
  // The check shows its own warning, so a refusal needs no further message here, and nothing has
  // been written yet.
  if (info == nullptr || path == nullptr || !local_CheckICCProfile(info->dialog, resource_get_hInstance(), path)) {
    return FALSE;
  }
  // Flags go first, and the path is written only if they succeeded. TRUE means that both are
  // stored.
  return WriteFlags(info, record, record.fileEntry) && WritePath(info, record.pathItem, path) ? TRUE : FALSE;
}

// Rows and records of the tab.
constexpr LONG kProfileKindButtons[] = {1190, 1191, 1192};
const UiRadioTbl UiRadioTblPro = {3, kProfileKindButtons};
constexpr LONG kProfileFolder = 470, kProfileTitle = 386, kProfileExtension = 469, kFilterDescription = 467,
               kFilterPattern = 468;
// This record and the next differ only in the callback and the path item, which have to name the
// same combo's profile.
const UiOpenFileTbl BtnOpenFileTblProDirMoni = {
    kFilterDescription, kFilterPattern,  1, 0, 0, static_cast<LONG>(kProfilePathAnsiBytes), kPathTooLong, 0, 0,
    kProfileFolder,     0,               kProfileTitle, static_cast<DWORD>(-1), kProfileExtension,
    uiDspPro_CheckFileNameMonitor,       0, 0, kMonitorPath, UI_OFN_CHECK_PATH_LENGTH, nullptr, nullptr, 0};
const UiOpenFileTbl BtnOpenFileTblProDirImag = {
    kFilterDescription, kFilterPattern,  1, 0, 0, static_cast<LONG>(kProfilePathAnsiBytes), kPathTooLong, 0, 0,
    kProfileFolder,     0,               kProfileTitle, static_cast<DWORD>(-1), kProfileExtension,
    uiDspPro_CheckFileNameImage,         0, 0, kImagePath, UI_OFN_CHECK_PATH_LENGTH, nullptr, nullptr, 0};
const UiButtonParam ButtonProDirectoryMoni = {UI_BTN_OPENFILE, &BtnOpenFileTblProDirMoni, 0};
const UiButtonParam ButtonProDirectoryImag = {UI_BTN_OPENFILE, &BtnOpenFileTblProDirImag, 0};
const UiButtonParam ProButtonDefault = {UI_BTN_DEFAULT, nullptr, 0};

constexpr UiDspInfo kProfileKind[] = {{0x11E, 3}};
constexpr UiDspInfo kWhitePoint[] = {{0x11F, 3}};
constexpr UiDspInfo kGamma[] = {{0x120, 3}};
constexpr UiDspInfo kMonitorFlag[] = {{kMonitorOn, 3}};
constexpr UiDspInfo kImageFlag[] = {{kImageOn, 3}};
// The flag stands first because the handlers select position 0.
constexpr UiDspInfo kMonitorItems[] = {{kMonitorOn, 3}, {kMonitorPath, 3}};
constexpr UiDspInfo kImageItems[] = {{kImageOn, 3}, {kImageStandard, 3}, {kImagePath, 3}};

const UiControlTbl kRows[] = {
    {1190, 1, kProfileKind, UI_CTL_RADIO, 0, nullptr, &UiRadioTblPro, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1191, 1, kProfileKind, UI_CTL_RADIO, 0, nullptr, &UiRadioTblPro, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1192, 1, kProfileKind, UI_CTL_RADIO, 0, nullptr, &UiRadioTblPro, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1196, 1, kWhitePoint, UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1195, 1, kGamma, UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1000, 1, kMonitorFlag, UI_CTL_BUTTON, 0, nullptr, &ButtonProDirectoryMoni, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1001, 1, kImageFlag, UI_CTL_BUTTON, 0, nullptr, &ButtonProDirectoryImag, UI_ID_NONE, UI_ID_NONE, nullptr},
    {kMonitorCombo, 2, kMonitorItems, UI_CTL_COMBOBOX, 0, uiDspPro_MonitorCombo, &LbCbNormal, UI_ID_NONE,
     UI_ID_NONE, nullptr},
    {kImageCombo, 3, kImageItems, UI_CTL_COMBOBOX, 0, uiDspPro_ImageCombo, &LbCbNormal, UI_ID_NONE, UI_ID_NONE,
     nullptr},
    // The labels of the two standard-profile combos follow their items' constraint state.
    {1193, 1, kWhitePoint, UI_CTL_STATICTEXT, 0, nullptr, &TxtConst_Com, 1193, 9136, nullptr},
    {1194, 1, kGamma, UI_CTL_STATICTEXT, 0, nullptr, &TxtConst_Com, 1194, 9137, nullptr},
    {1076, 1, kMonitorFlag, UI_CTL_STATICTEXT, 0, uiDspPro_Text, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1078, 1, kImageFlag, UI_CTL_STATICTEXT, 0, uiDspPro_Text, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, uiDspPro_Default, &ProButtonDefault, UI_ID_NONE, UI_ID_NONE, nullptr},
};
constexpr UiHelpPair kHelp[] = {{1193, 9136}, {1194, 9137}, {0, 0}};
constexpr DWORD kProfileTabHelpContext = 8888;

}  // namespace
}  // namespace profile_tab

using namespace profile_tab;

const UiControlInfo uiCtlInfoICCProfile = {kRows, static_cast<WORD>(std::size(kRows)), 0, kProfileTabHelpContext,
                                           kHelp, nullptr, 0};

// Returns a copy of a stored string, and false if the item is unknown, is not a string or has no
// value. The output is not written on failure.
bool uiDspPro_ReadPath(const MsgInfo* info, DDMID id, std::u16string* path) {
  const DdmItemInfo* item = ddm_FindItem(id);
  if (info == nullptr || path == nullptr || item == nullptr || item->type != DdmTypeWStr) return false;
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &value) != DdmOk || value == 0) return false;
  const auto* text = reinterpret_cast<const WCHAR*>(value);
  // The item's largest size limits the scan, so a string without a terminator is not read past its
  // end. An item of 520 bytes has room for 260 characters, that is 259 and the terminator.
  const size_t room = item->largestBytes / sizeof(WCHAR);
  size_t n = 0;
  while (n < room && text[n] != u'\0') ++n;
  if (n == room) return false;  // no terminator within the item
  path->assign(text, n);
  return true;
}

// Each FALSE for a non-null path has already been explained to the user by a warning, so callers
// stay silent.
BOOL local_CheckICCProfile(HWND dialog, HINSTANCE resource, LPCWSTR path) {
  if (path == nullptr) return FALSE;
  const std::string ansi = kvt::codepage::ToMultiByte(std::u16string_view(path));
  // The limit counts bytes after conversion, not characters: in a double-byte code page, a path
  // can be too long with fewer characters than the limit.
  if (ansi.size() > kProfilePathAnsiBytes) {
    Warn(dialog, kPathTooLong, {});
    return FALSE;
  }
  const int result = cil_Check_ICC_Prof(ansi.c_str());
  if (result == 0) return TRUE;
  if (result == kCannotOpenResult) {
    LPCWSTR name = uiCom_GetFileNamePointer(path);
    // The file name on its own line makes the text non-empty even if the string did not load, so
    // Warn shows this text and not the bare string.
    Warn(dialog, kCannotOpen, LoadText(resource, kCannotOpen) + u"\n" + (name != nullptr ? name : path));
  } else {
    Warn(dialog, kNotUsable, {});
  }
  return FALSE;
}

// Called with the file picked for the monitor; the two WORD arguments are ignored. The combo
// itself is not touched here, as it picks up the stored values at its next show message.
BOOL uiDspPro_CheckFileNameMonitor(MsgInfo* info, LPCWSTR path, WORD, WORD) { return TakeProfile(info, kMonitor, path); }

BOOL uiDspPro_CheckFileNameImage(MsgInfo* info, LPCWSTR path, WORD, WORD) { return TakeProfile(info, kImage, path); }

int uiDspPro_MonitorCombo(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                          const void*) {
  if (info == nullptr || row == nullptr) return 1;
  return ProfileComboStep(info, message, wParam, lParam, row, kMonitor);
}

int uiDspPro_ImageCombo(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void*) {
  if (info == nullptr || row == nullptr) return 1;
  return ProfileComboStep(info, message, wParam, lParam, row, kImage);
}

// Keeps a label in step with the constraint on its combo's flag item, and does so at show messages
// only.
int uiDspPro_Text(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr || !uiIsShowMessage(message, lParam)) return 0;
  uiTabSetDspPos(info->dialog, row, 0);
  SHORT action = 0;
  return uiCheckFuncConst(info->dialog, row, &action) ? 0 : 1;
}

// The button handler runs first and the combos are reset after it, so that the entries set here
// are the ones that remain.
int uiDspPro_Default(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  const int result = uiButton(info, message, wParam, lParam, row, param);
  if (message == WM_COMMAND) {
    // Both combos go back to their first entry, and so do the flags they stand for: otherwise the
    // next redisplay would choose the stored file again.
    for (const ProfileCombo* combo : {&kMonitor, &kImage}) {
      SendMessageW(GetDlgItem(info->dialog, combo->controlId), CB_SETCURSEL, 0, 0);
      // Entry 0 means 0x517 = 0 for the monitor and 0x518 = 1, 0x519 = 1 for the image. The path
      // items are not written here.
      WriteFlags(info, *combo, 0);
    }
  }
  return result;
}
