// The last failure of a phone-book context: (category, code), overwritten by each failure.
#pragma once

#include <cstdint>

namespace kvt::phone {

// Neither number identifies a failure alone. Code 4 appears under categories 4, 11, 24, 30 and 40,
// while category 15 is paired with codes 16, 17 and 24, so compare both.
struct TlError {
  // The defaults give 0, 0, a pair that none of the constants below uses.
  int16_t category = 0;
  int16_t code = 0;
};

// Results of the phone-book functions.
inline constexpr int16_t kTlOk = 0;
inline constexpr int16_t kTlFailed = -1;
// A second negative result, so a caller that compares with -1 alone does not notice it.
inline constexpr int16_t kTlInUse = -2;
// A positive value: testing for results below 0 misses it, whereas comparing with kTlOk catches
// it.
inline constexpr int16_t kTlTableFull = 5;

// Categories and codes, named once.
namespace err {
inline constexpr TlError kBadRecordKind{1, 1};
inline constexpr TlError kInvalidTag{2, 2};
inline constexpr TlError kFollowingOutside{3, 3};
inline constexpr TlError kSummaryNoMemory{4, 4};
inline constexpr TlError kSummaryKindMismatch{4, 1};
inline constexpr TlError kReadKojinBadId{5, 5};
inline constexpr TlError kTagDataNoWalk{6, 8};
inline constexpr TlError kTagDataOtherTag{6, 7};
inline constexpr TlError kTagDataNothingLeft{6, 6};
inline constexpr TlError kTagCountNoWalk{7, 8};
inline constexpr TlError kTagCountOtherTag{7, 7};
inline constexpr TlError kTagAlreadyOpen{8, 9};
inline constexpr TlError kMemberNoGroup{9, 11};
inline constexpr TlError kMemberNoneLeft{9, 10};
inline constexpr TlError kGroupDataNoGroup{10, 11};
inline constexpr TlError kNotGroupId{11, 12};
inline constexpr TlError kGroupNoMemory{11, 4};
inline constexpr TlError kFileClose{12, 13};
inline constexpr TlError kFileWrite{13, 14};
inline constexpr TlError kFileRead{14, 15};
inline constexpr TlError kFileCreate{15, 17};
inline constexpr TlError kFileSharing{15, 24};
inline constexpr TlError kFileOpen{15, 16};
inline constexpr TlError kFileSeek{17, 19};
inline constexpr TlError kIdOutOfRange{19, 5};
inline constexpr TlError kPositionOutside{20, 3};
inline constexpr TlError kReadOkonomiBadIndex{22, 23};
inline constexpr TlError kWriteOkonomiBadIndex{23, 23};
// Recorded by the exported functions when memory runs out during a call, whichever operation was
// running.
inline constexpr TlError kBuffersNoMemory{24, 4};
inline constexpr TlError kCannotOpenOrCopy{25, 16};
inline constexpr TlError kOpenSharing{25, 24};
inline constexpr TlError kKojinTableFull{30, 31};
inline constexpr TlError kKojinNoMemory{30, 4};
inline constexpr TlError kKojinWriteFailed{30, 30};
inline constexpr TlError kGroupTableFull{31, 31};
inline constexpr TlError kGroupBadId{31, 5};
inline constexpr TlError kGroupWriteFailed{31, 30};
// Recorded when a call that needs an open phone book finds none in its context.
inline constexpr TlError kNothingOpen{40, 16};
inline constexpr TlError kCloseFailed{40, 30};
inline constexpr TlError kCloseNoMemory{40, 4};
inline constexpr TlError kLookupFailed{40, 5};
}  // namespace err

}  // namespace kvt::phone
