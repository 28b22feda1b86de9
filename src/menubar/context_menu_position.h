// Where a status item's context menu opens: under the pointer, or at a place on the screen
// under the pointer that the script names. Pure arithmetic on screen frames.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/screens.h"

namespace quorvik::menubar {

// The first screen whose frame holds the point, or none when the point is off every screen.
std::optional<platform::Screen> screenOnCursor(const std::vector<platform::Screen>& screens,
                                               platform::Point pointer);

// A rectangle given with a bottom-left origin (y growing upward from the bottom of the main
// screen) in top-left coordinates: x, width and height stay, y becomes
// H − Y − y − h, where Y and H are the main screen frame's y and height.
platform::Rect withTopLeftOrigin(platform::Rect rect, platform::Rect mainScreenFrame);

// The top-left corner of a context menu in screen coordinates (top-left origin). Each axis
// follows its directive, compared exactly, relative to the frame of the screen under the
// pointer (an empty frame at the origin when there is none):
//   x: "center" 40% across, "left" 16 in from the left edge, "right" 16 in from the right
//      edge; y: "center" half-way down, "top" 16 below the top edge, "bottom" 16 above the
//      bottom edge;
//   "cursor", "mouse" or "": the pointer's coordinate;
//   any other text: its leading number, as an offset from the frame's left or top edge
//   (0 when it starts with no number).
platform::Point contextMenuPosition(const std::vector<platform::Screen>& screens,
                                    platform::Point pointer, std::string_view contextMenuX,
                                    std::string_view contextMenuY);

}  // namespace quorvik::menubar
