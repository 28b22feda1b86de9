// quorvik: runs tray programs written as scripts, and the tools around them.
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/descriptor_tool.h"
#include "app/hot_key_tool.h"
#include "app/install_tool.h"
#include "app/new_tool.h"
#include "app/run_tool.h"
#include "app/script_tool.h"
#include "app/service_tool.h"
#include "core/bundle/bundle.h"

namespace {

constexpr std::string_view kUsage =
    "usage: quorvik COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  run [--headless] BUNDLE [FILE|URL...]\n"
    "                                   run the program in BUNDLE (Name.app)\n"
    "  service BUNDLE --text|--files|--url|--empty ...\n"
    "                                   hand a service request to the running program\n"
    "  hotkey BUNDLE NAME               press a hot key of the running program\n"
    "  script run FILE [HANDLER [ARG...]] [--persist] | -e SOURCE\n"
    "                                   run a script and print its result\n"
    "  script compile SOURCE -o OUT     check a script and store it with its state\n"
    "  script decompile FILE            print a script file's source\n"
    "  descriptor show [--types] FILE   print a flat descriptor (stored script state)\n"
    "  new NAME [--identifier ID] [--folder DIR]\n"
    "                                   make a program bundle NAME.app to start from\n"
    "  install BUNDLE [--uninstall]     add the program to the desktop's applications\n"
    "\n"
    "Options:\n"
    "  --help      show this help\n"
    "  --version   show the version\n";

}  // namespace

// The bundle this executable lies in, when it was placed at Name.app/Contents/Linux/.
std::optional<std::string> ownBundle() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return quorvik::core::bundleOfExecutable(executable.string());
}

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // Inside a bundle the executable is that program: its arguments are files and URLs.
    if (const std::optional<std::string> bundle = ownBundle()) {
        std::vector<std::string_view> run{*bundle};
        run.insert(run.end(), arguments.begin(), arguments.end());
        return quorvik::app::runRunTool(run);
    }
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
    if (command == "run") {
        return quorvik::app::runRunTool(std::span(arguments).subspan(1));
    }
    if (command == "service") {
        return quorvik::app::runServiceTool(std::span(arguments).subspan(1));
    }
    if (command == "hotkey") {
        return quorvik::app::runHotKeyTool(std::span(arguments).subspan(1));
    }
    if (command == "descriptor") {
        return quorvik::app::runDescriptorTool(std::span(arguments).subspan(1));
    }
    if (command == "new") {
        return quorvik::app::runNewTool(std::span(arguments).subspan(1));
    }
    if (command == "install") {
        return quorvik::app::runInstallTool(std::span(arguments).subspan(1));
    }
    std::cerr << "quorvik: unknown command '" << command << "'\n" << kUsage;
    return 2;
}
