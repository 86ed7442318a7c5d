/*
 * Decides which stored item an owner-name or password edit works on, and builds the automatic
 * owner name from the system's user and computer names. The lookup goes through a table of account
 * modes and owner kinds, then lets two capability bits change the result. The name builder checks
 * each part against the edit's character rule before joining them and cutting the whole to a byte
 * limit.
 */
#include "pages/device/owner_name.h"

#include "core/util/user_locale.h"
#include "framework/edit_info.h"
#include "framework/msg_info_access.h"
#include "framework/ui_queries.h"
#include "framework/ui_text.h"
#include "platform/win/system.h"

#include <iterator>
#include <vector>

namespace {

constexpr DWORD kCapAutoOwnerName = 0x1000000;
constexpr DWORD kCapScrambledPassword = 0x40000000;
constexpr DWORD kNameChars = 260;

// The scrambled forms of the two password items.
constexpr struct {
  DDMID plain;
  DDMID scrambled;
} kScrambledForm[] = {{0x1420, 0x1428}, {0x141C, 0x1429}};

// The name, or the fallback when it cannot be read or fails the character rule.
std::u16string CheckedName(BOOL read, const WCHAR* name, const UiEditStr* rule, DWORD editFlags,
                           const char16_t* fallback) {
  // An empty name counts as unreadable, and so does a failure to load the text marks, since the
  // rule cannot be checked without them.
  if (!read || name[0] == 0) return fallback;
  UiTextMarks marks{};
  HMODULE resource = uiGetDlgHInst(nullptr);
  if (!uiLoadTextMarks(resource, &marks)) return fallback;
  return uiEditCheckChars(resource, marks, rule, name, editFlags, 0) == UI_EDIT_VALID ? std::u16string(name)
                                                                                        : std::u16string(fallback);
}

}  // namespace

const UiSelectInfoOwner SelectInfoUserID[4] = {
    {0, 0x1407, 0, UI_ITEM_AUTO_OWNER_NAME}, {1, 0x143A, 0, UI_ITEM_AUTO_OWNER_NAME},
    {0, 0x1407, 7, 0x1401}, {1, 0x143A, 7, 0x141E}};
// Unlike the user name, the password uses the same item for owner kinds 0 and 7. For example,
// account mode 1 gives 0x141C for both.
const UiSelectInfoOwner SelectInfoUserIDPassword[4] = {
    {0, 0x1407, 0, 0x1420}, {1, 0x143A, 0, 0x141C}, {0, 0x1407, 7, 0x1420}, {1, 0x143A, 7, 0x141C}};

DDMID uiOwnerKindItem(SHORT accountMode) { return accountMode == 1 ? 0x143A : 0x1407; }

BOOL local_GetShowWindow(const UiData* data, LONG ownerKind, SHORT accountMode, const UiSelectInfoOwner* table,
                         size_t rows, LONG labelId, UiShowRule* rule, DDMID* item, BOOL* encoded) {
  if (table == nullptr || rule == nullptr || item == nullptr || encoded == nullptr) return FALSE;
  *item = UI_ITEM_NOTHING;
  *encoded = FALSE;
  // Set before the search so that the rule names a valid combo item even when no row matches.
  DDMID kindItem = uiOwnerKindItem(accountMode);
  for (size_t i = 0; i < rows; ++i) {
    if (table[i].ownerKind == ownerKind && table[i].accountMode == accountMode) {
      *item = table[i].shown;
      kindItem = table[i].ownerKindItem;
      break;
    }
  }
  // Runs before the scrambled forms are tried, so a withdrawn item stays 0x9029 and is never
  // marked as encoded.
  if (ownerKind == 0 && !uiCom_CheckCapability(data, kCapAutoOwnerName)) *item = UI_ITEM_NOTHING;
  if (uiCom_CheckCapability(data, kCapScrambledPassword)) {
    // At most one swap happens, because neither scrambled id is itself a plain id in the table.
    for (const auto& form : kScrambledForm) {
      if (*item != form.plain) continue;
      *item = form.scrambled;
      *encoded = TRUE;
    }
  }
  *rule = {UI_CTL_OWNER_KIND, kindItem, UI_SHOWRULE_COMPARE, static_cast<DWORD>(ownerKind), labelId};
  return TRUE;
}

BOOL local_DspMakeJOAUOwnerName(int byteLimit, const UiEditStr* rule, DWORD editFlags, BOOL userOnly,
                                std::u16string* text) {
  if (text == nullptr || byteLimit < 0) return FALSE;
  WCHAR user[kNameChars + 1] = {};
  // One less than the buffer holds, so the last character stays zero.
  DWORD size = kNameChars;
  const BOOL userRead = qvLib_GetUserName(user, &size);
  std::u16string name = CheckedName(userRead, user, rule, editFlags, u"UnknownUser");
  if (!userOnly) {
    WCHAR host[kNameChars + 1] = {};
    size = kNameChars;
    const BOOL hostRead = GetComputerNameW(host, &size);
    name += u'\\';
    name += CheckedName(hostRead, host, rule, editFlags, u"UnknownHost");
  }
  // The limit applies to the joined text, so a long "user\host" loses the end of the host first.
  // The cut works in place on a terminated copy.
  std::vector<WCHAR> cut(name.begin(), name.end());
  cut.push_back(0);
  if (!uiCom_CutString(byteLimit, cut.data())) return FALSE;
  *text = cut.data();
  return TRUE;
}

DWORD local_OwnerNameLimit(DWORD base, LONG ownerKind) {
  constexpr DWORD kKept = 9;
  if (ownerKind != 4 && ownerKind != 6) return base;
  // A base of 32 gives 23. A base of 9 or less gives 0, where the unsigned subtraction alone could
  // wrap to a huge number.
  return base > kKept ? base - kKept : 0;
}
