// The typed-text rules of the fax build's edits: limits in characters, character classes, check
// masks and the message a refused text shows.
#pragma once

#include "framework/edit_info.h"
#include "pages/device/device_edit_info.h"

extern const UiEditInfo EditInfoBoxPassword, EditInfoCommonName, EditInfoCompany, EditInfoFcode, EditInfoFcodePassword,
    EdtInfoStowelBoxNum, EditInfoMailAddress, EditInfoName, EditInfoRegistName,
    EditInfoSenderName, EditInfoSenderCompany, EditInfoSenderTelNumber, EditInfoSenderFaxNumber, EditInfoSendNum,
    EditInfoShortNumber;
