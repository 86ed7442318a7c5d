// The records that cross to the outside fax recipient dialog library: every text ANSI in the
// system code page, NUL-terminated inside its field; packed, little-endian.
#pragma once

#include "platform/win/types.h"

#include <cstddef>

#pragma pack(push, 1)

struct FaxRecipDialogInfo {
  CHAR addressBook[261];  // item 0x707 without a leading colon
  CHAR helpFile[261];     // the driver's help file
  CHAR registryKey[261];  // under HKCU: printer-information string 33 and string 4639
  LONG language;         // the decimal text of string 5146
};
static_assert(sizeof(FaxRecipDialogInfo) == 787);
static_assert(offsetof(FaxRecipDialogInfo, helpFile) == 261);
static_assert(offsetof(FaxRecipDialogInfo, registryKey) == 522);
static_assert(offsetof(FaxRecipDialogInfo, language) == 783);

struct FaxRecipLineInfoMb {
  DWORD item100F;
  CHAR outsideNumber[6];  // item 0x1415
  WORD outsidePort;       // item 0x1416
  CHAR extensionNumber[6];  // item 0x1417
  WORD extensionPort;     // item 0x1418
  WORD noLinePort;        // item 0x1419
};
static_assert(sizeof(FaxRecipLineInfoMb) == 22);
static_assert(offsetof(FaxRecipLineInfoMb, outsidePort) == 10);
static_assert(offsetof(FaxRecipLineInfoMb, extensionNumber) == 12);
static_assert(offsetof(FaxRecipLineInfoMb, extensionPort) == 18);
static_assert(offsetof(FaxRecipLineInfoMb, noLinePort) == 20);

struct FaxRecipAddressMb {
  SHORT numberKind;
  CHAR number[129];
  SHORT lineKind;
  CHAR name[41];
  CHAR company[83];
  SHORT commMode;  // the library's coding (FaxComMode)
  SHORT commSetting;
  SHORT boxNumber;
  CHAR boxPassword[9];
  SHORT relayStation;
  SHORT relayOutput;
  CHAR relayNumbers[60];
  CHAR fCode[21];
  CHAR pCode[21];
};
static_assert(sizeof(FaxRecipAddressMb) == 378);
static_assert(offsetof(FaxRecipAddressMb, number) == 2);
static_assert(offsetof(FaxRecipAddressMb, lineKind) == 131);
static_assert(offsetof(FaxRecipAddressMb, name) == 133);
static_assert(offsetof(FaxRecipAddressMb, company) == 174);
static_assert(offsetof(FaxRecipAddressMb, commMode) == 257);
static_assert(offsetof(FaxRecipAddressMb, commSetting) == 259);
static_assert(offsetof(FaxRecipAddressMb, boxNumber) == 261);
static_assert(offsetof(FaxRecipAddressMb, boxPassword) == 263);
static_assert(offsetof(FaxRecipAddressMb, relayStation) == 272);
static_assert(offsetof(FaxRecipAddressMb, relayOutput) == 274);
static_assert(offsetof(FaxRecipAddressMb, relayNumbers) == 276);
static_assert(offsetof(FaxRecipAddressMb, fCode) == 336);
static_assert(offsetof(FaxRecipAddressMb, pCode) == 357);

#pragma pack(pop)

// Flags of the call.
inline constexpr DWORD kFaxRecipFlagG4 = 0x1;              // item 0x1010 non-zero
inline constexpr DWORD kFaxRecipFlagSimpleController = 0x2;  // fax controller kind 1

// The library's results.
inline constexpr LONG kFaxRecipAccepted = 0;
inline constexpr LONG kFaxRecipCancelled = -1;
inline constexpr LONG kFaxRecipBookUnreadable = 1;  // warning 5007
inline constexpr LONG kFaxRecipBookMalformed = 3;   // warning 5008
inline constexpr LONG kFaxRecipNoExport = 8001;     // the library lacks FaxRecipShowDialog

// The library's one export. The count is 32-bit and zeroed before the call, so a library that
// writes only 16 bits of it still reads back right; the last argument is reserved, always null.
using FaxRecipShowDialogProc = LONG(WINAPI*)(HWND owner, const FaxRecipDialogInfo* info, DWORD flags,
                                              const FaxRecipLineInfoMb* line, WORD maxCount,
                                              FaxRecipAddressMb* records, DWORD* count, void* reserved);
inline constexpr char kFaxRecipShowDialogName[] = "FaxRecipShowDialog";
