#include "platform/engine/face_match.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/engine/engine_font.h"
#include "platform/win/text_case.h"

namespace kvt::engine {
namespace {

constexpr BYTE kAnsiCharSet = 0;
constexpr BYTE kPitchBits = 0x03;
constexpr BYTE kKindBits = 0xF0;
constexpr USHORT kBoldWeight = 700;
constexpr USHORT kSimulatedBoldBelow = 600;

// What a request wants of a face, from the family it names (when that is a pinned family, installed
// or not) or from its character set, pitch and family kind.
struct Wanted {
  std::u16string family;
  BYTE charSet = kAnsiCharSet;
  BYTE pitch = 0;  // 0: any
  BYTE kind = 0;   // 0: any
  bool italic = false;
  USHORT weight = 400;
};

Wanted WantedBy(const FaceRequest& request) {
  Wanted wanted;
  const char16_t* alias = FaceAliasFamily(request.face, request.use);
  wanted.family = alias != nullptr ? alias : request.face;
  wanted.italic = request.italic;
  wanted.weight = request.bold ? kBoldWeight : 400;
  for (const PinnedFace& face : PinnedFaces()) {
    if (!text::EqualNoCase(face.family, wanted.family)) continue;
    wanted.charSet = face.charSet;
    wanted.pitch = face.pitchAndFamily & kPitchBits;
    wanted.kind = face.pitchAndFamily & kKindBits;
    return wanted;
  }
  if (request.charSet != kAnyCharSet) wanted.charSet = request.charSet;
  wanted.pitch = request.pitchAndFamily & kPitchBits;
  wanted.kind = request.pitchAndFamily & kKindBits;
  return wanted;
}

// How far a face is from what is wanted, most important first; the smallest wins. A style the face
// lacks is simulated, one it has too much of (italic, or heavier) cannot be taken away; among faces
// that need as many simulations an italic that fits wins over a weight that fits.
using Distance = std::array<int, 8>;

Distance DistanceOf(const PinnedFace& face, const Wanted& wanted) {
  const bool heavier = face.weight > wanted.weight;
  const bool boldSimulated = wanted.weight >= kSimulatedBoldBelow && face.weight < kSimulatedBoldBelow;
  return {
      text::EqualNoCase(face.family, wanted.family) ? 0 : 1,
      face.charSet == wanted.charSet ? 0 : 1,
      wanted.pitch == 0 || (face.pitchAndFamily & kPitchBits) == wanted.pitch ? 0 : 1,
      wanted.kind == 0 || (face.pitchAndFamily & kKindBits) == wanted.kind ? 0 : 1,
      (face.italic && !wanted.italic ? 1 : 0) + (heavier ? 1 : 0),
      (wanted.italic && !face.italic ? 1 : 0) + (boldSimulated ? 1 : 0),
      face.italic == wanted.italic ? 0 : 1,
      std::abs(static_cast<int>(face.weight) - wanted.weight),
  };
}

const PinnedFace* FaceMatchNearest(const std::vector<const PinnedFace*>& faces, const Wanted& wanted) {
  const PinnedFace* best = nullptr;
  Distance bestDistance{};
  for (const PinnedFace* face : faces) {
    const Distance distance = DistanceOf(*face, wanted);
    if (best == nullptr || distance < bestDistance) best = face, bestDistance = distance;
  }
  return best;
}

}  // namespace

std::optional<FaceMatch> MatchFace(const FaceRequest& request) {
  const Wanted wanted = WantedBy(request);
  const PinnedFace* face = FaceMatchNearest(InstalledFaces(), wanted);
  if (face == nullptr) return std::nullopt;
  FaceMatch match;
  match.face = face;
  match.name = text::EqualNoCase(face->family, wanted.family) ? request.face : std::u16string(face->family);
  match.simulateBold = request.bold && face->weight < kSimulatedBoldBelow;
  match.simulateItalic = request.italic && !face->italic;
  return match;
}

std::vector<const PinnedFace*> LinkedFaces(const PinnedFace& base) {
  Wanted wanted;
  wanted.pitch = base.pitchAndFamily & kPitchBits;
  wanted.kind = base.pitchAndFamily & kKindBits;
  std::vector<std::pair<Distance, const PinnedFace*>> ranked;
  for (const PinnedFace* face : InstalledFaces()) {
    if (text::EqualNoCase(face->family, base.family)) continue;
    Distance distance = DistanceOf(*face, wanted);
    distance[0] = distance[1] = 0;  // any family and character set may lend a glyph
    ranked.emplace_back(distance, face);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const PinnedFace*> faces;
  for (const auto& [distance, face] : ranked) faces.push_back(face);
  return faces;
}

std::string FontFileFor(const std::u16string& face, bool bold, bool italic, bool* simulateBold, bool* simulateItalic) {
  FaceRequest request;
  request.face = face;
  request.bold = bold;
  request.italic = italic;
  const std::optional<FaceMatch> match = MatchFace(request);
  if (!match) return "";
  if (simulateBold != nullptr) *simulateBold = match->simulateBold;
  if (simulateItalic != nullptr) *simulateItalic = match->simulateItalic;
  return PathOf(*match->face);
}

}  // namespace kvt::engine
