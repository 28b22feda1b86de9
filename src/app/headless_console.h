// The headless console: the program without a desktop, driven through standard input and
// reporting through standard output (see docs/headless-console.md for the line format).
// Each input line is a command such as "open-url myapp://x" or "quit"; the end of the input
// does not end the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/console_output.h"
#include "platform/headless/headless_platform.h"
#include "program/tamsell_app_delegate.h"

namespace quorvik::app {

// Splits a command line into words at blanks; "double quotes" keep blanks in a word and a
// backslash takes the next character as it is.
std::vector<std::string> consoleWords(std::string_view line);

class HeadlessConsole {
  public:
    // Prints what the status bar shows from now on.
    HeadlessConsole(program::TamsellAppDelegate& delegate,
                    platform::headless::HeadlessPlatform& platform, ConsoleOutput& output);
    ~HeadlessConsole();
    HeadlessConsole(const HeadlessConsole&) = delete;
    HeadlessConsole& operator=(const HeadlessConsole&) = delete;

    // Reads commands from the file descriptor (standard input) on the main loop.
    void start(int fileDescriptor = 0);

    // Runs one command line and prints what it did.
    void execute(std::string_view line);

  private:
    void help();
    // A line of the status bar: its first word is the kind.
    void printLine(std::string_view line);

    program::TamsellAppDelegate& delegate_;
    platform::headless::HeadlessPlatform& platform_;
    ConsoleOutput& output_;
    platform::Timer input_;
};

}  // namespace quorvik::app
