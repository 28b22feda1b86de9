#include "output/synthetic_input_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/application_records.h"
#include "core/base/ascii.h"
#include "core/events/command_values.h"
#include "core/value/number_reading.h"
#include "core/value/record_keys.h"
#include "core/value/value_conversion.h"
#include "platform/virtual_key_codes.h"

namespace quorvik::output {

namespace {

struct KeyModifier {
    std::string_view name;
    uint16_t virtualKeyCode;
};

// In the order they go down and come up.
constexpr KeyModifier kKeyModifiers[] = {
    {"command", platform::virtual_key::kCommand},
    {"shift", platform::virtual_key::kShift},
    {"control", platform::virtual_key::kControl},
    {"option", platform::virtual_key::kOption},
};

struct ClickModifier {
    std::string_view name;
    uint32_t flag;
};

constexpr ClickModifier kClickModifiers[] = {
    {"command", platform::click_modifier::kCommand},
    {"shift", platform::click_modifier::kShift},
    {"option", platform::click_modifier::kOption},
    {"control", platform::click_modifier::kControl},
};

// A press longer than this would freeze the program; a script that asks for more gets this.
constexpr double kLongestPressSeconds = 10.0;

// The texts of a list value (other items and other values count nothing).
std::vector<std::string> textsOf(const ScriptValue* value) {
    std::vector<std::string> texts;
    const ScriptList* list = value ? value->list() : nullptr;
    if (!list) return texts;
    for (const ScriptValue& item : *list) {
        if (const std::string* text = item.text()) texts.push_back(*text);
    }
    return texts;
}

// The key of a record: "keychar" named through the key names, else "keycode" when it is a
// key code (0 to 65535); kNoKeyCode when neither gives one.
uint16_t keyCodeOf(const ScriptRecord& record, triggers::KeyNames& keyNames) {
    if (const ScriptValue* keychar = record.find("keychar")) {
        const std::string* name = keychar->text();
        return name ? keyNames.codeOf(*name) : triggers::kNoKeyCode;
    }
    if (const ScriptValue* keycode = record.find("keycode")) {
        const std::optional<int64_t> code = integerValueOf(*keycode);
        if (code && *code >= 0 && *code <= 0xFFFF) return uint16_t(*code);
    }
    return triggers::kNoKeyCode;
}

double realOr(const ScriptRecord& record, std::string_view key, double otherwise) {
    const ScriptValue* value = record.find(key);
    const std::optional<double> real = value ? realValueOf(*value) : std::nullopt;
    return real && std::isfinite(*real) ? *real : otherwise;
}

platform::MouseButton buttonNamed(const ScriptRecord& record) {
    const ScriptValue* value = record.find("button");
    const std::string* name = value ? value->text() : nullptr;
    if (name && *name == "right") return platform::MouseButton::Right;
    if (name && *name == "middle") return platform::MouseButton::Middle;
    return platform::MouseButton::Left;
}

}  // namespace

void postKeyEvent(const ScriptRecord& original, const SyntheticInputContext& context) {
    const ScriptRecord record = lowercaseKeyDictionary(original);
    if (const ScriptValue* app = record.find("app"); app && app->text()) {
        const auto running = commands::runningApplicationsWithNameOrBundleIdentifier(
            context.workspace, *app->text());
        if (running.empty()) return;
        // X11 has no way to post keys to one application that programs accept: the keys go
        // to the application in front, so it is brought there first.
        if (!context.workspace.activateApplication(running.front().processIdentifier)) return;
    }
    const std::vector<std::string> names = textsOf(record.find("modifierkeylist"));
    std::vector<uint16_t> modifiers;
    for (const KeyModifier& modifier : kKeyModifiers) {
        if (std::find(names.begin(), names.end(), modifier.name) != names.end())
            modifiers.push_back(modifier.virtualKeyCode);
    }
    for (const uint16_t modifier : modifiers)
        context.input.postKey(modifier, true);
    const uint16_t code = keyCodeOf(record, context.keyNames);
    if (code != triggers::kNoKeyCode) {
        context.input.postKey(code, true);
        context.input.postKey(code, false);
    }
    for (const uint16_t modifier : modifiers)
        context.input.postKey(modifier, false);
}

void moveMouse(const ScriptValue& point, const SyntheticInputContext& context) {
    const ScriptList* items = point.list();
    if (!items || items->size() != 2) return;
    const std::optional<double> x = realValueOf((*items)[0]);
    const std::optional<double> y = realValueOf((*items)[1]);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return;
    context.input.movePointer({*x, *y});
}

void mouseClick(const ScriptRecord& original, const SyntheticInputContext& context) {
    const ScriptRecord record = lowercaseKeyDictionary(original);
    const platform::Point at{realOr(record, "x", 0), realOr(record, "y", 0)};
    const ScriptValue* countValue = record.find("clickcount");
    const int64_t clickCount = countValue ? integerValueOf(*countValue).value_or(1) : 1;
    const double pressSeconds =
        std::clamp(realOr(record, "presssec", 0.1), 0.0, kLongestPressSeconds);
    const ScriptValue* modifierValue = record.find("modifierkeys");
    const std::string modifierText =
        modifierValue && modifierValue->text() ? asciiLowered(*modifierValue->text()) : "";
    uint32_t flags = 0;
    for (const ClickModifier& modifier : kClickModifiers) {
        if (modifierText.find(modifier.name) != std::string::npos) flags |= modifier.flag;
    }
    const platform::MouseButton button = buttonNamed(record);
    context.input.postButton(
        {.button = button, .down = true, .at = at, .clickCount = clickCount, .modifiers = flags});
    if (context.pause) context.pause(std::chrono::duration<double>(pressSeconds));
    context.input.postButton({.button = button, .down = false, .at = at});
}

void addSyntheticInputCommands(core::CommandOperations& operations, SyntheticInputContext context) {
    operations["handleAppleEvent_postKeyEvent"] = [context](const AppleEvent& event, AppleEvent&) {
        const std::optional<ScriptValue> input = core::directValue(event);
        if (const ScriptRecord* record = input ? expectedRecord(*input) : nullptr)
            postKeyEvent(*record, context);
    };
    operations["handleAppleEvent_moveMouse"] = [context](const AppleEvent& event, AppleEvent&) {
        if (const std::optional<ScriptValue> point = core::directValue(event))
            moveMouse(*point, context);
    };
    operations["handleAppleEvent_mouseClick"] = [context](const AppleEvent& event, AppleEvent&) {
        const std::optional<ScriptValue> input = core::directValue(event);
        if (const ScriptRecord* record = input ? expectedRecord(*input) : nullptr)
            mouseClick(*record, context);
    };
}

}  // namespace quorvik::output
