// The layout tables of UserSettingInfo and the conversion of older stored versions. Kept apart
// from the store so that kvtdma carries them without the registry code.
#include "core/usersettings/user_setting_info.h"

#include "core/devmode/ddm_items.h"

#include <cstring>

namespace {

constexpr WORD kJobOwnerNameType = 0x143A;
constexpr WORD kOwnerTypeAfterReset = 7;

BYTE* UserSettingVersionAt(UserSettingInfo* record, DWORD offset) { return reinterpret_cast<BYTE*>(record) + offset; }
const BYTE* UserSettingVersionAt(const UserSettingInfo* record, DWORD offset) { return reinterpret_cast<const BYTE*>(record) + offset; }

// Clears the field, then copies the low bytes of value; size may be at most 4.
void UserSettingVersionSetWord(UserSettingInfo* record, DWORD offset, DWORD size, DWORD value) {
  std::memset(UserSettingVersionAt(record, offset), 0, size);
  std::memcpy(UserSettingVersionAt(record, offset), &value, size);
}

// The row with id 0 ends the search, so 0 can never be found as an item. Answers null for an id
// the table lacks.
const CurUserRow* FindRow(const CurUserRow* table, WORD id) {
  for (const CurUserRow* row = table; row->id != 0; ++row) {
    if (row->id == id) return row;
  }
  return nullptr;
}

}  // namespace

// These words lie before the document part; version and model name have no row because they do not
// come from items.
const CurUserRow CurUser_HeaderDataTable[] = {
    {0x200B, DdmTypeU16, 2, 2}, {0x200C, DdmTypeU16, 4, 2}, {0x1411, DdmTypeU16, 6, 2}, {0, 0, 0, 0}};

// The rows adjoin without gaps: 74 + 50 = 124, and so on up to 394 + 34 = 428, where the printer
// part's size word begins.
const CurUserRow CurUser_DocDataTable[] = {
    {0x1409, DdmTypeWStr, 74, 50},   {0x140A, DdmTypeWStr, 124, 10}, {0x141A, DdmTypeU16, 134, 2},
    {0x141B, DdmTypeWStr, 136, 258}, {0x1427, DdmTypeWStr, 394, 34}, {0, 0, 0, 0}};

// The single byte at 624 is followed by three unused bytes so that the flags start at 628. Offsets
// are part of the stored format: moving a row would misread records already saved.
const CurUserRow CurUser_PrnDataTable[] = {
    {0x141E, DdmTypeWStr, 432, 66}, {0x141C, DdmTypeWStr, 498, 26}, {0x1429, DdmTypeWStr, 524, 34},
    {0x142F, DdmTypeWStr, 558, 66}, {0x142D, DdmTypeByte, 624, 1},  {0x1431, DdmTypeFlag, 628, 4},
    {0x1433, DdmTypeFlag, 632, 4},  {0x1435, DdmTypeFlag, 636, 4},  {0x143A, DdmTypeU16, 640, 2},
    {0x1436, DdmTypeWStr, 642, 66}, {0x1437, DdmTypeWStr, 708, 34}, {0x1438, DdmTypeWStr, 742, 66},
    {0x143C, DdmTypeWStr, 808, 50}, {0x143E, DdmTypeWStr, 858, 34}, {0x143F, DdmTypeByte, 892, 1},
    {0x1440, DdmTypeWStr, 894, 50}, {0x1441, DdmTypeWStr, 944, 34}, {0, 0, 0, 0}};

// Each id here also has a row of the same size in the document or printer table, which the
// conversion relies on.
const CurUserRow CurUser_Version1Table[] = {
    {0x141E, DdmTypeWStr, 72, 66},  {0x141C, DdmTypeWStr, 138, 26}, {0x1409, DdmTypeWStr, 164, 50},
    {0x140A, DdmTypeWStr, 214, 10}, {0x141A, DdmTypeU16, 224, 2},   {0x141B, DdmTypeWStr, 226, 258},
    {0, 0, 0, 0}};

// An unknown version is refused before anything is copied, so the record is then unchanged.
BOOL VersionUpCurrentUserSettingInfo(const UserSettingInfo* stored, UserSettingInfo* record, BOOL resetFlag) {
  if (stored == nullptr || record == nullptr) return FALSE;
  switch (stored->wVersion) {
    case 1:
      for (const CurUserRow* old = CurUser_Version1Table; old->id != 0; ++old) {
        const CurUserRow* now = FindRow(CurUser_DocDataTable, old->id);
        if (now == nullptr) now = FindRow(CurUser_PrnDataTable, old->id);
        // Only the place differs between the layouts: item 0x1409 moves from offset 164 to 74 with
        // its 50 bytes. The header of the record is not touched.
        std::memcpy(UserSettingVersionAt(record, now->offset), UserSettingVersionAt(stored, old->offset), old->size);
      }
      break;
    case 2:
      // Bytes from 556 on keep what the record held, so the caller must have set defaults. The cut
      // falls inside item 0x1429 (524 to 557), whose last character therefore stays as it was.
      std::memcpy(record, stored, kUserVersion2Bytes);
      break;
    case 3:
      std::memcpy(record, stored, kUserSettingInfoSize);
      break;
    default:
      return FALSE;
  }
  // The stored version is tested, so a version 3 record keeps its own value at offset 640 even
  // with the flag set.
  if (stored->wVersion < kUserSettingInfoVersion && resetFlag) {
    UserSettingVersionSetWord(record, FindRow(CurUser_PrnDataTable, kJobOwnerNameType)->offset, 2, kOwnerTypeAfterReset);
  }
  return TRUE;
}

