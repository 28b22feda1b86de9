#include "app/script_tool.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "core/events/command_event_manager.h"
#include "core/host/host_commands.h"
#include "core/store/named_value_store.h"
#include "core/store/store_commands.h"
#include "script/engine/script.h"
#include "script/engine/script_file.h"

namespace quorvik::app {

namespace {

constexpr std::string_view kUsage =
    "usage: quorvik script run FILE [HANDLER [ARGUMENT...]] [--persist]\n"
    "       quorvik script run -e SOURCE\n"
    "       quorvik script compile SOURCE -o OUT\n"
    "       quorvik script decompile FILE\n"
    "\n"
    "  run        runs the script's run handler, or the named handler with text arguments,\n"
    "             and prints the result in source form; --persist stores the script's\n"
    "             properties and globals back into FILE afterwards\n"
    "  compile    checks a script and stores it with its initial state into OUT\n"
    "  decompile  prints the source text of a script file, without its stored state\n"
    "\n"
    "Errors go to standard error as FILE:LINE:COLUMN: error NUMBER: MESSAGE, with exit\n"
    "status 1. The script's log goes to standard error. See docs/quorvik-script.md.\n";

// Log lines go to standard error; command events go to the commands built so far (the
// host's log and sleep, the named value store), held for the one run of the tool.
class ToolHost final : public script::ScriptHost {
  public:
    ToolHost() {
        core::registerHostCommands(commands_, isDebugLog_,
                                   [](std::string_view line) { std::cerr << line << "\n"; });
        core::registerStoreCommands(commands_, store_);
    }
    AppleEvent sendEvent(const AppleEvent& event) override { return commands_.deliver(event); }
    void log(std::string_view line) override { std::cerr << line << "\n"; }

  private:
    bool isDebugLog_ = true;
    core::NamedValueStore store_;
    core::CommandEventManager commands_;
};

bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

std::optional<std::string> readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    if (!file && !file.eof()) return std::nullopt;
    return std::move(contents).str();
}

void printError(std::string_view name, std::string_view source, const script::ScriptError& error) {
    const script::LineColumn where =
        script::lineColumnOf(source, error.range ? error.range->begin : 0);
    std::cerr << name << ":" << where.line << ":" << where.column << ": error " << error.number
              << ": " << error.message << "\n";
}

// A compile error in a file names the place in its source.
void printFileError(const std::string& path, const script::ScriptError& error) {
    const std::string text = readText(path).value_or("");
    printError(path, script::splitScriptFile(text).source, error);
}

int cannotRead(const std::string& path) {
    std::cerr << "quorvik script: cannot read " << path << "\n";
    return 1;
}

// Runs the run handler, or a handler with text arguments, and prints what it gives.
int runAndPrint(script::Script& script, std::string_view name,
                std::span<const std::string_view> handlerAndArguments) {
    script::ScriptResult<script::Value> result = script::Value();
    if (handlerAndArguments.empty()) {
        result = script.run();
    } else {
        std::vector<script::Value> arguments;
        for (std::string_view argument : handlerAndArguments.subspan(1))
            arguments.push_back(script::Value::text(std::string(argument)));
        result = script.callHandler(handlerAndArguments[0], std::move(arguments));
    }
    if (!result) {
        printError(name, script.source(), result.error());
        return 1;
    }
    if (!result->isNothing()) std::cout << script.sourceText(*result) << "\n";
    return 0;
}

int runSource(const std::string& source) {
    ToolHost host;
    auto compiled = script::Script::compile(source, host);
    if (!compiled) {
        printError("-e", source, compiled.error());
        return 1;
    }
    return runAndPrint(**compiled, "-e", {});
}

int runFile(const std::string& path, std::span<const std::string_view> handlerAndArguments,
            bool persist) {
    ToolHost host;
    auto loaded = script::loadScriptFile(path, host);
    if (!loaded) return cannotRead(path);
    auto& compiled = *loaded;
    if (!compiled) {
        printFileError(path, compiled.error());
        return 1;
    }
    script::Script& script = **compiled;
    const int status = runAndPrint(script, path, handlerAndArguments);
    // The state is stored after a failed run too, as far as the run got.
    if (persist) {
        if (auto stored = script::storeScriptFile(script, path); !stored) {
            std::cerr << "quorvik script: cannot store " << path << ": " << stored.error().message
                      << "\n";
            return 1;
        }
    }
    return status;
}

int runCommand(std::span<const std::string_view> arguments) {
    if (arguments.size() == 2 && arguments[0] == "-e") return runSource(std::string(arguments[1]));
    std::vector<std::string_view> rest(arguments.begin(), arguments.end());
    const bool persist = std::erase(rest, std::string_view("--persist")) > 0;
    if (rest.empty() || rest[0] == "-e") {
        std::cerr << kUsage;
        return 2;
    }
    return runFile(std::string(rest[0]), std::span(rest).subspan(1), persist);
}

int compileCommand(std::span<const std::string_view> arguments) {
    if (arguments.size() != 3 || arguments[1] != "-o") {
        std::cerr << kUsage;
        return 2;
    }
    const std::string input(arguments[0]), output(arguments[2]);
    const std::optional<std::string> text = readText(input);
    if (!text) return cannotRead(input);
    const std::string_view source = script::splitScriptFile(*text).source;
    ToolHost host;
    auto compiled = script::Script::compile(std::string(source), host);
    if (!compiled) {
        printError(input, source, compiled.error());
        return 1;
    }
    if (auto stored = script::storeScriptFile(**compiled, output); !stored) {
        std::cerr << "quorvik script: cannot store " << output << ": " << stored.error().message
                  << "\n";
        return 1;
    }
    return 0;
}

int decompileCommand(std::span<const std::string_view> arguments) {
    if (arguments.size() != 1) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string path(arguments[0]);
    const std::optional<std::string> text = readText(path);
    if (!text) return cannotRead(path);
    std::cout << script::splitScriptFile(*text).source;
    return 0;
}

}  // namespace

int runScriptTool(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (isHelp(arguments[0]) || (arguments.size() == 2 && isHelp(arguments[1]))) {
        std::cout << kUsage;
        return 0;
    }
    const std::string_view command = arguments[0];
    const auto rest = arguments.subspan(1);
    if (command == "run" && !rest.empty()) return runCommand(rest);
    if (command == "compile") return compileCommand(rest);
    if (command == "decompile") return decompileCommand(rest);
    std::cerr << kUsage;
    return 2;
}

}  // namespace quorvik::app
