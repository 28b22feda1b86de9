// A stand-in for the desktop portal's GlobalShortcuts on the test's bus: it owns
// org.freedesktop.portal.Desktop, opens sessions and binds shortcuts as the portal does (each
// call returns a Request's path, the outcome follows in that Request's Response to the
// caller), records what it was given, and emits Activated and ShortcutsChanged when the test
// asks. Like the portal's documentation says, a session's shortcuts are bound once. It runs
// on a thread of its own, with a connection of its own: the program reads the portal's version
// with a call that blocks the test's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "bus_test_support.h"
#include "peer_thread.h"
#include "platform/desktop/exported_dbus_object.h"
#include "platform/glib_handles.h"
#include "platform/main_loop.h"

namespace quorvik::platform::desktop::testing {

inline constexpr const char* kFakePortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kFakePortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";

inline constexpr const char* kGlobalShortcutsXml = R"xml(
<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="request_handle" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <signal name="ShortcutsChanged">
      <arg type="o" name="session_handle"/>
      <arg type="a(sa{sv})" name="shortcuts"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>)xml";

// A portal of another kind: the name and the object, but no global shortcuts.
inline constexpr const char* kOtherPortalXml = R"xml(
<node>
  <interface name="org.freedesktop.portal.Settings">
    <property name="version" type="u" access="read"/>
  </interface>
</node>)xml";

inline constexpr const char* kSessionXml = R"xml(
<node>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
    <signal name="Closed">
      <arg type="a{sv}" name="details"/>
    </signal>
  </interface>
</node>)xml";

// How the fake's signal goes out: from the portal's connection or another one, to the
// session's owner only (as the portal sends it) or to everyone.
struct Delivery {
    GDBusConnection* from = nullptr;
    bool toEveryone = false;
};

struct FakePortalOptions {
    // False: it serves another portal interface on the same object.
    bool globalShortcuts = true;
    // False: it makes the paths of requests and sessions with tokens of its own, as portals
    // did before the path convention.
    bool honoursTokens = true;
};

struct FakeShortcut {
    std::string id;
    std::string description;
    std::string preferredTrigger;
};

struct FakeBinding {
    std::string session;
    std::vector<FakeShortcut> shortcuts;
    std::vector<std::string> ids() const {
        std::vector<std::string> found;
        for (const FakeShortcut& shortcut : shortcuts)
            found.push_back(shortcut.id);
        return found;
    }
};

struct SessionState {
    std::string handle;
    std::string owner;  // the unique name of the connection that opened it
    bool bound = false;
    bool closed = false;
};

// The portal itself, which lives on the fake's thread.
class PortalServer {
  public:
    using Shortcut = FakeShortcut;
    using Binding = FakeBinding;

    explicit PortalServer(FakePortalOptions options)
        : connection_(connectToSessionBus()), honoursTokens_(options.honoursTokens) {
        if (!connection_) {
            ownedOnce(false);
            return;
        }
        Result<ExportedDbusObject> exported = ExportedDbusObject::create(
            connection_.get(), kFakePortalPath,
            options.globalShortcuts ? kGlobalShortcutsXml : kOtherPortalXml,
            {.call =
                 [this](const std::string& method, GVariant* parameters,
                        GDBusMethodInvocation* invocation) {
                     if (method == "CreateSession") createSession(parameters, invocation);
                     if (method == "BindShortcuts") bindShortcuts(parameters, invocation);
                 },
             .property = [](const std::string& name) -> GVariant* {
                 return name == "version" ? g_variant_new_uint32(1) : nullptr;
             }});
        if (exported) portal_ = std::move(exported).value();
        ownership_ = BusNameOwnership(g_bus_own_name_on_connection(
            connection_.get(), kFakePortalName, G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer self) {
                static_cast<PortalServer*>(self)->ownedOnce(true);
            },
            [](GDBusConnection*, const gchar*, gpointer self) {
                static_cast<PortalServer*>(self)->ownedOnce(false);
            },
            this, nullptr));
    }

    // Whether it got the portal's name; known once the bus answered.
    std::future<bool> owned() { return owned_.get_future(); }

    void refuse(const std::string& id) { refused_.insert(id); }
    void answerBindsWith(uint32_t code) { bindResponse_ = code; }
    void holdAnswers() { holding_ = true; }
    void releaseAnswers() {
        holding_ = false;
        std::vector<std::function<void()>> held = std::move(held_);
        for (const auto& answer : held)
            answer();
    }

    const std::vector<Binding>& bindings() const { return bindings_; }
    std::vector<SessionState> sessions() const {
        std::vector<SessionState> states;
        for (const auto& session : sessions_)
            states.push_back(session->state);
        return states;
    }
    const SessionState* find(const std::string& handle) const {
        for (const auto& session : sessions_)
            if (session->state.handle == handle) return &session->state;
        return nullptr;
    }

    void activate(const std::string& session, const std::string& id, Delivery delivery) {
        emit(delivery, session, "Activated",
             g_variant_new("(ost@a{sv})", session.c_str(), id.c_str(), guint64(1000),
                           emptyOptions()));
    }
    void changeShortcuts(const std::string& session, const std::vector<std::string>& ids) {
        emit({}, session, "ShortcutsChanged",
             g_variant_new("(o@a(sa{sv}))", session.c_str(), shortcutList(ids)));
    }
    void closeSession(const std::string& handle) {
        Session* session = findOpen(handle);
        if (!session) return;
        session->state.closed = true;
        session->object.emit("Closed", g_variant_new("(@a{sv})", emptyOptions()));
    }

    // A round trip to the bus: what the bus passed to this connection before has come in.
    void syncWithBus() {
        const VariantRef reply = VariantRef::take(g_dbus_connection_call_sync(
            connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
            nullptr, nullptr));
    }

  private:
    struct Session {
        SessionState state;
        ExportedDbusObject object;
    };

    void ownedOnce(bool owned) {
        if (!ownershipKnown_) owned_.set_value(owned);
        ownershipKnown_ = true;
    }

    static GVariant* emptyOptions() {
        return g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0);
    }

    // The shortcuts of a bind's answer: each with a description and how to trigger it.
    GVariant* shortcutList(const std::vector<std::string>& ids) const {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
        for (const std::string& id : ids) {
            GVariantBuilder properties;
            g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&properties, "{sv}", "description",
                                  g_variant_new_string(id.c_str()));
            g_variant_builder_add(&properties, "{sv}", "trigger_description",
                                  g_variant_new_string("as the user chose"));
            g_variant_builder_add(&list, "(sa{sv})", id.c_str(), &properties);
        }
        return g_variant_builder_end(&list);
    }

    void emit(Delivery delivery, const std::string& session, const char* signal,
              GVariant* parameters) {
        const SessionState* known = find(session);
        const char* destination = delivery.toEveryone || !known ? nullptr : known->owner.c_str();
        g_dbus_connection_emit_signal(delivery.from ? delivery.from : connection_.get(),
                                      destination, kFakePortalPath, kShortcutsInterface, signal,
                                      parameters, nullptr);
    }

    // The path the portal makes for the caller with the token of the options, or with one of
    // its own when the options have none.
    std::string pathFor(const char* kind, GVariant* options, const char* tokenKey,
                        const std::string& sender) {
        const gchar* token = nullptr;
        std::string made;
        if (!honoursTokens_ || !g_variant_lookup(options, tokenKey, "&s", &token)) {
            made = "fake" + std::to_string(++tokensMade_);
            token = made.c_str();
        }
        std::string element = sender.substr(1);
        for (char& c : element)
            if (c == '.') c = '_';
        return std::string(kFakePortalPath) + "/" + kind + "/" + element + "/" + token;
    }

    // Sends the Response of a Request to its caller.
    void respond(const std::string& caller, const std::string& request, uint32_t code,
                 GVariant* results) {
        g_dbus_connection_emit_signal(connection_.get(), caller.c_str(), request.c_str(),
                                      "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(u@a{sv})", code, results), nullptr);
    }

    Session* findOpen(const std::string& handle) {
        for (const auto& session : sessions_)
            if (session->state.handle == handle && !session->state.closed) return session.get();
        return nullptr;
    }

    void createSession(GVariant* parameters, GDBusMethodInvocation* invocation) {
        const std::string sender = g_dbus_method_invocation_get_sender(invocation);
        GVariant* options = g_variant_get_child_value(parameters, 0);
        const VariantRef held = VariantRef::take(options);
        const std::string request = pathFor("request", options, "handle_token", sender);
        auto session = std::make_unique<Session>();
        session->state.handle = pathFor("session", options, "session_handle_token", sender);
        session->state.owner = sender;
        SessionState* made = &session->state;
        Result<ExportedDbusObject> object = ExportedDbusObject::create(
            connection_.get(), made->handle.c_str(), kSessionXml,
            {.call =
                 [made](const std::string&, GVariant*, GDBusMethodInvocation* call) {
                     made->closed = true;
                     g_dbus_method_invocation_return_value(call, nullptr);
                 },
             .property = nullptr});
        if (object) session->object = std::move(object).value();
        sessions_.push_back(std::move(session));

        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&results, "{sv}", "session_handle",
                              g_variant_new_string(made->handle.c_str()));
        respond(sender, request, 0, g_variant_builder_end(&results));
    }

    void bindShortcuts(GVariant* parameters, GDBusMethodInvocation* invocation) {
        const std::string sender = g_dbus_method_invocation_get_sender(invocation);
        const gchar* handle = nullptr;
        GVariant* shortcuts = nullptr;
        GVariant* options = nullptr;
        g_variant_get(parameters, "(&o@a(sa{sv})&s@a{sv})", &handle, &shortcuts, nullptr, &options);
        const VariantRef heldShortcuts = VariantRef::take(shortcuts);
        const VariantRef heldOptions = VariantRef::take(options);

        Session* session = findOpen(handle);
        if (!session || session->state.owner != sender) {
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR,
                                                  G_DBUS_ERROR_ACCESS_DENIED, "Invalid session");
            return;
        }
        if (session->state.bound) {
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR,
                                                  G_DBUS_ERROR_ACCESS_DENIED,
                                                  "the session's shortcuts are bound already");
            return;
        }
        session->state.bound = true;

        Binding binding{handle, {}};
        GVariantIter iter;
        g_variant_iter_init(&iter, shortcuts);
        const gchar* id = nullptr;
        GVariant* properties = nullptr;
        while (g_variant_iter_loop(&iter, "(&s@a{sv})", &id, &properties)) {
            Shortcut shortcut{id, "", ""};
            const gchar* text = nullptr;
            if (g_variant_lookup(properties, "description", "&s", &text))
                shortcut.description = text;
            if (g_variant_lookup(properties, "preferred_trigger", "&s", &text))
                shortcut.preferredTrigger = text;
            binding.shortcuts.push_back(std::move(shortcut));
        }
        std::vector<std::string> accepted;
        for (const Shortcut& shortcut : binding.shortcuts)
            if (!refused_.contains(shortcut.id)) accepted.push_back(shortcut.id);
        bindings_.push_back(std::move(binding));

        const std::string request = pathFor("request", options, "handle_token", sender);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
        const uint32_t code = bindResponse_;
        auto answer = [this, sender, request, code, accepted] {
            GVariantBuilder results;
            g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
            if (code == 0)
                g_variant_builder_add(&results, "{sv}", "shortcuts", shortcutList(accepted));
            respond(sender, request, code, g_variant_builder_end(&results));
        };
        if (holding_)
            held_.push_back(answer);
        else
            answer();
    }

    GObjectPointer<GDBusConnection> connection_;
    ExportedDbusObject portal_;
    BusNameOwnership ownership_;
    std::promise<bool> owned_;
    bool ownershipKnown_ = false;
    std::set<std::string> refused_;
    uint32_t bindResponse_ = 0;
    bool holding_ = false;
    std::vector<std::function<void()>> held_;
    std::vector<Binding> bindings_;
    std::vector<std::unique_ptr<Session>> sessions_;
    bool honoursTokens_;
    int tokensMade_ = 0;
};

// The test's side of the fake: each call runs on the fake's thread and waits for it.
class FakeShortcutsPortal {
  public:
    using Shortcut = FakeShortcut;
    using Binding = FakeBinding;

    explicit FakeShortcutsPortal(FakePortalOptions options = {}) {
        std::future<bool> owned = thread_.run([&] {
            server_ = std::make_unique<PortalServer>(options);
            return server_->owned();
        });
        owned_ = owned.get();
    }
    ~FakeShortcutsPortal() {
        thread_.run([&] { server_.reset(); });
    }
    FakeShortcutsPortal(const FakeShortcutsPortal&) = delete;
    FakeShortcutsPortal& operator=(const FakeShortcutsPortal&) = delete;

    bool owned() const { return owned_; }

    // Binds from now on answer without this id, as a desktop that refuses it.
    void refuse(const std::string& id) {
        thread_.run([&] { server_->refuse(id); });
    }
    // Binds from now on answer with this response code (1: the user cancelled).
    void answerBindsWith(uint32_t code) {
        thread_.run([&] { server_->answerBindsWith(code); });
    }
    // Binds from now on wait for releaseAnswers(), as while the user looks at a dialog.
    void holdAnswers() {
        thread_.run([&] { server_->holdAnswers(); });
    }
    void releaseAnswers() {
        thread_.run([&] { server_->releaseAnswers(); });
    }

    std::vector<Binding> bindings() {
        return thread_.run([&] { return server_->bindings(); });
    }
    std::vector<SessionState> sessions() {
        return thread_.run([&] { return server_->sessions(); });
    }
    // Turns the test's loop, where the program answers, until there are `count` bindings.
    bool waitForBindings(MainLoop& loop, size_t count) {
        return loop.iterateUntil([&] { return bindings().size() >= count; });
    }
    // The last binding whose session is still open, of any program.
    std::optional<Binding> currentBinding() {
        return thread_.run([&]() -> std::optional<Binding> {
            const std::vector<Binding>& all = server_->bindings();
            for (auto it = all.rbegin(); it != all.rend(); ++it)
                if (!server_->find(it->session)->closed) return *it;
            return std::nullopt;
        });
    }
    size_t openSessions() {
        size_t open = 0;
        for (const SessionState& session : sessions())
            open += session.closed ? 0 : 1;
        return open;
    }
    bool isClosed(const std::string& handle) {
        return thread_.run([&] {
            const SessionState* session = server_->find(handle);
            return session && session->closed;
        });
    }

    // Emits Activated, as the portal does when the shortcut's trigger goes down.
    void activate(const std::string& session, const std::string& id, Delivery delivery = {}) {
        thread_.run([&] { server_->activate(session, id, delivery); });
    }
    // Emits ShortcutsChanged with the shortcuts now bound, as the portal does when the user
    // changed them in the desktop's settings.
    void changeShortcuts(const std::string& session, const std::vector<std::string>& ids) {
        thread_.run([&] { server_->changeShortcuts(session, ids); });
    }
    // Closes the session from the portal's side, as when the user revokes the program's
    // shortcuts.
    void closeSession(const std::string& handle) {
        thread_.run([&] { server_->closeSession(handle); });
    }
    // Every call that reached the fake before this one has been handled.
    void sync() {
        thread_.run([&] { server_->syncWithBus(); });
        // The calls that came in meanwhile are handled before this.
        thread_.run([] {});
    }

  private:
    PeerThread thread_;
    std::unique_ptr<PortalServer> server_;
    bool owned_ = false;
};

}  // namespace quorvik::platform::desktop::testing
