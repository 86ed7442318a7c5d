/*
 * Turns device addresses into web pages and maps paper slots, trays and paper types to the setting
 * items that hold them. For the web page, the stored address and the model come from the settings,
 * the device is asked for its current address, and only an answer that parses as an IPv4 literal,
 * host name or IPv6 literal becomes a URL for the opener. The remaining functions are independent
 * lookups over constant tables or the printer data and keep no state between calls. The
 * integer-returning functions answer 1 or 0, and the lookups write their outputs only on success.
 */
#include "winnt4.0/addon/adc_display.h"

#include <cstring>

#include "core/devmode/ddm_access.h"
#include "core/ui_services/ui_services.h"
#include "platform/user/shell_help.h"
#include "winnt4.0/addon/adc_connection.h"

namespace {

constexpr size_t kMostHostChars = 253;
constexpr size_t kMostLabelChars = 63;
constexpr DWORD kTextType = 6;
constexpr DDMID kStoredAddressItem = 0x2011;
constexpr DDMID kModelNameItem = 0x0103;

// A text item of the settings; null when it cannot be read.
LPCWSTR TextItem(DDMID id, void* devmode, void* printerData) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // The type is checked before the cast, since a numeric item would otherwise be taken for a
  // pointer.
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) != 0 || type != kTextType) return nullptr;
  return reinterpret_cast<LPCWSTR>(value);
}

// Paper ids run in two blocks, 262-266 for slots 1-5 and 287-301 for slots 6-20, while the items
// run on without a gap, 20 per kind. Slot 6 gives paper id 281 + 6 = 287 and items 0x1706, 0x171A
// and 0x172E.
constexpr ConfigUserDefSize Slot(DWORD i) {
  return {static_cast<WORD>(i <= 5 ? 261 + i : 281 + i), static_cast<DDMID>(0x1701 + i - 1),
          static_cast<DDMID>(0x1715 + i - 1), static_cast<DDMID>(0x1729 + i - 1)};
}

// Item ranges the device query fills.
constexpr DDMID kQueriedRanges[][2] = {
    {0x1001, 0x1109}, {0x1801, 0x180F}, {0x1810, 0x181E}, {0x181F, 0x182D}, {0x1901, 0x190A}};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHex(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool IsAlnum(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::u16string_view Part(std::u16string_view text, size_t start, size_t end) { return text.substr(start, end - start); }

bool IsIpv4(std::u16string_view text) {
  int parts = 0;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find(u'.', start);
    const std::u16string_view part = Part(text, start, dot == std::u16string_view::npos ? text.size() : dot);
    // The limit of three digits also keeps the value at 999 or less, so the sum below cannot
    // overflow.
    if (part.empty() || part.size() > 3) return false;
    int value = 0;
    for (char16_t c : part) {
      if (!IsDigit(c)) return false;
      value = value * 10 + (c - u'0');
    }
    if (value > 255) return false;
    ++parts;
    if (dot == std::u16string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

// Groups of 1-4 hex digits, eight of them or fewer around one "::", the last two may be IPv4.
bool IsIpv6(std::u16string_view text) {
  if (text.size() < 2) return false;
  const size_t gap = text.find(u"::");
  // The second search starts one character after the first hit, so ":::" counts as two gaps and is
  // refused.
  if (gap != std::u16string_view::npos && text.find(u"::", gap + 1) != std::u16string_view::npos) return false;
  int groups = 0;
  auto walk = [&](std::u16string_view side) {
    // An empty side is what a gap at the start or end of the text leaves, as in "::1".
    if (side.empty()) return true;
    size_t start = 0;
    for (;;) {
      const size_t colon = side.find(u':', start);
      const std::u16string_view group = Part(side, start, colon == std::u16string_view::npos ? side.size() : colon);
      if (colon == std::u16string_view::npos && group.find(u'.') != std::u16string_view::npos) {
        if (!IsIpv4(group)) return false;
        // A dotted IPv4 tail fills 32 bits, the room of two 16-bit groups.
        groups += 2;
        return true;
      }
      if (group.empty() || group.size() > 4) return false;
      for (char16_t c : group) {
        if (!IsHex(c)) return false;
      }
      ++groups;
      if (colon == std::u16string_view::npos) return true;
      start = colon + 1;
    }
  };
  // Without a gap all eight groups must be written out. With one, fewer than eight may be, because
  // the gap stands for at least one group: "fe80::1" counts 2 and passes.
  if (gap == std::u16string_view::npos) return walk(text) && groups == 8;
  return walk(text.substr(0, gap)) && walk(text.substr(gap + 2)) && groups < 8;
}

bool IsHostName(std::u16string_view text) {
  if (text.empty() || text.size() > kMostHostChars) return false;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find(u'.', start);
    const std::u16string_view label = Part(text, start, dot == std::u16string_view::npos ? text.size() : dot);
    // An empty label covers doubled, leading and trailing dots, so "printer." is refused.
    if (label.empty() || label.size() > kMostLabelChars || label.front() == u'-' || label.back() == u'-') return false;
    for (char16_t c : label) {
      if (!IsAlnum(c) && c != u'-') return false;
    }
    if (dot == std::u16string_view::npos) break;
    start = dot + 1;
  }
  // A last label of digits alone would read as a number, not a name.
  const std::u16string_view last = text.substr(start);
  for (char16_t c : last) {
    if (!IsDigit(c)) return true;
  }
  return false;
}

}  // namespace

const ConfigUserDefSize kConfigUserDefSize[kUserDefSizeSlots] = {
    Slot(1),  Slot(2),  Slot(3),  Slot(4),  Slot(5),  Slot(6),  Slot(7),  Slot(8),  Slot(9),  Slot(10),
    Slot(11), Slot(12), Slot(13), Slot(14), Slot(15), Slot(16), Slot(17), Slot(18), Slot(19), Slot(20)};
// Pins both sides of the jump between the two id blocks and the end of the second one.
static_assert(Slot(5).paperId == 266 && Slot(6).paperId == 287 && Slot(20).paperId == 301);

const ConfigNaming kConfigNaming[5] = {{13, 0x1901}, {14, 0x1902}, {15, 0x1903}, {16, 0x1904}, {17, 0x1905}};

bool uiAdcDsp_MakeEWSUrl(LPCWSTR address, std::u16string* url) {
  if (address == nullptr || url == nullptr) return false;
  const std::u16string_view host(address);
  // Checked before any parser runs, so the limit holds for the IPv6 form as well.
  if (host.size() > kMostHostChars) return false;
  if (IsIpv4(host) || IsHostName(host)) {
    *url = u"http://" + std::u16string(host) + u"/";
    return true;
  }
  if (IsIpv6(host)) {
    *url = u"http://[" + std::u16string(host) + u"]/";
    return true;
  }
  return false;
}

int uiAdcDsp_OpenDeviceWebPage(HWND owner, CdddHandle* ddd, LPCWSTR port, LPCWSTR model, LPCWSTR storedAddress,
                               AdcWebPageOpener open) {
  // Without an opener there is no point in contacting the device.
  if (open == nullptr) return 0;
  WCHAR address[kAdcTextChars] = {};
  // A null stored address is replaced by an empty text because AdcCtl_GetDeviceIPAddress refuses
  // null. The buffer has the 256 characters that call may fill.
  if (AdcCtl_GetDeviceIPAddress(owner, ddd, port, model, storedAddress != nullptr ? storedAddress : u"", address) != 1) {
    return 0;
  }
  std::u16string url;
  // The page is built from the address the device answered, not from the stored one, which serves
  // only as a hint.
  return uiAdcDsp_MakeEWSUrl(address, &url) && open(url.c_str()) ? 1 : 0;
}

bool uiAdcDsp_ShellOpen(LPCWSTR url) {
  // ShellExecuteW returns a number dressed as an instance handle; values up to 32 are error codes.
  constexpr ULONG_PTR kShellSuccessAbove = 32;
  return reinterpret_cast<ULONG_PTR>(ShellExecuteW(nullptr, u"open", url, nullptr, nullptr, SW_SHOWNORMAL)) >
         kShellSuccessAbove;
}

int uiAdcDsp_DispEWSWindow(HWND owner, CdddHandle* ddd, LPCWSTR port, void* devmode, void* printerData,
                           AdcWebPageOpener open) {
  LPCWSTR stored = TextItem(kStoredAddressItem, devmode, printerData);
  LPCWSTR model = TextItem(kModelNameItem, devmode, printerData);
  if (stored == nullptr || model == nullptr) return 0;
  return uiAdcDsp_OpenDeviceWebPage(owner, ddd, port, model, stored, open);
}

int uiAdcDsp_GetUserDefSizeData(DWORD* slot, void* printerData, WORD* paperId, DWORD* width, DWORD* length,
                                LPWSTR name, DWORD nameChars) {
  if (slot == nullptr) return 0;
  if (*slot == 0) {
    // The count request accepts no output pointer, so a caller that forgot to set its slot number
    // gets 0 instead of unfilled outputs.
    if (paperId != nullptr || width != nullptr || length != nullptr || name != nullptr) return 0;
    *slot = kUserDefSizeSlots;
    return 1;
  }
  // A nameChars of 0 must be refused here, as nameChars - 1 below would wrap to the largest DWORD.
  if (*slot > kUserDefSizeSlots || printerData == nullptr || paperId == nullptr || width == nullptr ||
      length == nullptr || name == nullptr || nameChars == 0) {
    return 0;
  }
  const ConfigUserDefSize& row = kConfigUserDefSize[*slot - 1];
  DWORD type = 0, size = 0;
  ULONG_PTR w = 0, l = 0, text = 0;
  // All three items are read and their types checked before the first output is written, so a
  // failure leaves the caller's values alone.
  if (ddm_GetValue(row.widthItem, nullptr, printerData, &type, &size, &w) != 0 || type == kTextType ||
      ddm_GetValue(row.lengthItem, nullptr, printerData, &type, &size, &l) != 0 || type == kTextType ||
      ddm_GetValue(row.nameItem, nullptr, printerData, &type, &size, &text) != 0 || type != kTextType || text == 0) {
    return 0;
  }
  *paperId = row.paperId;
  *width = static_cast<DWORD>(w);
  *length = static_cast<DWORD>(l);
  const std::u16string_view stored(reinterpret_cast<LPCWSTR>(text));
  // One character is kept for the NUL: with nameChars 8 a name of 10 characters is cut to 7.
  const size_t copied = stored.size() < nameChars - 1 ? stored.size() : nameChars - 1;
  std::memcpy(name, stored.data(), copied * sizeof(WCHAR));
  name[copied] = 0;
  return 1;
}

int uiAdcDsp_GetTraySettingFuncId(WORD trayId, DDMID* paperSize, DDMID* orientation, DDMID* paperType) {
  DDMID items[5] = {};
  // The tray's list has five items; only the first three are handed out here.
  if (paperSize == nullptr || orientation == nullptr || paperType == nullptr || !ioBinLib_GetInputBinConfig(trayId, items)) {
    return 0;
  }
  *paperSize = items[0];
  *orientation = items[1];
  *paperType = items[2];
  return 1;
}

int uiAdcDsp_GetPaperTypeNameFuncId(WORD paperType, DDMID* nameItem) {
  if (nameItem == nullptr) return 0;
  for (const ConfigNaming& row : kConfigNaming) {
    if (row.paperType == paperType) {
      *nameItem = row.nameItem;
      return 1;
    }
  }
  return 0;
}

int uiAdcDsp_SearchChangedId(const DDMID* items) {
  for (const DDMID* id = items; id != nullptr && *id != 0; ++id) {
    for (const auto& range : kQueriedRanges) {
      // Both ends of a range belong to it.
      if (*id >= range[0] && *id <= range[1]) return 1;
    }
  }
  return 0;
}

std::u16string local_CutDspString(const std::u16string& text, size_t limit, const std::u16string& mark) {
  if (text.size() <= limit) return text;
  // A mark as long as the limit would leave no room for text, so the plain cut is used. Otherwise
  // limit 10 with a 3-character mark keeps 7 characters of the text.
  if (mark.size() >= limit) return text.substr(0, limit);
  return text.substr(0, limit - mark.size()) + mark;
}
