// Which installed face serves a font request. A request never fails for want of a face or a style:
// the nearest installed face serves it (its family, then character set, pitch and family kind, then
// italics and weight), and bold or italic the face lacks is simulated.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/face_aliases.h"
#include "platform/engine/font_set.h"

namespace kvt::engine {

inline constexpr BYTE kAnyCharSet = 1;  // DEFAULT_CHARSET: the character set of the face named

struct FaceRequest {
  std::u16string face;  // a family or a Windows face with an alias
  bool bold = false;
  bool italic = false;
  BYTE charSet = kAnyCharSet;
  BYTE pitchAndFamily = 0;  // as in LOGFONTW: 0 asks for no pitch and no family kind
  FaceAliasUse use = FaceAliasUse::kPrinting;
};

struct FaceMatch {
  const PinnedFace* face = nullptr;
  // The name the realized font answers to: the face asked for when its own family (or the family of
  // its alias) serves it, else the family that stands in for it.
  std::u16string name;
  bool simulateBold = false;
  bool simulateItalic = false;
};

// The nearest installed face; nullopt only when no pinned face is installed at all.
std::optional<FaceMatch> MatchFace(const FaceRequest& request);

// The installed faces of other families that lend glyphs a face lacks, nearest first: same pitch and
// family kind before others, upright regular faces before styled ones.
std::vector<const PinnedFace*> LinkedFaces(const PinnedFace& base);

}  // namespace kvt::engine
