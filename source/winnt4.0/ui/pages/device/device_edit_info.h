// The typed-text rules of the device settings, accounting and option pages (both builds): owner
// names, passwords, account and charge IDs, the fax line numbers, paper-type names and the network
// address.
#pragma once

#include "framework/edit_info.h"

extern const UiEditInfo EditInfoAccountID, EditInfoChargeUserID, EditInfoChargeUserIDPassword,
    EditInfoConfirmUserIDPassword, EditInfoJobOwnerPassword, EditInfoOwnerName, EditInfoOwnerNameQMR,
    EditInfoNetworkAddress, EditInfoPaperKindName;
// The password records in their scrambled form: the value is stored through the password scrambler.
extern const UiEditInfo EditInfoJobOwnerPasswordScrambled, EditInfoConfirmUserIDPasswordScrambled;
// Outside line and extension numbers, by fax controller kind (0 or 1).
extern const UiEditInfo EditInfoOutsideNumber[2], EditInfoExtensionNumber[2];
