// The pinned font files that serve the engine's TrueType faces; a Windows face with an alias is
// served by its metric-compatible family.
#include "platform/engine/engine_font_internal.h"
#include "platform/engine/face_aliases.h"

#include <cwctype>

namespace kvt::engine {
namespace {

// Turns a face name and the wanted styles into the path of a font file. FindFace asks for an alias
// first, then walks kFamilies until a row carries either the asked name or the alias's family, and
// reports which styles the chosen file lacks. FontFileFor is the same lookup for callers that need
// just the path and the two flags.
constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/";

// One family: its folder and the files of regular, bold, italic and bold italic ("" = simulated).
struct FamilyFiles {
  const char16_t* name;
  const char* folder;
  // Indexed by style bits, bold 1 and italic 2, so bold italic is 3. Entry 0 must be filled, since
  // the fallback in FindFace ends there.
  const char* files[4];
  BYTE charSet;
  BYTE pitchAndFamily;
};

constexpr BYTE kSwissVariable = 0x22, kRomanVariable = 0x12, kModernFixed = 0x31;

const FamilyFiles kFamilies[] = {
    {u"Liberation Sans", kLiberation,
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}, 0, kSwissVariable},
    {u"Liberation Serif", kLiberation,
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"}, 0, kRomanVariable},
    {u"Liberation Mono", kLiberation,
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"}, 0, kModernFixed},
    {u"DejaVu Sans", kDejaVu,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}, 0,
     kSwissVariable},
    {u"DejaVu Serif", kDejaVu,
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}, 0,
     kRomanVariable},
    {u"DejaVu Sans Mono", kDejaVu,
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}, 0, kModernFixed},
    {u"IPAGothic", kIpaGothic, {"ipag.ttf", "", "", ""}, 128, kModernFixed},
    {u"IPAPGothic", kIpaGothic, {"ipagp.ttf", "", "", ""}, 128, kSwissVariable},
};

// Ignores case and compares one UTF-16 unit at a time. The closing test needs both names to end
// together, so "Liberation" does not match "Liberation Sans".
bool SameFace(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return i == a.size() && b[i] == 0;
}

}  // namespace

// On a match the result is the caller's own out object; without one it is null and out is left as
// it was.
const FaceChoice* FindFace(const std::u16string& face, bool bold, bool italic, FaceChoice* out) {
  const char16_t* family = FaceAliasFamily(face, FaceAliasUse::kPrinting);
  for (const FamilyFiles& f : kFamilies) {
    if (!SameFace(face, f.name) && (family == nullptr || !SameFace(family, f.name))) continue;
    const int wanted = (bold ? 1 : 0) + (italic ? 2 : 0);
    // IPAGothic in bold italic wants 3, finds entries 3, 2 and 1 empty and ends at 0, with both
    // styles simulated. If just the bold italic file were missing, the italic file would win over
    // the bold one.
    int chosen = wanted;
    // Fall back to the nearest face the family has and let the engine simulate the rest.
    if (f.files[chosen][0] == '\0') chosen = italic && f.files[2][0] != '\0' ? 2 : bold && f.files[1][0] ? 1 : 0;
    out->path = std::string(f.folder) + f.files[chosen];
    out->simulateBold = bold && (chosen & 1) == 0;
    out->simulateItalic = italic && (chosen & 2) == 0;
    // Keeps the name asked for, not the family that serves it.
    out->faceName = face;
    out->charSet = f.charSet;
    out->pitchAndFamily = f.pitchAndFamily;
    return out;
  }
  return nullptr;
}

std::string FontFileFor(const std::u16string& face, bool bold, bool italic, bool* simulateBold, bool* simulateItalic) {
  FaceChoice choice;
  if (FindFace(face, bold, italic, &choice) == nullptr) return "";
  if (simulateBold != nullptr) *simulateBold = choice.simulateBold;
  if (simulateItalic != nullptr) *simulateItalic = choice.simulateItalic;
  return choice.path;
}

}  // namespace kvt::engine
