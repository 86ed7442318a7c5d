// Status of every picture builder and drawing routine.
#pragma once

#include <cstdint>

namespace kvt::preview {

enum class BmpResult : std::uint16_t {
  kDone = 0,
  kBadArgument = 1,   // or a setting the picture tables do not cover
  kNoMemory = 2,
  kSettingUnread = 3,
  kModelDataUnread = 4,
  kResourceMissing = 5,
  kDrawFailed = 6,    // or no picture for the settings
};

}  // namespace kvt::preview
