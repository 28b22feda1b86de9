#include "platform/desktop/desktop_portal.h"

#include <memory>
#include <utility>

namespace quorvik::platform::desktop {

namespace {

constexpr const char* kBusDaemonName = "org.freedesktop.DBus";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// The error's text without the D-Bus error name GDBus puts before a remote error's message.
std::string plainMessageOf(const GError* error) {
    const std::unique_ptr<GError, ErrorFree> copy{g_error_copy(error)};
    g_dbus_error_strip_remote_error(copy.get());
    return copy->message;
}

// The unique name as it appears in a portal object's path: ":1.42" is "1_42".
std::string pathElementOf(const char* uniqueName) {
    const std::string_view name = uniqueName ? uniqueName : "";
    std::string element(name.starts_with(':') ? name.substr(1) : name);
    for (char& c : element)
        if (c == '.') c = '_';
    return element;
}

}  // namespace

Result<DesktopPortal> findDesktopPortal(GDBusConnection* bus, const char* interface,
                                        std::chrono::milliseconds timeout) {
    const GObjectPointer<GDBusMessage> message{
        g_dbus_message_new_method_call(kPortalName, kPortalPath, kPropertiesInterface, "Get")};
    g_dbus_message_set_body(message.get(), g_variant_new("(ss)", interface, "version"));
    // A message rather than a plain call: the reply names the connection that sent it.
    ErrorSlot error;
    const GObjectPointer<GDBusMessage> reply{g_dbus_connection_send_message_with_reply_sync(
        bus, message.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, int(timeout.count()), nullptr, nullptr,
        error.out())};
    // No reply at all: the time ran out (a portal that hangs as it starts), or the bus went.
    if (!reply) return fail("no answer from a desktop portal (" + error.message() + ")");

    const char* sender = g_dbus_message_get_sender(reply.get());
    // The bus itself answers for a name that nobody owns and no service file starts.
    const bool fromPortal = sender && std::string_view(sender) != kBusDaemonName;
    if (g_dbus_message_to_gerror(reply.get(), error.out())) {
        const std::string why = plainMessageOf(error.get());
        if (!fromPortal) return fail("no desktop portal on the session bus (" + why + ")");
        return fail("the desktop portal has no " + std::string(interface) + " (" + why + ")");
    }
    GVariant* body = g_dbus_message_get_body(reply.get());
    VariantRef value;
    if (body && g_variant_is_of_type(body, G_VARIANT_TYPE("(v)"))) {
        GVariant* inner = nullptr;
        g_variant_get(body, "(v)", &inner);
        value = VariantRef::take(inner);
    }
    if (!fromPortal || !value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32))
        return fail("the desktop portal's " + std::string(interface) + " tells no version");
    return DesktopPortal{sender, g_variant_get_uint32(value.get())};
}

std::string describeRefusal(uint32_t responseCode) {
    if (responseCode == 1) return "the user declined";
    if (responseCode == 2) return "the desktop portal ended the request";
    return "the desktop portal answered " + std::to_string(responseCode);
}

struct PortalRequests::PendingCall {
    PortalRequests* requests;
    std::string method;
    // Where the Response is expected; the portal's reply may name another path.
    std::string path;
};

PortalRequests::PortalRequests(GDBusConnection* bus, std::string portal)
    : bus_(G_DBUS_CONNECTION(g_object_ref(bus))),
      portal_(std::move(portal)),
      senderElement_(pathElementOf(g_dbus_connection_get_unique_name(bus))),
      // Every Request of this connection, from the portal's connection only: GDBus drops the
      // signal from any other, broadcast or sent to us directly. The match is on the bus
      // before any call made after it, so no Response can come too early for it.
      responses_(bus,
                 g_dbus_connection_signal_subscribe(
                     bus, portal_.c_str(), kPortalRequestInterface, "Response", nullptr, nullptr,
                     G_DBUS_SIGNAL_FLAGS_NONE, &PortalRequests::onResponse, this, nullptr)) {}

PortalRequests::~PortalRequests() {
    g_cancellable_cancel(pendingCalls_.get());
    for (const auto& [path, answer] : waiting_)
        send(path, kPortalRequestInterface, "Close");
}

std::string PortalRequests::newToken() {
    // The random part keeps two users of the portal on one connection apart as well.
    return "quorvik_" + std::to_string(g_random_int()) + "_" + std::to_string(++tokensMade_);
}

std::string PortalRequests::pathFor(std::string_view kind, std::string_view token) const {
    return std::string(kPortalPath) + "/" + std::string(kind) + "/" + senderElement_ + "/" +
           std::string(token);
}

void PortalRequests::call(const char* interface, const char* method, GVariant* parameters,
                          const std::string& token, Answer answer) {
    std::string path = pathFor("request", token);
    waiting_.insert_or_assign(path, std::move(answer));
    g_dbus_connection_call(bus_.get(), portal_.c_str(), kPortalPath, interface, method, parameters,
                           G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                           pendingCalls_.get(), &PortalRequests::onCallReturned,
                           new PendingCall{this, method, std::move(path)});
}

void PortalRequests::send(const std::string& path, const char* interface, const char* method,
                          GVariant* parameters) const {
    // Without a callback GDBus asks for no reply.
    g_dbus_connection_call(bus_.get(), portal_.c_str(), path.c_str(), interface, method, parameters,
                           nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
}

void PortalRequests::onCallReturned(GObject* source, GAsyncResult* result, gpointer pending) {
    const std::unique_ptr<PendingCall> call{static_cast<PendingCall*>(pending)};
    ErrorSlot error;
    const VariantRef reply = VariantRef::take(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    // Cancelled when the requests went away: `call->requests` is gone.
    if (error.matches(G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    PortalRequests& requests = *call->requests;
    if (error) {
        requests.answer(call->path, fail("the desktop portal refused " + call->method + " (" +
                                         plainMessageOf(error.get()) + ")"));
        return;
    }
    const gchar* handle = nullptr;
    g_variant_get(reply.get(), "(&o)", &handle);
    if (call->path == handle) return;
    // A portal older than the path convention chose its own path: wait there instead. Its
    // Response may already have gone to the path it did not use, and then never comes.
    auto waiting = requests.waiting_.extract(call->path);
    if (!waiting) return;
    waiting.key() = handle;
    requests.waiting_.insert(std::move(waiting));
}

void PortalRequests::onResponse(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                                const gchar*, GVariant* parameters, gpointer self) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
    PortalResponse response;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response.code, &results);
    response.results = VariantRef::take(results);
    static_cast<PortalRequests*>(self)->answer(path, std::move(response));
}

void PortalRequests::answer(const std::string& path, Result<PortalResponse> response) {
    auto waiting = waiting_.extract(path);
    if (!waiting) return;
    const Answer answer = std::move(waiting.mapped());
    if (answer) answer(std::move(response));
}

}  // namespace quorvik::platform::desktop
