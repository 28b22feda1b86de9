// The session's turn in the foreground, and sleep and wake, from a stand-in for logind on a
// bus of the test's own (a session bus standing in for the system bus): it names sessions,
// serves a session's Active property and sends the signals logind sends.
#include "platform/desktop/logind_session_events.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "../../support/scoped_environment.h"
#include "bus_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using namespace testing;
using namespace std::chrono_literals;

constexpr const char* kLogindName = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_33";
constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";

const char* nameOf(WorkspaceEventKind kind) {
    switch (kind) {
        case WorkspaceEventKind::sessionDidBecomeActive:
            return "became active";
        case WorkspaceEventKind::sessionDidResignActive:
            return "resigned active";
        case WorkspaceEventKind::willSleep:
            return "will sleep";
        case WorkspaceEventKind::didWake:
            return "did wake";
        default:
            return "(another kind)";
    }
}

// logind as far as the events ask it: the Manager's session look-ups, and one session's
// Active property.
class FakeLogind {
  public:
    FakeLogind(MainLoop& loop, GDBusConnection* connection) : connection_(connection) {
        Result<ExportedDbusObject> manager = ExportedDbusObject::create(
            connection, kManagerPath,
            "<node><interface name='org.freedesktop.login1.Manager'>"
            "<method name='GetSessionByPID'><arg type='u' direction='in'/>"
            "<arg type='o' direction='out'/></method>"
            "<method name='GetSession'><arg type='s' direction='in'/>"
            "<arg type='o' direction='out'/></method>"
            "<signal name='PrepareForSleep'><arg type='b'/></signal>"
            "</interface></node>",
            {.call =
                 [this](const std::string& method, GVariant* parameters,
                        GDBusMethodInvocation* invocation) {
                     answer(method, parameters, invocation);
                 },
             .property = nullptr});
        Result<ExportedDbusObject> session = ExportedDbusObject::create(
            connection, kSessionPath,
            "<node><interface name='org.freedesktop.login1.Session'>"
            "<property name='Active' type='b' access='read'/>"
            "</interface></node>",
            {.call = nullptr, .property = [this](const std::string& name) -> GVariant* {
                 if (name != "Active") return nullptr;
                 ++activeReads;
                 return g_variant_new_boolean(active);
             }});
        if (manager) manager_ = std::move(manager).value();
        if (session) session_ = std::move(session).value();
        name_ = std::make_unique<NameOwner>(loop, connection, kLogindName);
    }

    bool ready() const { return manager_ && session_ && name_->owned(); }

    // Who GetSessionByPID knows (this process's id, by default) and which ids GetSession does.
    std::optional<uint32_t> sessionPid = uint32_t(getpid());
    std::map<std::string, std::string> sessionsById;
    bool active = true;
    int activeReads = 0;
    std::vector<std::string> calls;

    void emitProperties(GVariant* parameters, const char* path = kSessionPath,
                        GDBusConnection* from = nullptr) {
        g_dbus_connection_emit_signal(from ? from : connection_, nullptr, path,
                                      "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                      parameters, nullptr);
    }
    void emitActiveChanged(bool value, const char* interface = kSessionInterface,
                           const char* path = kSessionPath, GDBusConnection* from = nullptr) {
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&changed, "{sv}", "Active", g_variant_new_boolean(value));
        emitProperties(g_variant_new("(sa{sv}as)", interface, &changed, nullptr), path, from);
    }
    void emitSleep(bool start) { manager_.emit("PrepareForSleep", g_variant_new("(b)", start)); }

  private:
    void answer(const std::string& method, GVariant* parameters,
                GDBusMethodInvocation* invocation) {
        if (method == "GetSessionByPID") {
            uint32_t pid = 0;
            g_variant_get(parameters, "(u)", &pid);
            calls.push_back("GetSessionByPID " + std::to_string(pid));
            if (sessionPid && pid == *sessionPid) {
                g_dbus_method_invocation_return_value(invocation,
                                                      g_variant_new("(o)", kSessionPath));
            } else {
                g_dbus_method_invocation_return_dbus_error(
                    invocation, "org.freedesktop.login1.NoSessionForPID",
                    "PID does not belong to any known session");
            }
            return;
        }
        const gchar* id = nullptr;
        g_variant_get(parameters, "(&s)", &id);
        calls.push_back("GetSession " + std::string(id));
        if (const auto found = sessionsById.find(id); found != sessionsById.end()) {
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(o)", found->second.c_str()));
        } else {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.login1.NoSuchSession", "No session by that id");
        }
    }

    GDBusConnection* connection_;
    ExportedDbusObject manager_;
    ExportedDbusObject session_;
    std::unique_ptr<NameOwner> name_;
};

class LogindSessionEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        logindBus_ = connectToSessionBus();
        listenerBus_ = connectToSessionBus();
        strangerBus_ = connectToSessionBus();
        ASSERT_TRUE(logindBus_ && listenerBus_ && strangerBus_);
        logind_ = std::make_unique<FakeLogind>(loop_, logindBus_.get());
        ASSERT_TRUE(logind_->ready());
        environment_.set("XDG_SESSION_ID", nullptr);
    }

    void TearDown() override {
        events_.reset();
        logind_.reset();
        // The next test takes the name again: wait until the bus has let it go.
        if (strangerBus_)
            loop_.iterateUntil(
                [&] { return !nameHasOwner(loop_, strangerBus_.get(), kLogindName); });
    }

    // Listens, and waits until the session is known and its Active property read.
    void listenToTheSession() {
        listen();
        ASSERT_TRUE(loop_.iterateUntil([&] { return logind_->activeReads > 0; }));
        syncWithBus(loop_, listenerBus_.get());
        ASSERT_EQ(events_->sessionPath(), std::optional<std::string>(kSessionPath));
    }
    void listen() {
        events_ = std::make_unique<LogindSessionEvents>(
            listenerBus_.get(),
            [this](const WorkspaceEvent& event) { reported_.push_back(nameOf(event.kind)); },
            [this](std::string_view line) { logLines_.emplace_back(line); });
    }

    // Waits until the bus has passed on what the stand-in sent.
    void passOn() {
        syncWithBus(loop_, logindBus_.get());
        syncWithBus(loop_, strangerBus_.get());
        syncWithBus(loop_, listenerBus_.get());
    }

    MainLoop loop_;
    quorvik::testing::ScopedEnvironment environment_;
    GObjectPointer<GDBusConnection> logindBus_, listenerBus_, strangerBus_;
    std::unique_ptr<FakeLogind> logind_;
    std::unique_ptr<LogindSessionEvents> events_;
    std::vector<std::string> reported_;
    std::vector<std::string> logLines_;
};

TEST_F(LogindSessionEventsTest, TheSessionOfThisProcessReportsEachChangeOfActive) {
    listenToTheSession();
    EXPECT_EQ(logind_->calls,
              std::vector<std::string>{"GetSessionByPID " + std::to_string(getpid())});
    // Active at the start, as read: saying so again is no change.
    logind_->emitActiveChanged(true);
    logind_->emitActiveChanged(false);
    logind_->emitActiveChanged(false);
    logind_->emitActiveChanged(true);
    passOn();
    EXPECT_EQ(reported_, (std::vector<std::string>{"resigned active", "became active"}));
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(LogindSessionEventsTest, AnActiveInvalidatedWithoutItsValueIsReadAgain) {
    listenToTheSession();
    logind_->active = false;
    const char* invalidated[] = {"Active", nullptr};
    logind_->emitProperties(g_variant_new("(sa{sv}^as)", kSessionInterface, nullptr, invalidated));
    ASSERT_TRUE(loop_.iterateUntil([&] { return !reported_.empty(); }));
    EXPECT_EQ(reported_, std::vector<std::string>{"resigned active"});
}

TEST_F(LogindSessionEventsTest, ChangesOfOtherSessionsInterfacesOrSendersAreIgnored) {
    listenToTheSession();
    struct Case {
        const char* name;
        const char* interface;
        const char* path;
        GDBusConnection* from;
    };
    const Case cases[] = {
        {"another session", kSessionInterface, "/org/freedesktop/login1/session/_34", nullptr},
        {"another interface of the session", "org.freedesktop.login1.User", kSessionPath, nullptr},
        {"another connection than logind's", kSessionInterface, kSessionPath, strangerBus_.get()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        logind_->emitActiveChanged(false, row.interface, row.path, row.from);
        passOn();
        EXPECT_TRUE(reported_.empty());
    }
    // A changed property that is not Active, and an Active that is not a boolean.
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "IdleHint", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&changed, "{sv}", "Active", g_variant_new_string("no"));
    logind_->emitProperties(g_variant_new("(sa{sv}as)", kSessionInterface, &changed, nullptr));
    passOn();
    EXPECT_TRUE(reported_.empty());
    // The real one, after the others, is heard.
    logind_->emitActiveChanged(false);
    passOn();
    EXPECT_EQ(reported_, std::vector<std::string>{"resigned active"});
}

TEST_F(LogindSessionEventsTest, WithoutASessionOfItsProcessTheSessionIdNamesIt) {
    logind_->sessionPid.reset();
    logind_->sessionsById["c7"] = kSessionPath;
    environment_.set("XDG_SESSION_ID", "c7");
    listenToTheSession();
    EXPECT_EQ(logind_->calls, (std::vector<std::string>{
                                  "GetSessionByPID " + std::to_string(getpid()), "GetSession c7"}));
    logind_->emitActiveChanged(false);
    passOn();
    EXPECT_EQ(reported_, std::vector<std::string>{"resigned active"});
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(LogindSessionEventsTest, WhenLogindNamesNoSessionItSaysSoOnce) {
    struct Case {
        const char* name;
        const char* sessionId;
        std::vector<std::string> calls;
    };
    const std::string byPid = "GetSessionByPID " + std::to_string(getpid());
    const Case cases[] = {
        {"no session id", nullptr, {byPid}},
        {"an unknown session id", "c99", {byPid, "GetSession c99"}},
    };
    logind_->sessionPid.reset();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        environment_.set("XDG_SESSION_ID", row.sessionId);
        logind_->calls.clear();
        logLines_.clear();
        listen();
        ASSERT_TRUE(loop_.iterateUntil([&] { return !logLines_.empty(); }));
        loop_.iterateUntil([] { return false; }, 50ms);
        EXPECT_EQ(logind_->calls, row.calls);
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_TRUE(
            logLines_[0].starts_with("logind names no session of this program (") &&
            logLines_[0].ends_with("): the session becoming active or inactive is not reported"))
            << logLines_[0];
        EXPECT_FALSE(events_->sessionPath());
    }
}

TEST_F(LogindSessionEventsTest, SleepAndWakeComeOnTheSameConnection) {
    listenToTheSession();
    logind_->emitSleep(true);
    logind_->emitSleep(false);
    passOn();
    EXPECT_EQ(reported_, (std::vector<std::string>{"will sleep", "did wake"}));
}

TEST_F(LogindSessionEventsTest, GoingAwayWhileLogindHasNotAnsweredIsSafe) {
    // logind answers only after the events are gone: the answer finds nobody.
    listen();
    events_.reset();
    passOn();
    loop_.iterateUntil([] { return false; }, 50ms);
    EXPECT_TRUE(reported_.empty());
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(LogindSessionEventsTest, WithoutABusItSaysWhyOnce) {
    LogindSessionEvents busless(
        nullptr, [this](const WorkspaceEvent& event) { reported_.push_back(nameOf(event.kind)); },
        [this](std::string_view line) { logLines_.emplace_back(line); }, "no address");
    EXPECT_EQ(logLines_,
              std::vector<std::string>{"no system bus (no address): sleep, wake and the session "
                                       "becoming active or inactive are not reported"});
}

}  // namespace
}  // namespace quorvik::platform::desktop
