// The warning shown when an ICC profile cannot be used.
#include <string>

#include "platform/res/resource.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/colorconv/color_param.h"

namespace {

constexpr UINT kIccWarningString = 1;
constexpr int kIccTextChars = 255;
constexpr int kIccMessageChars = 385;
constexpr char16_t kIccFallbackText[] =
    u"ICCプロファイルが使用できません。\n色補正を実施せず印刷処理を続行します。";
constexpr char16_t kWarningCaption[] = u"警告";

}  // namespace

int _ColorConv_ICCErrorMessageBox(HINSTANCE resourceModule, const std::u16string& profileName, int code) {
  WCHAR text[kIccTextChars + 1] = {};
  std::u16string message = kIccFallbackText;
  if (resourceModule != nullptr && LoadStringW(resourceModule, kIccWarningString, text, kIccTextChars + 1) > 0) {
    // The name is cut so that the formatted text stays within its size whatever the string holds.
    WCHAR formatted[1025] = {};
    const std::u16string name = profileName.substr(0, kIccMessageChars);
    wsprintfW(formatted, text, name.c_str());
    message.assign(formatted, std::u16string(formatted).substr(0, kIccMessageChars).size());
  }
  const int answer = MessageBoxW(nullptr, message.c_str(), kWarningCaption, MB_OKCANCEL | MB_ICONINFORMATION);
  return answer == IDOK ? 0 : code;
}
