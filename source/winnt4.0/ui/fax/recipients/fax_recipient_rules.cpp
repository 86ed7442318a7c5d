/*
 * Decides whether a recipient may join the list and whether a short number is in range, working on
 * values alone and showing nothing itself. Refusals come back as codes or message numbers, with 0
 * for acceptance. The model's limit is narrowed in one place, uiFaxDestinationLimit, which the
 * admission check applies again to the facts it is given.
 */
#include "fax/recipients/fax_recipient_rules.h"

#include "core/zolt/zolt_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr WORD kPiMaxDestinations = 25;  // printer information: the most destinations of one job
constexpr UINT kMsgShortZeroSimple = 5101;
constexpr UINT kMsgShortBad = 5042;
constexpr UINT kMsgShortHighSimple = 5100;
constexpr UINT kMsgShortHigh = 5035;

template <size_t N>
bool SameText(const WCHAR (&a)[N], const WCHAR (&b)[N]) {
  // Only the characters before the end are compared, so leftovers behind it never make two
  // recipients differ; both arrays must be terminated.
  return std::u16string_view(a, std::char_traits<char16_t>::length(a)) ==
         std::u16string_view(b, std::char_traits<char16_t>::length(b));
}

bool IsDecimal(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

long long DecimalOf(std::string_view text) {
  long long value = 0;
  // The cap of 2^40 keeps a long digit string from overflowing, yet stays above what a LONG can
  // hold, so such a number is still refused as too high.
  for (char c : text) value = std::min<long long>(value * 10 + (c - '0'), 1LL << 40);
  return value;
}

size_t NumberRecipients(const std::vector<FaxAddressData>& list) {
  return static_cast<size_t>(
      std::count_if(list.begin(), list.end(), [](const FaxAddressData& r) { return r.numberKind == 0; }));
}

}  // namespace

WORD uiFaxDestinationLimit(DWORD modelLimit) {
  // The minimum is taken before narrowing: 65537 cast first would turn into a limit of 1.
  return static_cast<WORD>(std::min<DWORD>(modelLimit, kFaxMaxDestinations));
}

WORD uiFaxMaxDestinations(CdddHandle* ddd) {
  if (ddd == nullptr) return 0;
  return uiFaxDestinationLimit(zoltPrinterInfoNumber(ddd->main, kPiMaxDestinations));
}

int uiCheckSameAdrInfo(const FaxAddressData* a, const FaxAddressData* b) {
  if (a == nullptr || b == nullptr) return 1;
  if (!SameText(a->number, b->number) || !SameText(a->name, b->name) || !SameText(a->company, b->company) ||
      !SameText(a->fCode, b->fCode) || !SameText(a->pCode, b->pCode) || a->numberKind != b->numberKind ||
      a->lineKind != b->lineKind || a->commMode != b->commMode || a->commSetting != b->commSetting) {
    return 1;
  }
  // Box and relay fields count only under the setting that uses them; testing a's setting is
  // enough, since b's was found equal above.
  if (a->commSetting == 1 && (!SameText(a->boxPassword, b->boxPassword) || a->boxNumber != b->boxNumber)) return 1;
  if (a->commSetting == 2 && (!SameText(a->relayNumbers, b->relayNumbers) || a->relayStation != b->relayStation ||
                              a->relayOutput != b->relayOutput)) {
    return 1;
  }
  return 0;
}

int uiCheckAdrInfo(const std::vector<FaxAddressData>& list, const FaxAddressData& record,
                     const FaxAdmissionFacts& facts) {
  if (!facts.codesFit) return kFaxCodesTooLong;
  // This precedes the empty-list shortcut, so a limit of 0 refuses even the first recipient.
  if (list.size() >= uiFaxDestinationLimit(facts.maxDestinations)) return kFaxListFull;
  if (list.empty()) return kFaxAdmitted;
  for (const FaxAddressData& listed : list) {
    if (uiCheckSameAdrInfo(&listed, &record) == 0) return kFaxSameRecipient;
  }
  // The new record is not yet counted, hence >=: with 12 fax numbers listed, a thirteenth is
  // refused. uiCheckAdrInfoNoramlNum counts a finished list and uses >, so 12 pass there.
  if (facts.simple && facts.sharedCover && record.numberKind == 0 && NumberRecipients(list) >= kFaxSimpleNumberLimit)
    return kFaxNumberLimit;
  return kFaxAdmitted;
}

int uiCheckAdrInfoNoramlNum(const std::vector<FaxAddressData>& list, const FaxAdmissionFacts& facts) {
  return facts.simple && facts.sharedCover && NumberRecipients(list) > kFaxSimpleNumberLimit ? kFaxNumberLimit
                                                                                             : kFaxAdmitted;
}

UINT uiShortNumberRule(const char* number, LONG highest, BOOL simple) {
  const std::string_view text = number == nullptr ? std::string_view() : std::string_view(number);
  if (IsDecimal(text)) {
    const long long value = DecimalOf(text);
    if (value == 0) return simple ? kMsgShortZeroSimple : kMsgShortBad;
    if (value > highest) return simple ? kMsgShortHighSimple : kMsgShortHigh;
    return 0;
  }
  if (text == "***") return 0;
  const std::string_view lead = text.substr(0, 2);
  if (!IsDecimal(lead)) return kMsgShortBad;
  // The two leading digits stand for a group of ten, tested by its lowest number: with highest
  // 100, "10*" gives 100 and passes, "11*" gives 110 and is refused.
  return 10 * DecimalOf(lead) > highest ? kMsgShortHigh : 0;
}
