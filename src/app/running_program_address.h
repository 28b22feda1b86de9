// How the tools that reach a running program name it: by its bundle (the identifier is read
// from the bundle's Info.plist) or with --app and its identifier.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace quorvik::app {

struct RunningProgramAddress {
    std::string identifier;
    size_t argumentsUsed = 0;  // 1 for a bundle, 2 for --app IDENTIFIER
};

// Reads "BUNDLE ..." or "--app IDENTIFIER ..." from the start of the arguments. Fails with
// an empty message when the arguments name no program (the caller prints its usage), and
// with the reason when the bundle cannot be read.
Result<RunningProgramAddress> runningProgramAddress(std::span<const std::string_view> arguments);

}  // namespace quorvik::app
