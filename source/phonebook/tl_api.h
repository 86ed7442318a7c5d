// kvtphone: the fax phone-book library for outside programs. Plain C interface; every text is
// ANSI in the system code page (Shift-JIS on the target systems), zero-terminated within its field.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

// C linkage keeps the plain function names that outside programs look up, and default visibility
// exports them even when the library is built with hidden symbols.
#define KVTPHONE_API extern "C" __attribute__((visibility("default")))

// Opaque to callers, who only pass the pointer back. The open phone book, the walks and the
// settings all live behind it, so two contexts do not share a walk.
struct FaxUtl;

#pragma pack(push, 1)

// Each text field is one byte wider than the longest text of its record slot: name has 41 bytes
// for 40 characters' worth of text plus the zero. The field order is not the record's text order,
// since speedDial, fCode and fCodePassword match the extension texts, so copying has to go field
// by field.
struct KojinInfo {
  WORD numberA;
  WORD numberB;
  char name[41];
  char reading[81];
  char company[83];
  char faxNumber[101];
  char speedDial[4];
  char extra4[33];
  char extra5[257];
  char extra6[65];
  char fCode[21];
  char fCodePassword[21];
  char boxNumber[17];
  char boxPassword[17];
  char extra9[17];
  char relayStation[17];
  char relayNumbers[65];
  char extra12[17];
  BYTE lineKind;  // 0 outside line, 1 inside line, 2 none
  BYTE favourite;  // 0..5
  BYTE commMode;
  BYTE option;
  BYTE commSetting;  // 0 none, 1 box, 2 relay
  BYTE relayOutput;
};
// Outside programs are compiled against this exact layout. The size is odd, which holds only under
// pack(1); default alignment would add a byte at the end.
static_assert(sizeof(KojinInfo) == 867);
// For speedDial the sum is 4 + 41 + 81 + 83 + 101 = 310; a changed width in any earlier field
// breaks the build here.
static_assert(offsetof(KojinInfo, speedDial) == 310 && offsetof(KojinInfo, fCode) == 669);
static_assert(offsetof(KojinInfo, extra12) == 844 && offsetof(KojinInfo, lineKind) == 861);

// The members themselves are not part of this struct: TL_readGroupMember yields them one by one,
// and TL_writeGroup takes them as a separate id array.
struct GroupInfo {
  WORD numberA;
  WORD numberB;
  char name[41];
  char reading[81];
  WORD memberCount;
  BYTE favourite;
};
static_assert(sizeof(GroupInfo) == 129);
// The two numbers and two texts give 4 + 41 + 81 = 126. The count and the favourite byte bring the
// total to 129.
static_assert(offsetof(GroupInfo, memberCount) == 126);

// The entry shape shared by the tab walk, the search walk and the group member walk. It carries
// the id, which KojinInfo lacks because TL_readKojin gets it as an argument.
struct SrchData {
  WORD id;
  char name[41];
  char reading[81];
  char company[83];
  char faxNumber[101];
  char speedDial[4];
  char extra4[33];
  char extra5[257];
  char extra6[65];
};
static_assert(sizeof(SrchData) == 667);
static_assert(offsetof(SrchData, faxNumber) == 207 && offsetof(SrchData, extra6) == 602);

struct KeyWordInfo {
  WORD count;
  char keywords[10][82];
};
static_assert(sizeof(KeyWordInfo) == 822);

struct PhoneBookColumn {
  INT valid;
  WORD width[5];
};
// Packing matters here: 4 + 5 * 2 = 14, where default alignment of the INT would round up to 16.
static_assert(sizeof(PhoneBookColumn) == 14);

struct PhoneBookSort {
  INT valid;
  INT item;
  INT order;
};
static_assert(sizeof(PhoneBookSort) == 12);

struct RecipentsColumn {
  INT valid;
  WORD width[3];
};
// Packed size is 4 + 3 * 2 = 10 rather than 12 with default alignment.
static_assert(sizeof(RecipentsColumn) == 10);

struct SearchInfo {
  INT valid;
  WORD category;
  WORD option;
};
static_assert(sizeof(SearchInfo) == 8);

#pragma pack(pop)

// Context.
KVTPHONE_API FaxUtl* TL_CreateFaxUtl();
KVTPHONE_API void TL_DestroyFaxUtl(FaxUtl* utl);

// Phone book.
KVTPHONE_API SHORT TL_createDataBase(FaxUtl* utl, LPCSTR path);
// Fails while a phone book is already open in this context, so close that one first. The same
// holds for TL_createDataBase.
KVTPHONE_API SHORT TL_openDataBase(FaxUtl* utl, LPCSTR path);
KVTPHONE_API SHORT TL_closeDataBase(FaxUtl* utl, SHORT discard);
KVTPHONE_API SHORT TL_readDataCount(FaxUtl* utl, WORD* individuals, WORD* groups);
// Returns 1 for a "0200" book, 0 for the older form and -1 on failure, so 0 is an answer here and
// not just success.
KVTPHONE_API SHORT TL_getFileVersion(FaxUtl* utl);

// Entries.
KVTPHONE_API SHORT TL_readKojin(FaxUtl* utl, KojinInfo* info, WORD id);
KVTPHONE_API SHORT TL_writeKojin(FaxUtl* utl, const KojinInfo* info, WORD* id, SHORT tagNumber);
KVTPHONE_API SHORT TL_openGroup(FaxUtl* utl, WORD id);
// This and TL_readGroupMember work on the group chosen by TL_openGroup; a context holds one group
// walk at a time.
KVTPHONE_API SHORT TL_readGroupData(FaxUtl* utl, GroupInfo* info);
KVTPHONE_API SHORT TL_readGroupMember(FaxUtl* utl, SrchData* member);
KVTPHONE_API SHORT TL_closeGroup(FaxUtl* utl);
KVTPHONE_API SHORT TL_writeGroup(FaxUtl* utl, const GroupInfo* info, WORD* id, WORD memberCount,
                                 const WORD* memberIds);

// Tabs and walks.
KVTPHONE_API SHORT TL_openTag(FaxUtl* utl, BYTE tag);
// Sets the count to 0 before anything else is checked, so it is defined even when the call fails.
KVTPHONE_API SHORT TL_readTagWeightCount(FaxUtl* utl, BYTE tag, WORD* count);
KVTPHONE_API SHORT TL_readTagData(FaxUtl* utl, SrchData* data, BYTE tag);
KVTPHONE_API SHORT TL_closeTag(FaxUtl* utl);
KVTPHONE_API SHORT TL_beginSRCH(FaxUtl* utl, WORD* total);
KVTPHONE_API SHORT TL_readSrchData(FaxUtl* utl, SrchData* data);
KVTPHONE_API SHORT TL_endSRCH(FaxUtl* utl);

// Favourite category names.
KVTPHONE_API SHORT TL_readOkonomi(FaxUtl* utl, WORD index, char* buffer);
KVTPHONE_API SHORT TL_writeOkonomi(FaxUtl* utl, WORD index, const char* text);

// Export: mode 1 writes a phone-book file, any other mode CSV.
KVTPHONE_API SHORT TL_writeSrchData(FaxUtl* utl, const WORD* individualIds, WORD individualCount,
                                    const WORD* groupIds, WORD groupCount, SHORT mode, LPCSTR target,
                                    SHORT* emptyGroup);

// Settings in the user registry.
KVTPHONE_API void TL_ReadFaxFileInfo(FaxUtl* utl, LPCSTR keywordValue);
KVTPHONE_API BOOL TL_WriteFaxFileInfo(FaxUtl* utl, LPCSTR unused);
KVTPHONE_API BOOL TL_WriteKeyWordInfo(FaxUtl* utl, LPCSTR keywordValue);
// No width is passed: the whole internal field is copied, so the buffer must be as large as that
// field and not just as long as the name.
KVTPHONE_API void TL_IniInfoGetFileName(FaxUtl* utl, char* buffer);
KVTPHONE_API void TL_IniInfoGetKeyWordInfo(FaxUtl* utl, KeyWordInfo* info);
// The TL_IniInfoSet functions change only the settings held in the context. TL_WriteFaxFileInfo is
// the call that passes those on to the registry.
KVTPHONE_API void TL_IniInfoSetKeyWordInfo(FaxUtl* utl, const KeyWordInfo* info);
KVTPHONE_API void TL_IniInfoGetCurrSrchItem(FaxUtl* utl, WORD* value);
KVTPHONE_API void TL_IniInfoSetCurrSrchItem(FaxUtl* utl, WORD value);
KVTPHONE_API void TL_IniInfoGetCurrSrchKeyWord(FaxUtl* utl, WORD* value);
KVTPHONE_API void TL_IniInfoSetCurrSrchKeyWord(FaxUtl* utl, WORD value);
KVTPHONE_API void TL_IniInfoGetCurrSrchCondition(FaxUtl* utl, WORD* value);
KVTPHONE_API void TL_IniInfoSetCurrSrchCondition(FaxUtl* utl, WORD value);
KVTPHONE_API void TL_IniInfoGetFuriganaTab(FaxUtl* utl, INT* value);
KVTPHONE_API void TL_IniInfoSetFuriganaTab(FaxUtl* utl, INT value);
KVTPHONE_API void TL_IniInfoGetPhoneBookColumn(FaxUtl* utl, PhoneBookColumn* column);
KVTPHONE_API void TL_IniInfoSetPhoneBookColumn(FaxUtl* utl, const PhoneBookColumn* column);
KVTPHONE_API void TL_IniInfoGetPhoneBookSort(FaxUtl* utl, PhoneBookSort* sort);
KVTPHONE_API void TL_IniInfoSetPhoneBookSort(FaxUtl* utl, const PhoneBookSort* sort);
KVTPHONE_API void TL_IniInfoGetRecipentsColumn(FaxUtl* utl, RecipentsColumn* column);
KVTPHONE_API void TL_IniInfoSetRecipentsColumn(FaxUtl* utl, const RecipentsColumn* column);
KVTPHONE_API void TL_IniInfoGetSearchInfo(FaxUtl* utl, SearchInfo* info);
KVTPHONE_API void TL_IniInfoSetSearchInfo(FaxUtl* utl, const SearchInfo* info);
