// quorvik: runs tray programs written as scripts, and the tools around them.
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "app/descriptor_tool.h"
#include "app/script_tool.h"

namespace {

constexpr std::string_view kUsage =
    "usage: quorvik COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  script run FILE [HANDLER [ARG...]] [--persist] | -e SOURCE\n"
    "                                   run a script and print its result\n"
    "  script compile SOURCE -o OUT     check a script and store it with its state\n"
    "  script decompile FILE            print a script file's source\n"
    "  descriptor show [--types] FILE   print a flat descriptor (stored script state)\n"
    "\n"
    "Options:\n"
    "  --help      show this help\n"
    "  --version   show the version\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string_view command = arguments[0];
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "quorvik " << QUORVIK_VERSION << "\n";
        return 0;
    }
    if (command == "script") {
        return quorvik::app::runScriptTool(std::span(arguments).subspan(1));
    }
    if (command == "descriptor") {
        return quorvik::app::runDescriptorTool(std::span(arguments).subspan(1));
    }
    std::cerr << "quorvik: unknown command '" << command << "'\n" << kUsage;
    return 2;
}
