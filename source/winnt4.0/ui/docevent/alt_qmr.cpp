/*
 * Asks an in-process COM component for a user ID, an account ID and a password, and writes the
 * answer into the job's devmode and printer data. local_CallAltQMR drives the exchange:
 * AskComponent describes the fields and prompts, then local_SaveAltQMRInputString parses, checks
 * and stores the reply. The range functions turn string resources into the allowed-character text
 * that goes with each field definition. Three-element arrays tie names, labels, hints, rules and
 * items together by index, so their order must stay the same everywhere.
 * local_PrintSettingForAltQMR stands apart and only sets two devmode items.
 */
#include "docevent/alt_qmr.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/util/resource_service.h"
#include "docevent/accounting_rules.h"
#include "docevent/job_owner_tool.h"
#include "framework/ui_device_queries.h"
#include "platform/win/codepage.h"

namespace {

constexpr DWORD kAltQmrInprocServerOrHandler = 0x1 | 0x2;
constexpr DWORD kAltQmrItemUserType = 0x143F;
constexpr UINT kAllowedPrefix = 9266;
// Index i means the same field in all these arrays. The names serve twice: they define the fields
// for the component and are the keys expected in its answer.
constexpr UINT kFieldNames[3] = {9263, 9264, 9265};
constexpr UINT kFieldLabels[3] = {9267, 9268, 9269};
constexpr UINT kFieldHints[3] = {9270, 9271, 9272};
constexpr DWORD kAnswerBytes = 1024;
constexpr int kAltQmrTextChars = 512;
// The rules whose character classes describe each field: the user ID's, then the account ID's twice.
constexpr int kFieldRuleControls[3] = {1343, 3523, 3523};
// The items the answered fields go to, in field order: user ID, account ID, password.
constexpr DWORD kFieldItems[3] = {kQmrItemConfirmUser, kQmrItemAccount, kQmrItemConfirmPassword};

// The ANSI text of a string resource; nothing when it is missing or empty.
std::optional<std::string> AltQmrAnsiString(UINT id) {
  WCHAR text[kAltQmrTextChars] = {};
  // A text that converts to an empty ANSI string counts as missing too, so callers have one
  // failure case to handle.
  if (resource_LoadString(id, text, kAltQmrTextChars) <= 0) return std::nullopt;
  std::string ansi = QmrAnsi(text);
  if (ansi.empty()) return std::nullopt;
  return ansi;
}

// NUL-separated entries ended by an empty one.
std::string EntryList(std::initializer_list<const std::string*> entries) {
  // Two entries "ab" and "c" give the bytes ab, NUL, c, NUL, NUL. An empty entry in the middle
  // would read as the end of the list.
  std::string list;
  for (const std::string* entry : entries) {
    list += *entry;
    list.push_back('\0');
  }
  list.push_back('\0');
  return list;
}

// The whole text must be hexadecimal: "7E" gives 126, while "7G" stops at the G and fails.
bool HexValue(const std::string& text, unsigned long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtoul(text.c_str(), &end, 16);
  return end != nullptr && *end == '\0';
}

// All three texts or none: one missing resource stops the whole exchange, since a field without
// its name or label could not be asked for.
std::optional<std::array<std::string, 3>> LoadAll(const UINT (&ids)[3]) {
  std::array<std::string, 3> texts;
  for (size_t i = 0; i < 3; ++i) {
    std::optional<std::string> text = AltQmrAnsiString(ids[i]);
    if (!text) return std::nullopt;
    texts[i] = *text;
  }
  return texts;
}

// The component's field-definition and prompt calls; the answer, or nothing when a call failed.
std::optional<std::vector<char>> AskComponent(IDrvJobOwnerTool* tool, HWND owner) {
  const auto names = LoadAll(kFieldNames);
  const auto labels = LoadAll(kFieldLabels);
  const auto hints = LoadAll(kFieldHints);
  if (!names || !labels || !hints) return std::nullopt;
  // Each field is defined by its name and a list of allowed characters, label and hint, in that
  // order. The prompt comes after the loop because it refers to the fields by these names.
  for (size_t i = 0; i < 3; ++i) {
    const QmrEdit* rule = QmrEditOfControl(kFieldRuleControls[i]);
    const std::string allowed = local_Make1b2bCodeRange(rule->allowed1, rule->allowed2);
    const std::string list = EntryList({&allowed, &(*labels)[i], &(*hints)[i]});
    if (FAILED(tool->DefineField((*names)[i].c_str(), list.c_str()))) return std::nullopt;
  }
  // The order of this list is the order in which local_SaveAltQMRInputString reads the answer.
  const std::string nameList = EntryList({&(*names)[0], &(*names)[1], &(*names)[2]});
  std::vector<char> answer(kAnswerBytes, '\0');
  if (FAILED(tool->Prompt(owner, nameList.c_str(), answer.data(), kAnswerBytes))) return std::nullopt;
  return answer;
}

// Cleared so that the compiler keeps the stores although the memory is freed next.
void WipeBytes(void* data, size_t bytes) {
  // Writing through a volatile pointer makes every store an observable effect, which an ordinary
  // memset just before a free would not be.
  volatile auto* p = static_cast<volatile char*>(data);
  for (size_t i = 0; i < bytes; ++i) p[i] = 0;
}

std::u16string AltQmrWide(const std::string& ansi) {
  if (ansi.empty()) return {};
  // The length -1 makes the count include the terminating NUL, which pop_back removes again below.
  // An empty result for a non-empty input therefore means that the conversion failed.
  const int chars = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  if (chars <= 0) return {};
  std::u16string text(static_cast<size_t>(chars), u'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, text.data(), chars);
  text.pop_back();
  return text;
}

}  // namespace

// Splits at the commas, then pairs the values. "20,7E,41,41" gives "20-7E,41". With twoByte,
// "81,40,9F,FC" is first reduced to "81,9F" and gives "81-9F".
std::string uiCodeRangeText(const std::string& joined, bool twoByte) {
  std::vector<std::string> values;
  size_t start = 0;
  // The bound is inclusive so that a trailing comma yields a last empty value, which HexValue
  // later rejects. The empty input is excluded first, as it would otherwise yield one empty value.
  while (!joined.empty() && start <= joined.size()) {
    const size_t comma = joined.find(',', start);
    const size_t end = comma == std::string::npos ? joined.size() : comma;
    values.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  if (twoByte) {
    // Groups {lead low, trail low, lead high, trail high}: the lead bytes make the ranges.
    std::vector<std::string> leads;
    // Even positions hold the lead bytes and odd ones the trail bytes, so stepping by two keeps
    // the low and high lead of each group next to each other.
    for (size_t i = 0; i < values.size(); i += 2) leads.push_back(values[i]);
    values.swap(leads);
  }
  std::string text;
  const size_t pairs = values.size() / 2;  // a value without its partner is no range
  for (size_t i = 0; i < pairs; ++i) {
    const std::string& low = values[2 * i];
    const std::string& high = values[2 * i + 1];
    unsigned long lowValue = 0, highValue = 0;
    // Skipping here also skips the comma below, so a dropped pair in the middle leaves no doubled
    // separator.
    if (!HexValue(low, &lowValue) || !HexValue(high, &highValue) || lowValue > highValue) continue;
    text += lowValue == highValue ? low : low + "-" + high;
    if (i + 1 < pairs) text += ",";
  }
  return text;
}

std::string local_GetCodeRange(const UINT* stringIds, bool twoByte) {
  if (stringIds == nullptr) return {};
  std::string joined;
  // The list ends at the ID 0. A string that cannot be loaded is left out without a comma of its
  // own, and the rest still count.
  for (const UINT* id = stringIds; *id != 0; ++id) {
    const std::optional<std::string> text = AltQmrAnsiString(*id);
    if (!text) continue;
    if (!joined.empty()) joined += ",";
    joined += *text;
  }
  // The strings are joined before they are parsed, so pairs and groups of four are counted over
  // the whole list and not for each string.
  return uiCodeRangeText(joined, twoByte);
}

std::string local_Make1b2bCodeRange(const UINT* oneByte, const UINT* twoByte) {
  // A missing prefix is no failure here: the text then starts with the ranges themselves.
  std::string text = AltQmrAnsiString(kAllowedPrefix).value_or("");
  const std::string first = local_GetCodeRange(oneByte, false);
  const std::string second = local_GetCodeRange(twoByte, true);
  text += first;
  if (!first.empty() && !second.empty()) text += ",";
  return text + second;
}

// The answer must hold three NUL-ended entries "name=value" in the order of kFieldNames. With the
// names "U", "A" and "P", the bytes U=joe, NUL, A=12, NUL, P=x, NUL give joe, 12 and x. A wrong
// name, a wrong order or a value that its rule refuses returns 0 before anything is stored.
int local_SaveAltQMRInputString(const char* answer, size_t answerBytes, BYTE* devmode, BYTE* printerData,
                                CdddHandle* ddd) {
  const auto names = LoadAll(kFieldNames);
  if (answer == nullptr || devmode == nullptr || printerData == nullptr || !names) return 0;
  std::array<std::u16string, 3> values;
  // The values hold the password: wiped on every way out.
  struct Wipe {
    std::array<std::u16string, 3>& texts;
    ~Wipe() {
      for (std::u16string& text : texts) WipeBytes(text.data(), text.size() * sizeof(char16_t));
    }
  } wipe{values};
  size_t at = 0;
  for (size_t i = 0; i < 3; ++i) {
    // The search stays within answerBytes, so an answer that lacks its NUL cannot lead the read
    // past the buffer.
    const void* nul = at < answerBytes ? std::memchr(answer + at, '\0', answerBytes - at) : nullptr;
    if (nul == nullptr) return 0;  // the entry does not end within the answer
    const std::string entry(answer + at, static_cast<const char*>(nul));
    // Steps over the entry and its NUL to the start of the next one.
    at += entry.size() + 1;
    const std::string prefix = (*names)[i] + "=";
    if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string value = entry.substr(prefix.size());
    values[i] = AltQmrWide(value);
    if (values[i].empty() != value.empty()) return 0;  // not a text of the ANSI code page
    // The rule comes from the item the value is stored in, while AskComponent takes the character
    // classes from a rule found by control.
    const QmrEdit* rule = QmrEditOfItem(kFieldItems[i]);
    if (!QmrTextPasses(ddd, *rule, values[i])) return 0;
  }
  // Stored on copies first, so that a failing store leaves the job's settings as they were.
  std::vector<BYTE> devmodeCopy(devmode, devmode + kDevmodeLongSize);
  std::vector<BYTE> dataCopy(printerData, printerData + kPrinterDataSize);
  for (size_t i = 0; i < 3; ++i) {
    if (!QmrStoreText(devmodeCopy.data(), dataCopy.data(), *QmrEditOfItem(kFieldItems[i]), values[i])) return 0;
  }
  // Both blocks are replaced only after all three stores succeeded, so devmode and printer data
  // never hold a partial identity.
  std::memcpy(devmode, devmodeCopy.data(), devmodeCopy.size());
  std::memcpy(printerData, dataCopy.data(), dataCopy.size());
  return 1;
}

// Returns 1 only when the values reached both blocks. A component that cannot be created, a
// missing resource, a failed call and a refused answer all give -1.
int local_CallAltQMR(HWND owner, BYTE* devmode, BYTE* printerData, CdddHandle* ddd) {
  const HRESULT started = CoInitialize(nullptr);
  IDrvJobOwnerTool* tool = nullptr;
  int result = -1;
  if (SUCCEEDED(CoCreateInstance(uiAccountingComponentClass(), nullptr, kAltQmrInprocServerOrHandler,
                                 uiAccountingComponentInterface(), reinterpret_cast<LPVOID*>(&tool))) &&
      tool != nullptr) {
    std::optional<std::vector<char>> answer = AskComponent(tool, owner);
    if (answer && local_SaveAltQMRInputString(answer->data(), answer->size(), devmode, printerData, ddd) == 1) {
      result = 1;
    }
    if (answer) WipeBytes(answer->data(), answer->size());  // it held the password
    // The interface has to be released before CoUninitialize closes COM on this thread.
    tool->Release();
  }
  // CoInitialize also succeeds with S_FALSE when COM was already running on the thread, and that
  // call needs its own CoUninitialize. After a failed call there is nothing to balance.
  if (SUCCEEDED(started)) CoUninitialize();
  return result;
}

int local_PrintSettingForAltQMR(BYTE* devmode, BYTE* printerData, DWORD promptItem) {
  if (devmode == nullptr || printerData == nullptr) return 0;
  for (const auto& [item, value] : {std::pair<DWORD, ULONG_PTR>{promptItem, 1}, {kAltQmrItemUserType, 0}}) {
    DWORD type = 0, size = 0;
    ULONG_PTR current = 0;
    ULONG_PTR wanted = value;
    // The item is read first only to learn its type and size, which the write needs; the value
    // read is not used.
    if (ddm_GetValue(item, devmode, printerData, &type, &size, &current) != DdmOk ||
        ddm_SetValue(item, devmode, printerData, type, size, &wanted) != DdmOk) {
      return 0;
    }
  }
  return 1;
}
