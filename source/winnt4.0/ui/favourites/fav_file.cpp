/*
 * Writes a favourite to a profile-style text file and reads one back into the store. An export
 * compares each item with the default favourite and writes the differing ones, each in a section
 * named by its converted id; an import starts from the default favourite and sets the file's items
 * on top. Both directions rely on section order: header, comment, items, then margins. Import
 * gathers and checks the whole file into FileItem and FileMargin lists before it touches the
 * store, and removes the new entry if a store step fails.
 */
#include "favourites/fav_file.h"

#include "core/ddd/ddd_read.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "favourites/fav_compare.h"
#include "favourites/fav_margins.h"
#include "favourites/fav_store.h"
#include "platform/win/codepage.h"
#include "platform/win/file.h"
#include "platform/win/profile.h"
#include "platform/win/system.h"
#include "platform/win/win32.h"
#include "win_ddm/dma_id_convert.h"
#include "win_ddm/dma_item_tables.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using FavFileText = std::u16string;

// WriteItems leaves out the stamp items while this item's text is empty or can't be read.
constexpr DDMID kFavFileStampName = 0x0129;
// Margins are exported only while this item reads 1.
constexpr DDMID kFavFileMarginSetting = 0x0183;
// Its value is handed to the margin calls on both export and import, as stored margins are read
// and saved for an orientation.
constexpr DDMID kFavFileOrientation = 0x0007;
// Goes into the header as FavoriteFileVersion; fav_ReadUserSelFile does not look at it.
constexpr char16_t kFileVersion[] = u"100";
constexpr int kFavFileNumberChars = 63;

// Both ends belong to the range, so a single item has first equal to last.
struct IdRange {
  DDMID first;
  DDMID last;
};
// The device name, the devmode's field mask, the word of flag bits (its bits go one by one), the
// document-property file and its switch, the selected position and the paper margins (which go as
// margins): never written, and a file naming one was not written by an export.
constexpr IdRange kNotExported[] = {
    {0x0001, 0x0001}, {0x0006, 0x0006}, {0x0104, 0x0105}, {0x0176, 0x0176},
    {0x01B7, 0x01B7}, {0x01BA, 0x01BA}, {0x0720, 0x0724},
};

// Takes long long so that a full DWORD, up to 4294967295, keeps its value; the digits and minus
// sign are ASCII and widen one by one.
FavFileText Decimal(long long n) {
  const std::string digits = std::to_string(n);
  return FavFileText(digits.begin(), digits.end());
}

// A value the profile reader would trim (blanks at an end, enclosing quotes) goes in quotes.
FavFileText Quoted(const FavFileText& value) {
  // front() and back() need at least one character, so empty text leaves here unquoted.
  if (value.empty()) return value;
  const bool blankEnd = value.front() == u' ' || value.front() == u'\t' || value.back() == u' ' || value.back() == u'\t';
  const bool quoted = value.front() == u'"' || value.back() == u'"';
  return blankEnd || quoted ? u"\"" + value + u"\"" : value;
}

// The value passed on is never a null pointer, which would make the profile call delete the key;
// empty text therefore writes an empty value.
bool FavFileWrite(LPCWSTR section, LPCWSTR key, const FavFileText& value, LPCWSTR path) {
  return WritePrivateProfileStringW(section, key, Quoted(value).c_str(), path) != FALSE;
}

// FavFileLines split at CR LF; a lone CR or LF ends a line too, so that none is ever written.
std::vector<FavFileText> FavFileLines(const FavFileText& text) {
  // Starts with one line, so empty text gives one empty line and the Num written for it is 1, the
  // least the reader accepts.
  std::vector<FavFileText> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      // Takes CR LF as one break: "a", CR, LF, "b" gives two lines, while "a", CR, CR, "b" gives
      // three with an empty one between.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// A key's value, or nothing when it is missing or longer than maxChars.
std::optional<FavFileText> ReadKey(LPCWSTR section, LPCWSTR key, int maxChars, LPCWSTR path) {
  // Default text that tells a missing key from one that is present but empty.
  static const WCHAR kMissing[] = u"\x1\x2";
  // One character for the terminator and one to notice excess: with maxChars 63 the buffer holds
  // 65, and a longer value comes back cut to 64, which the length test below refuses.
  std::vector<WCHAR> buffer(static_cast<size_t>(maxChars) + 2);
  const DWORD n =
      GetPrivateProfileStringW(section, key, kMissing, buffer.data(), static_cast<DWORD>(buffer.size()), path);
  FavFileText value(buffer.data(), n);
  if (value == kMissing || static_cast<int>(n) > maxChars) return std::nullopt;
  return value;
}

// A decimal number within [low, high].
std::optional<long long> FavFileNumber(const FavFileText& text, long long low, long long high) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) ++i;
  // Needs one to ten digits after the sign. Ten are enough for 4294967295, and they can't overflow
  // the long long; leading zeros count towards the ten.
  if (i >= text.size() || text.size() - i > 10) return std::nullopt;
  long long n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    n = n * 10 + (text[i] - u'0');
  }
  if (negative) n = -n;
  // Checked after the sign is applied, so low may be negative, such as -32768.
  if (n < low || n > high) return std::nullopt;
  return n;
}

// A key's decimal number (at most 63 characters) within [low, high].
std::optional<long long> local_CheckUserSelFileValue(LPCWSTR section, LPCWSTR key, LPCWSTR path, long long low,
                                                     long long high) {
  // A missing key, an overlong value, a non-number and a number out of range all come back as
  // nothing; callers can't tell them apart.
  const auto text = ReadKey(section, key, kFavFileNumberChars, path);
  return text ? FavFileNumber(*text, low, high) : std::nullopt;
}

// The file's number must fit the item's own type before it is cast down. Types without a plain
// number, such as strings, return false and leave low and high unset.
bool TypeRange(DWORD type, long long* low, long long* high) {
  switch (type) {
    case DdmTypeFlag: *low = 0; *high = 1; return true;
    case DdmTypeI16: *low = -32768; *high = 32767; return true;
    case DdmTypeU16: *low = 0; *high = 0xFFFF; return true;
    case DdmTypeI32: *low = -2147483648LL; *high = 2147483647LL; return true;
    case DdmTypeU32: *low = 0; *high = 0xFFFFFFFFLL; return true;
    case DdmTypeByte: *low = 0; *high = 0xFF; return true;
    default: return false;
  }
}

// The item's value is one of its device-description choices when it has a select list.
bool IsChoice(CdddHandle* ddd, DDMID id, const void* value) {
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  // An item without a select list has nothing to be checked against and passes.
  if (!cdddGetSelectItemInfo(ddd, id, &method, &count, &name, &status)) return true;
  if (name != nullptr) GlobalFree(name);
  // Only methods 1 and 2 have their value looked up among the choices; with another method any
  // value that fits the type passes.
  if (method != 1 && method != 2) return true;
  return cdddSearchItemData(ddd, id, value) != FALSE;
}

// Only the record's existence counts, so it is freed at once. The range test comes before the cast
// to WORD, which would turn 65537 into paper 1.
bool IsDevicePaper(CdddHandle* ddd, long long paperId) {
  if (paperId <= 0 || paperId > 0xFFFF) return false;
  DddRecordHeader* paper = nullptr;
  if (ddd_GetDataByIDX(FALSE, ddd->main, ddd->linked, DDD_CAT_PAPER, static_cast<WORD>(paperId), 0, &paper) != DDD_OK)
    return false;
  ddd_Free(&paper);
  return true;
}

bool StampNameSet(KVTDEVMODE* devmode, void* printerData) {
  ItemOperand name;
  return fav_ReadOperand(kFavFileStampName, devmode, printerData, &name) && !name.text.empty();
}

// Stops with false at the first item that can't be read, compared, converted or written;
// fav_WriteUserSelFile then deletes the partial file.
bool WriteItems(KVTDEVMODE* favourite, KVTDEVMODE* reference, void* printerData, LPCWSTR path) {
  const bool stamps = StampNameSet(favourite, printerData);
  for (WORD group = 0; group < kItemGroupCount; ++group) {
    WORD area = 0;
    if (!dmGetDevmodeTableKind(group, &area) || area == DdmAreaPrinterData) continue;
    // The table's rows end with id 0.
    for (const DmaItemRow* row = aId_FuncTbl[group].items; row->id != 0; ++row) {
      const DDMID id = row->id;
      if (row->type == DdmTypeLogFont || !fav_IsExportableItem(id) || (!stamps && ddm_IsStampDdmId(id))) continue;
      ItemOperand opF, opR;
      if (!fav_ReadOperand(id, favourite, printerData, &opF) || !fav_ReadOperand(id, reference, printerData, &opR))
        return false;
      const DWORD typeF = opF.type;
      const int compared = cdmCompare(static_cast<WORD>(typeF), opF.get(), opR.get());
      // A result of 2 fails the export, whereas 0 means equal to the default: the item is left
      // out, and an import gets it back from the default favourite.
      if (compared == 2) return false;
      if (compared == 0) continue;
      WORD dmaId = 0;
      if (!qvLib_ConvertFuncIDtoDmaID(id, &dmaId)) return false;
      const FavFileText section = Decimal(dmaId);
      const BOOL written = typeF == DdmTypeWStr
                               ? local_saveUserSelFileString(section.c_str(), typeF, opF.text.c_str(), path)
                               : local_saveUserSelFileValue(section.c_str(), typeF, opF.get(), path);
      if (!written) return false;
    }
  }
  return true;
}

// A favourite without its own margins succeeds with no margin section. Otherwise the number of
// papers written must reach the stored count, or the export fails.
bool WriteMargins(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* favourite, int index, LPCWSTR path) {
  if (fav_ItemNumber(favourite, nullptr, kFavFileMarginSetting) != 1) return true;
  const int orientation = static_cast<int>(fav_ItemNumber(favourite, nullptr, kFavFileOrientation));
  const DWORD count = GetCurrentUserUserSelPpMgnNum(printer, ddd, index);
  HKEY key = nullptr;
  if (!OpenCurrentUserUserSelPpMgn(printer, ddd, &key, index)) return false;
  bool ok = true;
  DWORD written = 0;
  // i walks the registry values and written counts the papers. They differ because the count is
  // itself a value under the key and is passed over, so ending on i would miss a paper.
  for (DWORD i = 0; ok && written < count; ++i) {
    WCHAR name[kFavMarginNameChars];
    LONG m[4];
    // Set anew on each pass, since RegEnumValueW replaces it with the length of the name it found.
    DWORD chars = kFavMarginNameChars;
    if (RegEnumValueW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      ok = false;
    } else if (lstrcmpiW(name, kFavMarginNum) != 0) {
      // UI order is top, bottom, right, left.
      ok = GetCurrentUserUserSelPpMgnbyIndex(printer, key, i, orientation, name, m) &&
           FavFileWrite(kFileMargins, name,
                 u"L" + Decimal(m[3]) + u",R" + Decimal(m[2]) + u",T" + Decimal(m[0]) + u",B" + Decimal(m[1]), path);
      ++written;
    }
  }
  RegCloseKey(key);
  return ok;
}

// One item section of a file, checked.
struct FileItem {
  // Text is filled for DdmTypeWStr, number for the other types; type and size come from the
  // current devmode, not from the file.
  DDMID id;
  DWORD type;
  DWORD size;
  ULONG_PTR number;
  FavFileText text;
};

// The paper id stays as text because it is passed on as such when the margin is saved; ui is in
// the order top, bottom, right, left.
struct FileMargin {
  FavFileText paper;
  LONG ui[4];
};

// Turns a section name into an item and reads its value, using the file's structure version for
// the id. Any doubt about id, area, type or value returns false, and the caller then refuses the
// whole file.
bool FavFileReadItem(CdddHandle* ddd, KVTDEVMODE* current, void* printerData, LPCWSTR section, WORD structVersion,
              LPCWSTR path, FileItem* item) {
  const auto dmaId = FavFileNumber(section, 1, 0xFFFF);
  if (!dmaId || !qvLib_ConvertDmaIDtoFuncID(static_cast<WORD>(*dmaId), &item->id, structVersion)) return false;
  if (!fav_IsImportableItem(item->id)) return false;
  const DmaGroupRow* group = dma_FindGroup(item->id);
  if (group == nullptr || group->area == DdmAreaPrinterData) return false;
  ULONG_PTR old = 0;
  // Asked for the item's type and size; the value it returns in old is not used.
  if (ddm_GetValue(item->id, current, printerData, &item->type, &item->size, &old) != DdmOk) return false;
  if (item->type == DdmTypeWStr) {
    // Bounded by the item's room, not by the file's "Size" nor by the current text.
    const DmaItemRow* row = dma_FindRow(*group, item->id);
    if (row == nullptr) return false;
    // Leaves room for the terminator: 64 bytes allow 31 characters.
    const int maxChars = static_cast<int>(row->largestBytes / sizeof(WCHAR)) - 1;
    LPWSTR text = local_CheckUserSelFileString(section, path, maxChars);
    if (text == nullptr) return false;
    item->text = text;
    GlobalFree(text);
    return true;
  }
  long long low = 0, high = 0;
  if (!TypeRange(item->type, &low, &high)) return false;
  const auto value = local_CheckUserSelFileValue(section, u"Data", path, low, high);
  if (!value) return false;
  // Going through DWORD keeps a negative value to 32 bits: -1 is held as 0xFFFFFFFF, not extended
  // over a 64-bit number.
  item->number = static_cast<ULONG_PTR>(static_cast<DWORD>(*value));
  return IsChoice(ddd, item->id, &item->number);
}

bool ReadMargins(CdddHandle* ddd, LPCWSTR path, std::vector<FileMargin>* margins) {
  std::vector<WCHAR> buffer(kSectionNamesChars);
  const DWORD n = GetPrivateProfileSectionW(kFileMargins, buffer.data(), kSectionNamesChars, path);
  // The profile call reports a buffer that was too small by returning its size less two.
  if (n >= kSectionNamesChars - 2) return false;  // cut: refused, never read in part
  // The buffer holds "key=value" strings one after another, and an empty string ends them.
  for (const WCHAR* line = buffer.data(); *line != u'\0'; line += lstrlenW(line) + 1) {
    const WCHAR* eq = line;
    while (*eq != u'\0' && *eq != u'=') ++eq;
    if (*eq != u'=') return false;
    FileMargin m;
    m.paper.assign(line, eq);
    while (!m.paper.empty() && m.paper.back() == u' ') m.paper.pop_back();
    const auto paper = FavFileNumber(m.paper, 1, 0xFFFF);
    if (!paper || !IsDevicePaper(ddd, *paper)) return false;
    for (const FileMargin& seen : *margins)
      if (seen.paper == m.paper) return false;
    // All four letters must be present. "L40,R30,T10,B20" fills ui with 10, 20, 30, 40, the order
    // from which WriteMargins built the line.
    LONG l = 0, r = 0, t = 0, b = 0;
    const WCHAR* value = eq + 1;
    if (!local_CheckFilePaperMarginValue(value, u'L', u',', &l) || !local_CheckFilePaperMarginValue(value, u'R', u',', &r) ||
        !local_CheckFilePaperMarginValue(value, u'T', u',', &t) || !local_CheckFilePaperMarginValue(value, u'B', u',', &b))
      return false;
    m.ui[0] = t;
    m.ui[1] = b;
    m.ui[2] = r;
    m.ui[3] = l;
    margins->push_back(m);
  }
  return true;
}

// Removes whatever a failed import wrote below the index.
void RemoveFavourite(HANDLE printer, CdddHandle* ddd, int index) {
  DeleteCurrentUserUserSelPpMgn(printer, ddd, index);
  DeleteCurrentUser(printer, ddd, fav_UserSelKey(index).c_str());
}

}  // namespace

// An id of 0 means there is no counterpart; dmaId is set to 0 then and the result is FALSE.
BOOL qvLib_ConvertFuncIDtoDmaID(DDMID item, WORD* dmaId) {
  if (dmaId == nullptr) return FALSE;
  *dmaId = dma_DdmIdToDmaId(item, kDmaIdRangesOfDriverModules);
  return *dmaId != 0;
}

// structVersion is the one the file was written with, as the mapping is made for that version; 0
// again means no counterpart.
BOOL qvLib_ConvertDmaIDtoFuncID(WORD dmaId, DDMID* item, WORD structVersion) {
  if (item == nullptr) return FALSE;
  *item = dma_DmaIdToDdmId(dmaId, kDmaIdRangesOfDriverModules, structVersion);
  return *item != 0;
}

// One match refuses: 0x0722 falls within 0x0720 to 0x0724. Import rejects the file for such an
// item, while export just passes over it.
bool fav_IsImportableItem(DDMID id) {
  for (const IdRange& r : kNotExported)
    if (id >= r.first && id <= r.last) return false;
  return true;
}

// Export also leaves out password items, so their values don't reach the plain text of the file.
bool fav_IsExportableItem(DDMID id) { return !fav_IsPasswordItem(id) && fav_IsImportableItem(id); }

// Writes Size, String1 onwards and Num, the keys local_CheckUserSelFileString needs. "a", CR, LF,
// "b" gives Size 5, String1 a, String2 b and Num 2.
BOOL local_saveUserSelFileString(LPCWSTR section, DWORD type, LPCWSTR text, LPCWSTR path) {
  if (type != DdmTypeWStr || text == nullptr) return FALSE;
  // Size counts bytes in the ANSI code page with the terminator, and falls back to 1, the least
  // the reader takes, if the conversion fails.
  const int ansi = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (!FavFileWrite(section, u"Size", Decimal(ansi > 0 ? ansi : 1), path)) return FALSE;
  const std::vector<FavFileText> lines = FavFileLines(text);
  for (size_t i = 0; i < lines.size(); ++i)
    if (!FavFileWrite(section, (u"String" + Decimal(static_cast<long long>(i + 1))).c_str(), lines[i], path)) return FALSE;
  return FavFileWrite(section, u"Num", Decimal(static_cast<long long>(lines.size())), path);
}

// Strings are turned away because they use several keys instead of Data. The converted text is
// owned here and freed after writing.
BOOL local_saveUserSelFileValue(LPCWSTR section, DWORD type, const void* value, LPCWSTR path) {
  if (type == DdmTypeWStr) return FALSE;
  LPWSTR text = cdmDmConvertStr(static_cast<WORD>(type), value);
  if (text == nullptr) return FALSE;
  const bool ok = FavFileWrite(section, u"Data", text, path);
  GlobalFree(text);
  return ok;
}

// Returns text the caller must release with GlobalFree, or null if a key is missing or the joined
// text exceeds maxChars.
LPWSTR local_CheckUserSelFileString(LPCWSTR section, LPCWSTR path, int maxChars) {
  if (maxChars < 0) return nullptr;
  // FavFileLines are joined by CR LF: more lines than the text can hold are refused before any is read.
  const auto sizeValue = local_CheckUserSelFileValue(section, u"Size", path, 1, 0x7FFFFFFF);
  // n lines need 2(n - 1) characters for their breaks alone: with maxChars 255 at most 128 lines
  // pass, whose breaks take 254.
  const auto lines = local_CheckUserSelFileValue(section, u"Num", path, 1, maxChars / 2 + 1);
  if (!sizeValue || !lines) return nullptr;
  FavFileText text;
  for (long long i = 1; i <= *lines; ++i) {
    const auto line = ReadKey(section, (u"String" + Decimal(i)).c_str(), maxChars, path);
    if (!line) return nullptr;
    if (i > 1) text += u"\r\n";
    text += *line;
    if (static_cast<int>(text.size()) > maxChars) return nullptr;
  }
  // GPTR zeroes the memory, so the last character is already the terminator and only the text is
  // copied.
  auto* out = static_cast<LPWSTR>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (out != nullptr) std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
  return out;
}

// Finds one margin in a line whatever the order of the letters: R in "L40,R30" matches after the
// comma and gives 30. On FALSE, value is left as it was.
BOOL local_CheckFilePaperMarginValue(LPCWSTR line, WCHAR letter, WCHAR separator, LONG* value) {
  if (line == nullptr || value == nullptr) return FALSE;
  // The letter starts the line or follows a separator.
  const WCHAR* p = line;
  while (*p != u'\0' && !(*p == letter && (p == line || p[-1] == separator))) ++p;
  if (*p == u'\0') return FALSE;
  const WCHAR* end = ++p;
  while (*end != u'\0' && *end != separator) ++end;
  const auto n = FavFileNumber(FavFileText(p, end), -2147483648LL, 2147483647LL);
  if (!n) return FALSE;
  *value = static_cast<LONG>(*n);
  return TRUE;
}

BOOL fav_WriteUserSelFile(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, void* printerData,
                          KVTDEVMODE* favourite, int index, LPCWSTR name, LPCWSTR comment, LPCWSTR path) {
  if (favourite == nullptr || name == nullptr || comment == nullptr || path == nullptr) return FALSE;
  // Profile writes merge into an existing file, so old sections would survive and could upset the
  // order an import depends on.
  DeleteFileW(path);
  std::vector<BYTE> reference(kDevmodeLongSize);
  auto* r = reinterpret_cast<KVTDEVMODE*>(reference.data());
  const LONG capacity = fav_GetCapacity(ddd);
  // The default favourite is the reference for WriteItems; without it no difference can be told,
  // and the export fails.
  bool ok = LoadCurrentUserUserSel(printer, ddd, current, printerData, kDefaultFavorite, r, nullptr, nullptr,
                                   nullptr, capacity) != FALSE;
  WCHAR model[33] = {};
  std::memcpy(model, favourite->szModelName, sizeof(favourite->szModelName));
  ok = ok && FavFileWrite(kFileHeader, u"Model Name", model, path) &&
       FavFileWrite(kFileHeader, u"DRVVersion", Decimal(favourite->wDriverVersion), path) &&
       FavFileWrite(kFileHeader, u"DDMVersion", Decimal(favourite->wStructVersion), path);
  if (ok && ddd->main != nullptr && ddd->main->packedVersion != 0)
    ok = FavFileWrite(kFileHeader, u"DDDVersion", Decimal(static_cast<LONG>(ddd->main->packedVersion)), path);
  // The header and comment must be written before the items, because an import skips the first two
  // sections by position. Margins come last, because an import stops at them.
  ok = ok && FavFileWrite(kFileHeader, u"FavoriteFileVersion", kFileVersion, path) &&
       FavFileWrite(kFileHeader, u"Lang", Decimal(GetUserDefaultLangID()), path) &&
       FavFileWrite(kFileHeader, u"Sel Name", FavFileText(name).substr(0, kFileNameChars), path) &&
       local_saveUserSelFileString(kFileComment, DdmTypeWStr, FavFileText(comment).substr(0, kFileCommentChars).c_str(),
                                   path) &&
       WriteItems(favourite, r, printerData, path) && WriteMargins(printer, ddd, favourite, index, path);
  // A failed export leaves no partial file behind.
  if (!ok) DeleteFileW(path);
  return ok ? TRUE : FALSE;
}

// index must be at least 1, and name must have room for kFileNameChars characters and a
// terminator. On success the caller owns the comment and frees it with GlobalFree.
BOOL fav_ReadUserSelFile(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, void* printerData, LPCWSTR path,
                         int index, KVTDEVMODE* devmode, LPWSTR name, LPWSTR* comment) {
  if (path == nullptr || devmode == nullptr || name == nullptr || comment == nullptr || index <= 0) return FALSE;
  *comment = nullptr;
  WCHAR model[33] = {};
  std::memcpy(model, current->szModelName, sizeof(current->szModelName));
  const auto fileModel = ReadKey(kFileHeader, u"Model Name", 31, path);
  const auto drvVersion = local_CheckUserSelFileValue(kFileHeader, u"DRVVersion", path, 0, 0xFFFF);
  const auto ddmVersion = local_CheckUserSelFileValue(kFileHeader, u"DDMVersion", path, 0, 0xFFFF);
  const auto selName = ReadKey(kFileHeader, u"Sel Name", kFileNameChars, path);
  // The model must match the current devmode's exactly, including case, and the favourite needs a
  // name.
  if (!fileModel || *fileModel != FavFileText(model) || !drvVersion || !ddmVersion || !selName || selName->empty())
    return FALSE;
  const WORD fileDriverVersion = static_cast<WORD>(drvVersion.value_or(0));
  const WORD fileStructVersion = static_cast<WORD>(ddmVersion.value_or(0));
  LPWSTR fileComment = local_CheckUserSelFileString(kFileComment, path, kFileCommentChars);
  if (fileComment == nullptr) return FALSE;
  const FavFileText commentText = fileComment;
  GlobalFree(fileComment);

  // Every section is read and checked before anything is stored.
  std::vector<WCHAR> names(kSectionNamesChars);
  const DWORD n = GetPrivateProfileSectionNamesW(names.data(), kSectionNamesChars, path);
  if (n >= kSectionNamesChars - 2) return FALSE;  // a cut list is refused
  std::vector<FileItem> items;
  std::vector<FileMargin> margins;
  // The first two sections are the header and the comment, whatever their names.
  int place = 0;
  for (const WCHAR* section = names.data(); *section != u'\0'; section += lstrlenW(section) + 1) {
    if (place++ < 2) continue;
    if (lstrcmpiW(section, kFileMargins) == 0) {
      if (!ReadMargins(ddd, path, &margins)) return FALSE;
      // Sections after the margins are not read.
      break;
    }
    FileItem item{};
    if (!FavFileReadItem(ddd, current, printerData, section, fileStructVersion, path, &item)) return FALSE;
    items.push_back(item);
  }

  const LONG capacity = fav_GetCapacity(ddd);
  // The file holds only differences, so the default favourite must be in place before the items
  // are set. From here on devmode is changed, even if a later step fails.
  if (!LoadCurrentUserUserSel(printer, ddd, current, printerData, kDefaultFavorite, devmode, nullptr, nullptr, nullptr,
                              capacity))
    return FALSE;
  // The device name isn't in the file; it is taken from the current devmode.
  std::memcpy(devmode->dmPublic.dmDeviceName, current->dmPublic.dmDeviceName, sizeof(current->dmPublic.dmDeviceName));
  for (const FileItem& item : items) {
    const WCHAR* text = item.text.c_str();
    const DWORD size = item.type == DdmTypeWStr ? static_cast<DWORD>((item.text.size() + 1) * sizeof(WCHAR)) : item.size;
    // A string is passed as the address of its pointer, with a size in bytes including the
    // terminator; a number is passed by its own address.
    const void* value = item.type == DdmTypeWStr ? static_cast<const void*>(&text) : &item.number;
    if (ddm_SetValue(item.id, devmode, printerData, item.type, size, value) != DdmOk) return FALSE;
  }
  // Set after the items, so the stored devmode carries the file's versions instead of those of the
  // default favourite.
  devmode->wDriverVersion = fileDriverVersion;
  devmode->wStructVersion = fileStructVersion;

  // Read after the items are set, since the file may have changed the orientation the margins are
  // saved for.
  const int orientation = static_cast<int>(fav_ItemNumber(devmode, nullptr, kFavFileOrientation));
  const DWORD flag = kFavoriteUser;
  // First change to the store: margins left under this index would otherwise mix with the imported
  // ones. Every return before this line leaves the stored favourites as they were.
  DeleteCurrentUserUserSelPpMgn(printer, ddd, index);
  bool ok = SaveCurrentUserUserSel(printer, ddd, index, devmode, selName->c_str(), commentText.c_str(), &flag) != FALSE;
  for (const FileMargin& m : margins)
    ok = ok && SaveCurrentUserUserSelPpMgnbyPaperID(printer, ddd, index, orientation, m.paper.c_str(), m.ui);
  // The count is saved once all margins are in; WriteMargins relies on it in a later export.
  if (ok && !margins.empty()) ok = SaveCurrentUserUserSelPpMgnNum(printer, ddd, index, static_cast<DWORD>(margins.size()));
  if (!ok) {
    RemoveFavourite(printer, ddd, index);
    return FALSE;
  }
  lstrcpynW(name, selName->c_str(), kFileNameChars + 1);
  auto* out = static_cast<LPWSTR>(GlobalAlloc(GPTR, (commentText.size() + 1) * sizeof(WCHAR)));
  if (out != nullptr) std::memcpy(out, commentText.data(), commentText.size() * sizeof(WCHAR));
  *comment = out;
  return TRUE;
}

// Gives the lowest index from 1 to capacity that is neither in the caller's list nor stored: with
// used 1 and 3, stored 2 and capacity 10 the result is 4. When all are taken it gives 0, which
// fav_ReadUserSelFile refuses.
int fav_GetNoUseUserSelIndex(HANDLE printer, CdddHandle* ddd, const WORD* used, LONG count, LONG capacity) {
  if (capacity <= 0) return 0;
  // Zero-filled because the search below takes the first 0 as the end of the stored list.
  std::vector<WORD> stored(static_cast<size_t>(capacity) + 1, 0);
  LoadCurrentUserUserInfo(printer, ddd, stored.data(), capacity);
  for (LONG i = 1; i <= capacity; ++i) {
    bool taken = false;
    // used may be null; then only the stored indexes count. Both lists are needed, as an index may
    // be in one and not in the other.
    for (LONG j = 0; j < count && used != nullptr && !taken; ++j) taken = used[j] == i;
    for (LONG j = 0; j < capacity && stored[j] != 0 && !taken; ++j) taken = stored[j] == i;
    if (!taken) return static_cast<int>(i);
  }
  return 0;
}
