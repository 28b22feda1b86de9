// The desktop's workspace events put together: each source's reports reach the one handler,
// and a source that is missing is logged once while the others go on. Runs with xfwm4 and a
// session bus of its own; the system bus is made missing.
#include "platform/desktop/desktop_workspace_events.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "../../support/scoped_environment.h"
#include "platform/glib_handles.h"
#include "x11_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using namespace std::chrono_literals;
using x11test::turnLoopFor;
using x11test::turnLoopUntil;

TEST(DesktopWorkspaceEvents, EverySourceReachesTheOneHandlerAndAMissingBusIsToldOnce) {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
        << "needs a session bus: run under dbus-run-session";
    quorvik::testing::ScopedEnvironment environment;
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quorvik-test/system_bus");
    environment.set("XDG_SESSION_TYPE", "x11");
    ASSERT_EQ(std::system("xdotool set_desktop 0"), 0);

    std::vector<std::string> logged;
    const auto events =
        DesktopWorkspaceEvents::open([&](std::string_view line) { logged.emplace_back(line); });
    ASSERT_TRUE(events);
    std::vector<WorkspaceEventKind> reported;
    events->setHandler([&](const WorkspaceEvent& event) { reported.push_back(event.kind); });

    // The screen saver on the session bus.
    ErrorSlot error;
    const GObjectPointer<GDBusConnection> saver{
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out())};
    ASSERT_TRUE(saver) << error.message();
    // The events' subscription is in effect at some moment after they opened: the saver
    // says it until it is heard.
    for (int attempt = 0; attempt < 50 && reported.empty(); ++attempt) {
        g_dbus_connection_emit_signal(saver.get(), nullptr, "/org/freedesktop/ScreenSaver",
                                      "org.freedesktop.ScreenSaver", "ActiveChanged",
                                      g_variant_new("(b)", TRUE), nullptr);
        g_dbus_connection_flush_sync(saver.get(), nullptr, nullptr);
        turnLoopUntil([&] { return !reported.empty(); }, 100ms);
    }
    EXPECT_EQ(reported, std::vector<WorkspaceEventKind>{WorkspaceEventKind::screensDidSleep});

    // The window manager.
    reported.clear();
    ASSERT_EQ(std::system("xdotool set_desktop 1"), 0);
    EXPECT_TRUE(turnLoopUntil([&] { return !reported.empty(); }));
    EXPECT_EQ(reported, std::vector<WorkspaceEventKind>{WorkspaceEventKind::activeSpaceDidChange});

    // Without a handler nothing is reported.
    reported.clear();
    events->setHandler({});
    ASSERT_EQ(std::system("xdotool set_desktop 0"), 0);
    turnLoopFor(300ms);
    EXPECT_TRUE(reported.empty());

    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    EXPECT_TRUE(logged[0].starts_with("no system bus (") &&
                logged[0].ends_with(
                    "): sleep, wake and the session becoming active or inactive are not reported"))
        << logged[0];
}

}  // namespace
}  // namespace quorvik::platform::desktop
