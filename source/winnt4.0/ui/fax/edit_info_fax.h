// The typed-text rules of the fax build's edits: limits in characters, character classes, check
// masks and the message a refused text shows.
#pragma once

#include "framework/edit_info.h"

extern const UiEditInfo EditInfoAccountID, EditInfoBoxPassword, EditInfoChargeUserID, EditInfoChargeUserIDPassword,
    EditInfoCommonName, EditInfoCompany, EditInfoConfirmUserIDPassword, EditInfoFcode,
    EditInfoFcodePassword, EditInfoJobOwnerPassword, EditInfoOwnerName, EditInfoOwnerNameQMR, EdtInfoStowelBoxNum,
    EditInfoMailAddress, EditInfoName, EditInfoNetworkAddress, EditInfoPaperKindName, EditInfoRegistName,
    EditInfoSenderName, EditInfoSenderCompany, EditInfoSenderTelNumber, EditInfoSenderFaxNumber, EditInfoSendNum,
    EditInfoShortNumber;
