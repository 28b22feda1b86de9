#include "x11_test_support.h"

#include <cstdlib>
#include <thread>

#include <X11/Xatom.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

extern char** environ;

namespace quorvik::platform {

namespace {

void printOptional(const char* label, const std::optional<std::string>& value, std::ostream* out) {
    *out << label << '=' << (value ? '"' + *value + '"' : std::string("none"));
}

void printRect(const Rect& rect, std::ostream* out) {
    *out << '{' << rect.x << ',' << rect.y << ' ' << rect.width << 'x' << rect.height << '}';
}

}  // namespace

void PrintTo(const RunningApplication& application, std::ostream* out) {
    *out << '{';
    printOptional("name", application.localizedName, out);
    *out << ' ';
    printOptional("id", application.bundleIdentifier, out);
    *out << " pid=" << application.processIdentifier << ' ';
    printOptional("path", application.bundlePath, out);
    *out << (application.active ? " active}" : "}");
}

void PrintTo(const ModifierState& state, std::ostream* out) {
    *out << "{control=" << state.control << " command=" << state.command << " shift=" << state.shift
         << " option=" << state.option << " fn=" << state.fn << " capsLock=" << state.capsLock
         << " eisuu=" << state.eisuu << " kana=" << state.kana << " buttons=";
    for (const bool down : state.mouseButtons)
        *out << (down ? '1' : '0');
    *out << '}';
}

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << "{frame=";
    printRect(screen.frame, out);
    *out << " visible=";
    printRect(screen.visibleFrame, out);
    *out << '}';
}

}  // namespace quorvik::platform

namespace quorvik::platform::desktop::x11test {

TestDisplay::TestDisplay() : display_(XOpenDisplay(nullptr)) {}

TestDisplay::~TestDisplay() {
    if (display_) XCloseDisplay(display_);
}

Atom TestDisplay::atom(const char* name) const {
    return XInternAtom(display_, name, False);
}

Window TestDisplay::createWindow() {
    XSetWindowAttributes attributes{};
    return XCreateWindow(display_, root(), 0, 0, 10, 10, 0, 0, InputOnly, CopyFromParent, 0,
                         &attributes);
}

void TestDisplay::destroyWindow(Window window) {
    XDestroyWindow(display_, window);
}

void TestDisplay::setWindows(Window window, const char* property,
                             const std::vector<Window>& windows) {
    // Xlib takes 32-bit items as C longs.
    std::vector<long> items(windows.begin(), windows.end());
    XChangeProperty(display_, window, atom(property), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
}

void TestDisplay::setCardinal(Window window, const char* property, long value) {
    setCardinals(window, property, {value});
}

void TestDisplay::setCardinals(Window window, const char* property,
                               const std::vector<long>& values) {
    XChangeProperty(display_, window, atom(property), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
}

void TestDisplay::setAtoms(Window window, const char* property,
                           const std::vector<std::string>& names) {
    std::vector<long> atoms;
    for (const std::string& name : names)
        atoms.push_back(long(atom(name.c_str())));
    XChangeProperty(display_, window, atom(property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
}

void TestDisplay::setBytes(Window window, Atom property, const std::string& bytes, Atom type) {
    XChangeProperty(display_, window, property, type ? type : XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
}

void TestDisplay::deleteProperty(Window window, const char* property) {
    XDeleteProperty(display_, window, atom(property));
}

void TestDisplay::sync() {
    XSync(display_, False);
}

namespace {

bool setServerLayout(const std::string& layout, const std::string& options) {
    std::string command = "setxkbmap -layout " + layout + " -option ''";
    if (!options.empty()) command += " -option " + options;
    command += " -print | xkbcomp -w 0 - \"$DISPLAY\" 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace

ServerLayout::ServerLayout(const std::string& layout, const std::string& options)
    : ok_(setServerLayout(layout, options)) {}

ServerLayout::~ServerLayout() {
    setServerLayout("us", {});
}

ChildProcess::ChildProcess(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0)
        pid_ = pid;
}

ChildProcess::~ChildProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool turnLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void turnLoopFor(std::chrono::milliseconds duration) {
    turnLoopUntil([] { return false; }, duration);
}

}  // namespace quorvik::platform::desktop::x11test
