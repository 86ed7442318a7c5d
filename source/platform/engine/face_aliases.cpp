/*
 * Looks up a Windows face name in a fixed table and gives the family that stands in for it. Each
 * row says how widely it applies, and the search returns the first row that both serves the
 * requested use and matches the name without regard to case. The result points to a string
 * literal, so it stays valid for the whole run and is not freed.
 */
#include "platform/engine/face_aliases.h"

#include "platform/win/text_case.h"

namespace kvt::engine {
namespace {

struct FaceAlias {
  const char16_t* windowsFace;
  const char16_t* family;
  FaceAliasUse use;
};

constexpr FaceAliasUse kScreen = FaceAliasUse::kScreen, kPrinting = FaceAliasUse::kPrinting;

const FaceAlias kFaceAliases[] = {
    {u"MS Shell Dlg", u"Liberation Sans", kScreen},
    {u"MS Shell Dlg 2", u"Liberation Sans", kScreen},
    {u"MS Sans Serif", u"Liberation Sans", kScreen},
    {u"Microsoft Sans Serif", u"Liberation Sans", kScreen},
    {u"Tahoma", u"DejaVu Sans", kScreen},
    {u"System", u"Liberation Sans", kScreen},
    {u"Arial", u"Liberation Sans", kPrinting},
    {u"Helvetica", u"Liberation Sans", kPrinting},
    {u"Times New Roman", u"Liberation Serif", kPrinting},
    {u"Courier New", u"Liberation Mono", kPrinting},
    {u"Courier", u"Liberation Mono", kScreen},
    {u"MS Gothic", u"IPAGothic", kScreen},
    {u"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF", u"IPAGothic", kPrinting},  // MS Gothic
    {u"MS PGothic", u"IPAPGothic", kScreen},
    {u"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF", u"IPAPGothic", kPrinting},  // MS PGothic
    {u"MS UI Gothic", u"IPAPGothic", kScreen},
};

}  // namespace

const char16_t* FaceAliasFamily(std::u16string_view windowsFace, FaceAliasUse use) {
  for (const FaceAlias& a : kFaceAliases) {
    // A screen request may use every row, a printing request only the kPrinting ones: Tahoma gives
    // DejaVu Sans for the screen but null for printing.
    const bool serves = use == FaceAliasUse::kScreen || a.use == FaceAliasUse::kPrinting;
    if (serves && text::EqualNoCase(windowsFace, a.windowsFace)) return a.family;
  }
  return nullptr;
}

}  // namespace kvt::engine
