/*
 * Turns the one accepted SDDL text into a small LocalAlloc block marked with an eight-byte tag,
 * and later recognises such a block by comparing the tag. The tag is the block's whole content; no
 * ACL or owner is stored.
 */
#include "platform/win/security_descriptor.h"

#include "platform/win/memory.h"
#include "platform/win/system.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::u16string_view kOwnerOnly = u"D:P(A;;FA;;;OW)";
constexpr char kOwnerOnlyTag[8] = {'K', 'V', 'T', 'S', 'D', 'O', 'W', 'N'};

struct OwnerOnlyDescriptor {
  char tag[8];
};

}  // namespace

BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR text, DWORD revision,
                                                                  PSECURITY_DESCRIPTOR* descriptor, PULONG size) {
  // Cleared before the checks, so a failing call leaves null rather than an old pointer.
  if (descriptor != nullptr) *descriptor = nullptr;
  if (text == nullptr || descriptor == nullptr || revision != SDDL_REVISION_1 || std::u16string_view(text) != kOwnerOnly) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* made = static_cast<OwnerOnlyDescriptor*>(LocalAlloc(LMEM_FIXED, sizeof(OwnerOnlyDescriptor)));
  if (made == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::memcpy(made->tag, kOwnerOnlyTag, sizeof kOwnerOnlyTag);
  *descriptor = made;
  if (size != nullptr) *size = sizeof(OwnerOnlyDescriptor);
  return TRUE;
}

namespace kvt::win {

// A non-null pointer must lead to at least eight readable bytes, since the tag is compared without
// any size check.
bool IsOwnerOnlyDescriptor(const void* descriptor) {
  return descriptor != nullptr &&
         std::memcmp(static_cast<const OwnerOnlyDescriptor*>(descriptor)->tag, kOwnerOnlyTag, sizeof kOwnerOnlyTag) == 0;
}

}  // namespace kvt::win
