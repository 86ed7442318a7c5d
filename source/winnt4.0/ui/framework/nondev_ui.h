// Saving a sheet's non-device data with its fax recipients, and the driver temp files they go to.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

struct UiFaxAdrInfo;  // the fax send sheet's recipients (fax variant)

// Temp file kinds: the document-property file and the fax address file.
inline constexpr int kTempDocProp = 2, kTempFaxAddress = 4;
// Makes a new empty file of the driver's temp-file form ("QVF<hex>.tmp") and writes its path
// (MAX_PATH characters of room); when none can be made, the kind's fixed name ("c:\qvfdp.tmp",
// "c:\qvfot.tmp" for kind 4) while no file holds it. The document-property and recipient files hold
// box passwords, so either file is made exclusively and is the user's alone. 0 when neither can be made.
BOOL MakeTempFileName(LPWSTR path, int kind);
// Keeps a document-property file path only when it is one of the driver's own existing temp files;
// otherwise a fresh temp file is made and its path written over it. 0 when none can be made.
BOOL ui_UsableDocPropPath(LPWSTR path);
// The fax recipients (fax variant; may be null) as the "TLVX001" block, then the core's save into the
// file at path, or into the printer data without a path. 1 / 0.
BOOL uiNonDev_SaveNonDevDat(HANDLE printer, CdddHandle* ddd, LPCWSTR path, const UiFaxAdrInfo* fax,
                            const NONDEVDAT* nonDev, const BYTE* hiddenMark, DWORD hiddenMarkBytes);

// Where uiNonDev_LoadNonDevDat reads: the document-property file, or the printer data. The
// printer data are read alike whether or not the devmode says (item 0x1B7) that its data were
// last kept in a file; modes 1 and 3 are that flag's forms.
enum NonDevLoadMode : int {
  kNonDevLoadFile = 0,
  kNonDevLoadPrinterFlagged = 1,
  kNonDevLoadPrinter = 2,
  kNonDevLoadPrinterFromFile = 3,
};
// The printer-data mode of a devmode whose item 0x1B7 is keptInFile.
inline int uiNonDev_PrinterLoadMode(LONG keptInFile) {
  return keptInFile == 1 ? kNonDevLoadPrinterFromFile : kNonDevLoadPrinter;
}
// Loads the non-device data, the hidden-mark block (new, the caller frees it; may be null) and,
// with a fax record (fax variant), the recipients of the fax block into it. The file mode needs
// a path, the printer-data modes take none. 0 on any failure, with nonDev, fax and the out block
// left as they were before the call (the out block null).
BOOL uiNonDev_LoadNonDevDat(HANDLE printer, CdddHandle* ddd, LPCWSTR path, int mode, UiFaxAdrInfo* fax,
                            NONDEVDAT* nonDev, BYTE** hiddenMark, DWORD* hiddenMarkBytes);
