// Which stored item the owner-name and password edits show for the account mode and owner kind, and
// the automatic owner name built from the user and computer names.
#pragma once

#include "framework/control_common.h"

// {account mode, owner-kind item, owner kind, item shown}.
struct UiSelectInfoOwner {
  SHORT accountMode;
  DDMID ownerKindItem;
  LONG ownerKind;
  DDMID shown;
};
extern const UiSelectInfoOwner SelectInfoUserID[4];
extern const UiSelectInfoOwner SelectInfoUserIDPassword[4];

inline constexpr DDMID UI_ITEM_AUTO_OWNER_NAME = 0x9017;
inline constexpr DDMID UI_ITEM_NOTHING = 0x9029;
inline constexpr LONG UI_CTL_OWNER_KIND = 1061;

// The owner-kind item of an account mode (0x1407, mode 1: 0x143A).
DDMID uiOwnerKindItem(SHORT accountMode);

// The item an edit shows: the first row of the table for the owner kind and account mode, else
// nothing (0x9029); owner kind 0 shows nothing without capability 0x1000000; a password shows its
// scrambled form (0x1428 for 0x1420, 0x1429 for 0x141C) with capability 0x40000000, with *encoded
// set. The rule shows the edit while combo 1061 shows the owner-kind item with that kind. 1, or 0 for
// a null argument.
BOOL local_GetShowWindow(const UiData* data, LONG ownerKind, SHORT accountMode, const UiSelectInfoOwner* table,
                         size_t rows, LONG labelId, UiShowRule* rule, DDMID* item, BOOL* encoded);

// The automatic owner name: the user name, "UnknownUser" when it cannot be read or fails the
// character rule; with !userOnly "user\host", the host "UnknownHost" likewise. Shortened to at most
// byteLimit ANSI bytes at a character boundary. 1 with the text, 0 when nothing could be made.
BOOL local_DspMakeJOAUOwnerName(int byteLimit, const UiEditStr* rule, DWORD editFlags, BOOL userOnly,
                                std::u16string* text);

// The owner name's largest length for an owner kind: kinds 4 and 6 keep 9 characters back; the
// result is derived afresh from base each time and never falls below zero.
DWORD local_OwnerNameLimit(DWORD base, LONG ownerKind);
