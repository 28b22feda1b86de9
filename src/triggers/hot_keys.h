// Hot keys: the system-wide shortcuts a script claims with "hotkeylist" and gives back with
// "removehotkeynamelist". Pressing one runs the handler "doHotKey" followed by its name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/runner/handler_call.h"
#include "core/value/script_value.h"
#include "platform/global_hot_keys.h"
#include "triggers/key_names.h"

namespace quorvik::triggers {

class HotKeys {
  public:
    using Log = std::function<void(std::string_view)>;

    HotKeys(platform::GlobalHotKeys& platformKeys, KeyNames& keyNames, core::RunHandler run,
            Log log);
    ~HotKeys();
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;

    // Each entry, in order: a record with "name", and "keychar" (a key name) or "keycode",
    // and "modifierkeylist"; "enable" 0 removes the name instead. An entry without a name,
    // a known key or a modifier registers nothing. A second entry of a name adds a second
    // combination for the same handler.
    void registerHotKeys(const ScriptList& entries);
    // Each name's first entry goes (and its registration); names without one are skipped.
    void removeHotKeys(const ScriptList& names);

    // Runs the handler of a declared hot key, as a press would (`quorvik hotkey`, the
    // desktop's own shortcut settings); false when no entry declared the name. A declared
    // hot key fires so even when the platform refused its combination.
    bool fire(std::string_view name);

    // The combinations registered with the platform for a name, in the order they came.
    std::vector<platform::KeyCombination> combinationsOf(std::string_view name) const;

  private:
    // An entry that named a known key and modifiers; registered unless the platform refused.
    struct Declared {
        std::string name;
        platform::KeyCombination combination;
        std::optional<platform::GlobalHotKeys::Registration> registration;
    };

    void registerEntry(const ScriptRecord& entry);
    void removeHotKey(std::string_view name);

    platform::GlobalHotKeys& platformKeys_;
    KeyNames& keyNames_;
    core::RunHandler run_;
    Log log_;
    std::vector<Declared> declared_;
};

// How a combination is written in log lines: "control-option-k", "command-f5".
std::string describeCombination(const platform::KeyCombination& combination,
                                std::string_view keyName);

}  // namespace quorvik::triggers
