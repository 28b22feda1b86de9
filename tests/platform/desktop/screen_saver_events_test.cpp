// The screens sleeping and waking from a screen saver's ActiveChanged, which a test peer
// sends on a session bus of the test's own.
#include "platform/desktop/screen_saver_events.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "bus_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using namespace testing;

constexpr const char* kFreedesktop = "org.freedesktop.ScreenSaver";
constexpr const char* kGnome = "org.gnome.ScreenSaver";

struct Emission {
    const char* interface = kFreedesktop;
    const char* path = "/org/freedesktop/ScreenSaver";
    const char* signal = "ActiveChanged";
};

class ScreenSaverEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        saverBus_ = connectToSessionBus();
        listenerBus_ = connectToSessionBus();
        ASSERT_TRUE(saverBus_ && listenerBus_);
    }

    void listen() {
        events_ =
            std::make_unique<ScreenSaverEvents>(listenerBus_.get(), recordReports(), recordLog());
        syncWithBus(loop_, listenerBus_.get());
    }

    ScreenSaverEvents::Report recordReports() {
        return [this](const WorkspaceEvent& event) {
            reported_.push_back(event.kind == WorkspaceEventKind::screensDidSleep  ? "sleep"
                                : event.kind == WorkspaceEventKind::screensDidWake ? "wake"
                                                                                   : "other");
        };
    }
    ScreenSaverEvents::Log recordLog() {
        return [this](std::string_view line) { logLines_.emplace_back(line); };
    }

    // Sends the signal and waits until the bus has passed it on to the listener.
    void emit(const Emission& emission, GVariant* parameters) {
        ErrorSlot error;
        ASSERT_TRUE(g_dbus_connection_emit_signal(saverBus_.get(), nullptr, emission.path,
                                                  emission.interface, emission.signal, parameters,
                                                  error.out()))
            << error.message();
        syncWithBus(loop_, saverBus_.get());
        syncWithBus(loop_, listenerBus_.get());
    }
    void emitActive(bool active, const Emission& emission = {}) {
        emit(emission, g_variant_new("(b)", active));
    }

    MainLoop loop_;
    GObjectPointer<GDBusConnection> saverBus_, listenerBus_;
    std::unique_ptr<ScreenSaverEvents> events_;
    std::vector<std::string> reported_;
    std::vector<std::string> logLines_;
};

TEST_F(ScreenSaverEventsTest, EachDesktopsSaverPutsTheScreensToSleepAndWakesThem) {
    listen();
    const Emission savers[] = {
        {kFreedesktop, "/org/freedesktop/ScreenSaver"},
        {kFreedesktop, "/ScreenSaver"},
        {kGnome, "/org/gnome/ScreenSaver"},
    };
    for (const Emission& saver : savers) {
        SCOPED_TRACE(std::string(saver.interface) + " at " + saver.path);
        reported_.clear();
        emitActive(true, saver);
        emitActive(false, saver);
        EXPECT_EQ(reported_, (std::vector<std::string>{"sleep", "wake"}));
    }
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(ScreenSaverEventsTest, OnlyAChangeOfStateIsReported) {
    listen();
    // Awake at the start: a saver that says it is off changes nothing.
    emitActive(false);
    // KDE's saver says so on two objects.
    emitActive(true, {kFreedesktop, "/ScreenSaver"});
    emitActive(true, {kFreedesktop, "/org/freedesktop/ScreenSaver"});
    emitActive(true, {kGnome, "/org/gnome/ScreenSaver"});
    emitActive(false, {kFreedesktop, "/ScreenSaver"});
    emitActive(false, {kFreedesktop, "/org/freedesktop/ScreenSaver"});
    EXPECT_EQ(reported_, (std::vector<std::string>{"sleep", "wake"}));
}

TEST_F(ScreenSaverEventsTest, SignalsOfAnotherShapeOrInterfaceAreIgnored) {
    listen();
    struct Case {
        const char* name;
        Emission emission;
        GVariant* (*parameters)();
    };
    const auto on = [] { return g_variant_new("(b)", TRUE); };
    const Case cases[] = {
        {"a string", {}, [] { return g_variant_new("(s)", "true"); }},
        {"no arguments", {}, [] { return g_variant_new("()"); }},
        {"two booleans", {}, [] { return g_variant_new("(bb)", TRUE, TRUE); }},
        {"the boolean in a variant",
         {},
         [] { return g_variant_new("(v)", g_variant_new_boolean(TRUE)); }},
        {"another interface", {.interface = "org.example.ScreenSaver"}, on},
        {"another signal", {.signal = "WakeUpScreen"}, on},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        emit(row.emission, row.parameters());
        EXPECT_TRUE(reported_.empty());
    }
    emitActive(true);
    EXPECT_EQ(reported_, std::vector<std::string>{"sleep"});
}

TEST_F(ScreenSaverEventsTest, WithoutABusItSaysWhyOnce) {
    ScreenSaverEvents busless(nullptr, recordReports(), recordLog(), "no address");
    EXPECT_EQ(logLines_, std::vector<std::string>{
                             "no session bus (no address): the screens sleeping and waking are "
                             "not reported"});
}

TEST_F(ScreenSaverEventsTest, ABusThatClosesIsToldOnce) {
    GObjectPointer<GDBusConnection> ownBus = connectToSessionBus();
    ASSERT_TRUE(ownBus);
    ScreenSaverEvents events(ownBus.get(), recordReports(), recordLog());
    ASSERT_TRUE(g_dbus_connection_close_sync(ownBus.get(), nullptr, nullptr));
    ASSERT_TRUE(loop_.iterateUntil([&] { return !logLines_.empty(); }));
    loop_.iterateUntil([] { return false; }, std::chrono::milliseconds(50));
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_TRUE(logLines_[0].starts_with("the session bus closed") &&
                logLines_[0].ends_with(": the screens sleeping and waking are no longer reported"))
        << logLines_[0];
}

}  // namespace
}  // namespace quorvik::platform::desktop
