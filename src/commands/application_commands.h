// The command events about applications: the active application's record and the
// program's own ('Info'), and the program's activation policy and focus ('App_').
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/events/command_event_table.h"
#include "core/value/script_value.h"
#include "platform/application_control.h"

namespace quorvik::commands {

struct ApplicationCommandContext {
    std::function<std::optional<ScriptRecord>()> activeAppInfoDic;  // none: no active app
    std::function<ScriptRecord()> currentAppInfoDic;                // refreshed first
    platform::ApplicationControl& application;
};

// Offers activeAppInfoDic ('Info'/'AApp': the active application's record, or missing value
// when none is active), currentAppInfoDic ('Info'/'TApp': the program's record),
// setActivationPolicy ('App_'/'ActP': a policy by its exact name) and appUtil
// ('App_'/'Util': {"activate", ignoringOtherApps} or {"deactivate", anything}). A record
// source left empty in the context leaves its operation unoffered, so its event goes
// unhandled rather than failing inside.
void addApplicationCommands(core::CommandOperations& operations, ApplicationCommandContext context);

// The activation policy a name stands for: "NSApplicationActivationPolicyRegular",
// "NSApplicationActivationPolicyAccessory" or "LSUIElement",
// "NSApplicationActivationPolicyProhibited" or "LSBackgroundOnly", exactly as written.
std::optional<platform::ActivationPolicy> activationPolicyNamed(const ScriptValue& name);

}  // namespace quorvik::commands
