/*
 * Chooses a device font for a requested TrueType font by adding points in a byte vector that runs
 * parallel to the font list. The table match scores only fonts bearing the name paired with the
 * request; the full match tries that first, then scores the whole list afresh. The
 * near-character-set, pitch and style passes give points only to the fonts leading when they
 * start, so their order is an order of priority. Ties go to the font earliest in the list. The
 * alias table used for names hangs on a process-wide switch shared by all callers.
 */
#include "winnt4.0/render/fontmatch/font_matching.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "winnt4.0/render/fontmatch/alias_tables.h"

namespace kvt::render {
namespace {

constexpr BYTE kFamilyRoman = 0x10, kFamilySwiss = 0x20, kFamilyModern = 0x30;
const char16_t* const kRomanList[] = {u"Century", u"Century Gothic", u"Colonna MT", u"Footlight MT Light", u"Garamond"};
const char16_t* const kModernList[] = {u"Arial", u"Arial Black", u"Arial Narrow", u"Arial Rounded MT Bold", u"Kino MT"};

// The active alias table: process-wide, chosen at job set-up.
std::atomic<bool> g_ryobi{true};

// Folds A to Z only; accented and full-width letters must match by exact code.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

// Equal over the length of the shorter name, without regard to case.
bool EqualOverShorter(std::u16string_view a, std::u16string_view b) {
  // "Arial" against "Arial Narrow" gives n = 5 and a match, whichever comes first. An empty name
  // gives n = 0 and matches anything.
  const size_t n = std::min(a.size(), b.size());
  return EqualNoCase(a.substr(0, n), b.substr(0, n));
}

// Groups are tried in table order and the first with a matching entry wins, so a short face name
// can land in a group before the one that spells it exactly.
const AliasGroup* AliasGroupOf(const std::u16string& face) {
  for (const AliasGroup& group : g_ryobi ? AliasTableRyobi() : AliasTableHeisei()) {
    for (const char16_t* entry : group)
      if (EqualOverShorter(entry, face)) return &group;
  }
  return nullptr;
}

// Gives 0 when a name is empty or just one of the two starts with '@', the Windows mark for
// vertical writing. An alias hit is tested before equality, so equal names score 2 when the face
// has a group and 4 when it has none; other pairs score 1.
BYTE ScoreNames(const std::u16string& requested, const std::u16string& device, const AliasGroup* group) {
  if (requested.empty() || device.empty() || (requested[0] == u'@') != (device[0] == u'@')) return 0;
  if (group != nullptr) {
    for (const char16_t* entry : *group)
      if (EqualOverShorter(entry, device)) return 2;
  }
  return EqualNoCase(requested, device) ? 4 : 1;
}

bool InList(const std::u16string& face, std::span<const char16_t* const> list) {
  return std::any_of(list.begin(), list.end(), [&](const char16_t* name) { return EqualNoCase(face, name); });
}

struct Scores {
  std::vector<BYTE> value;
  BYTE Max() const { return value.empty() ? 0 : *std::max_element(value.begin(), value.end()); }
  // The round's leaders: the fonts at the maximum when the round starts.
  std::vector<size_t> Leaders() const {
    std::vector<size_t> out;
    // The maximum is read once and the indices are copied, so a pass can raise scores while it
    // loops without changing who is in the round.
    const BYTE m = Max();
    for (size_t i = 0; i < value.size(); ++i)
      if (value[i] == m) out.push_back(i);
    return out;
  }
  // On an empty vector this is 0, which is no valid index; both matches turn away an empty font
  // list before they score.
  ULONG First() const { return static_cast<ULONG>(std::max_element(value.begin(), value.end()) - value.begin()); }
};

void ScoreNearCharSet(Scores* s, const std::vector<DEVFONTINFO>& fonts, BYTE requested) {
  for (size_t i : s->Leaders()) {
    const BYTE device = fonts[i].charSet;
    // Character sets 0 to 2 (ANSI, default, symbol) count as near one another; from 3 up only the
    // same value does.
    if ((device < 3 && requested < 3) || (device >= 3 && requested >= 3 && device == requested)) s->value[i] += 16;
  }
}

void ScorePitchAndFamily(Scores* s, const std::vector<DEVFONTINFO>& fonts, const MatchRequest& r) {
  for (size_t i : s->Leaders()) {
    const BYTE device = fonts[i].pitchAndFamily;
    const BYTE requestedPitch = r.pitchAndFamily & 0x03;
    BYTE gain = 0;
    // Bit 0 of the device byte is read as variable pitch, the sense it has in TEXTMETRIC, while
    // the request uses 1 for fixed and 2 for variable. A request of 0 or 3 gains nothing here.
    if (((device & 1) && requestedPitch == 2) || (!(device & 1) && requestedPitch == 1)) gain += 16;
    if ((device & 0xF0) == (r.pitchAndFamily & 0xF0)) gain += 8;
    if ((r.pitchAndFamily & 0xF0) == kFamilySwiss) {
      // These 4 points never add to the 8 above, since the device family differs from Swiss here.
      // Pitch outweighs both: 16 against at most 8.
      if ((device & 0xF0) == kFamilyRoman && InList(r.face, kRomanList)) gain += 4;
      if ((device & 0xF0) == kFamilyModern && InList(r.face, kModernList)) gain += 4;
    }
    s->value[i] = static_cast<BYTE>(s->value[i] + gain);
  }
}

void ScoreItalicsAndBold(Scores* s, const std::vector<DEVFONTINFO>& fonts, const MatchRequest& r) {
  for (size_t i : s->Leaders()) {
    const bool deviceItalic = fonts[i].italic != 0;
    const BYTE italic = deviceItalic == r.italic ? 57 : r.italic ? 45 : 0;
    const LONG d = std::abs(static_cast<LONG>(r.weight) - static_cast<LONG>(fonts[i].weight)) / 100;
    // A lighter or equal font starts from 40, a heavier one from 10. For italic 700, an upright
    // 400 gets 45 + 37 = 82 and an italic 900 gets 57 + 8 = 65, so the lighter font wins despite
    // its slant.
    const LONG weight = fonts[i].weight <= r.weight ? 40 - d : 10 - d;
    s->value[i] = static_cast<BYTE>(s->value[i] + italic + weight);  // 8-bit arithmetic
  }
}

}  // namespace

BOOL common_set_Fontset(DWORD fontset) {
  if (fontset > 1) return FALSE;
  g_ryobi = fontset == 1;
  return TRUE;
}

DWORD FontsetForCapabilities(const DWORD capabilities[2]) {
  constexpr DWORD kCapabilityRyobiFonts = 0x800, kCapabilityHeiseiFonts = 0x1000;
  // Tested first, so a model with both bits (0x1800) gets fontset 1.
  if (capabilities[0] & kCapabilityRyobiFonts) return 1;
  return (capabilities[0] & kCapabilityHeiseiFonts) ? 0 : 1;
}

INT common_selectSubstFont(const WCHAR* table, const std::u16string& name, const MatchRequest& request,
                           const std::vector<DEVFONTINFO>& fonts, ULONG* index) {
  if (index == nullptr) return kMatchFailure;
  if (fonts.empty() || name.empty()) return kMatchNone;
  if (table == nullptr) return kMatchFailure;
  const WCHAR* deviceName = nullptr;
  // Names lie end to end as NUL-ended pairs, requested name then device name, so each step skips
  // two strings. The comparison is exact, case included, and the first pair that fits ends the
  // search.
  for (const WCHAR* p = table; *p != 0;) {
    const WCHAR* device = p + std::char_traits<char16_t>::length(p) + 1;
    if (name == p) {
      deviceName = device;
      break;
    }
    p = device + std::char_traits<char16_t>::length(device) + 1;
  }
  if (deviceName == nullptr) return kMatchNone;
  Scores s{std::vector<BYTE>(fonts.size(), 0)};
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i].faceName == deviceName) s.value[i] += 2;
  if (s.Max() == 0) return kMatchNone;
  const BYTE before = s.Max();
  ScoreNearCharSet(&s, fonts, request.charSet);
  // Fonts with the paired name stand at 2 and a near character set lifts them to 18. An unchanged
  // maximum means that none has one, and the table match gives up.
  if (s.Max() == before) return kMatchNone;
  ScoreItalicsAndBold(&s, fonts, request);
  *index = s.First();
  return kMatchFound;
}

// Past the first check the answer is always kMatchFound, however poor the best font, because even
// equal scores have a first maximum.
INT common_selectDevFont(const WCHAR* table, const std::u16string& family, const MatchRequest& request,
                         const std::vector<DEVFONTINFO>& fonts, ULONG* index) {
  if (index == nullptr || fonts.empty()) return kMatchFailure;
  // Without a table the table match fails and the scoring match still runs.
  if (common_selectSubstFont(table, family, request, fonts, index) == kMatchFound) return kMatchFound;
  Scores s{std::vector<BYTE>(fonts.size(), 0)};
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i].charSet == request.charSet) s.value[i] += 16;
  // b is 16 if some font has the requested character set, else 0. A name or alias hit among the
  // leaders lifts the maximum by 2 or 4, as from 16 to 18, and skips the pitch pass. An alias hit
  // in another character set reaches only 2 and does not show behind 16.
  const BYTE b = s.Max();
  bool byPitch = true;
  // The family name only opens this step; the names compared are request.face and the device
  // faces.
  if (!family.empty()) {
    const AliasGroup* group = AliasGroupOf(request.face);
    for (size_t i = 0; i < fonts.size(); ++i) s.value[i] += ScoreNames(request.face, fonts[i].faceName, group);
    const BYTE c = s.Max();
    byPitch = c == b || c == b + 1;  // no font matched by name or alias
  }
  if (byPitch) ScorePitchAndFamily(&s, fonts, request);
  ScoreItalicsAndBold(&s, fonts, request);
  *index = s.First();
  return kMatchFound;
}

}  // namespace kvt::render
