#include "framework/button_control.h"

#include "framework/button_child.h"

#include "winnt4.0/addon/adc_display.h"
#include "core/constraint/const_all_items.h"
#include "core/constraint/const_check_devmode.h"
#include "core/constraint/const_msgbox.h"
#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/handle/cddd_handle.h"
#include "core/util/resource_service.h"
#include "framework/change_cycle.h"
#include "framework/control_common.h"
#include "framework/file_names.h"
#include "framework/msg_info_access.h"
#include "framework/page_tables.h"
#include "framework/setting_data.h"
#include "framework/simple_controls.h"
#include "framework/ui_accessors.h"
#include "framework/ui_queries.h"
#include "platform/res/resource.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/shell_help.h"
#include "platform/user/user_messages.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr WORD kWebAddressItem = 29;  // printer information: the model's web page
constexpr DDMID kDeviceOptionFirst = 0x1001;
constexpr DDMID kDeviceOptionLast = 0x1109;
constexpr int kDeclined = 8;
constexpr size_t kSkipEntries = 100;
constexpr UINT kButtonControlCaption = 265;
constexpr UINT kFolderMessage = 448;
constexpr UINT kUnsettledMessage = 4734;
constexpr WORD kDeviceOptionCategory = 3, kDocumentItemCategory = 4;
constexpr int kButtonControlStringChars = 128;
constexpr int kButtonControlMessageChars = 512;

// An item's value as it can be compared after the settings changed (strings copied).
struct ItemValue {
  bool read = false;
  WORD type = 0;
  ULONG_PTR number = 0;
  std::u16string text;
};

ItemValue ButtonControlReadItem(DDMID id, void* devmode, void* printerData) {
  ItemValue item;
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) != DdmOk) return item;
  item.read = true;
  item.type = static_cast<WORD>(type);
  if (type == DdmTypeWStr) {
    item.text = value == 0 ? u"" : reinterpret_cast<LPCWSTR>(value);
  } else {
    item.number = value;
  }
  return item;
}

// 0 equal, 1 or -1 different, 2 when they cannot be compared.
int Compare(const ItemValue& a, const ItemValue& b) {
  if (!a.read || !b.read || a.type != b.type) return 2;
  if (a.type == DdmTypeWStr) return a.text == b.text ? 0 : 1;
  return a.number == b.number ? 0 : 1;  // numbers are read zero-extended in their type's width
}

// The settings of the window at one moment, put back on failure.
class SettingsCopy {
 public:
  explicit SettingsCopy(const UiSettingData* from) {
    ok_ = from != nullptr && uiSetDat_AllocSettingData(&copy_) && uiSetDat_MemcpySettingData(&copy_, from);
  }
  ~SettingsCopy() { uiSetDat_FreeSettingData(&copy_); }
  SettingsCopy(const SettingsCopy&) = delete;
  SettingsCopy& operator=(const SettingsCopy&) = delete;
  bool ok() const { return ok_; }
  void PutBack(UiSettingData* to) const { uiSetDat_MemcpySettingData(to, &copy_); }
  ItemValue Read(DDMID id) const { return ButtonControlReadItem(id, copy_.devmode, copy_.printerData); }

 private:
  UiSettingData copy_{};
  bool ok_ = false;
};

enum class Cascade { kSettled, kFailed, kUnsettled };

// The cascade of consequences after restoring defaults: every item the engine changes goes back to
// its default, until a pass finds nothing left. Each pass restores one item, so a cascade that settles
// does so within one pass per item of the model and the pass that finds nothing left; one that goes
// on longer goes round for ever. The items whose value the passes changed, most recent first.
Cascade SettleDefaults(MsgInfo* info, UiData* data, std::vector<DDMID>* changed) {
  const LONG passes = static_cast<LONG>(ddd_GetNumOfData(data->ddd->main, kDeviceOptionCategory)) +
                      static_cast<LONG>(ddd_GetNumOfData(data->ddd->main, kDocumentItemCategory)) + 1;
  std::vector<CdmSkipListEntry> entries(kSkipEntries);
  CdmSkipList skip{entries.data(), 0, static_cast<WORD>(entries.size())};
  bool settled = false;
  WORD last = 0;
  LONG pass = 0;
  for (; pass < passes && !settled; ++pass) {
    // The engine may already have written its solution: compare with the settings before the pass.
    const UiSettingData now{info->devmode, info->printerData, nullptr, 0, nullptr};
    const SettingsCopy beforePass(&now);
    if (!beforePass.ok()) return Cascade::kFailed;
    const INT report = cdmAllDataConstUpdate(resource_get_hInstance(), data->ddd, data, info->devmode,
                                             info->printerData, nullptr, info->dialog, &skip, &last);
    if (report == 1) {
      settled = true;
    } else if (report == 2) {
      if (last == 0 || (last >= kDeviceOptionFirst && last <= kDeviceOptionLast)) continue;
      const ItemValue before = beforePass.Read(last);
      cdmSetDefaultData(data->ddd, info->devmode, last, info->printerData, data->printerName);
      const int compared = Compare(before, ButtonControlReadItem(last, info->devmode, info->printerData));
      if (compared == 2) return Cascade::kFailed;
      if (compared != 0) changed->insert(changed->begin(), last);
    } else {
      return Cascade::kFailed;
    }
  }
  return settled ? Cascade::kSettled : Cascade::kUnsettled;
}

// Drops the items that restoring the defaults set and that the cascade left as they were.
std::vector<DDMID> local_CutConstDefaultSetting(const std::vector<DDMID>& changed, const DDMID* defaults,
                                                const SettingsCopy& afterDefaults, MsgInfo* info) {
  std::vector<DDMID> kept;
  for (DDMID id : changed) {
    bool restored = false;
    for (const DDMID* d = defaults; d != nullptr && *d != 0; ++d) restored |= *d == id;
    if (restored && Compare(afterDefaults.Read(id), ButtonControlReadItem(id, info->devmode, info->printerData)) == 0) continue;
    kept.push_back(id);
  }
  return kept;
}

DDMID* ChangedList(const DDMID* defaults, const std::vector<DDMID>& changed) {
  std::vector<DDMID> all;
  for (const DDMID* d = defaults; d != nullptr && *d != 0; ++d) all.push_back(*d);
  all.insert(all.end(), changed.begin(), changed.end());
  auto* list = static_cast<DDMID*>(GlobalAlloc(GPTR, (all.size() + 1) * sizeof(DDMID)));
  if (list != nullptr) std::copy(all.begin(), all.end(), list);
  return list;
}

std::u16string ButtonControlLoadText(LONG id, int chars) {
  if (id == UI_ID_NONE || id == 0) return {};
  std::u16string text(static_cast<size_t>(chars), u'\0');
  const int length = LoadStringW(resource_get_hInstance(), static_cast<UINT>(id), text.data(), chars);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

// A refused path's message (caption 265, warning icon); message 448 names the folder and name
// limits. 1 when shown.
BOOL uiButtonErrMsgWindow(HWND dialog, const UiOpenFileTbl& table, LONG messageId) {
  std::u16string text = ButtonControlLoadText(messageId, kButtonControlMessageChars);
  if (text.empty()) return FALSE;
  if (messageId == static_cast<LONG>(kFolderMessage)) {
    const LONG values[] = {1, table.folderLimit, table.folderLimit, table.folderLimit / 2, table.nameLimit};
    for (size_t i = 0; i < std::size(values); ++i) {
      const std::u16string mark = u"%" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u"d";
      const std::string number = std::to_string(values[i]);
      const size_t at = text.find(mark);
      if (at != std::u16string::npos) text.replace(at, mark.size(), std::u16string(number.begin(), number.end()));
    }
  }
  const std::u16string caption = ButtonControlLoadText(kButtonControlCaption, kButtonControlStringChars);
  MessageBoxW(dialog, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
  return TRUE;
}

// The folder text with its token expanded; empty when the expansion fails.
std::u16string ExpandedFolder(const std::u16string& text) {
  LPWSTR expanded = nullptr;
  std::u16string folder;
  if (uiButtonParseDirString(text.c_str(), &expanded)) folder = expanded;
  GlobalFree(expanded);
  return folder;
}

// The folder the dialog starts in: the stored folder when it exists; else the default folder text
// (the default-folder string, else the device description's default of the default-folder item)
// with its token expanded; with neither, the initial name's folder (fax module only).
std::u16string InitialFolder(MsgInfo* info, const UiOpenFileTbl& table,
                             [[maybe_unused]] const std::u16string& initialName) {
  if (table.folderItem != 0) {
    const ItemValue stored = ButtonControlReadItem(table.folderItem, info->devmode, info->printerData);
    if (!stored.text.empty() && uiComExistDir(stored.text.c_str())) return stored.text;
  }
  if (table.defaultFolderId != UI_ID_NONE) {
    const std::u16string text = ButtonControlLoadText(table.defaultFolderId, kButtonControlStringChars);
    return text.empty() ? text : ExpandedFolder(text);  // a string that does not load leaves it empty
  }
  if (table.defaultFolderItem != 0) {
    const UiData* data = uiGetUiData(info->dialog);
    const std::u16string text = data == nullptr ? std::u16string() : uiComDefaultFolder(data->ddd, table.defaultFolderItem);
    if (!text.empty()) return ExpandedFolder(text);
  }
#if KVT_FAX_UI
  const size_t slash = initialName.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : initialName.substr(0, slash);
#else
  return std::u16string();
#endif
}

// What the file dialog is shown with.
struct OpenFileParam {
  std::u16string initialName, folder, filter, title, extension;
};

// The initial name (the initial-name item's value), the folder it starts in, and the filter, title
// and default extension from their strings (each left out when it does not load).
OpenFileParam uiButtonMakeParamOpenFile(MsgInfo* info, const UiOpenFileTbl& table) {
  OpenFileParam param;
  if (table.initialNameItem != 0) param.initialName = ButtonControlReadItem(table.initialNameItem, info->devmode, info->printerData).text;
  param.folder = InitialFolder(info, table, param.initialName);
  param.filter = uiButtonMakeFilter(resource_get_hInstance(), table);
  param.title = ButtonControlLoadText(table.titleId, kButtonControlStringChars);
  param.extension = ButtonControlLoadText(table.extensionId, kButtonControlStringChars);
  return param;
}

// Opens an address with the shell ("open"; success above 32).
bool OpenWithShell(LPCWSTR url) {
  return reinterpret_cast<ULONG_PTR>(ShellExecuteW(nullptr, u"open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

}  // namespace

BOOL uiButtonIsWebAddress(std::u16string_view address) {
  const size_t colon = address.find(u"://");
  if (colon == std::u16string_view::npos || address.size() <= colon + 3) return FALSE;
  std::u16string scheme;
  for (char16_t c : address.substr(0, colon)) scheme += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (scheme != u"http" && scheme != u"https") return FALSE;
  // One plain address: no blanks, controls or quotes that could make it more than that.
  return std::none_of(address.begin(), address.end(), [](char16_t c) { return c <= u' ' || c == u'"'; });
}

std::u16string uiButtonWebAddress(CdddHandle* ddd) {
  if (ddd == nullptr || ddd->main == nullptr) return {};
  LPWSTR text = ddd_GetPrinterInfo_orderedString_Indirect(ddd->main, kWebAddressItem, 0);
  if (text == nullptr) return {};
  std::u16string address(text);
  dddFreeBlock(text);
  return uiButtonIsWebAddress(address) ? address : std::u16string();
}

int uiEWSBtn(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  const int result = uiButton(info, message, wParam, lParam, row, param);
  if (message != WM_COMMAND) return result;
  const UiData* data = info == nullptr ? nullptr : uiGetUiData(info->dialog);
  if (data == nullptr) return 1;
  return uiAdcDsp_DispEWSWindow(info->dialog, data->ddd, data->portName, info->devmode, info->printerData,
                                OpenWithShell)
             ? 0
             : 1;
}

BOOL uiButtonDefault(MsgInfo* info, const UiControlTbl* row) {
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(info->dialog);
  UiData* data = uiGetUiData(info->dialog);
  if (table == nullptr || data == nullptr) return FALSE;
  SetFocus(GetDlgItem(info->dialog, row->controlId));
  info->controlReturn = 0;
  uiData_InitDspUnit(data);
  const SettingsCopy before(&table->current);
  if (!before.ok()) return FALSE;
  LONG count = 0;
  DDMID* defaults = nullptr;
  if (!uiSetDefaultCurrentDialog(info, info->devmode, info->printerData, &count, &defaults)) {
    before.PutBack(&table->current);
    return FALSE;
  }
  const SettingsCopy afterDefaults(&table->current);
  std::vector<DDMID> cascade;
  const Cascade settled = afterDefaults.ok() ? SettleDefaults(info, data, &cascade) : Cascade::kFailed;
  if (settled == Cascade::kUnsettled) {
    const std::u16string caption = ButtonControlLoadText(kButtonControlCaption, kButtonControlStringChars);
    const std::u16string text = ButtonControlLoadText(kUnsettledMessage, kButtonControlMessageChars);
    MessageBoxW(info->dialog, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
  }
  bool failed = settled != Cascade::kSettled || !const_UpdateOutputBin(data->ddd, info->devmode, info->printerData);
  bool declined = false;
  if (!failed && !cascade.empty()) {
    std::vector<DDMID> ask = local_CutConstDefaultSetting(cascade, defaults, afterDefaults, info);
    if (!ask.empty()) {
      const ConstContext ctx{data->ddd, info->devmode, info->printerData};
      const auto count = static_cast<WORD>(ask.size());
      ask.push_back(0);  // the confirmation reads a 0-ended list
      const int answer = const_ShowChengeDevmodeConfirm(info->dialog, ctx, ask.data(), count);
      declined = answer == kDeclined;
      failed = answer != 0 && !declined;
      info->controlReturn = declined ? 2 : answer == 0 ? 1 : 0;
    }
  }
  DDMID* changed = nullptr;
  if (failed || declined) {
    before.PutBack(&table->current);
  } else if (count > 0) {
    changed = ChangedList(defaults, cascade);
  }
  GlobalFree(defaults);
  if (failed) return FALSE;
  uiSetUpDateMsgInfo(info, TRUE, changed, row);
  return TRUE;
}

int uiButtonOpenFileDialog(MsgInfo* info, const UiControlTbl* row, const UiOpenFileTbl* table, DWORD kind,
                           std::u16string* chosenPath) {
  if (info == nullptr || row == nullptr || table == nullptr) return -1;
  UiTextMarks marks{};
  uiLoadTextMarks(resource_get_hInstance(), &marks);
  const OpenFileParam param = uiButtonMakeParamOpenFile(info, *table);
  for (;;) {
    WCHAR file[MAX_PATH + 1] = {};
    std::u16string(param.initialName.substr(0, MAX_PATH)).copy(file, MAX_PATH);
    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = info->dialog;
    request.lpstrFilter = param.filter.empty() ? nullptr : param.filter.c_str();
    request.nFilterIndex = table->filterIndex;
    request.lpstrFile = file;
    request.nMaxFile = MAX_PATH + 1;
    request.lpstrInitialDir = param.folder.empty() ? nullptr : param.folder.c_str();
    request.lpstrTitle = param.title.empty() ? nullptr : param.title.c_str();
    request.Flags = table->dialogFlags == static_cast<DWORD>(-1) ? UI_OFN_DEFAULT_FLAGS : table->dialogFlags;
    request.lpstrDefExt = param.extension.empty() ? nullptr : param.extension.c_str();
    const BOOL chosen = kind == UI_BTN_SAVEFILE ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    if (!chosen) return CommDlgExtendedError() != 0 ? -1 : 2;
    UiOpenFileChoice choice{};
    if (uiButtonSetDataOpenFile(info, resource_get_hInstance(), marks, *table, file, request.nFileOffset,
                                request.nFileExtension, &choice)) {
      if (chosenPath != nullptr) *chosenPath = choice.path;
      return 1;
    }
    if (choice.messageId != 0 && choice.messageId != UI_ID_NONE) uiButtonErrMsgWindow(info->dialog, *table, choice.messageId);
  }
}

int uiButtonCommand(MsgInfo* info, UINT, WPARAM, LPARAM, const UiControlTbl* row, const void* param) {
  const auto* button = static_cast<const UiButtonParam*>(param);
  if (button == nullptr) return 0;
  if (row == nullptr || info == nullptr) return 1;
  uiSetDialogButtonKind(info, static_cast<LONG>(button->kind));
  switch (button->kind) {
    case UI_BTN_OK: uiButtonOK(info); break;
    case UI_BTN_CANCEL: uiButtonCancel(info); break;
    case UI_BTN_DEFAULT: uiButtonDefault(info, row); break;
    case UI_BTN_DIALOG:
    case UI_BTN_TABSHEET:
      uiButtonMakeScreen(info->dialog, info, row, button);
      SetFocus(GetDlgItem(info->dialog, row->controlId));
      break;
    case UI_BTN_HELP: uiButtonHelp(info); break;
    case UI_BTN_OPENFILE:
    case UI_BTN_SAVEFILE: {
      const auto* table = static_cast<const UiOpenFileTbl*>(button->record);
      // The row's own handler learns from the return code whether a file was chosen (1), the user
      // cancelled (2) or the dialog failed (-1).
      info->controlReturn = uiButtonOpenFileDialog(info, row, table, button->kind);
      if (info->controlReturn == 1) {
        const DDMID ids[] = {table->folderItem, table->nameItem, table->pathItem};
        for (DDMID id : ids) {
          if (id != 0) uiAddChangedId(info, &id, 1);
        }
        uiSetUpDateMsgInfo(info, TRUE, info->changedIds, row);
      }
      SetFocus(GetDlgItem(info->dialog, row->controlId));
      break;
    }
    case UI_BTN_OPENDOC: {
      const auto* stringId = static_cast<const LONG*>(button->record);
      std::u16string target;
      if (stringId != nullptr && *stringId == UI_ID_NONE) {
        // The model's web address comes from the device description: only a web address is opened.
        target = uiButtonWebAddress(uiGetFileInfo(info));
      } else if (stringId != nullptr) {
        target = ButtonControlLoadText(*stringId, kButtonControlMessageChars);
      }
      if (!target.empty()) ShellExecuteW(info->dialog, u"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      break;
    }
    default: break;
  }
  uiSetDialogButtonKind(info, UI_BTN_NONE);
  return 0;
}

namespace {

// A button whose child dialog, or every page of whose child sheet, shows no setting the model has.
bool OpensOnlyWindowsWithoutSettings(HWND dialog, const UiButtonParam& button) {
  if (button.record == nullptr) return false;
  if (button.kind == UI_BTN_DIALOG) {
    const UiDialogBox* box = static_cast<const UiButtonMakeDisp*>(button.record)->dialog;
    return box != nullptr && uiButtonWindowHasNoSetting(dialog, box->dialogNo);
  }
  if (button.kind != UI_BTN_TABSHEET) return false;
  const auto& sheet = *static_cast<const UiButtonMakeSheet*>(button.record);
  if (sheet.pages == nullptr || sheet.pageCount == 0) return false;
  for (DWORD i = 0; i < sheet.pageCount; ++i) {
    if (!uiButtonWindowHasNoSetting(dialog, sheet.pages[i].dialogNo)) return false;
  }
  return true;
}

}  // namespace

int uiButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  if (info == nullptr || row == nullptr || info->dialog == nullptr) return 0;
  if (uiIsShowMessage(message, lParam)) {
    if (row->dspCount != 0) uiButtonConstCheck(info, row);  // a row without an item has nothing to evaluate
    const auto* button = static_cast<const UiButtonParam*>(param);
    if (button != nullptr && button->kind == UI_BTN_TABSHEET && button->record != nullptr &&
        !uiButtonSheetCanOpen(uiGetUiData(info->dialog), *static_cast<const UiButtonMakeSheet*>(button->record))) {
      EnableWindow(GetDlgItem(info->dialog, row->controlId), FALSE);
    }
    if (button != nullptr && OpensOnlyWindowsWithoutSettings(info->dialog, *button)) {
      uiUpdateDisplayByConstAction(GetDlgItem(info->dialog, row->controlId), kActionHidden);
    }
    return 0;
  }
  return message == WM_COMMAND ? uiButtonCommand(info, message, wParam, lParam, row, param) : 0;
}
