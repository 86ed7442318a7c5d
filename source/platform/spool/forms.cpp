// The forms database: the built-in forms, then user forms kept in the sandbox registry under HKLM
// "SYSTEM\CurrentControlSet\Control\Print\Forms" (one REG_BINARY value per form, in the order added).
#include <vector>

#include "platform/spool/builtin_forms.h"
#include "platform/spool/printer_store.h"
#include "platform/spool/record_buffer.h"
#include "platform/win/registry.h"
#include "platform/win/system.h"
#include "platform/win/wstring.h"

namespace {

using namespace kvt::spool;

// Answers the Win32 form calls from two sources: the built-in table and the user forms in the
// registry. Nothing is cached, so each call reads afresh whichever source it needs, and a change
// shows in the next call. Adding and changing a form both pass through one check of the record and
// one store routine, while deleting removes the registry value directly. The exported functions
// use the printer handle only to refuse an invalid one: the forms are the same for every printer.
constexpr char16_t kFormsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";

struct Form {
  std::u16string name;
  DWORD flags;
  SIZEL size;
  RECTL area;
};

#pragma pack(push, 1)
// The bytes of one registry value: 8 for the size and 16 for the area. The form's name is the
// value's name, and its flags are not stored. UserForms skips values of another length, so a
// change of layout makes forms already stored disappear.
struct StoredForm {
  SIZEL size;
  RECTL area;
};
#pragma pack(pop)
static_assert(sizeof(StoredForm) == 24);

std::vector<Form> UserForms() {
  std::vector<Form> forms;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFormsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return forms;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    // Room on input and length on output, so it must be set again for each value, as must the byte
    // count.
    DWORD nameChars = 256;
    StoredForm stored{};
    DWORD bytes = sizeof stored;
    DWORD type = 0;
    LONG result = RegEnumValueW(key, i, name, &nameChars, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &bytes);
    if (result == ERROR_NO_MORE_ITEMS) break;
    // Foreign values are passed over, not treated as the end of the list: a shorter one fails the
    // length test, a longer one the result test.
    if (result != ERROR_SUCCESS || type != REG_BINARY || bytes != sizeof stored) continue;
    forms.push_back({std::u16string(name, nameChars), FORM_USER, stored.size, stored.area});
  }
  RegCloseKey(key);
  return forms;
}

// Built-in forms come first, so a lookup that stops at the first match prefers them to a registry
// value of the same name.
std::vector<Form> AllForms() {
  std::vector<Form> forms;
  for (const BuiltinForm& b : BuiltinForms()) {
    // The printable area is the whole sheet: 210000 by 297000 gives the rectangle 0, 0, 210000,
    // 297000.
    forms.push_back({b.name, FORM_BUILTIN, {b.width, b.length}, {0, 0, b.width, b.length}});
  }
  for (Form& f : UserForms()) forms.push_back(std::move(f));
  return forms;
}

// Ignores case, as the registry does for value names: two spellings would land in the same value.
bool SameName(const std::u16string& a, LPCWSTR b) { return lstrcmpiW(a.c_str(), b) == 0; }

bool IsBuiltin(LPCWSTR name) {
  for (const BuiltinForm& b : BuiltinForms()) {
    if (lstrcmpiW(b.name, name) == 0) return true;
  }
  return false;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Checks a form record that a caller wants stored; answers 0 or the error.
DWORD CheckForm(const FORM_INFO_1W* form) {
  // The null tests must come before the reads of the name. A name of 63 characters passes, one of
  // 64 does not.
  if (form == nullptr || form->pName == nullptr || form->pName[0] == 0 || lstrlenW(form->pName) >= 64) {
    return ERROR_INVALID_FORM_NAME;
  }
  if (form->Size.cx <= 0 || form->Size.cy <= 0) return ERROR_INVALID_FORM_SIZE;
  return 0;
}

// Overwrites a value of the same name without asking, so AddFormW must rule out duplicates first,
// while SetFormW relies on the overwrite.
BOOL StoreForm(const FORM_INFO_1W* form) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kFormsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return Fail(ERROR_ACCESS_DENIED);
  }
  StoredForm stored{form->Size, form->ImageableArea};
  LONG result = RegSetValueExW(key, form->pName, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&stored), sizeof stored);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? TRUE : Fail(static_cast<DWORD>(result));
}

}  // namespace

extern "C" BOOL WINAPI EnumFormsW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                                  LPDWORD returned) {
  if (!FindPrinter(printer)) return Fail(ERROR_INVALID_HANDLE);
  if (level != 1 || needed == nullptr || returned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::vector<Form> forms = AllForms();
  RecordBuffer<FORM_INFO_1W> answer(forms.size());
  for (size_t i = 0; i < forms.size(); ++i) {
    answer.Record(i) = FORM_INFO_1W{forms[i].flags, nullptr, forms[i].size, forms[i].area};
    answer.String(i, &FORM_INFO_1W::pName, &forms[i].name);
  }
  BOOL ok = answer.Deliver(buffer, size, needed);
  *returned = ok ? static_cast<DWORD>(forms.size()) : 0;
  return ok;
}

extern "C" BOOL WINAPI GetFormW(HANDLE printer, LPWSTR formName, DWORD level, LPBYTE buffer, DWORD size,
                                LPDWORD needed) {
  if (!FindPrinter(printer)) return Fail(ERROR_INVALID_HANDLE);
  if (level != 1 || formName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // The temporary list lives until the loop ends, so the form is still valid when the answer is
  // delivered from inside it.
  for (const Form& f : AllForms()) {
    if (!SameName(f.name, formName)) continue;
    RecordBuffer<FORM_INFO_1W> answer(1);
    answer.Record(0) = FORM_INFO_1W{f.flags, nullptr, f.size, f.area};
    answer.String(0, &FORM_INFO_1W::pName, &f.name);
    return answer.Deliver(buffer, size, needed);
  }
  return Fail(ERROR_INVALID_FORM_NAME);
}

extern "C" BOOL WINAPI AddFormW(HANDLE printer, DWORD level, LPBYTE form) {
  if (!FindPrinter(printer)) return Fail(ERROR_INVALID_HANDLE);
  if (level != 1) return Fail(ERROR_INVALID_PARAMETER);
  const auto* info = reinterpret_cast<const FORM_INFO_1W*>(form);
  if (DWORD error = CheckForm(info); error != 0) return Fail(error);
  // Built-in names are searched too, so a user form cannot take one of them.
  for (const Form& f : AllForms()) {
    if (SameName(f.name, info->pName)) return Fail(ERROR_FILE_EXISTS);
  }
  return StoreForm(info);
}

extern "C" BOOL WINAPI SetFormW(HANDLE printer, LPWSTR formName, DWORD level, LPBYTE form) {
  if (!FindPrinter(printer)) return Fail(ERROR_INVALID_HANDLE);
  if (level != 1 || formName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const auto* info = reinterpret_cast<const FORM_INFO_1W*>(form);
  if (DWORD error = CheckForm(info); error != 0) return Fail(error);
  if (IsBuiltin(formName)) return Fail(ERROR_INVALID_PARAMETER);
  bool known = false;
  for (const Form& f : UserForms()) known = known || SameName(f.name, formName);
  // The record is stored under its own name, so a different name here would add a second form
  // instead of renaming the first. A difference in case alone passes.
  if (!known || lstrcmpiW(formName, info->pName) != 0) return Fail(ERROR_INVALID_FORM_NAME);
  return StoreForm(info);
}

extern "C" BOOL WINAPI DeleteFormW(HANDLE printer, LPWSTR formName) {
  if (!FindPrinter(printer)) return Fail(ERROR_INVALID_HANDLE);
  if (formName == nullptr || IsBuiltin(formName)) return Fail(ERROR_INVALID_PARAMETER);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFormsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    // Without the key no user form exists, so the answer is the same as for an unknown name.
    return Fail(ERROR_INVALID_FORM_NAME);
  }
  LONG result = RegDeleteValueW(key, formName);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? TRUE : Fail(ERROR_INVALID_FORM_NAME);
}
