// Kernel object handles: files, mappings, threads, events and find handles share one handle table
// and are all released with CloseHandle.
#pragma once

#include "platform/win/types.h"

// Shared by every creating call (files, events, threads, registry keys); the stand-in ignores it.
#ifndef KVT_SECURITY_ATTRIBUTES_DEFINED
#define KVT_SECURITY_ATTRIBUTES_DEFINED
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
#endif

extern "C" {

// Releases any kernel object handle; FALSE with ERROR_INVALID_HANDLE for an unknown or closed one.
BOOL WINAPI CloseHandle(HANDLE object);

}  // extern "C"
