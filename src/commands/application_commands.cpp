#include "commands/application_commands.h"

#include <string>

#include "core/descriptor/text_encoding.h"
#include "core/events/command_values.h"
#include "core/value/number_reading.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

namespace {

// {operation, argument}: "deactivate" gives up the focus; "activate" takes it, ignoring
// other applications when the argument's integer value is not 0. Other operations, and
// lists of fewer than two items, do nothing.
void runAppUtil(const ScriptList& items, platform::ApplicationControl& application) {
    if (items.size() < 2) return;
    const std::string operation = text::toLowerCase(description(items[0]));
    if (operation == "deactivate") {
        application.deactivate();
    } else if (operation == "activate") {
        application.activate(integerValueOf(items[1]).value_or(0) != 0);
    }
}

}  // namespace

std::optional<platform::ActivationPolicy> activationPolicyNamed(const ScriptValue& name) {
    const std::string* text = name.text();
    if (!text) return std::nullopt;
    if (*text == "NSApplicationActivationPolicyRegular") {
        return platform::ActivationPolicy::Regular;
    }
    if (*text == "NSApplicationActivationPolicyAccessory" || *text == "LSUIElement") {
        return platform::ActivationPolicy::Accessory;
    }
    if (*text == "NSApplicationActivationPolicyProhibited" || *text == "LSBackgroundOnly") {
        return platform::ActivationPolicy::Prohibited;
    }
    return std::nullopt;
}

void addApplicationCommands(core::CommandOperations& operations,
                            ApplicationCommandContext context) {
    if (context.activeAppInfoDic) {
        operations["handleAppleEvent_activeAppInfoDic"] =
            [activeAppInfoDic = context.activeAppInfoDic](const AppleEvent&, AppleEvent& reply) {
                const auto record = activeAppInfoDic();
                core::answer(reply,
                             record ? ScriptValue::ofRecord(*record) : ScriptValue::missingValue());
            };
    }
    if (context.currentAppInfoDic) {
        operations["handleAppleEvent_currentAppInfoDic"] =
            [currentAppInfoDic = context.currentAppInfoDic](const AppleEvent&, AppleEvent& reply) {
                core::answer(reply, ScriptValue::ofRecord(currentAppInfoDic()));
            };
    }
    operations["handleAppleEvent_setActivationPolicy"] = [&application = context.application](
                                                             const AppleEvent& event, AppleEvent&) {
        const auto name = core::directValue(event);
        if (!name) return;
        if (const auto policy = activationPolicyNamed(*name)) {
            application.setActivationPolicy(*policy);
        }
    };
    operations["handleAppleEvent_appUtil"] = [&application = context.application](
                                                 const AppleEvent& event, AppleEvent&) {
        if (const auto items = core::directItems(event)) runAppUtil(*items, application);
    };
}

}  // namespace quorvik::commands
