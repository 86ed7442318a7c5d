/*
 * Turns the arguments of one set-up line into registry values that hold the answer to one numbered
 * library call. The shape of the line and the fit of its texts are checked before the key is
 * opened, so a malformed line writes nothing. The call number is part of each value's name, which
 * keeps the answers of several lines apart under the one key.
 */
#include "faxrecip_setup.h"

#include "fax/recip_records.h"
#include "platform/addons/faxrecip/faxrecip.h"
#include "platform/win/codepage.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <cstring>

namespace kvt::ui {
namespace {

// A text in the ANSI code page into a field, which it must fit with its end.
template <size_t N>
bool ToField(const std::u16string& text, CHAR (&field)[N]) {
  std::memset(field, 0, N);
  // WideCharToMultiByte fails on a length of 0, so an empty text is settled here, with the field
  // already zeroed.
  if (text.empty()) return true;
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  // The limit counts bytes, not characters, and keeps one for the ending zero: a field of 32 takes
  // 31. The conversion below writes no zero of its own, as it is given a length; the memset
  // supplied it.
  if (bytes <= 0 || static_cast<size_t>(bytes) >= N) return false;
  return WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), field, bytes, nullptr, nullptr) == bytes;
}

bool SetValue(HKEY key, const std::string& name, DWORD type, const void* data, DWORD size) {
  return RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

}  // namespace

bool ScriptFaxrecipCall(int call, const std::vector<Argument>& arguments, std::string* why) {
  // "given [<count>]": the records handed in go back as they came, with the count when one is named.
  const bool given = arguments.size() >= 2 && !arguments[1].quoted && arguments[1].word == "given";
  if (given && (arguments.size() > 3 || (arguments.size() == 3 && (!arguments[2].isNumber || arguments[2].number < 0)))) {
    *why = "\"given\" takes at most a count of records, 0 or more";
    return false;
  }
  // The first argument is the result and must be there, since the subtraction is unsigned. Seven
  // arguments are a result and two recipients; one alone is a result with an empty list.
  if (!given && (arguments.size() - 1) % 3 != 0) {
    *why = "a recipient is three texts: number, name and company";
    return false;
  }
  std::vector<FaxRecipAddressMb> records(given ? 0 : (arguments.size() - 1) / 3);
  for (size_t i = 0; i < records.size(); ++i) {
    // The second recipient (i = 1) starts at argument 4, after the result and the first three
    // texts.
    const Argument* texts = &arguments[1 + i * 3];
    if (!ToField(texts[0].text, records[i].number) || !ToField(texts[1].text, records[i].name) ||
        !ToField(texts[2].text, records[i].company)) {
      *why = "recipient " + std::to_string(i + 1) + " does not fit the library's record";
      return false;
    }
  }
  // The send page loads the library by bare name from the driver directory.
  if (call == 1 && !kvt::test::InstallModule("faxrecip")) {
    *why = "the fax recipient library's stand-in is not built";
    return false;
  }
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kFaxrecipTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    *why = "the library's answers cannot be written";
    return false;
  }
  const std::string prefix = "call " + std::to_string(call) + " ";
  // A negative result keeps its bit pattern: -1 is stored as 0xFFFFFFFF.
  const auto result = static_cast<DWORD>(arguments[0].number);
  const auto count = static_cast<DWORD>(given && arguments.size() == 3 ? arguments[2].number : records.size());
  // A bare "given" writes the result alone, and "given" with a number adds the count but no
  // records. The chain stops at the first write that fails, and the values before it stay.
  const bool written = SetValue(key, prefix + "result", REG_DWORD, &result, sizeof result) &&
                       ((given && arguments.size() == 2) || SetValue(key, prefix + "count", REG_DWORD, &count, sizeof count)) &&
                       (given || SetValue(key, prefix + "records", REG_BINARY, records.data(),
                                          static_cast<DWORD>(records.size() * sizeof(FaxRecipAddressMb))));
  RegCloseKey(key);
  if (!written) *why = "the library's answers cannot be written";
  return written;
}

}  // namespace kvt::ui
