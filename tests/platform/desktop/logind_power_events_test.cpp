#include "platform/desktop/logind_power_events.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "../../support/scoped_environment.h"
#include "bus_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using namespace testing;
using namespace std::chrono_literals;

constexpr const char* kLogindName = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
constexpr const char* kNoSystemBus = "no system bus: sleep and wake are not reported";

const char* nameOf(PowerEvent event) {
    return event == PowerEvent::willSleep ? "willSleep" : "didWake";
}

// logind's signal as some connection sends it: to everyone, or to one connection only.
struct Emission {
    GDBusConnection* from;
    const char* destination = nullptr;
    const char* path = kManagerPath;
    const char* interface = kManagerInterface;
    const char* signal = "PrepareForSleep";
};

class LogindPowerEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        logindBus_ = connectToSessionBus();
        listenerBus_ = connectToSessionBus();
        strangerBus_ = connectToSessionBus();
        ASSERT_TRUE(logindBus_ && listenerBus_ && strangerBus_);
        logind_ = std::make_unique<NameOwner>(loop_, logindBus_.get(), kLogindName);
        ASSERT_TRUE(logind_->owned());
    }

    void TearDown() override {
        events_.reset();
        // The next test takes the name again: wait until the bus has let it go.
        logind_.reset();
        if (strangerBus_)
            loop_.iterateUntil(
                [&] { return !nameHasOwner(loop_, strangerBus_.get(), kLogindName); });
    }

    // Listens on the listener's connection; once this returns, its subscription is in effect.
    void listen() {
        events_ = std::make_unique<LogindPowerEvents>(listenerBus_.get(), recordLog());
        events_->setHandler(recordEvents());
        syncWithBus(loop_, listenerBus_.get());
    }

    LogindPowerEvents::Log recordLog() {
        return [this](std::string_view line) { logLines_.emplace_back(line); };
    }
    std::function<void(PowerEvent)> recordEvents() {
        return [this](PowerEvent event) { reported_.push_back(nameOf(event)); };
    }

    // Sends the signal and waits until the bus has passed it on.
    void emit(const Emission& emission, GVariant* parameters) {
        ErrorSlot error;
        const bool sent = g_dbus_connection_emit_signal(emission.from, emission.destination,
                                                        emission.path, emission.interface,
                                                        emission.signal, parameters, error.out());
        ASSERT_TRUE(sent) << error.message();
        syncWithBus(loop_, emission.from);
    }
    void emitFromLogind(bool start) {
        emit({.from = logindBus_.get()}, g_variant_new("(b)", start));
    }

    // Waits for the reports to reach `count`, then turns the loop once more for any stray.
    std::vector<std::string> reportsOnceThereAre(size_t count) {
        loop_.iterateUntil([&] { return reported_.size() >= count; });
        syncWithBus(loop_, listenerBus_.get());
        return reported_;
    }

    MainLoop loop_;
    GObjectPointer<GDBusConnection> logindBus_, listenerBus_, strangerBus_;
    std::unique_ptr<NameOwner> logind_;
    std::unique_ptr<LogindPowerEvents> events_;
    std::vector<std::string> reported_;
    std::vector<std::string> logLines_;
};

TEST_F(LogindPowerEventsTest, SleepAndWakeFromLogindAreReportedInOrder) {
    listen();
    emitFromLogind(true);
    emitFromLogind(false);
    emitFromLogind(true);
    emitFromLogind(false);
    EXPECT_EQ(reportsOnceThereAre(4),
              (std::vector<std::string>{"willSleep", "didWake", "willSleep", "didWake"}));
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(LogindPowerEventsTest, SignalsNotFromLogindOrNotOfItsShapeAreIgnored) {
    listen();
    const std::string listener = g_dbus_connection_get_unique_name(listenerBus_.get());
    struct Case {
        const char* name;
        Emission emission;
        GVariant* (*parameters)();
    };
    const auto wake = [] { return g_variant_new("(b)", FALSE); };
    const Case cases[] = {
        {"another connection, to everyone", {.from = strangerBus_.get()}, wake},
        {"another connection, to the listener only",
         {.from = strangerBus_.get(), .destination = listener.c_str()},
         wake},
        {"logind, a string", {.from = logindBus_.get()}, [] { return g_variant_new("(s)", "no"); }},
        {"logind, an integer", {.from = logindBus_.get()}, [] { return g_variant_new("(i)", 0); }},
        {"logind, no arguments", {.from = logindBus_.get()}, [] { return g_variant_new("()"); }},
        {"logind, two booleans",
         {.from = logindBus_.get()},
         [] { return g_variant_new("(bb)", FALSE, FALSE); }},
        {"logind, the boolean in a variant",
         {.from = logindBus_.get()},
         [] { return g_variant_new("(v)", g_variant_new_boolean(FALSE)); }},
        {"logind, another object",
         {.from = logindBus_.get(), .path = "/org/freedesktop/login1/session/auto"},
         wake},
        {"logind, another interface",
         {.from = logindBus_.get(), .interface = "org.freedesktop.login1.Session"},
         wake},
        {"logind, another signal",
         {.from = logindBus_.get(), .signal = "PrepareForShutdown"},
         wake},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        reported_.clear();
        emit(row.emission, row.parameters());
        // logind's own signal comes after the bus passed the odd one on: had the odd one
        // been taken, it would be reported first.
        emitFromLogind(true);
        EXPECT_EQ(reportsOnceThereAre(1), std::vector<std::string>{"willSleep"});
    }
}

TEST_F(LogindPowerEventsTest, FollowsTheNameToANewLogind) {
    listen();
    // logind restarts: the name moves to another connection, and the one that had it no
    // longer speaks for logind.
    logind_.reset();
    ASSERT_TRUE(
        loop_.iterateUntil([&] { return !nameHasOwner(loop_, strangerBus_.get(), kLogindName); }));
    GObjectPointer<GDBusConnection> restartedBus = connectToSessionBus();
    NameOwner restarted(loop_, restartedBus.get(), kLogindName);
    ASSERT_TRUE(restarted.owned());
    syncWithBus(loop_, listenerBus_.get());

    emitFromLogind(false);
    emit({.from = restartedBus.get()}, g_variant_new("(b)", TRUE));
    EXPECT_EQ(reportsOnceThereAre(1), std::vector<std::string>{"willSleep"});
}

TEST_F(LogindPowerEventsTest, AHandlerMayBeClearedEvenByItselfAndReplaced) {
    listen();
    std::vector<std::string> first;
    events_->setHandler([&](PowerEvent event) {
        first.push_back(nameOf(event));
        events_->setHandler({});
    });
    emitFromLogind(true);
    ASSERT_TRUE(loop_.iterateUntil([&] { return !first.empty(); }));
    // Nobody listens to this one.
    emitFromLogind(false);
    syncWithBus(loop_, listenerBus_.get());

    events_->setHandler(recordEvents());
    emitFromLogind(true);
    EXPECT_EQ(reportsOnceThereAre(1), std::vector<std::string>{"willSleep"});
    EXPECT_EQ(first, std::vector<std::string>{"willSleep"});
}

TEST_F(LogindPowerEventsTest, WithoutABusItSaysSoOnceAndReportsNothing) {
    LogindPowerEvents busless(nullptr, recordLog());
    std::vector<std::string> buslessReports;
    busless.setHandler([&](PowerEvent event) { buslessReports.push_back(nameOf(event)); });
    // One that does listen shows the signals went out.
    listen();
    emitFromLogind(true);
    emitFromLogind(false);
    EXPECT_EQ(reportsOnceThereAre(2), (std::vector<std::string>{"willSleep", "didWake"}));
    EXPECT_TRUE(buslessReports.empty());
    EXPECT_EQ(logLines_, std::vector<std::string>{kNoSystemBus});
}

TEST_F(LogindPowerEventsTest, ConnectsToTheSystemBusItsAddressNames) {
    // This test's bus stands in for the system bus.
    quorvik::testing::ScopedEnvironment environment;
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", std::getenv("DBUS_SESSION_BUS_ADDRESS"));
    events_ = LogindPowerEvents::connectToSystemBus(recordLog());
    ASSERT_TRUE(events_);
    events_->setHandler(recordEvents());
    // Its connection is its own, so its subscription has no known moment to be in effect:
    // logind says it sleeps until it is heard.
    for (int attempt = 0; attempt < 50 && reported_.empty(); ++attempt) {
        emitFromLogind(true);
        loop_.iterateUntil([&] { return !reported_.empty(); }, 100ms);
    }
    ASSERT_FALSE(reported_.empty());
    reported_.clear();
    emitFromLogind(false);
    EXPECT_EQ(reportsOnceThereAre(1), std::vector<std::string>{"didWake"});
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(LogindPowerEventsTest, WithoutASystemBusToConnectToItSaysWhyOnce) {
    const char* const addresses[] = {
        "unix:path=/nonexistent/quorvik-test/system_bus_socket",
        "not an address",
    };
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        quorvik::testing::ScopedEnvironment environment;
        environment.set("DBUS_SYSTEM_BUS_ADDRESS", address);
        logLines_.clear();
        std::unique_ptr<LogindPowerEvents> events =
            LogindPowerEvents::connectToSystemBus(recordLog());
        ASSERT_TRUE(events);
        loop_.iterateUntil([] { return false; }, 50ms);
        // The reason is GIO's, in the brackets.
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_TRUE(logLines_[0].starts_with("no system bus (") &&
                    logLines_[0].ends_with("): sleep and wake are not reported"))
            << logLines_[0];
    }
}

TEST_F(LogindPowerEventsTest, ABusThatClosesIsToldOnce) {
    GObjectPointer<GDBusConnection> ownBus = connectToSessionBus();
    ASSERT_TRUE(ownBus);
    LogindPowerEvents events(ownBus.get(), recordLog());
    ASSERT_TRUE(g_dbus_connection_close_sync(ownBus.get(), nullptr, nullptr));
    ASSERT_TRUE(loop_.iterateUntil([&] { return !logLines_.empty(); }));
    loop_.iterateUntil([] { return false; }, 50ms);
    // GIO may add why the connection closed, in brackets.
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_TRUE(logLines_[0].starts_with("the system bus closed") &&
                logLines_[0].ends_with(": sleep and wake are no longer reported"))
        << logLines_[0];
}

}  // namespace
}  // namespace quorvik::platform::desktop
