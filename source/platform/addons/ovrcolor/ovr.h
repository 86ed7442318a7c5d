// The interface of the outside colour library, as its client binds it by name. Results are 16-bit,
// 0 for success.
//
// The stand-in's conversion: between CreateParam_Begin (mode 1) and CreateParam_End it learns the
// darkest and lightest value of each channel over the 24-bit B, G, R images it is shown; ColorConvert
// then stretches every channel linearly so that those values become 0 and 255. Mode 0 and a run that
// saw no image convert nothing (the output is the input).
#pragma once

#include "platform/win/types.h"

using OvrHandle = void*;
inline constexpr WORD kOvrOk = 0;
inline constexpr WORD kOvrFailed = 1;
inline constexpr BYTE kOvrModeStretch = 1;

extern "C" {
using PFN_Ovr_LoadOvr32 = OvrHandle (*)(LPCWSTR dataPath);
using PFN_Ovr_FreeOvr32 = WORD (*)(OvrHandle handle);
using PFN_Ovr_CreateParam_Begin32 = WORD (*)(OvrHandle handle, BYTE mode);
using PFN_Ovr_CreateParam32 = WORD (*)(OvrHandle handle, const BYTE* data, LONG width, LONG height);
using PFN_Ovr_CreateParam_End32 = WORD (*)(OvrHandle handle);
using PFN_Ovr_DeleteParam32 = WORD (*)(OvrHandle handle);
using PFN_Ovr_ColorConvert32 = WORD (*)(OvrHandle handle, const BYTE* data, BYTE* out, LONG width, LONG height);
}
