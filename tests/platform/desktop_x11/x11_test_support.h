// What the X11 desktop tests share: a connection of their own to the private X server that
// plays the applications and the window manager (windows and their properties), child
// processes that own windows, temporary folders, turning GLib's default main context, and
// readable failure messages for the platform's records.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The X11 headers the tests use, all here: Xlib's None macro breaks gtest's headers, and
// this header is included after them.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <sys/types.h>

#include "../../support/temp_folder.h"
#include "platform/input_state.h"
#include "platform/screens.h"
#include "platform/workspace.h"

namespace quorvik::platform {

// gtest prints these with the failures that name them.
void PrintTo(const RunningApplication& application, std::ostream* out);
void PrintTo(const ModifierState& state, std::ostream* out);
void PrintTo(const Screen& screen, std::ostream* out);

}  // namespace quorvik::platform

namespace quorvik::platform::desktop::x11test {

class TestDisplay {
  public:
    // Connects to $DISPLAY; ok() tells whether that worked.
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    bool ok() const { return display_ != nullptr; }
    Display* get() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }
    Atom atom(const char* name) const;

    // An unmapped window, destroyed with the connection.
    Window createWindow();
    void destroyWindow(Window window);

    void setWindows(Window window, const char* property, const std::vector<Window>& windows);
    void setCardinal(Window window, const char* property, long value);
    // An 8-bit property (type STRING unless told otherwise).
    void setBytes(Window window, Atom property, const std::string& bytes, Atom type = 0);
    void setCardinals(Window window, const char* property, const std::vector<long>& values);
    void setAtoms(Window window, const char* property, const std::vector<std::string>& names);
    void deleteProperty(Window window, const char* property);

    // Waits until the server has handled every request sent so far.
    void sync();

  private:
    Display* display_;
};

// Sets the server's keyboard layout (and XKB options such as "ctrl:swapcaps"), and puts
// plain US back when it goes. setxkbmap alone does not change Xvfb's key map: the keymap it
// prints is compiled into the server with xkbcomp.
class ServerLayout {
  public:
    explicit ServerLayout(const std::string& layout, const std::string& options = {});
    ~ServerLayout();
    ServerLayout(const ServerLayout&) = delete;
    ServerLayout& operator=(const ServerLayout&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

// A process started from a program file, killed and reaped with its owner.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& command);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // 0 when it could not be started.
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
};

using quorvik::testing::TempFolder;

// Turns GLib's default main context until the condition holds or the time is up; whether
// it holds.
bool turnLoopUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Turns GLib's default main context for a while, handling whatever arrives.
void turnLoopFor(std::chrono::milliseconds duration);

}  // namespace quorvik::platform::desktop::x11test
