// A key combination as the desktop portal's global shortcuts take it for a preferred
// trigger: the modifiers by their xkbcommon names (LOGO, CTRL, ALT, SHIFT) and the key by the
// keysym it types under a US layout, joined by "+": "CTRL+ALT+k", "LOGO+SHIFT+F5".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/global_hot_keys.h"

namespace quorvik::platform::desktop {

// The keysym name of the key at the virtual key code under a US layout, or nothing for a
// code whose key types no keysym there (a modifier, a Japanese key, no key at all).
std::optional<std::string_view> keysymNameOfVirtualKey(uint16_t virtualKeyCode);

// The trigger text of the combination, or nothing when its key has no keysym name. Modifier
// bits other than the four of hot_key_modifier are left out.
std::optional<std::string> shortcutTriggerOf(KeyCombination combination);

}  // namespace quorvik::platform::desktop
