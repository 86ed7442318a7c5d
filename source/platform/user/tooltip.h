// What a tooltip control would show: the text of the tool under a point. Internal to the platform
// layer; the test driver reads tips through it.
#pragma once

#include "platform/user/window.h"

#include <optional>
#include <string>

namespace kvt::user {

// The tip of the first tool of this tooltip control that covers the point of window (client
// coordinates): a tool registered for the window itself (TTF_IDISHWND) or a rectangle tool of it.
std::optional<std::u16string> TooltipTextAt(HWND tooltip, HWND window, POINT point);

}  // namespace kvt::user
