/*
 * Holds fixed lists of face names that may replace one another and offers them as two tables. Each
 * group is a span over a static array and each table a span over its groups, so a caller walks
 * table, group and name without allocating or freeing anything. Both tables draw on the same name
 * arrays.
 */
#include "winnt4.0/render/fontmatch/alias_tables.h"

namespace kvt::render {
namespace {

constexpr const char16_t* kMincho[] = {u"QV リョービ 本明朝-L", u"平成明朝", u"ＭＳ 明朝"};
constexpr const char16_t* kPMincho[] = {u"QV リョービ P本明朝-L", u"ＭＳ Ｐ明朝"};
// On Windows a leading @ names the face turned for vertical writing, so these names are grouped
// apart from the upright ones.
constexpr const char16_t* kVMincho[] = {u"@QV リョービ 本明朝-L", u"@平成明朝", u"@ＭＳ 明朝"};
constexpr const char16_t* kVPMincho[] = {u"@QV リョービ P本明朝-L", u"@ＭＳ Ｐ明朝"};
constexpr const char16_t* kGothic[] = {u"QV リョービ ゴシック-B", u"平成角ゴシック", u"ＭＳ ゴシック"};
// Full-width and ASCII letters are different characters here, so each spelling must be kept
// exactly.
constexpr const char16_t* kPGothic[] = {u"QV リョービ Pゴシック-B", u"ＭＳ Ｐゴシック"};
constexpr const char16_t* kVGothic[] = {u"@QV リョービ ゴシック-B", u"@平成角ゴシック", u"@ＭＳ ゴシック"};
constexpr const char16_t* kVPGothic[] = {u"@QV リョービ Pゴシック-B", u"@ＭＳ Ｐゴシック"};
constexpr const char16_t* kSwiss[] = {u"Arial", u"CS Triumvirate", u"Helv", u"Helvetica", u"Swiss"};
constexpr const char16_t* kCourier[] = {u"Courier New", u"CS Courier", u"Courier"};
constexpr const char16_t* kTimes[] = {u"Times New Roman", u"CS Times Roman", u"Tms Rmn", u"Times Roman",
                                      u"TimesRoman", u"Times", u"TmsRmn", u"Varitimes", u"Dutch",
                                      u"TimesNewRomanPS"};
constexpr const char16_t* kBookman[] = {u"Bookman Old Style", u"ITC Bookman", u"Bookman"};
constexpr const char16_t* kCentury[] = {u"Century", u"Classic"};
constexpr const char16_t* kSchoolbook[] = {u"Century Schoolbook", u"NewCenturySchlbk", u"NewCenturySchoolBook",
                                           u"New Century SchoolBook", u"CenturySchoolBook"};
constexpr const char16_t* kAntiqua[] = {u"Book Antiqua", u"Modern", u"Bookman Antiqua", u"Zapf Calligraphic",
                                        u"ZapfCalligraphic", u"Paratino"};

const AliasGroup kRyobi[] = {kMincho, kPMincho, kVMincho, kVPMincho, kGothic, kPGothic, kVGothic, kVPGothic,
                             kSwiss,  kCourier, kTimes,   kBookman,  kCentury, kSchoolbook, kAntiqua};
// A name added to a shared array appears in both tables; a new group must be listed in each table
// that needs it.
const AliasGroup kHeisei[] = {kMincho, kVMincho, kGothic, kVGothic, kSwiss, kCourier, kTimes};

}  // namespace

// The span views static storage and stays valid for the whole run.
std::span<const AliasGroup> AliasTableRyobi() { return kRyobi; }
std::span<const AliasGroup> AliasTableHeisei() { return kHeisei; }

}  // namespace kvt::render
