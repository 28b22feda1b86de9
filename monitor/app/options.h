// Vorlane's command line.
#pragma once

#include <span>
#include <string>

#include "core/base/result.h"

namespace quorvik::vorlane {

struct Options {
    bool help = false;    // --help, -h: the usage, and nothing else
    bool print = false;   // --print: entries to standard output, no window
    bool system = false;  // --system: the system bus instead of the session bus
    bool all = false;     // --all: every signal, ignoring dontPrintSameNotification
    std::string filter;   // --filter TEXT, --filter=TEXT: only names containing TEXT

    bool operator==(const Options&) const = default;
};

// Reads the arguments after the program's name. An option given twice counts once (the
// last filter wins); an unknown option, an argument that is no option and --filter without
// a text are errors that say which.
Result<Options> parseOptions(std::span<const char* const> arguments);

std::string usageText();

}  // namespace quorvik::vorlane
