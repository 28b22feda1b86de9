#include "monitor/app/options.h"

#include <string_view>

namespace quorvik::vorlane {

namespace {

constexpr std::string_view kFilterPrefix = "--filter=";

}  // namespace

Result<Options> parseOptions(std::span<const char* const> arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--print") {
            options.print = true;
        } else if (argument == "--system") {
            options.system = true;
        } else if (argument == "--all") {
            options.all = true;
        } else if (argument == "--filter") {
            if (i + 1 == arguments.size()) return fail("--filter needs a text");
            options.filter = arguments[++i];
        } else if (argument.starts_with(kFilterPrefix)) {
            options.filter = argument.substr(kFilterPrefix.size());
        } else if (argument.starts_with("-")) {
            return fail("unknown option " + std::string(argument));
        } else {
            return fail("unexpected argument " + std::string(argument));
        }
    }
    return options;
}

std::string usageText() {
    return R"(Usage: vorlane [--print] [--system] [--filter TEXT] [--all]
Lists every signal on the session bus with the name, object path and arguments (user
information) that a script receives when it subscribes to the name "interface.member".

  --print         write the entries to standard output instead of showing a window
  --system        watch the system bus instead (where its policy allows)
  --filter TEXT   show only signals whose name contains TEXT, in any case
  --all           show every signal, even one shown before from the same object
  -h, --help      show this help

Each signal (a name from an object) is shown once, unless dontPrintSameNotification is
false in Vorlane's user defaults, $XDG_CONFIG_HOME/quorvik/org.quorvik.Vorlane.plist.
)";
}

}  // namespace quorvik::vorlane
