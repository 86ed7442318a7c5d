/*
 * Replaces the owner text of a header and footer record with a name kept in the printer's items,
 * when the settings ask for it. ChosenOwnerItem turns the accounting capability, the account mode
 * and the prompt items into one item number, and ApplyAccountOwner fetches that item's text and
 * cuts it to the field. With no item chosen, or an empty name, the sent text stays.
 */
#include "winnt4.0/render/escape/owner_text.h"

#include <cstring>

#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "winnt4.0/render/escape/header_footer.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

namespace kvt::render {

namespace {

constexpr DWORD kAccountingCapability = 0x2000000;
constexpr DWORD kItemAccountMode = 0x142B;
constexpr DWORD kItemAdminPrompt = 0x142C;
constexpr DWORD kItemUserPrompt = 0x142D;
constexpr DWORD kItemPromptedOwner = 0x1436;
constexpr DWORD kItemAccountOwnerKind = 0x143A;
constexpr DWORD kItemAccountOwner = 0x141E;
constexpr DWORD kItemOwnerKind = 0x1407;
constexpr DWORD kItemOwner = 0x1401;
constexpr ULONG kOwnerKindStored = 7;
constexpr DWORD kOwnerTextNone = 0;

// Which stored name replaces the sent owner text, or kOwnerTextNone.
DWORD ChosenOwnerItem(const Pdev* pdev) {
  // Without a ddd the capability counts as absent, and the last two rules below decide.
  const bool accounting = pdev->ddd != nullptr && qvLib_CheckCapability_Indirect(pdev->ddd->main, kAccountingCapability);
  const ULONG mode = PdevItem(pdev, kItemAccountMode) & 0xFF;
  if (accounting && mode != 0) {
    // A prompted name goes before the stored one; only the low byte of the item is compared.
    if ((PdevItem(pdev, kItemUserPrompt) & 0xFF) == 1) return kItemPromptedOwner;
    return PdevItem(pdev, kItemAccountOwnerKind) == kOwnerKindStored ? kItemAccountOwner : kOwnerTextNone;
  }
  if (accounting) {
    if ((PdevItem(pdev, kItemAdminPrompt) & 0xFF) == 1) return kItemPromptedOwner;
    return PdevItem(pdev, kItemOwnerKind) == kOwnerKindStored ? kItemOwner : kOwnerTextNone;
  }
  // Without the capability no prompt item is consulted, and a mode other than 0 or 1 chooses
  // nothing.
  if (mode == 1 && PdevItem(pdev, kItemAccountOwnerKind) == kOwnerKindStored) return kItemAccountOwner;
  if (mode == 0 && PdevItem(pdev, kItemOwnerKind) == kOwnerKindStored) return kItemOwner;
  return kOwnerTextNone;
}

}  // namespace

void ApplyAccountOwner(const Pdev* pdev, HeaderFooter* record) {
  const DWORD item = ChosenOwnerItem(pdev);
  if (item == kOwnerTextNone) return;
  DWORD chars = 0;
  const WCHAR* name = PdevText(pdev, item, &chars);
  if (name == nullptr || name[0] == u'\0') return;
  // The stored name may be longer than the record's field: it is cut, never run past.
  constexpr size_t kOwnerChars = sizeof(record->owner) / sizeof(WCHAR);
  std::memset(record->owner, 0, sizeof(record->owner));
  // At most 31 of the 32 characters are written, so the zeroed last one ends the text; chars also
  // bounds a name that has no terminator.
  for (size_t i = 0; i + 1 < kOwnerChars && i < chars && name[i] != u'\0'; ++i) record->owner[i] = name[i];
}

}  // namespace kvt::render
