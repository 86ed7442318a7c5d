// The application's private escapes (0x1071-0x1078): a gate an application opens first, coded
// images sent as they are, a page colour mode switch, layout values it may query or force for its job, and extended hidden-mark data.
// Results: 1 success; 0 function not available; -1 missing argument; -2 unknown gate sub-command;
// -3 unknown function or value; -4 bad size; -5 bad value; -6 not allowed now.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

struct PescFuncInfo {
  WORD function;
  WORD escape;
  DWORD lowestVersion;
  DWORD w1;
  DWORD w2;
  DWORD w3;
};

inline constexpr ULONG kPescGate = 0x1071;
inline constexpr ULONG kPescLast = 0x1078;

// 0 with the row of a function this job may use, else -1.
INT PDL_pesc_getFuncInfo(Pdev* pdev, WORD function, PescFuncInfo* out);
// The escape's answer; 0x1075-0x1077 answer 0.
INT pesc_Escape(Pdev* pdev, ULONG escape, ULONG inSize, const BYTE* in, ULONG outSize, BYTE* out);

// At job set-up the forced layout values go into the devmode; at the job's end it gets its own back.
void pesc_ctl_forceDevMode(Pdev* pdev);
void pesc_ctl_restoreDevMode(Pdev* pdev);

}  // namespace kvt::render
