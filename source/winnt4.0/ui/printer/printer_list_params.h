// The parameter records of the list, radio, text and icon rows of the output page and its dialogs.
#pragma once

#include "framework/icon_control.h"
#include "framework/list_param.h"
#include "framework/simple_controls.h"

// Tray lists: constraint-state icons, lines drawn by the tray-line callback.
extern const UiLbCbParam LbCbPprSource, LbCbOhpBin, LbCbCovBin, LbCbCidBin;
// Finishing lists: constraint-state icons and a picture per choice.
extern const UiLbCbParam Lbcb_Staple, Lbcb_Punch, Lbcb_FoldPaper, Lbcb_PboDivision;

extern const UiRadioTbl RadioTblPunchHolesNum, RadioTblDirectionOfZ_Folding, RadioTblDirectionOfFolding,
    RadioTblFprDirection, RadioTblMixPunchHolesNum;

extern const UiIconParam IconMnlOrt, IconCviPaperOrient;
extern const UiTextParam TextMixMixPaperSize, TextMixMixStapleHelp, TxtCvi;
extern const UiHelpTextParam HelpStrOhpHlp, HelpStrFprHelp;
