// Where a window record puts its window: the frame from "initialx", "initialy",
// "initialwidth", "initialheight" (a new window only) and "x", "y", "width", "height".
//
// Positions are worked out with the origin at the bottom-left of the main screen, y the
// bottom edge growing upward, the way scripts were written for; the frame given back is in
// the screen's top-left coordinates. Heights in records are content heights: the title
// bar's height is added to make the frame's.
#pragma once

#include "core/value/script_value.h"
#include "platform/geometry.h"

namespace quorvik::webview {

// The size and place of a new window that no record or saved frame positions: 640 by 480,
// its left edge 320 left of the pointer, its top at the top of the main screen.
inline constexpr double kDefaultWindowWidth = 640;
inline constexpr double kDefaultWindowHeight = 480;

struct FrameInputs {
    platform::Rect current;       // the window's frame now, top-left coordinates
    double titleBarHeight = 0;    // frame height minus content height
    double mainScreenHeight = 0;  // H
    platform::Point mouse;        // top-left coordinates
    bool placeNewWindow = false;  // a new window with no saved frame: apply the defaults
};

// The frame the record (keys lower-cased) gives the window, starting from inputs.current.
platform::Rect windowFrameOf(const ScriptRecord& record, const FrameInputs& inputs);

}  // namespace quorvik::webview
