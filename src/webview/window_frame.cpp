#include "webview/window_frame.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/base/ascii.h"
#include "core/value/number_reading.h"

namespace quorvik::webview {

namespace {

// A frame with its y the bottom edge, measured upward from the bottom of the main screen.
struct BottomLeftFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

std::optional<int32_t> integerAt(const ScriptRecord& record, std::string_view key) {
    const ScriptValue* value = record.find(key);
    return value ? int32ValueOf(*value) : std::nullopt;
}

bool followsMouse(std::string_view word) {
    return word == "cursor" || word == "mouse";
}

// The left edge "initialx" or "x" asks for; fallback when the value names no position.
double leftEdgeOf(const ScriptValue* value, double mouseX, double width, double fallback) {
    if (value == nullptr) return fallback;
    if (value->number() != nullptr) return int32ValueOf(*value).value_or(0);
    if (value->text() == nullptr) return fallback;
    const std::string word = asciiLowered(*value->text());
    if (word == "cursor left" || word == "mouse left") return mouseX;
    if (followsMouse(word)) return std::max(0.0, mouseX - width / 2);
    return fallback;
}

// The bottom edge "initialy" or "y" asks for: a number is the distance from the top of the
// main screen down to the window's top edge; "cursor" puts the top edge at the pointer,
// but never the bottom edge below the bottom of the main screen.
double bottomEdgeOf(const ScriptValue* value, const FrameInputs& inputs, double height,
                    double fallback) {
    if (value == nullptr) return fallback;
    const double screenHeight = inputs.mainScreenHeight;
    if (value->number() != nullptr) return screenHeight - height - int32ValueOf(*value).value_or(0);
    if (value->text() == nullptr) return fallback;
    if (followsMouse(asciiLowered(*value->text())))
        return std::max(0.0, screenHeight - height - inputs.mouse.y);
    return fallback;
}

BottomLeftFrame defaultPlacement(const ScriptRecord& record, const FrameInputs& inputs) {
    BottomLeftFrame frame;
    const double defaultX = std::max(0, truncatedInt32(inputs.mouse.x - kDefaultWindowWidth / 2));
    const double defaultY = truncatedInt32(inputs.mainScreenHeight - kDefaultWindowHeight);
    frame.width = integerAt(record, "initialwidth").value_or(int32_t(kDefaultWindowWidth));
    const std::optional<int32_t> contentHeight = integerAt(record, "initialheight");
    frame.height = contentHeight ? *contentHeight + inputs.titleBarHeight : kDefaultWindowHeight;
    frame.x = leftEdgeOf(record.find("initialx"), inputs.mouse.x, frame.width, defaultX);
    frame.y = bottomEdgeOf(record.find("initialy"), inputs, frame.height, defaultY);
    return frame;
}

}  // namespace

platform::Rect windowFrameOf(const ScriptRecord& record, const FrameInputs& inputs) {
    const double screenHeight = inputs.mainScreenHeight;
    const platform::Rect& current = inputs.current;
    BottomLeftFrame frame{current.x, screenHeight - current.y - current.height, current.width,
                          current.height};
    if (inputs.placeNewWindow) frame = defaultPlacement(record, inputs);

    if (const std::optional<int32_t> width = integerAt(record, "width")) frame.width = *width;
    if (const std::optional<int32_t> height = integerAt(record, "height"))
        frame.height = *height + inputs.titleBarHeight;
    frame.x = leftEdgeOf(record.find("x"), inputs.mouse.x, frame.width, frame.x);
    frame.y = bottomEdgeOf(record.find("y"), inputs, frame.height, frame.y);

    return {frame.x, screenHeight - frame.y - frame.height, frame.width, frame.height};
}

}  // namespace quorvik::webview
