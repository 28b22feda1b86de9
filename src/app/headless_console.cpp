#include "app/headless_console.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "core/value/number_reading.h"

namespace quorvik::app {

std::vector<std::string> consoleWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

namespace {

constexpr std::string_view kHelp[] = {
    "open PATH...        open files or folders with the program (doOpenFile)",
    "open-url URL        open a URL of the program's schemes (doOpenURL)",
    "reopen              launch the program again while it runs (the event reopen)",
    "service [text TEXT | url URL | files PATH...]",
    "                    run a service request; prints the replacement text",
    "status              the status item's settings and menu",
    "click, double-click, right-click",
    "                    the status item (a click opens its menu when it has one)",
    "select TITLE        choose the item of the open menu with the title",
    "select-tag N        choose the item of the open menu with the tag",
    "close               close the open menu without choosing",
    "workspace NAME [KEY=VALUE...]",
    "                    a workspace notification of the name, with the entries as its record",
    "signal NAME [KEY=VALUE...]",
    "                    a distributed notification (a bus signal) with the entries",
    "sc KEY [FIELD=VALUE...]",
    "                    set a key of the system's dynamic store (no fields: no value)",
    "hotkey NAME         press the hot key the script registered with the name (doHotKeyNAME)",
    "wake                as if the computer woke from sleep (missed at-time timers run)",
    "quit                end the program (the event quit, then the state is stored)",
    "help                this list",
};

// The record of "KEY=VALUE" words: a value that reads whole as a number is that number,
// any other a text; a word without "=" is a key with an empty text.
ScriptRecord recordOfEntries(const std::vector<std::string>& words, size_t first) {
    ScriptRecord record;
    for (size_t i = first; i < words.size(); ++i) {
        const size_t equals = words[i].find('=');
        const std::string key = words[i].substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : words[i].substr(equals + 1);
        char* end = nullptr;
        const double number = value.empty() ? 0 : std::strtod(value.c_str(), &end);
        const bool isNumber = !value.empty() && end && *end == '\0' && std::isfinite(number);
        const bool isInteger = isNumber && number == std::floor(number) && std::fabs(number) < 2e9;
        record.set(key, isInteger  ? ScriptValue::ofInteger(int32_t(number))
                        : isNumber ? ScriptValue::ofReal(number)
                                   : ScriptValue::ofText(value));
    }
    return record;
}

std::string absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path made = std::filesystem::absolute(path, error);
    return error ? path : made.string();
}

}  // namespace

HeadlessConsole::HeadlessConsole(program::TamsellAppDelegate& delegate,
                                 platform::headless::HeadlessPlatform& platform,
                                 ConsoleOutput& output)
    : delegate_(delegate), platform_(platform), output_(output) {
    platform_.headlessStatusBar().setListener([this](std::string_view line) { printLine(line); });
    platform_.headlessSyntheticInput().setReport(
        [this](std::string_view line) { output_.print("input", line); });
}

HeadlessConsole::~HeadlessConsole() {
    platform_.headlessStatusBar().setListener({});
    platform_.headlessSyntheticInput().setReport({});
}

void HeadlessConsole::printLine(std::string_view line) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) {
        output_.print(line);
    } else {
        output_.print(line.substr(0, blank), line.substr(blank + 1));
    }
}

void HeadlessConsole::start(int fileDescriptor) {
    input_ =
        platform_.mainLoop().watchLines(fileDescriptor, [this](std::optional<std::string> line) {
            if (line) execute(*line);
        });
}

void HeadlessConsole::help() {
    for (std::string_view line : kHelp)
        output_.print("help", line);
}

void HeadlessConsole::execute(std::string_view line) {
    const std::vector<std::string> words = consoleWords(line);
    if (words.empty()) return;
    const std::string& command = words[0];
    const size_t arguments = words.size() - 1;
    if (command == "help") {
        help();
    } else if (command == "open" && arguments >= 1) {
        std::vector<std::string> paths;
        for (size_t i = 1; i < words.size(); ++i)
            paths.push_back(absolute(words[i]));
        delegate_.application_openFiles(paths);
    } else if (command == "open-url" && arguments == 1) {
        AppleEvent event("GURL"_4cc, "GURL"_4cc);
        event.setDirectParameter(Descriptor::ofText(words[1]));
        delegate_.sendEvent(event);
    } else if (command == "reopen" && arguments == 0) {
        delegate_.applicationShouldHandleReopen(false);
    } else if (command == "service") {
        triggers::ServicePasteboard pasteboard;
        if (arguments == 2 && words[1] == "text") {
            pasteboard.text = words[2];
        } else if (arguments == 2 && words[1] == "url") {
            pasteboard.url = words[2];
        } else if (arguments >= 1 && words[1] == "files") {
            pasteboard.fileNames.emplace();
            for (size_t i = 2; i < words.size(); ++i)
                pasteboard.fileNames->push_back(absolute(words[i]));
        } else if (arguments != 0) {
            output_.print("error", "usage: service [text TEXT | url URL | files PATH...]");
            return;
        }
        const std::optional<std::string> replacement = delegate_.doService(pasteboard);
        output_.print("service", replacement ? "replace " + *replacement : "no-replacement");
    } else if (command == "status" && arguments == 0) {
        auto* item = platform_.headlessStatusBar().statusItem();
        if (!item) {
            output_.print("status", "none");
            return;
        }
        for (const std::string& described : item->describe())
            printLine(described);
    } else if (command == "click" && arguments == 0) {
        if (!platform_.headlessStatusBar().click()) output_.print("error", "no status item");
    } else if (command == "double-click" && arguments == 0) {
        if (!platform_.headlessStatusBar().doubleClick()) output_.print("error", "no status item");
    } else if (command == "right-click" && arguments == 0) {
        if (!platform_.headlessStatusBar().rightClick()) output_.print("error", "no status item");
    } else if (command == "select" && arguments == 1) {
        if (!platform_.headlessStatusBar().choose(words[1])) {
            output_.print("error", "no open menu with an item " + words[1]);
        }
    } else if (command == "select-tag" && arguments == 1) {
        if (!platform_.headlessStatusBar().chooseTag(leadingInteger(words[1]))) {
            output_.print("error", "no open menu with an item of tag " + words[1]);
        }
    } else if (command == "close" && arguments == 0) {
        if (!platform_.headlessStatusBar().closeMenu()) output_.print("error", "no open menu");
    } else if (command == "workspace" && arguments >= 1) {
        if (delegate_.workspaceNotifications().deliverByHand(words[1], recordOfEntries(words, 2)) ==
            0)
            output_.print("error",
                          "the script subscribed to no workspace notification " + words[1]);
    } else if (command == "signal" && arguments >= 1) {
        if (delegate_.distributedNotifications().deliverByHand(
                words[1], ScriptValue::missingValue(), recordOfEntries(words, 2)) == 0)
            output_.print("error",
                          "the script subscribed to no distributed notification " + words[1]);
    } else if (command == "sc" && arguments >= 1) {
        std::optional<ScriptValue> value;
        if (arguments > 1) value = ScriptValue::ofRecord(recordOfEntries(words, 2));
        delegate_.dynamicStore().setByHand(words[1], std::move(value));
    } else if (command == "hotkey" && arguments == 1) {
        if (!platform_.headlessHotKeys().press(words[1]))
            output_.print("error", "no hot key registered with the name " + words[1]);
    } else if (command == "wake" && arguments == 0) {
        platform_.headlessPowerEvents().report(platform::PowerEvent::didWake);
    } else if (command == "quit" && arguments == 0) {
        delegate_.quit();
    } else {
        output_.print("error",
                      "unknown command or wrong arguments: " + std::string(line) + " (type help)");
    }
}

}  // namespace quorvik::app
