// The style mask and the stacking level a window record names, as the window system's
// numbers: the windowing code hands them to the toolkit as they are.
#pragma once

#include <cstdint>
#include <optional>

#include "core/value/script_value.h"

namespace quorvik::webview {

// Style bits a window record can name.
inline constexpr uint32_t kTitledStyle = 0x1;
inline constexpr uint32_t kClosableStyle = 0x2;
inline constexpr uint32_t kResizableStyle = 0x8;
inline constexpr uint32_t kUtilityStyle = 0x10;
inline constexpr uint32_t kHudStyle = 0x2000;
// A titled, closable, resizable window with a minimise button (0x4), which no name sets
// alone.
inline constexpr uint32_t kDefaultStyle = 0x1b;

// Stacking levels, lowest first.
inline constexpr int32_t kDesktopLevel = 2;
inline constexpr int32_t kNormalLevel = 4;
inline constexpr int32_t kFloatingLevel = 5;
inline constexpr int32_t kStatusLevel = 9;
inline constexpr int32_t kDesktopIconLevel = 18;

// The bits of the style names in the list ("borderless", "titled", "closable",
// "resizable", "utility", "hud", "default"), each name lower-cased and compared whole;
// unknown names and entries that are not text add nothing. An empty list is the default
// style.
uint32_t styleMaskOf(const ScriptList& styleNames);

// The level a "level" value names: a number is the level itself; a text is lower-cased and
// matched by its beginning against "status", "floating", "normal", "desktopicon" and
// "desktop" in that order, and the named level is raised by "levelplus" (its integer
// reading; absent adds nothing). None when a text names no level or the value is neither
// number nor text: the window keeps its level.
std::optional<int32_t> levelOf(const ScriptValue& level, const ScriptValue* levelPlus);

}  // namespace quorvik::webview
