// Buttons that choose a file or folder through the common open and save dialogs and store the
// chosen path in settings items: the record that describes each, the folder tokens of default
// folder texts, and the checks a chosen path must pass before anything is stored.
#pragma once

#include "framework/edit_info.h"
#include "framework/msg_info.h"

#include <string>

// What a page's callback says of a chosen path (file-name and extension offsets into it); non-zero
// accepts.
using UiOpenFileCheck = BOOL (*)(MsgInfo* info, LPCWSTR path, WORD fileOffset, WORD extensionOffset);

// Checks of a chosen path.
inline constexpr BYTE UI_OFN_CHECK_FOLDER_CHARS = 0x01;
inline constexpr BYTE UI_OFN_CHECK_NAME_CHARS = 0x02;
inline constexpr BYTE UI_OFN_CHECK_FOLDER_LENGTH = 0x04;
inline constexpr BYTE UI_OFN_CHECK_NAME_LENGTH = 0x08;
inline constexpr BYTE UI_OFN_CHECK_PATH_LENGTH = 0x10;
inline constexpr BYTE UI_OFN_STORE_WITHOUT_EXTENSION = 0x20;

// Dialog flags -1: the read-only box checked and hidden, the path must exist, no network button.
inline constexpr DWORD UI_OFN_DEFAULT_FLAGS = 0x20805;

struct UiOpenFileTbl {
  LONG filterDescriptionId;  // UI_ID_NONE: no filter
  LONG filterPatternId;
  DWORD filterIndex;
  LONG nameLimit;    // ANSI bytes of the file name without its folder
  LONG folderLimit;  // ANSI bytes of the folder part
  LONG pathLimit;    // ANSI bytes of the whole path
  LONG lengthMessageId;
  LONG callbackMessageId;  // 0 or UI_ID_NONE: none
  DDMID initialNameItem;
  LONG defaultFolderId;  // a string that may hold a folder token
  DDMID defaultFolderItem;
  LONG titleId;
  DWORD dialogFlags;  // (DWORD)-1: UI_OFN_DEFAULT_FLAGS
  LONG extensionId;
  UiOpenFileCheck callback;
  DDMID folderItem;
  DDMID nameItem;
  DDMID pathItem;
  BYTE checks;
  const UiEditStr* folderRules;
  const UiEditStr* nameRules;
  DWORD reserved;
};

// Expands the folder token of a default folder text: the text before the first "%", the folder of
// the token ("SYSTEM" the system directory, "ICM" the Windows directory, "DRIVER" the printer
// drivers' folder under the system directory) and the text after the closing "%". A text without
// "%" is its own folder. A new GlobalAlloc block in *out; 0 for an empty or unknown token, a
// missing closing "%" or a failed directory query.
BOOL uiButtonParseDirString(LPCWSTR text, LPWSTR* out);

// The filter of the dialog: description, NUL, pattern, NUL NUL; empty when a string is missing.
std::u16string uiButtonMakeFilter(HINSTANCE resource, const UiOpenFileTbl& table);

// A chosen path split as it is stored, or the message that refuses it.
struct UiOpenFileChoice {
  std::u16string name;    // without its extension with UI_OFN_STORE_WITHOUT_EXTENSION
  std::u16string folder;  // up to the file-name offset
  std::u16string path;
  LONG messageId;  // of the first failed check; 0 or UI_ID_NONE for none
};
// The checks in their order: name, folder and path lengths (ANSI bytes), name and folder
// characters by their rules, then the callback. 1 when the path passes.
BOOL uiButtonCheckOpenFile(MsgInfo* info, HMODULE resource, const UiTextMarks& marks, const UiOpenFileTbl& table,
                           LPCWSTR path, WORD fileOffset, WORD extensionOffset, UiOpenFileChoice* choice);
// Writes the name, folder and path into their items (each when set and its limit is above 0). A
// text longer than its item's limit is not written: 0, as for a refused write.
BOOL uiButtonStoreOpenFile(MsgInfo* info, const UiOpenFileTbl& table, const UiOpenFileChoice& choice);
// The chosen path checked, then stored: 1 when both went through (a refusal's message in the choice).
BOOL uiButtonSetDataOpenFile(MsgInfo* info, HMODULE resource, const UiTextMarks& marks, const UiOpenFileTbl& table,
                             LPCWSTR path, WORD fileOffset, WORD extensionOffset, UiOpenFileChoice* choice);
