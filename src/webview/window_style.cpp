#include "webview/window_style.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "core/base/ascii.h"
#include "core/value/number_reading.h"

namespace quorvik::webview {

namespace {

struct StyleName {
    std::string_view name;
    uint32_t bits;
};

constexpr std::array kStyleNames{
    StyleName{"borderless", 0},
    StyleName{"titled", kTitledStyle},
    StyleName{"closable", kClosableStyle},
    StyleName{"resizable", kResizableStyle},
    StyleName{"utility", kUtilityStyle},
    StyleName{"hud", kHudStyle},
    StyleName{"default", kDefaultStyle},
};

struct LevelName {
    std::string_view prefix;
    int32_t level;
};

// Tried in this order, so "desktopicon" must come before "desktop", which it begins with.
constexpr std::array kLevelNames{
    LevelName{"status", kStatusLevel},   LevelName{"floating", kFloatingLevel},
    LevelName{"normal", kNormalLevel},   LevelName{"desktopicon", kDesktopIconLevel},
    LevelName{"desktop", kDesktopLevel},
};

std::optional<int32_t> namedLevel(std::string_view text) {
    const std::string lowered = asciiLowered(text);
    for (const LevelName& entry : kLevelNames) {
        if (std::string_view(lowered).starts_with(entry.prefix)) return entry.level;
    }
    return std::nullopt;
}

}  // namespace

uint32_t styleMaskOf(const ScriptList& styleNames) {
    if (styleNames.empty()) return kDefaultStyle;
    uint32_t mask = 0;
    for (const ScriptValue& item : styleNames) {
        if (item.text() == nullptr) continue;
        const std::string lowered = asciiLowered(*item.text());
        for (const StyleName& entry : kStyleNames) {
            if (lowered == entry.name) mask |= entry.bits;
        }
    }
    return mask;
}

std::optional<int32_t> levelOf(const ScriptValue& level, const ScriptValue* levelPlus) {
    if (level.number() != nullptr) return int32ValueOf(level);
    if (level.text() == nullptr) return std::nullopt;
    const std::optional<int32_t> named = namedLevel(*level.text());
    if (!named) return std::nullopt;
    const int32_t raise = levelPlus ? int32ValueOf(*levelPlus).value_or(0) : 0;
    // Added in 64 bits and clamped, so a huge "levelplus" cannot wrap around.
    const int64_t sum = int64_t(*named) + raise;
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace quorvik::webview
