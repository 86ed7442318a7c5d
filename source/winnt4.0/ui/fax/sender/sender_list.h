// The user's fax senders: the button states of the sender dialog and how the stored list and the
// devmode's sender are brought into agreement when a sender combo fills.
#pragma once

#include "core/zolt/fax_records.h"
#include "platform/win/types.h"

#include <vector>

inline constexpr int kSenderListMax = 10;
// Where the user's senders are kept: values kSenderStem1 .. kSenderStem10 of this key of
// HKEY_CURRENT_USER (fax/helpers/fax_reg_list.h).
inline constexpr WCHAR kSenderKey[] = u"Software\\Talvo Brennic\\QV KVT Printer Driver\\Telvane\\SenderInfo";
inline constexpr WCHAR kSenderStem[] = u"KVT_FAX_SENDER";

// The states of the sender dialog's buttons.
enum SenderState : int {
  kSenderNothing = 0,
  kSenderChosen = 1,
  kSenderEditing = 2,
  kSenderRegistered = 3,
  kSenderTyping = 4,
  kSenderDeleted = 5,
};

// mask: which edits (with their labels) are usable, bits 0x01 registration name, 0x02 name, 0x04
// company, 0x08 telephone, 0x10 fax number; 0x80 asks once for the focus in the registration name.
struct SenderButtons {
  BOOL edit;
  BOOL remove;
  BOOL regist;
  BOOL create;
  BYTE mask;
};
// The buttons and edit mask of a state; without permission every button is off and only the fax
// number's mask bit stays.
SenderButtons uiSenderButtonsOf(int state, BOOL permission);

// How a sender combo fills. mode 0: the sender dialog; mode 1: the cover sheet's combo. Both add the
// none line after the senders, and select it while no sender is chosen.
struct SenderListPlan {
  std::vector<FaxSenderInfo> lines;  // without the none line
  int selected = -1;                 // a line; lines.size() for the none line
  BOOL itemsTakeSelected = FALSE;    // the devmode's sender becomes the selected record
  BOOL clearItems = FALSE;           // the devmode's sender is emptied
  UINT message = 0;                  // a warning to show, or 0
  int result = 0;                    // 1 when a stored or new sender is chosen in mode 0
};
SenderListPlan uiSenderListPlan(const std::vector<FaxSenderInfo>& stored, const FaxSenderInfo& current, int mode);

// The line whose registration name equals name whatever the letter case, or -1.
int uiSenderFindName(const std::vector<FaxSenderInfo>& lines, LPCWSTR name);

// 0 when the records hold the same five texts, 1 when one differs.
int uiCompSenderInfo(const FaxSenderInfo& a, const FaxSenderInfo& b);
