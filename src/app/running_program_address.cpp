#include "app/running_program_address.h"

#include "core/bundle/bundle.h"

namespace quorvik::app {

Result<RunningProgramAddress> runningProgramAddress(std::span<const std::string_view> arguments) {
    if (arguments.size() >= 2 && arguments[0] == "--app" && !arguments[1].empty())
        return RunningProgramAddress{std::string(arguments[1]), 2};
    if (arguments.empty() || arguments[0].starts_with("--")) return fail("");
    Result<core::Bundle> bundle = core::readBundle(arguments[0]);
    if (!bundle) return fail(bundle.error().message);
    return RunningProgramAddress{bundle->identifier, 1};
}

}  // namespace quorvik::app
