// Form registration files: between FF DE and FF DD the device bytes also go into "<folder>\<form
// name>.zfd", which the printer interface later sends again as a registered form.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"

// Answers of the form warnings: the user chose OK (print without the form file) or Cancel.
inline constexpr int kFormWarningPrint = -1;
inline constexpr int kFormWarningCancel = -2;

// FF DE: 0 (with or without a form file), -1 when the user cancels the job.
int jobOutput_changeSpool_forFormRegister(SplJobContext* context);
// FF DD: the form file is closed; always 0.
int jobOutput_stopSpool_forFormRegister(SplJobContext* context);

// Makes every missing folder of the path: 0 when it is there afterwards (or the path is empty), else
// the answer of the warning.
int _CreateFormDirectory(HINSTANCE resourceInstance, LPCWSTR path);
// One folder: 0 when made or already a folder of its own (never a link), else the warning's answer.
int _CreateDirectoryForForm(HINSTANCE resourceInstance, LPCWSTR path);
int _FormWarningMsg(LPCWSTR text);
// A form name that names a file in the form folder and nothing else: not empty, no separator
// ('/', '\', the yen sign), no drive colon and no "..".
bool FormNameIsBare(LPCWSTR name);
