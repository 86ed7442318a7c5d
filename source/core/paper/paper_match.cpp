/*
 * Reconciles the paper fields of a devmode with the spooler's form database and the papers of the
 * device description. The forms are listed afresh for each search, matched by number, name or
 * size, and accepted when the device description knows them; otherwise a custom paper within the
 * device's limits may take their place. cdmCheckAndModifyPaper drives the search and writes the
 * outcome back, and cdmConvertPaperSize_NT feeds it a paper number turned into a name. Names in
 * results are GlobalAlloc copies the receiver frees.
 */
#include "core/paper/paper_match.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_item_io.h"
#include "core/fields/cdm_merge.h"
#include "core/paper/define_paper.h"
#include "core/util/spooler_query.h"
#include "core/util/user_paper.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr DDMID kPaperItem = 0x0008;
constexpr DDMID kCustomPaper = 262;
constexpr DDMID kPaperMatchPaperWidthLength = 0x0533;
constexpr DDMID kPaperMatchDefineNameFirst = 0x1729;
constexpr DWORD kPaperMatchPaperFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;
constexpr DWORD kFormNameChars = 32;

// A form of the database with its number and size in tenths of a millimetre.
struct Form {
  WORD number;
  WORD width;
  WORD length;
  LPCWSTR name;
};

// The names in forms point into block, so a Form may be used only while its list lives; whatever
// outlives it needs a copied name.
struct FormList {
  FORM_INFO_1W* block = nullptr;
  std::vector<Form> forms;
  ~FormList() {
    if (block != nullptr) GlobalFree(block);
  }
};

bool ListForms(HANDLE printer, FormList* list) {
  DWORD bytes = 0, count = 0;
  if (MyEnumForms(printer, &list->block, &bytes, &count) != 1) return false;
  for (DWORD i = 0; i < count; ++i) {
    const FORM_INFO_1W& f = list->block[i];
    // The number is the 1-based position in the enumeration. Form sizes come in thousandths of a
    // millimetre, so a width of 210000 becomes 2100.
    list->forms.push_back(Form{static_cast<WORD>(i + 1), static_cast<WORD>(f.Size.cx / 100),
                               static_cast<WORD>(f.Size.cy / 100), f.pName});
  }
  return true;
}

// A null name matches nothing, not even another null. The comparison is case-sensitive.
bool PaperMatchTextEqual(LPCWSTR a, LPCWSTR b) { return a != nullptr && b != nullptr && lstrcmpW(a, b) == 0; }

LPWSTR PaperMatchCopyText(LPCWSTR text) {
  if (text == nullptr) return nullptr;
  const int n = lstrlenW(text);
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (n + 1) * sizeof(WCHAR)));
  if (copy != nullptr) std::memcpy(copy, text, n * sizeof(WCHAR));
  return copy;
}

// Both limits are inclusive, and without a custom paper entry no size is in range.
bool InCustomRange(CdddHandle* handle, WORD width, WORD length) {
  WORD minW, minL, maxW, maxL;
  if (!cdmGetPaperSize(handle, &minW, &minL, &maxW, &maxL)) return false;
  return width >= minW && width <= maxW && length >= minL && length <= maxL;
}

// The result carries no name, which later keeps the form name from being written for a custom
// paper. A zero side is refused before the limits are asked for.
bool CustomResult(CdddHandle* handle, WORD width, WORD length, CdddPaper* out) {
  if (width == 0 || length == 0 || !InCustomRange(handle, width, length)) return false;
  *out = CdddPaper{kPaperUser, width, length, nullptr};
  return true;
}

// A form without a name gives no result, just like a failed allocation.
bool FormResult(const Form& form, CdddPaper* out) {
  *out = CdddPaper{form.number, form.width, form.length, PaperMatchCopyText(form.name)};
  return out->name != nullptr;
}

bool NameNamesForm(const FormList& list, LPCWSTR name) {
  for (const Form& f : list.forms) {
    if (PaperMatchTextEqual(f.name, name)) return true;
  }
  return false;
}

// The device description knows the form: a paper of the same name, or of the same size whose name
// names a form.
bool cdmIsFormDataInDDD(CdddHandle* handle, const FormList& list, const Form& form) {
  CdddPaper key{form.number, form.width, form.length, const_cast<LPWSTR>(form.name)};
  CdddPaper found{};
  WORD status;
  if (form.name != nullptr && cdddSamePaper(handle, kPaperItem, kSamePaperByName, &key, &found, &status)) {
    cdddSamePaperFree(&found);
    return true;
  }
  // Size alone is not enough: the paper found must also bear the name of a form in the database,
  // else the form counts as unknown.
  if (!cdddSamePaper(handle, kPaperItem, kSamePaperBySize, &key, &found, &status)) return false;
  const bool named = NameNamesForm(list, found.name);
  cdddSamePaperFree(&found);
  return named;
}

// A key name that is a user paper's default name but no real user paper's name finds nothing.
bool cdmFormSearchFromPaperInfo(CdddHandle* handle, void* printerData, const FormList& list,
                                const std::vector<Form>& collected, WORD kind, const CdddPaper* key, CdddPaper* out) {
  if (kind == kFormByName && cdmSearchDefineFormName(printerData, key->name, 2) &&
      !cdmSearchDefineFormName(printerData, key->name, 1)) {
    return false;
  }
  for (const Form& form : collected) {
    const bool same = kind == kFormByName ? PaperMatchTextEqual(form.name, key->name) : form.number == key->number;
    if (!same) continue;
    if (cdmIsFormDataInDDD(handle, list, form)) return FormResult(form, out);
    // Form numbers are unique within the list, so a number match unknown to the device ends the
    // search. A name search goes on to further forms.
    if (kind == kFormByNumber) return false;
  }
  return false;
}

bool PaperNameInDDD(CdddHandle* handle, LPCWSTR name) {
  if (name == nullptr) return false;
  CdddPaper key{0, 0, 0, const_cast<LPWSTR>(name)};
  CdddPaper found{};
  WORD status;
  if (!cdddSamePaper(handle, kPaperItem, kSamePaperByName, &key, &found, &status)) return false;
  cdddSamePaperFree(&found);
  return true;
}

bool WriteText(DDMID id, void* devmode, LPCWSTR text) {
  const DWORD bytes = static_cast<DWORD>((lstrlenW(text) + 1) * sizeof(WCHAR));
  // For a text item the value argument is the address of the string pointer, and the byte count
  // includes the NUL.
  return ddm_SetValue(id, devmode, nullptr, DdmTypeWStr, bytes, &text) == DdmOk;
}

bool ReadFormName(KVTDEVMODE* devmode, WCHAR (&name)[kFormNameChars]) {
  // A dmFormName that fills its 32 characters has no NUL, so the copy is cut to 31 and ended here.
  std::memcpy(name, devmode->dmPublic.dmFormName, sizeof name);
  name[kFormNameChars - 1] = u'\0';
  return true;
}

}  // namespace

// Returns 1 with the block, 3 when the forms cannot be listed or there are none, and 10 for a null
// argument or lack of memory. The caller frees the block with GlobalFree.
WORD MyEnumForms(HANDLE printer, FORM_INFO_1W** forms, DWORD* bytes, DWORD* count) {
  if (forms == nullptr || bytes == nullptr || count == nullptr) return 10;
  *forms = nullptr;
  DWORD needed = 0, returned = 0;
  // This call is expected to fail; it is made for the needed size.
  EnumFormsW(printer, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return 3;
  auto* block = static_cast<FORM_INFO_1W*>(GlobalAlloc(GPTR, needed));
  if (block == nullptr) return 10;
  // The strings that pName points to lie in the same block as the records, so the block has to be
  // kept and freed as a whole.
  if (!EnumFormsW(printer, 1, reinterpret_cast<LPBYTE>(block), needed, &needed, &returned)) {
    GlobalFree(block);
    return 3;
  }
  *forms = block;
  *bytes = needed;
  *count = returned;
  return 1;
}

WORD GetDatabaseFormNameByID(HANDLE printer, DWORD formNumber, LPWSTR* name) {
  // Numbers start at 1, so 0 is an error (10), while a number past the end gives 2. Form n sits at
  // index n - 1.
  if (name == nullptr || formNumber == 0) return 10;
  *name = nullptr;
  FormList list;
  if (!ListForms(printer, &list)) return 3;
  if (formNumber > list.forms.size()) return 2;
  *name = PaperMatchCopyText(list.forms[formNumber - 1].name);
  return *name != nullptr ? 1 : 10;
}

LPWSTR GetFormNameByID(HANDLE printer, DWORD formNumber) {
  LPWSTR name = nullptr;
  return GetDatabaseFormNameByID(printer, formNumber, &name) == 1 ? name : nullptr;
}

// Goes by way of the name: form number to form name in the database, then name to paper number in
// the device description. A failure in the first step returns that lookup's code, one in the
// second the status of the paper search.
WORD form_GetPaperIDByFormID(CdddHandle* handle, HANDLE printer, DWORD formNumber, WORD* paperNumber) {
  if (paperNumber == nullptr) return 10;
  LPWSTR name = nullptr;
  const WORD r = GetDatabaseFormNameByID(printer, formNumber, &name);
  if (r != 1) return r;
  if (name[0] == u'\0') {
    GlobalFree(name);
    return 10;
  }
  CdddPaper key{0, 0, 0, name};
  CdddPaper found{};
  WORD status = CdddFailure;
  const BOOL ok = cdddSamePaper(handle, kPaperItem, kSamePaperByName, &key, &found, &status);
  // The key's name points at this string, so it is freed after the search and not earlier.
  GlobalFree(name);
  if (!ok) return status;
  *paperNumber = found.number;
  cdddSamePaperFree(&found);
  return 1;
}

// The description gives limits for the imageable area; adding the margins of both sides yields the
// sheet. A lower width of 900 with margins of 40 and 40 gives a minimum of 980.
BOOL cdmGetPaperSize(CdddHandle* handle, WORD* minWidth, WORD* minLength, WORD* maxWidth, WORD* maxLength) {
  WORD status;
  DddPaperData* custom = cdddGetPaperSizeInfo(handle, kPaperItem, kCustomPaper, nullptr, &status);
  if (custom == nullptr) return FALSE;
  const WORD marginW = static_cast<WORD>(custom->marginFirst.x + custom->marginSecond.x);
  const WORD marginL = static_cast<WORD>(custom->marginFirst.y + custom->marginSecond.y);
  *minWidth = static_cast<WORD>(custom->imageableLower.x + marginW);
  *minLength = static_cast<WORD>(custom->imageableLower.y + marginL);
  *maxWidth = static_cast<WORD>(custom->imageableUpper.x + marginW);
  *maxLength = static_cast<WORD>(custom->imageableUpper.y + marginL);
  cdddGetPaperSizeInfoFree(custom);
  return TRUE;
}

WORD cdmGetMaxDefineNum() { return kUsrDefPapCount; }

// Mode 1 compares with the names stored in the printer data, other modes with the default names. A
// slot whose name cannot be read is passed over.
BOOL cdmSearchDefineFormName(void* printerData, LPCWSTR name, int mode) {
  if (name == nullptr || name[0] == u'\0') return FALSE;
  for (WORD slot = 0; slot < kUsrDefPapCount; ++slot) {
    WCHAR candidate[kFormNameChars] = {};
    if (mode == 1) {
      DWORD type = 0, size = 0;
      ULONG_PTR address = 0;
      if (printerData == nullptr ||
          ddm_GetValue(kPaperMatchDefineNameFirst + slot, nullptr, printerData, &type, &size, &address) != DdmOk) {
        continue;
      }
      lstrcpynW(candidate, reinterpret_cast<LPCWSTR>(address), kFormNameChars);
    } else if (!qvLib_GetUsrDefPap_DefaultName(slot, candidate, kFormNameChars)) {
      continue;
    }
    const int n = lstrlenW(candidate);
    // The name has only to begin with the candidate, ignoring case: the candidate "Custom 1" also
    // matches "custom 10". The n > 0 test keeps an empty candidate from matching everything.
    if (n > 0 && _wcsnicmp(name, candidate, n) == 0 && lstrlenW(name) >= n) return TRUE;
  }
  return FALSE;
}

// Finds a form by number or name. If the device description does not know it, its size is tried as
// a custom paper, so the result may carry kPaperUser and no name instead of the form's own data.
BOOL cdmFormSearch(CdddHandle* handle, HANDLE printer, WORD kind, const CdddPaper* key, CdddPaper* out) {
  FormList list;
  if (!ListForms(printer, &list)) return FALSE;
  for (const Form& form : list.forms) {
    const bool same = kind == kFormByName ? PaperMatchTextEqual(form.name, key->name) : form.number == key->number;
    if (!same) continue;
    // Only the first matching form is looked at.
    if (cdmIsFormDataInDDD(handle, list, form)) return FormResult(form, out) ? TRUE : FALSE;
    return CustomResult(handle, form.width, form.length, out) ? TRUE : FALSE;
  }
  return FALSE;
}

// Several forms can share a size, so the key's number and then its name choose among them, each
// only if its field bit is set. After that the first form whose name the device description has is
// taken.
BOOL cdmFormSearchBySize(CdddHandle* handle, void* printerData, HANDLE printer, const CdddPaper* key, CdddPaper* out,
                         DWORD fields) {
  FormList list;
  if (!ListForms(printer, &list)) return FALSE;
  std::vector<Form> collected;
  for (const Form& form : list.forms) {
    if (cdddIsSamePaperSize(key->width, key->length, form.width, form.length)) collected.push_back(form);
  }
  if (!collected.empty()) {
    if ((fields & DM_PAPERSIZE) != 0 &&
        cdmFormSearchFromPaperInfo(handle, printerData, list, collected, kFormByNumber, key, out)) {
      return TRUE;
    }
    if ((fields & DM_FORMNAME) != 0 && key->name != nullptr && key->name[0] != u'\0' &&
        cdmFormSearchFromPaperInfo(handle, printerData, list, collected, kFormByName, key, out)) {
      return TRUE;
    }
    for (const Form& form : collected) {
      if (PaperNameInDDD(handle, form.name)) return FormResult(form, out) ? TRUE : FALSE;
    }
  }
  // Reached when no form of that size was accepted: the key's own size becomes a custom paper if
  // it lies within the limits.
  return CustomResult(handle, key->width, key->length, out) ? TRUE : FALSE;
}

BOOL local_SearchSamePaper_NT(CdddHandle* handle, void* printerData, HANDLE printer, const CdddPaper* key,
                              CdddPaper* out, DWORD fields, LONG widthLengthItem) {
  if (handle == nullptr || key == nullptr || out == nullptr || (fields & kPaperMatchPaperFields) == 0) return FALSE;
  const bool sized = key->width != 0 && key->length != 0;
  // A custom paper with both sides given goes straight to the size search, even if the size bits
  // are not set in fields.
  if (key->number == kPaperUser && sized) return cdmFormSearchBySize(handle, printerData, printer, key, out, fields);
  const bool byNumber = (fields & DM_PAPERSIZE) != 0;
  const bool byName = (fields & DM_FORMNAME) != 0;
  // One of the two size bits is enough to ask for a size search, but both sides must be nonzero.
  const bool bySize = (fields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0 && sized;
  const WORD numberFirst[] = {kFormByNumber, kFormByName, kFormBySize};
  const WORD sizeFirst[] = {kFormBySize, kFormByNumber, kFormByName};
  // The item decides the precedence. Nonzero tries number, name, then size; zero tries size first,
  // and since a size search is final, number and name then count only when no usable size was
  // given.
  for (WORD kind : widthLengthItem != 0 ? numberFirst : sizeFirst) {
    if (kind == kFormBySize) {
      // A size search ends the search, found or not.
      if (bySize) return cdmFormSearchBySize(handle, printerData, printer, key, out, fields);
      continue;
    }
    if ((kind == kFormByNumber && !byNumber) || (kind == kFormByName && !byName)) continue;
    if (cdmFormSearch(handle, printer, kind, key, out)) return TRUE;
  }
  return FALSE;
}

// Copies the paper fields from the devmode in the printer's own settings, used when an incoming
// devmode asks for a paper that cannot be matched.
BOOL cdmPaperInfoDefaultSet(CdddHandle*, KVTDEVMODE* devmode, void*, HANDLE printer) {
  if (devmode == nullptr) return FALSE;
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(MyGetPrinter(printer, 2));
  if (info == nullptr) return FALSE;
  const DEVMODEW* printerDefault = info->pDevMode;
  BOOL ok = FALSE;
  // dmSize must reach past the end of dmFormName; a devmode from an older, shorter layout would
  // otherwise be read beyond its end.
  if (printerDefault != nullptr && printerDefault->dmSize >= offsetof(DEVMODEW, dmFormName) + sizeof(WCHAR) * 32) {
    devmode->dmPublic.dmPaperSize = printerDefault->dmPaperSize;
    devmode->dmPublic.dmPaperLength = printerDefault->dmPaperLength;
    devmode->dmPublic.dmPaperWidth = printerDefault->dmPaperWidth;
    std::memcpy(devmode->dmPublic.dmFormName, printerDefault->dmFormName, sizeof devmode->dmPublic.dmFormName);
    ok = TRUE;
  }
  // printerDefault points into this block, so it is freed after the fields are copied.
  GlobalFree(info);
  return ok;
}

// Looks up the paper that incoming asks for and writes the match into driverDevmode, or into
// incoming itself when there is no driver devmode. fields says which of the incoming paper fields
// count as given.
BOOL cdmCheckAndModifyPaper(CdddHandle* handle, KVTDEVMODE* driverDevmode, KVTDEVMODE* incoming, void* printerData,
                            HANDLE printer, DWORD fields) {
  if (handle == nullptr || incoming == nullptr) return FALSE;
  KVTDEVMODE* target = driverDevmode != nullptr ? driverDevmode : incoming;
  WCHAR name[kFormNameChars];
  ReadFormName(incoming, name);
  const DEVMODEW& in = incoming->dmPublic;
  // The key borrows the local name buffer, which therefore has to live until the search is over.
  const CdddPaper key{static_cast<WORD>(in.dmPaperSize), static_cast<WORD>(in.dmPaperWidth),
                      static_cast<WORD>(in.dmPaperLength), name};
  LONG widthLength = 0;
  // The width-length item can be read only from a devmode that passes cdm_IsDevmode: incoming is
  // preferred, then driverDevmode. With neither, widthLength stays 0 and the size is searched
  // first.
  KVTDEVMODE* ours = cdm_IsDevmode(handle, incoming, printerData)                                   ? incoming
                     : driverDevmode != nullptr && cdm_IsDevmode(handle, driverDevmode, printerData) ? driverDevmode
                                                                                                     : nullptr;
  if (ours != nullptr && !cdm_ReadNumber(kPaperMatchPaperWidthLength, ours, printerData, &widthLength)) return FALSE;

  CdddPaper found{};
  // With a driver devmode, no match is still a success and leaves it as it was. Without one,
  // incoming falls back to the printer's default paper.
  if (!local_SearchSamePaper_NT(handle, printerData, printer, &key, &found, fields, widthLength)) {
    return driverDevmode == nullptr ? cdmPaperInfoDefaultSet(handle, incoming, printerData, printer) : TRUE;
  }
  // The chain stops at the first failed write, so a result of 0 can leave some of the items
  // already changed.
  bool ok = cdm_WriteNumber(0x0009, target, printerData, found.length) &&
            cdm_WriteNumber(0x000A, target, printerData, found.width) &&
            cdm_WriteNumber(0x0008, target, printerData, found.number) &&
            (found.name == nullptr || WriteText(0x0013, target, found.name));
  cdddSamePaperFree(&found);
  if (!ok) return FALSE;
  DWORD add = fields & (DM_PAPERSIZE | DM_FORMNAME), remove = 0;
  if (widthLength != 0) add |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  // A custom paper is described by its sides and has no name, so the size bits go on and the name
  // bit goes off. Removal is applied last: with fields = DM_FORMNAME the name bit is first added,
  // then cleared again.
  if (found.number == kPaperUser) {
    add |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    remove = DM_FORMNAME;
  }
  LONG current = 0;
  // The present field bits are read and merged, so bits unrelated to paper are preserved.
  if (!cdm_ReadNumber(0x0006, target, printerData, &current)) return FALSE;
  return cdm_WriteNumber(0x0006, target, printerData, static_cast<LONG>((static_cast<DWORD>(current) | add) & ~remove));
}

// Turns the devmode's paper number into a name, stores the name as form name and lets the form
// search settle number and size from it.
BOOL cdmConvertPaperSize_NT(CdddHandle* handle, HANDLE printer, KVTDEVMODE* devmode, void* printerData) {
  if (handle == nullptr || devmode == nullptr) return FALSE;
  const WORD number = static_cast<WORD>(devmode->dmPublic.dmPaperSize);
  LPWSTR name = nullptr;
  // User papers take their name from the printer data, other numbers from the device description.
  // Either way name ends up as a separate copy that is freed below.
  if (qvLib_IsUsrDefPaper(number)) {
    CdddPaper stored{};
    if (!cdmSearchDefineInfo(devmode, printerData, &stored, number)) return FALSE;
    name = stored.name;
  } else {
    WORD status;
    DddPaperData* paper = cdddGetPaperSizeInfo(handle, kPaperItem, number, nullptr, &status);
    if (paper == nullptr) return FALSE;
    name = PaperMatchCopyText(paper->name.text);
    cdddGetPaperSizeInfoFree(paper);
  }
  if (name == nullptr) return FALSE;
  // The name must be in the devmode before the call below, which takes its search key from there.
  const bool written = WriteText(0x0013, devmode, name);
  GlobalFree(name);
  if (!written) return FALSE;
  // Passing DM_FORMNAME alone keeps the old number and size out of the search, unless the number
  // is kPaperUser with both sides set. The null driver devmode makes this devmode the one that is
  // changed.
  return cdmCheckAndModifyPaper(handle, nullptr, devmode, printerData, printer, DM_FORMNAME);
}
