// The records that describe applications to scripts: a running application with the
// pointer, screens and modifier keys of the moment (appended to each handler call), and the
// program's own record with its windows and the facts of its installation.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value/script_value.h"
#include "platform/geometry.h"
#include "platform/input_state.h"
#include "platform/workspace.h"

namespace quorvik::commands {

// A file name without its extension (the part from the last dot on): "Mail.app" gives
// "Mail", "org.gnome.TextEdit.desktop" gives "org.gnome.TextEdit". A name whose only dot
// is its first or last character has no extension (".profile", "notes.").
std::string deletingPathExtension(std::string_view fileName);

// The file URL of a path: "file://" and the path with every byte other than the unreserved
// characters (letters, digits, "-", ".", "_", "~") and "/" written as %XX. A relative path
// is taken from the current directory; the path of an existing folder ends in "/".
std::string fileURLText(std::string_view path);

// The record of an application with the state of the moment. With an application:
// "localizedName" (its display name, or when it has none its file name without extension),
// "bundleIdentifier", "processIdentifier", "path", "url", "fileName",
// "fileNameWithoutExtention", "name" (as fileNameWithoutExtention); an absent value (no
// identifier, no path) is missing value. Always, and alone without an application:
// "cursorX", "cursorY", "mouseX", "mouseY" (the pointer, truncated to integers, twice),
// "screenList" (as given) and "modifierKeyList" (the names of what is down).
ScriptRecord applicationRecord(const std::optional<platform::RunningApplication>& application,
                               const ScriptList& screenList, const platform::InputState& input);

// The first running application that is active, if any.
std::optional<platform::RunningApplication> activeApplication(const platform::Workspace& workspace);

// Every running application, in the workspace's order, whose display name or whose bundle
// file name without extension equals the text exactly.
std::vector<platform::RunningApplication> runningApplicationsWithName(
    const platform::Workspace& workspace, std::string_view name);

// The running applications whose bundle identifier equals the text; when there are none,
// those with that name (runningApplicationsWithName).
std::vector<platform::RunningApplication> runningApplicationsWithNameOrBundleIdentifier(
    const platform::Workspace& workspace, std::string_view text);

// The program's windows as they are now.
struct ProgramWindows {
    std::optional<std::string> mainWindowName, keyWindowName;
    struct Window {
        std::string name;
        platform::Rect frame;  // screen coordinates, top-left origin
        bool visible;
    };
    std::vector<Window> windows;
    bool menuBarItemVisible = false;
};

// Where the program's script and folders are, and the URL schemes it answers.
struct ProgramFacts {
    std::string scriptPath, resourcesFolderPath, scriptsFolderPath;
    std::vector<std::string> urlSchemes;
};

// The current application record: the program's own running-application record, kept up
// to date with its windows.
class CurrentAppInfo {
  public:
    explicit CurrentAppInfo(ScriptRecord ownApplicationRecord)
        : record_(std::move(ownApplicationRecord)) {}

    // Sets "mainWindowName", "keyWindowName" (or missing value), "allWebViewWindowRecord"
    // (by window name: {x, y, width, height, visible, name}), "allWebViewWindowNameList"
    // and "menuBarItemVisible" (1 or 0). The first time only, while the record has no
    // "scriptPath", also sets "scriptPath", "resourcesFolderPath", "scriptsFolderPath",
    // "URLSchemeList", "processorCount" and "physicalMemory" (bytes): they do not change
    // while the program runs.
    void refresh(const ProgramWindows& windows, const ProgramFacts& facts);

    const ScriptRecord& record() const { return record_; }

  private:
    ScriptRecord record_;
};

}  // namespace quorvik::commands
