// The fax destination block (FaxAddressInfo: a header and one record per destination) and the
// sender record. Stored in files and printer data and sent in the stream: packed, little-endian.
#pragma once

#include "platform/win/types.h"

#include <cstddef>

#pragma pack(push, 1)

struct FaxAddressHeaderInfo {
  WCHAR tag[8];  // "TLVX001"
  WORD count;
  WCHAR title[41];
  WCHAR comment[671];
};
static_assert(sizeof(FaxAddressHeaderInfo) == 1442);
static_assert(offsetof(FaxAddressHeaderInfo, count) == 16);
static_assert(offsetof(FaxAddressHeaderInfo, title) == 18);
static_assert(offsetof(FaxAddressHeaderInfo, comment) == 100);

struct FaxAddressData {
  WORD numberKind;  // 1 short-dial number
  WCHAR number[129];
  WORD lineKind;
  WCHAR name[41];
  WCHAR company[83];
  WORD commMode;     // 0, 1, 2
  WORD commSetting;  // 0 normal, 1 confidential box, 2 relay
  WORD boxNumber;
  WCHAR boxPassword[9];
  WORD relayStation;
  WORD relayOutput;
  WCHAR relayNumbers[60];
  WCHAR fCode[21];
  WCHAR pCode[21];
};
static_assert(sizeof(FaxAddressData) == 742);
static_assert(offsetof(FaxAddressData, number) == 2);
static_assert(offsetof(FaxAddressData, lineKind) == 260);
static_assert(offsetof(FaxAddressData, name) == 262);
static_assert(offsetof(FaxAddressData, company) == 344);
static_assert(offsetof(FaxAddressData, commMode) == 510);
static_assert(offsetof(FaxAddressData, boxPassword) == 516);
static_assert(offsetof(FaxAddressData, relayStation) == 534);
static_assert(offsetof(FaxAddressData, relayNumbers) == 538);
static_assert(offsetof(FaxAddressData, fCode) == 658);
static_assert(offsetof(FaxAddressData, pCode) == 700);

struct FaxSenderInfo {
  WCHAR registrationName[41];
  WCHAR senderName[41];
  WCHAR company[209];
  WCHAR telephone[31];
  WCHAR faxNumber[31];
};
static_assert(sizeof(FaxSenderInfo) == 706);
static_assert(offsetof(FaxSenderInfo, senderName) == 82);
static_assert(offsetof(FaxSenderInfo, company) == 164);
static_assert(offsetof(FaxSenderInfo, telephone) == 582);
static_assert(offsetof(FaxSenderInfo, faxNumber) == 644);

#pragma pack(pop)

inline constexpr char16_t kFaxAddressTag[] = u"TLVX001";
inline constexpr DWORD kFaxAddressHeaderSize = sizeof(FaxAddressHeaderInfo);
inline constexpr DWORD kFaxAddressDataSize = sizeof(FaxAddressData);
// The saved length is 16 bits: 1442 + 86 x 742 = 65254 is the most that fits.
inline constexpr WORD kFaxMaxDestinations = 86;

constexpr DWORD FaxAddressInfoSize(DWORD count) { return kFaxAddressHeaderSize + count * kFaxAddressDataSize; }

// Outside-line prefixes and switches, from printer data.
struct LineKitInfo {
  DWORD item4111;
  WCHAR textA[6];
  WORD switchA;
  WCHAR textB[6];
  WORD switchB;
  WORD switchC;
};
