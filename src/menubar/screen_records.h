// The screens as scripts see them: one record of whole numbers per screen.
#pragma once

#include <vector>

#include "core/value/script_value.h"
#include "platform/screens.h"

namespace quorvik::menubar {

// One record per screen, in the order given (main screen first), with the keys "width",
// "height", "x", "y" (the frame: its size and top-left corner), then "visibleWidth",
// "visibleHeight", "visibleX", "visibleY" (the visible frame), in screen coordinates
// (top-left origin). Each value is a 32-bit integer, truncated toward zero and clamped to
// the 32-bit range.
ScriptList allScreenDicArray(const std::vector<platform::Screen>& screens);

}  // namespace quorvik::menubar
