/*
 * Answers the Windows token and SID calls from a small model inside the process. A token carries
 * no data: its handle only proves that it was opened, and the group list is built afresh at each
 * query from one administrator flag. A caller opens the token, asks for the size of the groups,
 * asks again with a buffer, and compares the SIDs in it with one it has built. The SID functions
 * work on plain bytes and need no token.
 */
#include "platform/win/security.h"

#include "platform/win/facts.h"
#include "platform/win/kernel_object.h"
#include "platform/win/system.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kvt::win {
namespace {

constexpr BYTE kMaxSubAuthorities = 15;

// Empty on purpose: the type alone lets FindHandleAs tell a token from other kernel objects.
class TokenObject : public KernelObject {};

std::atomic<bool> g_administrator{false};

// A SID in its binary form: revision, count, 6-byte authority, 32-bit sub-authorities.
std::vector<BYTE> MakeSid(const std::array<BYTE, 6>& authority, std::initializer_list<DWORD> subs) {
  // Eight bytes of header and four for each sub-authority: two of them make 16 bytes.
  std::vector<BYTE> sid(8 + 4 * subs.size());
  sid[0] = 1;
  sid[1] = static_cast<BYTE>(subs.size());
  std::memcpy(sid.data() + 2, authority.data(), authority.size());
  size_t offset = 8;
  for (DWORD sub : subs) {
    std::memcpy(sid.data() + offset, &sub, 4);
    offset += 4;
  }
  return sid;
}

std::vector<std::vector<BYTE>> UserGroups() {
  std::vector<std::vector<BYTE>> groups = {
      MakeSid({0, 0, 0, 0, 0, 1}, {SECURITY_WORLD_RID}),
      MakeSid({0, 0, 0, 0, 0, 5}, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}),
      MakeSid({0, 0, 0, 0, 0, 5}, {SECURITY_AUTHENTICATED_USER_RID}),
  };
  if (g_administrator) groups.push_back(MakeSid({0, 0, 0, 0, 0, 5}, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}));
  return groups;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

void ResetSecurityFacts() { g_administrator = false; }

}  // namespace kvt::win

namespace kvt::test {

// Takes effect at the next query, also for tokens that are already open.
void SetUserIsAdministrator(bool administrator) { kvt::win::g_administrator = administrator; }

}  // namespace kvt::test

using namespace kvt::win;

extern "C" {

HANDLE WINAPI GetCurrentProcess() { return INVALID_HANDLE_VALUE; }

// The access mask is ignored. Each call makes a new token object with a handle of its own.
BOOL WINAPI OpenProcessToken(HANDLE process, DWORD, PHANDLE token) {
  if (process != GetCurrentProcess() || token == nullptr) return Fail(ERROR_INVALID_HANDLE);
  *token = AddHandle(std::make_shared<TokenObject>());
  return TRUE;
}

BOOL WINAPI GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information,
                                DWORD length, PDWORD returnLength) {
  if (!FindHandleAs<TokenObject>(token)) return Fail(ERROR_INVALID_HANDLE);
  if (informationClass != TokenGroups || returnLength == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::vector<std::vector<BYTE>> groups = UserGroups();
  // TOKEN_GROUPS already contains one array entry, so the count starts at the array's offset. With
  // 64-bit pointers, three groups take 8 + 3 * 16 = 56 bytes, and their SIDs of 12, 16 and 12
  // bytes bring the total to 96.
  size_t header = offsetof(TOKEN_GROUPS, Groups) + groups.size() * sizeof(SID_AND_ATTRIBUTES);
  size_t needed = header;
  for (const auto& sid : groups) needed += sid.size();
  *returnLength = static_cast<DWORD>(needed);
  // The size has been stored by now, so a first call with a null buffer fails but tells the caller
  // how much to allocate.
  if (information == nullptr || length < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  auto* out = static_cast<BYTE*>(information);
  auto* result = static_cast<TOKEN_GROUPS*>(information);
  result->GroupCount = static_cast<DWORD>(groups.size());
  BYTE* next = out + header;
  for (size_t i = 0; i < groups.size(); ++i) {
    std::memcpy(next, groups[i].data(), groups[i].size());
    // The pointer leads into the caller's own buffer: the SID lives as long as that buffer, must
    // not go to FreeSid, and does not follow if the bytes are copied elsewhere.
    result->Groups[i].Sid = next;
    result->Groups[i].Attributes = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;
    next += groups[i].size();
  }
  return TRUE;
}

BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD sub0, DWORD sub1,
                                     DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7,
                                     PSID* sid) {
  // Eight is the number of sub-authority parameters, a lower limit than the 15 that IsValidSid
  // accepts.
  if (authority == nullptr || sid == nullptr || count == 0 || count > 8) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD subs[8] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
  auto* bytes = static_cast<BYTE*>(std::malloc(8 + 4 * count));
  if (bytes == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  bytes[0] = 1;
  bytes[1] = count;
  std::memcpy(bytes + 2, authority->Value, 6);
  // Only the first count values are copied; the remaining arguments are ignored.
  std::memcpy(bytes + 8, subs, 4 * count);
  *sid = bytes;
  return TRUE;
}

// Takes only what AllocateAndInitializeSid returned, which comes from malloc. Null is allowed.
PVOID WINAPI FreeSid(PSID sid) {
  std::free(sid);
  return nullptr;
}

// Looks at the revision and the count alone. The caller must make sure that the bytes the count
// promises are really there.
BOOL WINAPI IsValidSid(PSID sid) {
  auto* bytes = static_cast<const BYTE*>(sid);
  return bytes != nullptr && bytes[0] == 1 && bytes[1] <= kMaxSubAuthorities;
}

DWORD WINAPI GetLengthSid(PSID sid) {
  return IsValidSid(sid) ? 8 + 4 * static_cast<const BYTE*>(sid)[1] : 0;
}

// FALSE has two meanings: for two valid but different SIDs the last error is left as it was, and
// only an invalid one sets it. Comparing the lengths first keeps memcmp within the shorter SID.
BOOL WINAPI EqualSid(PSID first, PSID second) {
  if (!IsValidSid(first) || !IsValidSid(second)) return Fail(ERROR_INVALID_PARAMETER);
  DWORD length = GetLengthSid(first);
  return length == GetLengthSid(second) && std::memcmp(first, second, length) == 0;
}

}  // extern "C"
