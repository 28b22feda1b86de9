// The desktop portal on the session bus: finding the connection that serves it, and the calls
// it answers twice. Such a method returns the path of a Request object at once; the outcome
// comes later in that Request's Response signal, maybe after the user answered a dialog.
//
// A Request's path is /org/freedesktop/portal/desktop/request/SENDER/TOKEN, SENDER being the
// caller's unique name without its ':' and with '_' for each '.', and TOKEN the handle_token
// the caller put in the call's options; sessions follow the same pattern under "session". So
// the answer can be listened for before the call goes out, and nothing is missed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <gio/gio.h>

#include "core/base/result.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

inline constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kPortalRequestInterface = "org.freedesktop.portal.Request";
inline constexpr const char* kPortalSessionInterface = "org.freedesktop.portal.Session";

struct DesktopPortal {
    // The connection that answered for the portal's name: signals from any other are not the
    // portal's.
    std::string uniqueName;
    // The version of the interface asked about.
    uint32_t version = 0;
};

// Reads the version of one of the portal's interfaces, blocking for at most `timeout`: the
// bus starts a portal that is installed but not running, and a session without one answers
// at once. Fails with a sentence that tells a missing portal from one that does not answer
// and from a portal without the interface.
Result<DesktopPortal> findDesktopPortal(GDBusConnection* bus, const char* interface,
                                        std::chrono::milliseconds timeout);

// The outcome a Request's Response carries.
struct PortalResponse {
    // 0 when granted, 1 when the user cancelled, 2 when it ended some other way.
    uint32_t code = 2;
    // The results (a{sv}), which name their keys per method.
    VariantRef results;
    bool granted() const { return code == 0; }
};

// Says what a response code that is no grant means, for a log line.
std::string describeRefusal(uint32_t responseCode);

// The calls to one portal that answer through a Request's Response, on one connection.
class PortalRequests {
  public:
    // Called once with the Response, or with why the call itself failed.
    using Answer = std::function<void(Result<PortalResponse> response)>;

    // `portal` is the portal's unique name (DesktopPortal::uniqueName); the connection, held
    // with a reference, is a message bus connection. Everything runs on GLib's default main
    // context.
    PortalRequests(GDBusConnection* bus, std::string portal);
    // Closes the requests still waiting, which ends their dialogs; no answer is called.
    ~PortalRequests();
    PortalRequests(const PortalRequests&) = delete;
    PortalRequests& operator=(const PortalRequests&) = delete;

    // A token for handle_token or session_handle_token: unique on this connection and hard to
    // guess, as the portal asks.
    std::string newToken();
    // The path of the object the portal makes for this connection with the token; `kind` is
    // "request" or "session".
    std::string pathFor(std::string_view kind, std::string_view token) const;

    // Calls the method of the portal's object. The parameters (floating, taken) carry `token`
    // as the handle_token of their options.
    void call(const char* interface, const char* method, GVariant* parameters,
              const std::string& token, Answer answer);
    // Calls a method whose reply nobody waits for (a Close); the parameters are taken.
    void send(const std::string& path, const char* interface, const char* method,
              GVariant* parameters = nullptr) const;

    GDBusConnection* bus() const { return bus_.get(); }
    const std::string& portal() const { return portal_; }

  private:
    struct PendingCall;
    static void onCallReturned(GObject* source, GAsyncResult* result, gpointer pending);
    static void onResponse(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                           const gchar*, GVariant* parameters, gpointer self);
    // Takes the answer waiting at the path out of the table, then calls it: it may call again.
    void answer(const std::string& path, Result<PortalResponse> response);

    GObjectPointer<GDBusConnection> bus_;
    std::string portal_;
    std::string senderElement_;
    uint32_t tokensMade_ = 0;
    // By the path of the Request each waits for.
    std::map<std::string, Answer> waiting_;
    GObjectPointer<GCancellable> pendingCalls_{g_cancellable_new()};
    // Released first: no Response reaches the table once it is gone.
    SignalSubscription responses_;
};

}  // namespace quorvik::platform::desktop
