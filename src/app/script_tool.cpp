#include "app/script_tool.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "program/tamsell_app_delegate.h"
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

// The program a script runs in: the headless backend and an application delegate whose
// command events serve the script, held for the one run of the tool. The script is its
// main script, so handlers that the script has run through the program (runHandler) run
// in the same script. Log lines go to standard error.
class ToolProgram {
  public:
    explicit ToolProgram(std::string scriptPath)
        : delegate_(platform_,
                    {.applicationName = "quorvik",
                     .mainScriptPath = std::move(scriptPath),
                     .systemLog = [](std::string_view line) { std::cerr << line << "\n"; }}) {}

    script::ScriptHost& host() { return delegate_; }
    void adopt(std::shared_ptr<script::Script> script) {
        delegate_.adoptMainScript(std::move(script));
    }

  private:
    platform::headless::HeadlessPlatform platform_;
    program::TamsellAppDelegate delegate_;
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
    ToolProgram program("");
    auto compiled = script::Script::compile(source, program.host());
    if (!compiled) {
        printError("-e", source, compiled.error());
        return 1;
    }
    std::shared_ptr<script::Script> script = std::move(*compiled);
    program.adopt(script);
    return runAndPrint(*script, "-e", {});
}

int runFile(const std::string& path, std::span<const std::string_view> handlerAndArguments,
            bool persist) {
    ToolProgram program(path);
    auto loaded = script::loadScriptFile(path, program.host());
    if (!loaded) return cannotRead(path);
    auto& compiled = *loaded;
    if (!compiled) {
        printFileError(path, compiled.error());
        return 1;
    }
    program.adopt(*compiled);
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
    ToolProgram program(output);
    auto compiled = script::Script::compile(std::string(source), program.host());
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
