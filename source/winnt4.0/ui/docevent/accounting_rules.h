// The entry rules of the accounting identity: the edits of dialog 3550 and the outside accounting
// component's answers pass the same checks before a value reaches the job's settings.
#pragma once

#include <string>

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

// One edit of dialog 3550, its item and the rule its text must pass.
struct QmrEdit {
  int edit;
  int label;
  DWORD item;
  DWORD flags;  // UI_EDIT_* flags; QMR_STORED_ENCODED
  int maxChars;
  UINT allowed1[4];  // 0-ended string lists of the character classes
  UINT allowed2[2];
  int errorString;  // QMR_NO_MESSAGE: none
};

inline constexpr DWORD QMR_STORED_ENCODED = 0x2000;
inline constexpr int QMR_NO_MESSAGE = -3;

inline constexpr DWORD kQmrItemConfirmUser = 0x1436, kQmrItemConfirmPassword = 0x1437, kQmrItemAccount = 0x1438,
                       kQmrItemChargedUser = 0x1440, kQmrItemChargedPassword = 0x1441;

// The five edits: the confirmation user's three first, then the charged user's two.
inline constexpr QmrEdit kQmrEdits[] = {
    {1343, 1299, kQmrItemConfirmUser, 0x202, 32, {9235, 9220, 9221, 0}, {9222, 0}, 425},
    {1347, 1300, kQmrItemConfirmPassword, 0x2202, 12, {9235, 9220, 0, 0}, {9233, 0}, 738},
    {3523, 3522, kQmrItemAccount, 0x202, 32, {9235, 9220, 0, 0}, {9233, 0}, 738},
    {3531, 3529, kQmrItemChargedUser, 0x302, 24, {9235, 9220, 9221, 0}, {9222, 0}, 425},
    {3532, 3530, kQmrItemChargedPassword, 0x2602, 12, {9219, 0, 0, 0}, {9233, 0}, 743},
};
inline constexpr size_t kQmrConfirmEdits = 3;

// The rule of an edit control or of an item; null for none.
const QmrEdit* QmrEditOfControl(int edit);
const QmrEdit* QmrEditOfItem(DWORD item);

// The device description's length limits of the rule's item (its choices 1 and 2); the rule's own
// maximum where the model names none.
void QmrItemLimits(CdddHandle* ddd, const QmrEdit& rule, LONG* least, LONG* most);

// True when text passes the rule: at most its maximum of characters, only its character classes,
// and an ANSI length within the item's limits (an empty text where the rule allows it).
bool QmrTextPasses(CdddHandle* ddd, const QmrEdit& rule, const std::u16string& text);

// Stores text in the rule's item, encoded with the password scrambler when the rule stores it so.
bool QmrStoreText(BYTE* devmode, BYTE* printerData, const QmrEdit& rule, const std::u16string& text);

// The ANSI form of text (empty when it has none).
std::string QmrAnsi(const std::u16string& text);
