#include "app/hot_key_tool.h"

#include <iostream>

#include "app/running_program_address.h"
#include "platform/application_instance.h"

namespace quorvik::app {

namespace {

constexpr std::string_view kUsage =
    "usage: quorvik hotkey (BUNDLE | --app IDENTIFIER) NAME\n"
    "\n"
    "Presses the hot key NAME of the running program: its script's doHotKeyNAME handler\n"
    "runs, as when the hot key's combination is pressed. It works in every session, also\n"
    "where the program cannot have global keys (a Wayland desktop), so a shortcut of the\n"
    "desktop's own keyboard settings can run it. Fails when the program does not run or\n"
    "declared no hot key of that name.\n";

}  // namespace

int runHotKeyTool(std::span<const std::string_view> arguments) {
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    Result<RunningProgramAddress> address = runningProgramAddress(arguments);
    if (!address && !address.error().message.empty()) {
        std::cerr << "quorvik hotkey: " << address.error().message << "\n";
        return 1;
    }
    if (!address || address->argumentsUsed + 1 != arguments.size() || arguments.back().empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string_view name = arguments.back();
    Result<bool> fired = platform::ApplicationInstance::requestHotKey(address->identifier, name);
    if (!fired) {
        std::cerr << "quorvik hotkey: " << fired.error().message << "\n";
        return 1;
    }
    if (!*fired) {
        std::cerr << "quorvik hotkey: the program has no hot key named " << name << "\n";
        return 1;
    }
    return 0;
}

}  // namespace quorvik::app
