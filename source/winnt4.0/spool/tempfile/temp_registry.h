// The machine-wide list of kvtspool's temporary files under HKLM: root + "TempFile\" + the file's
// path with '\' written as '/'. Each job carries its own root (from its printer's device
// description), so concurrent jobs of different printers never share a list by accident.
// Results: 0 success, -1 failure.
#pragma once

#include "platform/win/types.h"

inline constexpr size_t kTempRootChars = 128;  // at most 127 characters and the terminator
inline constexpr WCHAR kDefaultTempRoot[] = u"Software\\Talvo Brennic\\QV KVT Printer Driver\\";

// Copies a root (its trailing '\' included) into a job's buffer; an over-long root is refused and
// the buffer keeps its value.
int TFReg_SetRegRoot(WCHAR (&jobRoot)[kTempRootChars], LPCWSTR root);
int TFReg_Entry(LPCWSTR root, LPCWSTR path);
int TFReg_Delete(LPCWSTR root, LPCWSTR path);
// Deletes every listed file that still exists and unlists it; 0 when the list was gone through.
int TFReg_TryAllDelete(LPCWSTR root);

void ConvertEntoSura(LPWSTR path);
void ConvertSuratoEn(LPWSTR path);
bool IsTempFile(LPCWSTR path);
int TempFileDelete(LPCWSTR path);
