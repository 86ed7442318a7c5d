// The process token, as far as the driver asks it: the groups of the user, to tell an administrator.
// Whether the user is an administrator is a system fact set from tests (SetUserIsAdministrator).
#pragma once

#include "platform/win/handle.h"
#include "platform/win/types.h"

#define TOKEN_QUERY 0x0008

#define SE_GROUP_MANDATORY 0x00000001
#define SE_GROUP_ENABLED_BY_DEFAULT 0x00000002
#define SE_GROUP_ENABLED 0x00000004

#define SECURITY_WORLD_RID 0x00000000
#define SECURITY_AUTHENTICATED_USER_RID 0x0000000B
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220
#define DOMAIN_ALIAS_RID_USERS 0x00000221
#define SECURITY_WORLD_SID_AUTHORITY {0, 0, 0, 0, 0, 1}
#define SECURITY_NT_AUTHORITY {0, 0, 0, 0, 0, 5}

enum TOKEN_INFORMATION_CLASS { TokenUser = 1, TokenGroups = 2 };

struct SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];
};
using PSID_IDENTIFIER_AUTHORITY = SID_IDENTIFIER_AUTHORITY*;
using PSID = void*;

// Never stored or sent: natural layout, the SIDs lie in the same buffer after the array.
struct SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
};

struct TOKEN_GROUPS {
  DWORD GroupCount;
  SID_AND_ATTRIBUTES Groups[1];
};
using PTOKEN_GROUPS = TOKEN_GROUPS*;

extern "C" {

// The pseudo handle of this process ((HANDLE)-1, as on Windows).
HANDLE WINAPI GetCurrentProcess();
// The token is a kernel object handle (CloseHandle). Only this process's token exists.
BOOL WINAPI OpenProcessToken(HANDLE process, DWORD access, PHANDLE token);
// TokenGroups only; a short buffer answers ERROR_INSUFFICIENT_BUFFER with the size in returnLength.
BOOL WINAPI GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information,
                                DWORD length, PDWORD returnLength);
BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount, DWORD sub0,
                                     DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6,
                                     DWORD sub7, PSID* sid);
PVOID WINAPI FreeSid(PSID sid);
BOOL WINAPI EqualSid(PSID first, PSID second);
BOOL WINAPI IsValidSid(PSID sid);
DWORD WINAPI GetLengthSid(PSID sid);

}  // extern "C"
