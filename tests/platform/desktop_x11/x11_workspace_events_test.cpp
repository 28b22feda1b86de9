// Workspace events from a real window manager (xfwm4, which run_with_xvfb.sh starts): the
// tests map windows of child processes and drive the window manager as a user's tools do
// (xdotool, or the client message a pager sends), and read what the events report.
#include "platform/desktop/x11_workspace_events.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "x11_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using namespace std::chrono_literals;
using x11test::ChildProcess;
using x11test::turnLoopFor;
using x11test::turnLoopUntil;

const char* verbOf(WorkspaceEventKind kind) {
    switch (kind) {
        case WorkspaceEventKind::applicationLaunched:
            return "launched";
        case WorkspaceEventKind::applicationTerminated:
            return "terminated";
        case WorkspaceEventKind::applicationActivated:
            return "activated";
        case WorkspaceEventKind::applicationDeactivated:
            return "deactivated";
        case WorkspaceEventKind::applicationHidden:
            return "hidden";
        case WorkspaceEventKind::applicationUnhidden:
            return "unhidden";
        case WorkspaceEventKind::activeSpaceDidChange:
            return "space changed";
        case WorkspaceEventKind::willSleep:
        case WorkspaceEventKind::didWake:
        case WorkspaceEventKind::screensDidSleep:
        case WorkspaceEventKind::screensDidWake:
        case WorkspaceEventKind::sessionDidBecomeActive:
        case WorkspaceEventKind::sessionDidResignActive:
        case WorkspaceEventKind::volumeDidMount:
        case WorkspaceEventKind::volumeWillUnmount:
        case WorkspaceEventKind::volumeDidUnmount:
            break;
    }
    return "(not an X11 event)";
}

// "activated Alpha": the kind and the application's name, as the failures print them.
std::string describe(const WorkspaceEvent& event) {
    std::string text = verbOf(event.kind);
    if (event.application) text += " " + event.application->localizedName.value_or("(no name)");
    return text;
}

class X11WorkspaceEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x_.ok()) << "no X display: run the tests through run_with_xvfb.sh";
        // No desktop entry names the test's applications: their WM_CLASS does.
        setenv("XDG_DATA_HOME", (folder_.path() / "home").c_str(), 1);
        setenv("XDG_DATA_DIRS", (folder_.path() / "system").c_str(), 1);
        ASSERT_EQ(std::system("xdotool set_desktop 0"), 0);
    }

    void TearDown() override {
        events_.reset();
        for (const Window window : windows_)
            XDestroyWindow(x_.get(), window);
        x_.sync();
    }

    void openEvents() {
        auto opened = X11WorkspaceEvents::open(
            [this](const WorkspaceEvent& event) {
                reported_.push_back(describe(event));
                seen_.push_back(event);
            },
            [this](std::string_view line) { logged_.emplace_back(line); });
        ASSERT_TRUE(opened) << opened.error().message;
        events_ = std::move(opened).value();
    }

    // A process of its own for each application name, so that each is an application.
    pid_t processFor(const std::string& name) {
        auto& process = processes_[name];
        if (!process) {
            const std::unique_ptr<gchar, decltype(&g_free)> sleep(g_find_program_in_path("sleep"),
                                                                  &g_free);
            process = std::make_unique<ChildProcess>(std::vector<std::string>{sleep.get(), "60"});
        }
        return process->pid();
    }

    // A mapped top-level window of the application's process, named by its WM_CLASS; once
    // this returns, the window manager lists it.
    Window mapWindow(const std::string& name) {
        Display* x = x_.get();
        const Window window = XCreateSimpleWindow(x, x_.root(), 10, 10, 200, 100, 0, 0, 0);
        x_.setCardinal(window, "_NET_WM_PID", processFor(name));
        const std::string instance(1, char(std::tolower(name[0])));
        x_.setBytes(window, XA_WM_CLASS, instance + '\0' + name + '\0');
        XMapWindow(x, window);
        x_.sync();
        windows_.push_back(window);
        EXPECT_TRUE(turnLoopUntil([&] { return listed(window); })) << name << " was not managed";
        return window;
    }

    void destroyWindow(Window window) {
        XDestroyWindow(x_.get(), window);
        x_.sync();
        std::erase(windows_, window);
    }

    bool listed(Window window) const {
        Atom type;
        int format;
        unsigned long count, remaining;
        unsigned char* data = nullptr;
        XGetWindowProperty(x_.get(), x_.root(), x_.atom("_NET_CLIENT_LIST"), 0, 1024, False,
                           XA_WINDOW, &type, &format, &count, &remaining, &data);
        bool found = false;
        for (unsigned long index = 0; data && index < count; ++index)
            found |= reinterpret_cast<const long*>(data)[index] == long(window);
        if (data) XFree(data);
        return found;
    }

    static void xdotool(const std::string& arguments) {
        ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    }

    // Turns the loop until the report is among those since the last clear, then a while
    // longer for any that follow; the reports since the clear.
    std::vector<std::string> reportsUpTo(const std::string& report) {
        const bool arrived = turnLoopUntil([&] {
            return std::find(reported_.begin(), reported_.end(), report) != reported_.end();
        });
        turnLoopFor(200ms);
        EXPECT_TRUE(arrived) << "no \"" << report << "\" came";
        return reported_;
    }
    void clearReports() {
        turnLoopFor(200ms);
        reported_.clear();
        seen_.clear();
    }

    x11test::TestDisplay x_;
    x11test::TempFolder folder_;
    std::map<std::string, std::unique_ptr<ChildProcess>> processes_;
    std::vector<Window> windows_;
    std::unique_ptr<X11WorkspaceEvents> events_;
    std::vector<std::string> reported_;
    std::vector<WorkspaceEvent> seen_;
    std::vector<std::string> logged_;
};

TEST_F(X11WorkspaceEventsTest, ApplicationsLaunchWithTheirFirstWindowAndEndWithTheirLast) {
    openEvents();
    const Window first = mapWindow("Alpha");
    // The window manager focuses a new window: the application has launched by then.
    EXPECT_EQ(reportsUpTo("activated Alpha"),
              (std::vector<std::string>{"launched Alpha", "activated Alpha"}));
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_[0].application->processIdentifier, processFor("Alpha"));

    clearReports();
    const Window second = mapWindow("Alpha");
    destroyWindow(first);
    turnLoopFor(300ms);
    for (const std::string& report : reported_)
        EXPECT_TRUE(report != "launched Alpha" && report != "terminated Alpha") << report;

    clearReports();
    destroyWindow(second);
    // Focused until it closed: it lets go of the focus before it ends.
    EXPECT_EQ(reportsUpTo("terminated Alpha"),
              (std::vector<std::string>{"deactivated Alpha", "terminated Alpha"}));
    EXPECT_TRUE(logged_.empty());
}

TEST_F(X11WorkspaceEventsTest, WhatRunsBeforeOpeningIsTheStartNotNews) {
    const Window alpha = mapWindow("Alpha");
    const Window beta = mapWindow("Beta");
    // Once the window manager has settled the focus, nothing more is to come.
    xdotool("windowactivate --sync " + std::to_string(beta));
    openEvents();
    turnLoopFor(300ms);
    EXPECT_TRUE(reported_.empty());
    // Still named as they were found.
    destroyWindow(alpha);
    const std::vector<std::string> reports = reportsUpTo("terminated Alpha");
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "terminated Alpha"), 1);
}

TEST_F(X11WorkspaceEventsTest, MovingTheFocusDeactivatesTheOneBeforeThenActivatesTheNext) {
    const Window alpha = mapWindow("Alpha");
    const Window beta = mapWindow("Beta");
    xdotool("windowactivate --sync " + std::to_string(alpha));
    openEvents();

    xdotool("windowactivate --sync " + std::to_string(beta));
    EXPECT_EQ(reportsUpTo("activated Beta"),
              (std::vector<std::string>{"deactivated Alpha", "activated Beta"}));

    // A pager's request to the window manager, as X11Workspace::activateApplication sends it.
    clearReports();
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = alpha;
    message.xclient.message_type = x_.atom("_NET_ACTIVE_WINDOW");
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_.get(), x_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    x_.sync();
    EXPECT_EQ(reportsUpTo("activated Alpha"),
              (std::vector<std::string>{"deactivated Beta", "activated Alpha"}));

    // A second window of the focused application takes the focus: no application changed.
    clearReports();
    const Window alphaAgain = mapWindow("Alpha");
    xdotool("windowactivate --sync " + std::to_string(alphaAgain));
    turnLoopFor(300ms);
    EXPECT_TRUE(reported_.empty()) << ::testing::PrintToString(reported_);
}

TEST_F(X11WorkspaceEventsTest, AnApplicationHidesWhenAllItsWindowsAreIconified) {
    const Window alpha = mapWindow("Alpha");
    const Window alphaSecond = mapWindow("Alpha");
    mapWindow("Beta");
    openEvents();
    EXPECT_TRUE(logged_.empty()) << "xfwm4 marks hidden windows";

    xdotool("windowminimize --sync " + std::to_string(alpha));
    turnLoopFor(300ms);
    EXPECT_EQ(std::count(reported_.begin(), reported_.end(), "hidden Alpha"), 0)
        << "one window of two is still shown";

    xdotool("windowminimize --sync " + std::to_string(alphaSecond));
    const std::vector<std::string> hiding = reportsUpTo("hidden Alpha");
    EXPECT_EQ(std::count(hiding.begin(), hiding.end(), "hidden Alpha"), 1);

    clearReports();
    xdotool("windowactivate --sync " + std::to_string(alpha));
    const std::vector<std::string> showing = reportsUpTo("unhidden Alpha");
    EXPECT_EQ(std::count(showing.begin(), showing.end(), "unhidden Alpha"), 1);
    EXPECT_EQ(std::count(showing.begin(), showing.end(), "activated Alpha"), 1);
}

TEST_F(X11WorkspaceEventsTest, SwitchingDesktopsIsASpaceChange) {
    openEvents();
    xdotool("set_desktop 1");
    EXPECT_EQ(reportsUpTo("space changed"), std::vector<std::string>{"space changed"});

    // The desktop shown already: nothing changed.
    clearReports();
    xdotool("set_desktop 1");
    turnLoopFor(300ms);
    EXPECT_TRUE(reported_.empty());

    xdotool("set_desktop 0");
    EXPECT_EQ(reportsUpTo("space changed"), std::vector<std::string>{"space changed"});
}

TEST(X11WorkspaceEventsOpen, AMissingDisplayIsAnError) {
    const auto opened = X11WorkspaceEvents::open([](const WorkspaceEvent&) {}, {}, ":987");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find(":987"), std::string::npos) << opened.error().message;
}

}  // namespace
}  // namespace quorvik::platform::desktop
