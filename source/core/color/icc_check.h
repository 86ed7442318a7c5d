// The check that a profile file is an ICC profile the driver can use, reading its first 132 bytes.
#pragma once

#include "platform/win/types.h"

// 0 usable profile; -1 no path; -2 the file cannot be opened; -3 fewer than 132 bytes could be read;
// -5 the signature is not "acsp"; -6 the colour space is not "RGB " or the class is neither "mntr"
// nor "scnr"; -7 the connection space is neither "XYZ " nor "Lab "; -4 all checks passed but closing
// the file failed. The path is ANSI.
int cil_Check_ICC_Prof(LPCSTR path);
