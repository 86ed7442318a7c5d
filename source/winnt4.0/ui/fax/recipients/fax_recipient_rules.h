// The rules a new fax recipient must pass before it joins the list: the device's limits, the same
// recipient twice, the simple controller's fax-number limit and the short-number range.
#pragma once

#include "core/handle/cddd_handle.h"
#include "core/zolt/fax_records.h"
#include "platform/win/types.h"

#include <vector>

// Refusal codes of an admission.
inline constexpr int kFaxAdmitted = 0;
inline constexpr int kFaxCodesTooLong = 3;
inline constexpr int kFaxListFull = 1;
inline constexpr int kFaxSameRecipient = 2;
inline constexpr int kFaxNumberLimit = 4;

// The simple controller takes at most this many fax-number recipients on one shared cover sheet.
inline constexpr size_t kFaxSimpleNumberLimit = 12;

// What the admission needs to know of the sheet.
struct FaxAdmissionFacts {
  WORD maxDestinations;  // the model's limit, at most what the saved block can hold
  BOOL simple;           // the fax controller kind is 1
  BOOL sharedCover;      // every destination shares one cover sheet
  BOOL codesFit;         // the destination's job attribute stays within its limits
};

// The model's destination limit as the list may use it: never above what the saved block holds
// (86). A limit of 0 admits no recipient at all.
WORD uiFaxDestinationLimit(DWORD modelLimit);
// The most recipients one fax job may carry on this model: its printer-information item 25 through
// uiFaxDestinationLimit; 0 (nothing admitted, the recipient library is not called) without a model
// or when the item cannot be read. Every list of recipients takes its limit from here.
WORD uiFaxMaxDestinations(CdddHandle* ddd);

// 0 when the two records are the same recipient, 1 when they differ.
int uiCheckSameAdrInfo(const FaxAddressData* a, const FaxAddressData* b);

// The admission code of a new record (kFaxAdmitted or a refusal), in the order the rules apply.
int uiCheckAdrInfo(const std::vector<FaxAddressData>& list, const FaxAddressData& record,
                     const FaxAdmissionFacts& facts);
// kFaxNumberLimit when the list as it stands holds too many fax-number recipients for the simple
// controller on a shared cover sheet, else kFaxAdmitted.
int uiCheckAdrInfoNoramlNum(const std::vector<FaxAddressData>& list, const FaxAdmissionFacts& facts);

// The message that refuses an ANSI short number with highest the largest the device takes, or 0.
UINT uiShortNumberRule(const char* number, LONG highest, BOOL simple);
