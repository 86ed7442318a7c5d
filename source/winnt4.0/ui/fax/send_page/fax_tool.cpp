// The outside fax tool: its program path comes from the machine's registry and is opened only when
// it names an existing file by an absolute path, never run as a command line.
#include "core/util/resource_service.h"
#include "fax/send_page/send_page_context.h"
#include "fax/send_page/send_page_handlers.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/shell_help.h"
#include "platform/win/win32.h"

#include <vector>

namespace {

struct ToolPlace {
  UINT keyString;
  UINT valueString;
  UINT fileString;
};
constexpr ToolPlace kPlaces[] = {{4626, 4630, 4628}, {4625, 4629, 4627}};
constexpr LONG kMsgNoTool = 4624;
constexpr DWORD kToolPathChars = MAX_PATH;

// The value as a REG_SZ text ended within its data, or empty.
std::u16string ReadPath(const std::u16string& keyName, const std::u16string& valueName) {
  HKEY key = nullptr;
  if (keyName.empty() || RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  DWORD type = 0, bytes = 0;
  std::u16string path;
  if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ &&
      bytes >= sizeof(WCHAR) && bytes <= kToolPathChars * sizeof(WCHAR)) {
    std::vector<WCHAR> data(bytes / sizeof(WCHAR) + 1, u'\0');
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
      path = data.data();
    }
  }
  RegCloseKey(key);
  return path;
}

// A drive path ("c:\...") or a network path ("\\server\...") without quotes or relative steps.
bool IsAbsolute(const std::u16string& path) {
  const bool drive = path.size() > 3 && ((path[0] >= u'a' && path[0] <= u'z') || (path[0] >= u'A' && path[0] <= u'Z')) &&
                     path[1] == u':' && path[2] == u'\\';
  const bool network = path.size() > 2 && path[0] == u'\\' && path[1] == u'\\';
  return (drive || network) && path.find(u'"') == std::u16string::npos && path.find(u"\\..\\") == std::u16string::npos;
}

bool IsExistingFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool OpenTool(HWND window, const ToolPlace& place) {
  const std::u16string path = ReadPath(uiFaxString(place.keyString), uiFaxString(place.valueString)) + uiFaxString(place.fileString);
  if (!IsAbsolute(path) || !IsExistingFile(path)) return false;
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(window, u"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace

int uiExeFaxToolButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM, const UiControlTbl*, const void*) {
  if (info == nullptr || message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return 0;
  for (const ToolPlace& place : kPlaces) {
    if (OpenTool(info->dialog, place)) return 1;
  }
  uiFaxMessage(info, kMsgNoTool, MB_OK | MB_ICONWARNING);
  return 1;
}
