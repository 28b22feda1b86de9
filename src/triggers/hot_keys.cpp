#include "triggers/hot_keys.h"

#include <algorithm>

#include "core/base/ascii.h"
#include "core/value/number_reading.h"
#include "core/value/record_keys.h"
#include "core/value/value_conversion.h"

namespace quorvik::triggers {

namespace {

struct ModifierName {
    std::string_view name;
    uint32_t bit;
};

// In the order log lines write them.
constexpr ModifierName kModifierNames[] = {
    {"command", platform::hot_key_modifier::kCommand},
    {"control", platform::hot_key_modifier::kControl},
    {"option", platform::hot_key_modifier::kOption},
    {"shift", platform::hot_key_modifier::kShift},
};

// The bits of the modifier names in a list (other names and other values count nothing).
uint32_t modifiersOf(const ScriptValue* value) {
    uint32_t modifiers = 0;
    const ScriptList* names = value ? value->list() : nullptr;
    if (!names) return 0;
    for (const ScriptValue& item : *names) {
        const std::string* text = item.text();
        if (!text) continue;
        const std::string lowered = asciiLowered(*text);
        for (const ModifierName& modifier : kModifierNames) {
            if (modifier.name == lowered) modifiers |= modifier.bit;
        }
    }
    return modifiers;
}

// What a log line says about a refusal; none for a session without global keys, which the
// backend reports once for all.
const char* refusalReason(platform::HotKeyRefusal refusal) {
    switch (refusal) {
        case platform::HotKeyRefusal::HeldElsewhere:
            return "another program holds the combination";
        case platform::HotKeyRefusal::NoSuchKey:
            return "the keyboard has no such key";
        case platform::HotKeyRefusal::NoGlobalKeys:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

HotKeys::HotKeys(platform::GlobalHotKeys& platformKeys, KeyNames& keyNames, core::RunHandler run,
                 Log log)
    : platformKeys_(platformKeys),
      keyNames_(keyNames),
      run_(std::move(run)),
      log_(std::move(log)) {}

HotKeys::~HotKeys() {
    for (const Declared& hotKey : declared_) {
        if (hotKey.registration) platformKeys_.unregisterHotKey(*hotKey.registration);
    }
}

void HotKeys::registerHotKeys(const ScriptList& entries) {
    for (const ScriptValue& entry : entries) {
        if (const ScriptRecord* record = expectedRecord(entry)) registerEntry(*record);
    }
}

void HotKeys::registerEntry(const ScriptRecord& original) {
    const ScriptRecord entry = lowercaseKeyDictionary(original);
    const ScriptValue* nameValue = entry.find("name");
    const std::string* name = nameValue ? nameValue->text() : nullptr;
    if (const ScriptValue* enable = entry.find("enable")) {
        if (integerValueOf(*enable) == 0) {
            if (name) removeHotKey(*name);
            return;
        }
    }
    int64_t code = -1;
    std::string keyName;
    if (const ScriptValue* keycode = entry.find("keycode"))
        code = integerValueOf(*keycode).value_or(-1);
    if (const ScriptValue* keychar = entry.find("keychar")) {
        const std::string* text = keychar->text();
        keyName = text ? *text : std::string();
        code = keyNames_.codeOf(keyName);
    }
    const uint32_t modifiers = modifiersOf(entry.find("modifierkeylist"));
    // Without a name, a known key or a modifier there is nothing to register.
    if (!name || name->empty() || code < 0 || code >= kNoKeyCode || modifiers == 0) return;

    const platform::KeyCombination combination{uint16_t(code), modifiers};
    const std::string handler = "doHotKey" + *name;
    auto registration = platformKeys_.registerHotKey(*name, combination,
                                                     [run = run_, handler] { run(handler, {}); });
    std::optional<platform::GlobalHotKeys::Registration> registered;
    if (registration) {
        registered = *registration;
    } else if (const char* why = refusalReason(registration.error())) {
        if (keyName.empty()) keyName = "key code " + std::to_string(code);
        log_("hot key " + *name + " (" + describeCombination(combination, keyName) +
             ") is not registered: " + why);
    }
    // Kept also when refused: `quorvik hotkey` can still fire it by name.
    declared_.push_back({*name, combination, registered});
}

bool HotKeys::fire(std::string_view name) {
    const bool declared = std::any_of(declared_.begin(), declared_.end(),
                                      [&](const Declared& hotKey) { return hotKey.name == name; });
    if (declared) run_("doHotKey" + std::string(name), {});
    return declared;
}

void HotKeys::removeHotKeys(const ScriptList& names) {
    for (const ScriptValue& name : names) {
        if (const std::string* text = name.text()) removeHotKey(*text);
    }
}

void HotKeys::removeHotKey(std::string_view name) {
    const auto found = std::find_if(declared_.begin(), declared_.end(),
                                    [&](const Declared& hotKey) { return hotKey.name == name; });
    if (found == declared_.end()) return;
    if (found->registration) platformKeys_.unregisterHotKey(*found->registration);
    declared_.erase(found);
}

std::vector<platform::KeyCombination> HotKeys::combinationsOf(std::string_view name) const {
    std::vector<platform::KeyCombination> combinations;
    for (const Declared& hotKey : declared_) {
        if (hotKey.name == name && hotKey.registration) combinations.push_back(hotKey.combination);
    }
    return combinations;
}

std::string describeCombination(const platform::KeyCombination& combination,
                                std::string_view keyName) {
    std::string text;
    for (const ModifierName& modifier : kModifierNames) {
        if (combination.modifiers & modifier.bit) text.append(modifier.name).append("-");
    }
    return text.append(keyName);
}

}  // namespace quorvik::triggers
