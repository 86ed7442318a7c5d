/*
 * Turns a path picked in the common file dialog into stored settings, and prepares the filter and
 * start folder that dialog is shown with. A picked path is split into folder, name and full path
 * in a choice record, which is then tested against the checks its table switches on. Only when all
 * of these pass are the parts written to the devmode or printer data. A refusal leaves a message
 * ID in the choice, from which the caller decides what to show before it asks again.
 */
#include "framework/button_file.h"

#include "core/devmode/ddm_access.h"
#include "platform/res/resource.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"
#include "platform/win/system.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int kButtonFileStringChars = 128;
constexpr char16_t kDriverFolder[] = u"\\Spool\\Drivers\\w32x86\\2";

// On success the query returns the length without the terminator, but for a short buffer the size
// it needs, so a result of MAX_PATH or more means the buffer holds no usable path.
std::u16string SystemFolder(UINT (*query)(LPWSTR, UINT)) {
  WCHAR folder[MAX_PATH] = {};
  const UINT length = query(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::u16string(folder, length);
}

// The folder of a token name; empty when the name is none of the three or the query failed.
std::u16string TokenFolder(std::u16string_view name) {
  // Token names are compared exactly, so lower case is not recognised.
  if (name == u"SYSTEM") return SystemFolder(GetSystemDirectoryW);
  if (name == u"ICM") return SystemFolder(GetWindowsDirectoryW);
  if (name == u"DRIVER") {
    const std::u16string system = SystemFolder(GetSystemDirectoryW);
    return system.empty() ? system : system + kDriverFolder;
  }
  return {};
}

std::u16string ButtonFileLoadText(HINSTANCE resource, LONG id) {
  if (id == UI_ID_NONE) return {};
  WCHAR text[kButtonFileStringChars] = {};
  const int length = LoadStringW(resource, static_cast<UINT>(id), text, kButtonFileStringChars);
  return length > 0 ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

// Limits count bytes in the multi-byte code page, not UTF-16 units: under a double-byte code page
// one character can use two.
LONG AnsiLength(const std::u16string& text) {
  return static_cast<LONG>(kvt::codepage::ToMultiByte(std::u16string_view(text)).size());
}

// The characters of text by a rule; a rule whose class cannot be loaded refuses.
bool ButtonFilePassesRule(HMODULE resource, const UiTextMarks& marks, const UiEditStr* rule, const std::u16string& text) {
  return uiEditCheckChars(resource, marks, rule, text.c_str(), 0, 0) == UI_EDIT_VALID;
}

// An item of 0 or a limit of 0 or less means the table does not store this part, which counts as
// success. The limit is tested here even when the table's checks leave the length test out.
bool ButtonFileWriteText(MsgInfo* info, DDMID item, LONG limit, const std::u16string& text) {
  if (item == 0 || limit <= 0) return true;
  if (AnsiLength(text) > limit) return false;
  const WCHAR* data = text.c_str();
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
  // The byte count includes the terminator, and the value is passed as the address of the string
  // pointer.
  return ddm_SetValue(item, info->devmode, info->printerData, DdmTypeWStr, bytes, &data) == DdmOk;
}

}  // namespace

// Expands one %NAME% token: "%ICM%\x" gives the Windows folder alone, and text without a percent
// sign is copied unchanged. On success the caller releases the block with GlobalFree; on failure
// *out is null.
BOOL uiButtonParseDirString(LPCWSTR text, LPWSTR* out) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  if (text == nullptr) return FALSE;
  const std::u16string_view whole(text);
  std::u16string expanded;
  const size_t open = whole.find(u'%');
  if (open == std::u16string_view::npos) {
    expanded = whole;
  } else {
    const size_t close = whole.find(u'%', open + 1);
    // A single percent sign and an empty "%%" are both refused.
    if (close == std::u16string_view::npos || close == open + 1) return FALSE;
    const std::u16string folder = TokenFolder(whole.substr(open + 1, close - open - 1));
    if (folder.empty()) return FALSE;
    expanded = std::u16string(whole.substr(0, open)) + folder;  // what follows the token is not used
  }
  auto* block = static_cast<LPWSTR>(GlobalAlloc(GPTR, (expanded.size() + 1) * sizeof(WCHAR)));
  if (block == nullptr) return FALSE;
  std::memcpy(block, expanded.c_str(), (expanded.size() + 1) * sizeof(WCHAR));
  *out = block;
  return TRUE;
}

// The dialog expects pairs of null-terminated strings closed by an extra null, so both texts are
// needed or the filter stays empty.
std::u16string uiButtonMakeFilter(HINSTANCE resource, const UiOpenFileTbl& table) {
  const std::u16string description = ButtonFileLoadText(resource, table.filterDescriptionId);
  const std::u16string pattern = ButtonFileLoadText(resource, table.filterPatternId);
  if (description.empty() || pattern.empty()) return {};
  std::u16string filter = description;
  filter.push_back(u'\0');
  filter += pattern;
  filter.push_back(u'\0');
  filter.push_back(u'\0');
  return filter;
}

BOOL uiButtonCheckOpenFile(MsgInfo* info, HMODULE resource, const UiTextMarks& marks, const UiOpenFileTbl& table,
                           LPCWSTR path, WORD fileOffset, WORD extensionOffset, UiOpenFileChoice* choice) {
  if (path == nullptr || choice == nullptr) return FALSE;
  const std::u16string whole(path);
  if (fileOffset > whole.size()) return FALSE;
  choice->messageId = 0;
  choice->folder = whole.substr(0, fileOffset);
  choice->name = whole.substr(fileOffset);
  choice->path = whole;
  // For "C:\ab\c.txt" the offsets are 6 and 8, giving name "c" and path "C:\ab\c". Without an
  // extension the offset is 0, and the first comparison keeps the subtraction from wrapping.
  if ((table.checks & UI_OFN_STORE_WITHOUT_EXTENSION) != 0 && extensionOffset > fileOffset &&
      extensionOffset <= whole.size()) {
    // The extension offset is just after the dot: name and path lose ".ext".
    choice->name = whole.substr(fileOffset, extensionOffset - 1 - fileOffset);
    choice->path = whole.substr(0, extensionOffset - 1);
  }
  const struct {
    BYTE check;
    LONG length;
    LONG limit;
  } lengths[] = {{UI_OFN_CHECK_NAME_LENGTH, AnsiLength(choice->name), table.nameLimit},
                 {UI_OFN_CHECK_FOLDER_LENGTH, AnsiLength(choice->folder), table.folderLimit},
                 {UI_OFN_CHECK_PATH_LENGTH, AnsiLength(choice->path), table.pathLimit}};
  // A length equal to its limit passes; the folder's length includes its trailing backslash.
  for (const auto& length : lengths) {
    if ((table.checks & length.check) != 0 && length.length > length.limit) {
      choice->messageId = table.lengthMessageId;
      return FALSE;
    }
  }
  if ((table.checks & UI_OFN_CHECK_NAME_CHARS) != 0 && !ButtonFilePassesRule(resource, marks, table.nameRules, choice->name)) {
    choice->messageId = table.nameRules != nullptr ? table.nameRules->messageId : UI_ID_NONE;
    return FALSE;
  }
  if ((table.checks & UI_OFN_CHECK_FOLDER_CHARS) != 0 &&
      !ButtonFilePassesRule(resource, marks, table.folderRules, choice->folder)) {
    choice->messageId = table.folderRules != nullptr ? table.folderRules->messageId : UI_ID_NONE;
    return FALSE;
  }
  // The callback runs last and gets the path as picked, extension included, because the offsets
  // refer to that text.
  if (table.callback != nullptr && !table.callback(info, path, fileOffset, extensionOffset)) {
    choice->messageId = table.callbackMessageId;
    return FALSE;
  }
  return TRUE;
}

BOOL uiButtonStoreOpenFile(MsgInfo* info, const UiOpenFileTbl& table, const UiOpenFileChoice& choice) {
  if (info == nullptr) return FALSE;
  return ButtonFileWriteText(info, table.nameItem, table.nameLimit, choice.name) &&
         ButtonFileWriteText(info, table.folderItem, table.folderLimit, choice.folder) &&
         ButtonFileWriteText(info, table.pathItem, table.pathLimit, choice.path);
}

BOOL uiButtonSetDataOpenFile(MsgInfo* info, HMODULE resource, const UiTextMarks& marks, const UiOpenFileTbl& table,
                             LPCWSTR path, WORD fileOffset, WORD extensionOffset, UiOpenFileChoice* choice) {
  return uiButtonCheckOpenFile(info, resource, marks, table, path, fileOffset, extensionOffset, choice) &&
         uiButtonStoreOpenFile(info, table, *choice);
}
