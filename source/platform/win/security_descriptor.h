// Security descriptors, as far as files use them: the stand-in knows the owner-only form, a
// protected DACL that grants the owner full access and nobody else anything ("D:P(A;;FA;;;OW)"),
// which a new file takes as host mode 0600. Every other SDDL text is refused.
#pragma once

#include "platform/win/types.h"

#define SDDL_REVISION_1 1

using PSECURITY_DESCRIPTOR = void*;

// The descriptor of an SDDL text as a new LocalAlloc block (LocalFree frees it) and its size (size
// may be null). FALSE with ERROR_INVALID_PARAMETER for a text or revision the stand-in does not know.
BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR text, DWORD revision,
                                                                  PSECURITY_DESCRIPTOR* descriptor, PULONG size);

namespace kvt::win {
// True for a descriptor made from the owner-only text.
bool IsOwnerOnlyDescriptor(const void* descriptor);
}  // namespace kvt::win
