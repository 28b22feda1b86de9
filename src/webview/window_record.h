// A web view window record: a script names a small HTML window and says what about it
// changes. readWindowRecord turns one record into WindowChanges, which the windowing code
// applies field by field in declaration order, the order in which the record's keys take
// effect. An empty optional leaves that property as it is; the defaults of a window the
// record creates are already filled in.
//
// Changes are a struct of final values rather than a list of steps: where several keys
// set one property ("alpha", "opaque" and "drawsbackground" all set opacity) the last one
// wins, and the struct holds the value that wins, so the windowing code need not replay
// the sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/value/script_value.h"
#include "platform/geometry.h"
#include "webview/content_source.h"

namespace quorvik::webview {

// What the record's reader needs to know about the window and its surroundings.
struct WindowContext {
    bool windowExists = false;
    // The window's frame (for a window the record creates, the frame it is created with)
    // and the height of its title bar, in top-left screen coordinates.
    platform::Rect currentFrame;
    double titleBarHeight = 0;
    double mainScreenHeight = 0;
    platform::Point mouse;
    std::string homeFolder;
    // The program's autoFrameAutosaveNameAndFrameUsingNameByWindowName setting: every
    // window restores and saves its frame under its own name.
    bool autosaveFramesByWindowName = false;
    // The frame saved under a name, if any.
    std::function<std::optional<platform::Rect>(const std::string& name)> savedFrame;
};

enum class WindowAction {
    None,    // the record names no window
    Delete,  // close and forget the named window, if there is one
    Update,  // create the window when it does not exist, then apply the changes
};

// The web view's preferences, by their record keys.
struct WebPreferenceChanges {
    std::optional<bool> loadsImagesAutomatically;
    std::optional<bool> pluginsEnabled;
    std::optional<bool> javaEnabled;
    std::optional<bool> allowsAnimatedImages;
    std::optional<bool> allowsAnimatedImageLooping;
};

struct WindowChanges {
    WindowAction action = WindowAction::None;
    std::string name;
    bool createWindow = false;  // created hidden, before the changes below

    std::optional<uint32_t> styleMask;
    std::optional<int32_t> level;
    std::optional<bool> hasShadow;
    std::optional<double> alpha;
    // Whether the window is opaque, after "alpha", "opaque" and "drawsbackground".
    std::optional<bool> opaque;
    WebPreferenceChanges webPreferences;
    std::optional<bool> ignoresMouseEvents;
    std::optional<bool> hidesOnDeactivate;
    std::optional<bool> canHide;
    // True: a white background the web view draws; false: a clear one it leaves undrawn.
    std::optional<bool> drawsBackground;
    std::optional<bool> shouldCloseWithWindow;
    std::optional<bool> allowsScrolling;

    // The saved frame put on the window, and the name it was saved under.
    std::optional<platform::Rect> restoredFrame;
    std::optional<std::string> frameAutosaveName;
    // The new frame when it differs from the window's (after restoring).
    std::optional<platform::Rect> frame;

    std::optional<std::string> title;
    std::optional<std::string> representedFilename;
    std::optional<std::string> representedUrl;
    std::optional<ContentLoad> content;

    // Kept per window name, past the window's deletion.
    std::optional<std::string> onLoadJavaScript;
    std::optional<double> onLoadJavaScriptDelay;
    std::optional<std::string> javaScriptHandler;
    // Evaluated at once in the current document.
    std::optional<std::string> javaScript;

    std::optional<bool> acceptsFirstMouse;
    std::optional<bool> visible;  // true shows, false hides
    bool activate = false;        // show, make key and activate the program
};

WindowChanges readWindowRecord(const ScriptRecord& record, const WindowContext& context);

}  // namespace quorvik::webview
