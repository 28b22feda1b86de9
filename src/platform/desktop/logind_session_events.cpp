#include "platform/desktop/logind_session_events.h"

#include <cstdlib>
#include <utility>

#include <gio/gio.h>
#include <unistd.h>

#include "platform/desktop/logind_power_events.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

constexpr const char* kLogindName = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kActive = "Active";

// The answer of a call made for an object that may be gone by then: none when the call was
// cancelled, which happens only when its owner went.
struct CallAnswer {
    VariantRef reply;
    std::string error;
    bool cancelled = false;
};

CallAnswer finishCall(GObject* source, GAsyncResult* result) {
    ErrorSlot error;
    CallAnswer answer;
    answer.reply = VariantRef::take(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    answer.cancelled = error.matches(G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error) answer.error = error.message();
    return answer;
}

}  // namespace

struct LogindSessionEvents::SessionWatch {
    SessionWatch(LogindSessionEvents& owner, GDBusConnection* connection)
        : closed(connection, "closed", G_CALLBACK(&SessionWatch::onClosed), &owner) {}
    ~SessionWatch() { g_cancellable_cancel(pendingCalls.get()); }
    SessionWatch(const SessionWatch&) = delete;
    SessionWatch& operator=(const SessionWatch&) = delete;

    // The sender is logind's well-known name, as for PrepareForSleep; arg0 names the
    // interface whose properties changed.
    void subscribe(LogindSessionEvents& owner, GDBusConnection* connection,
                   const std::string& path) {
        propertiesChanged = SignalSubscription(
            connection, g_dbus_connection_signal_subscribe(
                            connection, kLogindName, kPropertiesInterface, "PropertiesChanged",
                            path.c_str(), kSessionInterface, G_DBUS_SIGNAL_FLAGS_NONE,
                            &SessionWatch::onPropertiesChanged, &owner, nullptr));
    }

    static void onSessionAnswer(GObject* source, GAsyncResult* result, gpointer owner) {
        const CallAnswer answer = finishCall(source, result);
        if (answer.cancelled) return;
        auto& events = *static_cast<LogindSessionEvents*>(owner);
        if (!answer.reply) {
            events.noSession(answer.error);
            return;
        }
        const gchar* path = nullptr;
        g_variant_get(answer.reply.get(), "(&o)", &path);
        events.sessionFound(path);
    }

    static void onActiveAnswer(GObject* source, GAsyncResult* result, gpointer owner) {
        const CallAnswer answer = finishCall(source, result);
        if (answer.cancelled || !answer.reply) return;
        GVariant* value = nullptr;
        g_variant_get(answer.reply.get(), "(v)", &value);
        const VariantRef held = VariantRef::take(value);
        if (!g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) return;
        auto& events = *static_cast<LogindSessionEvents*>(owner);
        // The first reading is the start; a later one follows an invalidation.
        events.observeActive(g_variant_get_boolean(value), events.active_.has_value());
    }

    static void onPropertiesChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                    const gchar*, GVariant* parameters, gpointer owner) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
        auto& events = *static_cast<LogindSessionEvents*>(owner);
        GVariant* changed = nullptr;
        GVariant* invalidated = nullptr;
        g_variant_get(parameters, "(s@a{sv}@as)", nullptr, &changed, &invalidated);
        const VariantRef heldChanged = VariantRef::take(changed);
        const VariantRef heldInvalidated = VariantRef::take(invalidated);
        gboolean active = FALSE;
        if (g_variant_lookup(changed, kActive, "b", &active)) {
            events.observeActive(active, true);
            return;
        }
        // A property that changed without its value: read it.
        const gchar** names = g_variant_get_strv(invalidated, nullptr);
        bool activeInvalidated = false;
        for (const gchar** name = names; *name; ++name)
            activeInvalidated |= g_str_equal(*name, kActive);
        g_free(names);
        if (activeInvalidated) events.readActive();
    }

    static void onClosed(GDBusConnection*, gboolean, GError* error, gpointer owner) {
        std::string message = "the system bus closed";
        if (error) message += std::string(" (") + error->message + ")";
        message += ": the session becoming active or inactive is no longer reported";
        static_cast<LogindSessionEvents*>(owner)->log(message);
    }

    GObjectPointer<GCancellable> pendingCalls{g_cancellable_new()};
    // Released in the reverse order; neither calls back once released.
    SignalSubscription propertiesChanged;
    SignalConnection closed;
};

LogindSessionEvents::LogindSessionEvents(GDBusConnection* connection, Report report, Log log,
                                         std::string_view whyNoBus)
    : connection_(connection), report_(std::move(report)), log_(std::move(log)) {
    if (!connection) {
        std::string message = "no system bus";
        if (!whyNoBus.empty()) message += " (" + std::string(whyNoBus) + ")";
        message += ": sleep, wake and the session becoming active or inactive are not reported";
        this->log(message);
        return;
    }
    power_ = std::make_unique<LogindPowerEvents>(connection, log_);
    power_->setHandler([this](PowerEvent event) {
        if (report_)
            report_({.kind = event == PowerEvent::willSleep ? WorkspaceEventKind::willSleep
                                                            : WorkspaceEventKind::didWake});
    });
    watch_ = std::make_unique<SessionWatch>(*this, connection);
    askForSession("GetSessionByPID", g_variant_new("(u)", guint32(getpid())));
}

LogindSessionEvents::~LogindSessionEvents() = default;

void LogindSessionEvents::askForSession(const char* method, GVariant* parameters) {
    g_dbus_connection_call(connection_, kLogindName, kManagerPath, kManagerInterface, method,
                           parameters, G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1,
                           watch_->pendingCalls.get(), &SessionWatch::onSessionAnswer, this);
}

void LogindSessionEvents::noSession(const std::string& why) {
    // A program a user service started is in no session; its environment may still name
    // the one it belongs to.
    const char* sessionId = std::getenv("XDG_SESSION_ID");
    if (!triedSessionId_ && sessionId && *sessionId) {
        triedSessionId_ = true;
        askForSession("GetSession", g_variant_new("(s)", sessionId));
        return;
    }
    log("logind names no session of this program (" + why +
        "): the session becoming active or inactive is not reported");
}

void LogindSessionEvents::sessionFound(std::string path) {
    sessionPath_ = std::move(path);
    // Listening before reading: a change between the two is not lost.
    watch_->subscribe(*this, connection_, *sessionPath_);
    readActive();
}

void LogindSessionEvents::readActive() {
    g_dbus_connection_call(connection_, kLogindName, sessionPath_->c_str(), kPropertiesInterface,
                           "Get", g_variant_new("(ss)", kSessionInterface, kActive),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1,
                           watch_->pendingCalls.get(), &SessionWatch::onActiveAnswer, this);
}

void LogindSessionEvents::observeActive(bool active, bool announce) {
    if (active_ == active) return;
    const bool known = active_.has_value();
    active_ = active;
    if ((known || announce) && report_) {
        report_({.kind = active ? WorkspaceEventKind::sessionDidBecomeActive
                                : WorkspaceEventKind::sessionDidResignActive});
    }
}

void LogindSessionEvents::log(std::string_view message) const {
    if (log_) log_(message);
}

}  // namespace quorvik::platform::desktop
