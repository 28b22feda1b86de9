#include "menubar/context_menu_position.h"

#include "core/value/number_reading.h"

namespace quorvik::menubar {

namespace {

// How far "left", "right", "top" and "bottom" keep the menu from the screen's edge.
constexpr double kEdgeInset = 16;

bool followsPointer(std::string_view directive) {
    return directive.empty() || directive == "cursor" || directive == "mouse";
}

double menuX(std::string_view directive, const platform::Rect& screen, double pointerX) {
    if (followsPointer(directive)) return pointerX;
    // 40% across rather than half-way, as the menu opens rightward from this corner.
    if (directive == "center") return screen.x + screen.width * 0.4;
    if (directive == "left") return screen.x + kEdgeInset;
    if (directive == "right") return screen.x + screen.width - kEdgeInset;
    return screen.x + leadingNumber(directive);
}

double menuY(std::string_view directive, const platform::Rect& screen, double pointerY) {
    if (followsPointer(directive)) return pointerY;
    if (directive == "center") return screen.y + screen.height * 0.5;
    if (directive == "top") return screen.y + kEdgeInset;
    if (directive == "bottom") return screen.y + screen.height - kEdgeInset;
    return screen.y + leadingNumber(directive);
}

}  // namespace

std::optional<platform::Screen> screenOnCursor(const std::vector<platform::Screen>& screens,
                                               platform::Point pointer) {
    for (const platform::Screen& screen : screens) {
        if (screen.frame.contains(pointer)) return screen;
    }
    return std::nullopt;
}

platform::Rect withTopLeftOrigin(platform::Rect rect, platform::Rect mainScreenFrame) {
    rect.y = mainScreenFrame.height - mainScreenFrame.y - rect.y - rect.height;
    return rect;
}

platform::Point contextMenuPosition(const std::vector<platform::Screen>& screens,
                                    platform::Point pointer, std::string_view contextMenuX,
                                    std::string_view contextMenuY) {
    const std::optional<platform::Screen> screen = screenOnCursor(screens, pointer);
    const platform::Rect frame = screen ? screen->frame : platform::Rect{};
    return {menuX(contextMenuX, frame, pointer.x), menuY(contextMenuY, frame, pointer.y)};
}

}  // namespace quorvik::menubar
