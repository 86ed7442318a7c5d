// The Windows faces that applications and dialogs ask for, and the pinned family that serves each.
// The printing engine realizes only the faces a document names (metric-compatible families); the
// screen also maps the dialog faces.
#pragma once

#include <string_view>

namespace kvt::engine {

enum class FaceAliasUse {
  kScreen,    // the screen's fonts only (dialog faces)
  kPrinting,  // the screen's and the printing engine's
};

// The pinned family of a Windows face (case-insensitive), or null when the face has no alias for
// that use.
const char16_t* FaceAliasFamily(std::u16string_view windowsFace, FaceAliasUse use);

}  // namespace kvt::engine
