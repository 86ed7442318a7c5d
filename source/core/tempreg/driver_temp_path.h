// The driver's temporary files (the document-property file, the fax address file): made by
// GetTempFileNameW with the prefix "QVF" ("QVF<hex>.tmp") in the first folder that answers of the
// temporary, Windows, system and current directories, else named "c:\qvfdp.tmp" (document
// properties) or "c:\qvfot.tmp" (fax addresses), each made for the user alone while nobody holds
// it. Their paths travel inside devmodes, which applications, documents from elsewhere and outside
// programs hand in: every reader, writer and cleaner opens only paths of exactly these forms, so
// that such a path can neither make the driver read, empty or delete another file nor reach out to
// a network share.
#pragma once

#include "platform/win/types.h"

#include <vector>

// The names used when no temporary file can be made.
inline constexpr char16_t kDrvTmpDocPropFallback[] = u"c:\\qvfdp.tmp";
inline constexpr char16_t kDrvTmpFaxAddressFallback[] = u"c:\\qvfot.tmp";

// Makes a new empty temporary file and writes its path (MAX_PATH characters of room); 0 on failure.
BOOL drvtmp_CreateFile(LPWSTR path);
// The same, made exclusively under a new unique name for the user alone (its owner-only security
// descriptor leaves every other account out): for files that hold passwords. When no such name can
// be made, the fallback name (one of the two above, or null for none) when no file holds it yet,
// made for the user alone too. 0 on failure.
BOOL drvtmp_CreatePrivateFile(LPWSTR path, LPCWSTR fallback = nullptr);
// 1 when the path is one of the driver's own temporary names (compared without case): a name of the
// pattern directly inside the folder the files are made in (no "." or ".." parts, no other folder),
// or one of the two fallback names.
BOOL drvtmp_IsDriverTempPath(LPCWSTR path);
// Opens a file whose path passes drvtmp_IsDriverTempPath, never through a link;
// INVALID_HANDLE_VALUE for any other path or when it cannot be opened.
HANDLE drvtmp_OpenFile(LPCWSTR path, DWORD access, DWORD disposition);
// The whole content of such a file; false when it is larger than largest bytes or cannot be read
// completely.
bool drvtmp_ReadFile(LPCWSTR path, DWORD largest, std::vector<BYTE>* data);
