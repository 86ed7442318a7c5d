// kvtrender reads no locale and has no user: the locale answers of the kernel build. Only the
// letter-size preference has a source, the flag the private escape stores.
#include <string_view>

#include "core/kernel/seams/km_letter_flag.h"
#include "core/util/user_locale.h"

namespace {

constexpr WORD kLetterPreferred = 1;
constexpr WORD kNoPreference = 2;
constexpr std::u16string_view kUnknownUser = u"UnknownUser";

// Written without a lock: only the escape of a document in progress stores it.
WORD g_letterFlag = 0;

}  // namespace

BOOL driver_put_letter_flag(WORD flag) {
  if (flag != kLetterPreferred && flag != kNoPreference) return FALSE;
  g_letterFlag = flag;
  return TRUE;
}

WORD driver_get_letter_flag(DWORD capabilitySwitch) {
  if (capabilitySwitch == 0 || g_letterFlag == 0) return kNoPreference;
  return g_letterFlag;
}

BOOL qvLib_GetUserName(LPWSTR buffer, LPDWORD size) {
  if (buffer == nullptr || size == nullptr || *size <= kUnknownUser.size()) return FALSE;
  kUnknownUser.copy(buffer, kUnknownUser.size());
  buffer[kUnknownUser.size()] = u'\0';
  *size = static_cast<DWORD>(kUnknownUser.size() + 1);
  return TRUE;
}

BYTE qvlib_GetPaperSizeGroupDefault(DWORD) { return 0; }
BYTE qvlib_Get8K16KDefault() { return 0; }

BOOL qvLib_GetLANGID(WORD* id) {
  if (id != nullptr) *id = 0;
  return FALSE;
}

void qvlib_ResetLocaleCaches() { g_letterFlag = 0; }
