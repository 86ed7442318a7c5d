// The exported TL_* functions: argument checks, then the database, walks, export and settings.
#include <algorithm>
#include <cstring>
#include <new>

#include "phonebook/entries.h"
#include "phonebook/export.h"
#include "phonebook/fax_utl.h"
#include "phonebook/tl_api.h"

using namespace kvt::phone;

namespace kvt::phone {

// When memory for the object cannot be had the result is null instead of an exception, so the
// caller has to check it.
FaxUtl* CreateFaxUtl(FileSystem& files, UserRegistry& registry) { return new (std::nothrow) FaxUtl(files, registry); }

}  // namespace kvt::phone

namespace {

// Every entry point that works on the phone book needs one open.
bool HasOpenBook(FaxUtl* utl) {
  // Without a context there is nowhere to record a failure, so the caller sees just the return
  // value.
  if (utl == nullptr) return false;
  if (utl->db.IsOpen()) return true;
  utl->db.Fail(err::kNothingOpen);
  return false;
}

// Memory running out inside the library fails the call rather than leaving it by an exception.
template <typename Call>
SHORT Guarded(FaxUtl* utl, Call call) {
  // The utl pointer must be checked beforehand, as the handler uses it. Only std::bad_alloc is
  // turned into a result; the call's own return value passes through unchanged, so codes other
  // than 0 and -1 reach the caller.
  try {
    return call();
  } catch (const std::bad_alloc&) {
    utl->db.Fail(err::kBuffersNoMemory);
    return kTlFailed;
  }
}

// The walks end whenever a phone book is opened, created or closed.
void EndWalks(FaxUtl* utl) {
  // All three walks belong to the context rather than to the phone book, so they have to be ended
  // by hand or they would carry over to the next one.
  utl->tagWalk.Close();
  utl->searchWalk.End();
  utl->groupWalk.Close();
}

}  // namespace

void TL_DestroyFaxUtl(FaxUtl* utl) {
  // A phone book left open loses its unsaved changes; its working copy is removed.
  delete utl;
}

SHORT TL_createDataBase(FaxUtl* utl, LPCSTR path) {
  // These refusals record no failure, so the last recorded one stays as it was. Testing IsOpen
  // before EndWalks also means that a refused call leaves the walks of the open book alone.
  if (utl == nullptr || path == nullptr || utl->db.IsOpen()) return kTlFailed;
  EndWalks(utl);
  return Guarded(utl, [&] { return utl->db.Create(path); });
}

SHORT TL_openDataBase(FaxUtl* utl, LPCSTR path) {
  if (utl == nullptr || path == nullptr || utl->db.IsOpen()) return kTlFailed;
  // Ended before the attempt, so the walks are closed even when opening fails.
  EndWalks(utl);
  return Guarded(utl, [&] { return utl->db.Open(path); });
}

SHORT TL_closeDataBase(FaxUtl* utl, SHORT discard) {
  if (!HasOpenBook(utl)) return kTlFailed;
  // Any nonzero discard counts as true, not just 1.
  const SHORT result = Guarded(utl, [&] { return utl->db.Close(discard != 0); });
  // After a failed close the walks are left as they were; they end only once the book is really
  // closed.
  if (result == kTlOk) EndWalks(utl);
  return result;
}

SHORT TL_readDataCount(FaxUtl* utl, WORD* individuals, WORD* groups) {
  // HasOpenBook comes first so that a missing book is recorded even if an argument is null too. A
  // null argument alone gives -1 with nothing recorded. The other functions here keep the same
  // order.
  if (!HasOpenBook(utl) || individuals == nullptr || groups == nullptr) return kTlFailed;
  *individuals = utl->db.Index().header.individualCount;
  *groups = utl->db.Index().header.groupCount;
  return kTlOk;
}

SHORT TL_getFileVersion(FaxUtl* utl) {
  if (!HasOpenBook(utl)) return kTlFailed;
  // The conditional maps the flag to 1 or 0, which keeps both answers apart from the -1 above.
  return utl->db.Is0200() ? 1 : 0;
}

SHORT TL_readKojin(FaxUtl* utl, KojinInfo* info, WORD id) {
  if (!HasOpenBook(utl) || info == nullptr) return kTlFailed;
  // The lambda captures by reference, which works because Guarded runs it before returning. The
  // checks stay outside it, so info is known to be non-null when dereferenced.
  return Guarded(utl, [&] { return ReadKojin(utl->db, *info, id); });
}

SHORT TL_writeKojin(FaxUtl* utl, const KojinInfo* info, WORD* id, SHORT /*tagNumber: no effect on the book*/) {
  if (!HasOpenBook(utl) || info == nullptr || id == nullptr) return kTlFailed;
  return Guarded(utl, [&] { return WriteKojin(utl->db, *info, *id); });
}

SHORT TL_openGroup(FaxUtl* utl, WORD id) {
  if (!HasOpenBook(utl)) return kTlFailed;
  return Guarded(utl, [&] { return utl->groupWalk.Open(utl->db, id); });
}

SHORT TL_readGroupData(FaxUtl* utl, GroupInfo* info) {
  if (!HasOpenBook(utl) || info == nullptr) return kTlFailed;
  // Called without Guarded, so a change that makes ReadData allocate memory needs the wrapper
  // added here. The same goes for the other direct calls, such as opening a tab or beginning a
  // search.
  return utl->groupWalk.ReadData(utl->db, *info);
}

SHORT TL_readGroupMember(FaxUtl* utl, SrchData* member) {
  if (!HasOpenBook(utl) || member == nullptr) return kTlFailed;
  return Guarded(utl, [&] { return utl->groupWalk.ReadMember(utl->db, *member); });
}

SHORT TL_closeGroup(FaxUtl* utl) {
  // Needs no open book and reports success even for a null context, so cleanup code may call it at
  // any point and more than once.
  if (utl != nullptr) utl->groupWalk.Close();
  return kTlOk;
}

SHORT TL_writeGroup(FaxUtl* utl, const GroupInfo* info, WORD* id, WORD memberCount, const WORD* memberIds) {
  if (!HasOpenBook(utl) || info == nullptr || id == nullptr) return kTlFailed;
  return Guarded(utl, [&] { return WriteGroup(utl->db, *info, *id, memberCount, memberIds); });
}

SHORT TL_openTag(FaxUtl* utl, BYTE tag) {
  if (!HasOpenBook(utl)) return kTlFailed;
  return utl->tagWalk.Open(utl->db, tag);
}

SHORT TL_readTagWeightCount(FaxUtl* utl, BYTE tag, WORD* count) {
  // Zeroed ahead of the checks so that a caller who ignores the result loops over nothing instead
  // of a leftover value.
  if (count != nullptr) *count = 0;
  if (!HasOpenBook(utl) || count == nullptr) return kTlFailed;
  return utl->tagWalk.WeightCount(utl->db, tag, *count);
}

SHORT TL_readTagData(FaxUtl* utl, SrchData* data, BYTE tag) {
  if (!HasOpenBook(utl) || data == nullptr) return kTlFailed;
  // The tag is passed along with every read so that the walk can compare it with the one it was
  // opened for.
  return Guarded(utl, [&] { return utl->tagWalk.Read(utl->db, *data, tag); });
}

SHORT TL_closeTag(FaxUtl* utl) {
  if (utl != nullptr) utl->tagWalk.Close();
  return kTlOk;
}

SHORT TL_beginSRCH(FaxUtl* utl, WORD* total) {
  if (!HasOpenBook(utl) || total == nullptr) return kTlFailed;
  // The total goes back through the caller's variable; the return value carries only the result
  // code.
  return utl->searchWalk.Begin(utl->db, *total);
}

SHORT TL_readSrchData(FaxUtl* utl, SrchData* data) {
  if (!HasOpenBook(utl) || data == nullptr) return kTlFailed;
  return Guarded(utl, [&] { return utl->searchWalk.Read(utl->db, *data); });
}

SHORT TL_endSRCH(FaxUtl* utl) {
  if (utl != nullptr) utl->searchWalk.End();
  return kTlOk;
}

SHORT TL_readOkonomi(FaxUtl* utl, WORD index, char* buffer) {
  if (!HasOpenBook(utl) || buffer == nullptr) return kTlFailed;
  // The buffer is passed on without a size, so its length is the caller's responsibility.
  return ReadOkonomi(utl->db, index, buffer);
}

SHORT TL_writeOkonomi(FaxUtl* utl, WORD index, const char* text) {
  if (!HasOpenBook(utl) || text == nullptr) return kTlFailed;
  return Guarded(utl, [&] { return WriteOkonomi(utl->db, index, text); });
}

SHORT TL_writeSrchData(FaxUtl* utl, const WORD* individualIds, WORD individualCount, const WORD* groupIds,
                       WORD groupCount, SHORT mode, LPCSTR target, SHORT* emptyGroup) {
  // A null id array is accepted when its count is 0, so a caller can export only individuals or
  // only groups.
  if (!HasOpenBook(utl) || target == nullptr || (individualCount != 0 && individualIds == nullptr) ||
      (groupCount != 0 && groupIds == nullptr)) {
    return kTlFailed;
  }
  // Longer lists are cut, not refused: with a count of 12000 the first 9999 ids are used. The
  // constant is a WORD because std::min needs both arguments of one type.
  constexpr WORD kMaxIds = 9999;
  return Guarded(utl, [&] {
    return ExportEntries(utl->db, {individualIds, std::min(individualCount, kMaxIds)},
                         {groupIds, std::min(groupCount, kMaxIds)},
                         mode == 1 ? ExportFormat::kPhoneBook : ExportFormat::kCsv, target, emptyGroup);
  });
}

void TL_ReadFaxFileInfo(FaxUtl* utl, LPCSTR keywordValue) {
  if (utl == nullptr) return;
  // The function returns nothing, so the result is dropped; running out of memory shows only as
  // the recorded failure. No open phone book is needed for the settings.
  Guarded(utl, [&] {
    ReadSettings(*utl->registry, keywordValue != nullptr ? keywordValue : "", utl->settings);
    return kTlOk;
  });
}

BOOL TL_WriteFaxFileInfo(FaxUtl* utl, LPCSTR /*unused*/) {
  if (utl == nullptr) return FALSE;
  // The comparison turns the SHORT result into a BOOL. Without it, success as 0 would read as
  // FALSE and failure as -1 would read as true.
  return Guarded(utl, [&] { return WriteSettings(*utl->registry, utl->settings) ? kTlOk : kTlFailed; }) == kTlOk;
}

BOOL TL_WriteKeyWordInfo(FaxUtl* utl, LPCSTR keywordValue) {
  // A null value is refused here, whereas TL_ReadFaxFileInfo treats null as an empty text.
  if (utl == nullptr || keywordValue == nullptr) return FALSE;
  return Guarded(utl, [&] {
           return WriteKeywords(*utl->registry, keywordValue, utl->settings) ? kTlOk : kTlFailed;
         }) == kTlOk;
}

// Accessors: each copies between the caller's variable and the setting.
namespace {

// T is deduced from both the caller's pointer and the field, so a mismatch such as a WORD pointer
// with an INT field fails to compile instead of overwriting a neighbour. With a null context or
// pointer, the caller's variable stays untouched.
template <typename T>
void CopyOut(FaxUtl* utl, T* out, T Settings::*field) {
  if (utl != nullptr && out != nullptr) *out = utl->settings.*field;
}

// Copies the value at once, so the pointer has to live only for the duration of the call. That is
// what lets the setters for single numbers pass the address of their own parameter.
template <typename T>
void CopyIn(FaxUtl* utl, const T* in, T Settings::*field) {
  if (utl != nullptr && in != nullptr) utl->settings.*field = *in;
}

}  // namespace

void TL_IniInfoGetFileName(FaxUtl* utl, char* buffer) {
  // The size comes from the settings field, so fileName must stay an array: as a pointer, sizeof
  // would give the pointer's size. Bytes after the terminator are copied too.
  if (utl != nullptr && buffer != nullptr) std::memcpy(buffer, utl->settings.fileName, sizeof utl->settings.fileName);
}
void TL_IniInfoGetKeyWordInfo(FaxUtl* utl, KeyWordInfo* info) { CopyOut(utl, info, &Settings::keywords); }
// Replaces the count and all ten keywords together; to change one keyword, get the struct first,
// edit it and set it again.
void TL_IniInfoSetKeyWordInfo(FaxUtl* utl, const KeyWordInfo* info) { CopyIn(utl, info, &Settings::keywords); }
void TL_IniInfoGetCurrSrchItem(FaxUtl* utl, WORD* v) { CopyOut(utl, v, &Settings::currentSearchItem); }
// The address of v is never null, so only a null context makes this do nothing.
void TL_IniInfoSetCurrSrchItem(FaxUtl* utl, WORD v) { CopyIn(utl, &v, &Settings::currentSearchItem); }
void TL_IniInfoGetCurrSrchKeyWord(FaxUtl* utl, WORD* v) { CopyOut(utl, v, &Settings::currentSearchKeyword); }
void TL_IniInfoSetCurrSrchKeyWord(FaxUtl* utl, WORD v) { CopyIn(utl, &v, &Settings::currentSearchKeyword); }
void TL_IniInfoGetCurrSrchCondition(FaxUtl* utl, WORD* v) { CopyOut(utl, v, &Settings::currentSearchCondition); }
void TL_IniInfoSetCurrSrchCondition(FaxUtl* utl, WORD v) { CopyIn(utl, &v, &Settings::currentSearchCondition); }
void TL_IniInfoGetFuriganaTab(FaxUtl* utl, INT* v) { CopyOut(utl, v, &Settings::furiganaTab); }
void TL_IniInfoSetFuriganaTab(FaxUtl* utl, INT v) { CopyIn(utl, &v, &Settings::furiganaTab); }
void TL_IniInfoGetPhoneBookColumn(FaxUtl* utl, PhoneBookColumn* c) { CopyOut(utl, c, &Settings::phoneBookColumns); }
// The valid flag and the five widths are replaced as a unit, so a caller has to fill in both.
void TL_IniInfoSetPhoneBookColumn(FaxUtl* utl, const PhoneBookColumn* c) { CopyIn(utl, c, &Settings::phoneBookColumns); }
void TL_IniInfoGetPhoneBookSort(FaxUtl* utl, PhoneBookSort* s) { CopyOut(utl, s, &Settings::phoneBookSort); }
void TL_IniInfoSetPhoneBookSort(FaxUtl* utl, const PhoneBookSort* s) { CopyIn(utl, s, &Settings::phoneBookSort); }
void TL_IniInfoGetRecipentsColumn(FaxUtl* utl, RecipentsColumn* c) { CopyOut(utl, c, &Settings::recipientColumns); }
void TL_IniInfoSetRecipentsColumn(FaxUtl* utl, const RecipentsColumn* c) { CopyIn(utl, c, &Settings::recipientColumns); }
void TL_IniInfoGetSearchInfo(FaxUtl* utl, SearchInfo* i) { CopyOut(utl, i, &Settings::searchInfo); }
// Like the other setters it gives no sign of success: with a null argument the old setting simply
// remains.
void TL_IniInfoSetSearchInfo(FaxUtl* utl, const SearchInfo* i) { CopyIn(utl, i, &Settings::searchInfo); }
