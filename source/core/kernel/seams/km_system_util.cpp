// System facts of the kernel build: kvtrender answers the Windows NT 4 class without asking the
// system, and touches no files of its own.
#include "core/util/system_util.h"

BOOL qvlib_isFilePassage(LPCWSTR, DWORD) { return FALSE; }
BOOL drvio_file_delete(LPCWSTR) { return FALSE; }

INT osVer_GetOS(DWORD* code) {
  if (code == nullptr) return -1;
  *code = kOsNt4;
  return 1;
}

// Image colour management came after NT 4.
INT osVer_IsAvaliableICM(DWORD*) { return 0; }
