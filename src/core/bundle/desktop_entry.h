// Writing values into desktop entry files (the .desktop files through which the desktop
// starts programs), shared by the install tool and the login items.
#pragma once

#include <string>
#include <string_view>

namespace quorvik::core {

// Whether a desktop entry value can carry the text: UTF-8 without control characters other
// than the tab, line feed and carriage return, which have escapes.
bool fitsDesktopEntryValue(std::string_view text);

// A string value as a desktop entry file holds it: backslashes doubled, line ends and tabs
// as escapes (so no text can start a line of its own), and a leading space kept as "\s".
std::string desktopEntryValue(std::string_view text);

// One argument of an Exec line, before the line as a whole goes through desktopEntryValue:
// in double quotes when it holds a character the launcher's command line parser reserves,
// with ", `, $ and \ escaped inside; "%" doubled, as a single "%" starts a field code.
std::string desktopEntryExecArgument(std::string_view argument);

}  // namespace quorvik::core
