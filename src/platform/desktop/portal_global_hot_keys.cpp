#include "platform/desktop/portal_global_hot_keys.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include <gio/gio.h>

#include "platform/desktop/shortcut_trigger.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

constexpr const char* kGlobalShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";

// Long enough for the bus to start a portal that is installed but not running; short enough
// that a session whose portal hangs at start does not hold up the program's own.
constexpr std::chrono::milliseconds kPortalLookupTimeout{2000};

// The ids of a shortcut list, a(sa{sv}) as the portal sends it.
std::set<std::string> shortcutIdsOf(GVariant* shortcuts) {
    std::set<std::string> ids;
    if (!shortcuts || !g_variant_is_of_type(shortcuts, G_VARIANT_TYPE("a(sa{sv})"))) return ids;
    GVariantIter iter;
    g_variant_iter_init(&iter, shortcuts);
    const gchar* id = nullptr;
    while (g_variant_iter_loop(&iter, "(&s@a{sv})", &id, nullptr))
        ids.emplace(id);
    return ids;
}

// The value of a key of a results dictionary, of the type asked for; none otherwise.
VariantRef resultOf(const PortalResponse& response, const char* key, const GVariantType* type) {
    if (!response.results) return {};
    return VariantRef::take(g_variant_lookup_value(response.results.get(), key, type));
}

GVariant* optionsWithToken(const std::string& token) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    return g_variant_builder_end(&options);
}

}  // namespace

struct PortalGlobalHotKeys::Session {
    // From the session token, until the portal's answer names it.
    std::string handle;
    ShortcutSet requested;
    // The ids the desktop bound, as it last said.
    std::set<std::string> bound;
    // The portal made the session and has not closed it: it is ours to close.
    bool open = false;
    // The portal answered the set: bound, or not.
    bool answered = false;
};

struct PortalGlobalHotKeys::PortalSignals {
    // Only the portal's own connection is heard: GDBus drops these signals from any other,
    // broadcast or sent to us directly.
    PortalSignals(PortalGlobalHotKeys& owner, GDBusConnection* bus, const std::string& portal)
        : activated(bus, g_dbus_connection_signal_subscribe(
                             bus, portal.c_str(), kGlobalShortcutsInterface, "Activated",
                             kPortalPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                             &PortalSignals::onActivated, &owner, nullptr)),
          shortcutsChanged(bus,
                           g_dbus_connection_signal_subscribe(
                               bus, portal.c_str(), kGlobalShortcutsInterface, "ShortcutsChanged",
                               kPortalPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                               &PortalSignals::onShortcutsChanged, &owner, nullptr)),
          sessionClosed(bus, g_dbus_connection_signal_subscribe(
                                 bus, portal.c_str(), kPortalSessionInterface, "Closed", nullptr,
                                 nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &PortalSignals::onSessionClosed,
                                 &owner, nullptr)) {}

    static void onActivated(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                            const gchar*, GVariant* parameters, gpointer owner) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) return;
        const gchar* session = nullptr;
        const gchar* id = nullptr;
        g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
        static_cast<PortalGlobalHotKeys*>(owner)->onActivated(session, id);
    }

    static void onShortcutsChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar*, GVariant* parameters, gpointer owner) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oa(sa{sv}))"))) return;
        const gchar* session = nullptr;
        GVariant* shortcuts = nullptr;
        g_variant_get(parameters, "(&o@a(sa{sv}))", &session, &shortcuts);
        const VariantRef held = VariantRef::take(shortcuts);
        static_cast<PortalGlobalHotKeys*>(owner)->onShortcutsChanged(session, held.get());
    }

    static void onSessionClosed(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                                const gchar*, GVariant*, gpointer owner) {
        static_cast<PortalGlobalHotKeys*>(owner)->onSessionClosed(path);
    }

    SignalSubscription activated;
    SignalSubscription shortcutsChanged;
    SignalSubscription sessionClosed;
};

Result<std::unique_ptr<PortalGlobalHotKeys>> PortalGlobalHotKeys::open(MainLoop& loop,
                                                                       GDBusConnection* bus,
                                                                       Log log) {
    // The portal's paths name the caller by its unique name, which only a bus connection has.
    if (!bus || !g_dbus_connection_get_unique_name(bus))
        return fail("global hot keys need a connection to the session bus");
    DesktopPortal portal =
        TRY(findDesktopPortal(bus, kGlobalShortcutsInterface, kPortalLookupTimeout));
    return std::unique_ptr<PortalGlobalHotKeys>(
        new PortalGlobalHotKeys(loop, bus, std::move(portal.uniqueName), std::move(log)));
}

PortalGlobalHotKeys::PortalGlobalHotKeys(MainLoop& loop, GDBusConnection* bus, std::string portal,
                                         Log log)
    : loop_(loop),
      log_(std::move(log)),
      requests_(bus, std::move(portal)),
      signals_(std::make_unique<PortalSignals>(*this, bus, requests_.portal())) {}

PortalGlobalHotKeys::~PortalGlobalHotKeys() {
    closeSession();
}

Result<GlobalHotKeys::Registration, HotKeyRefusal> PortalGlobalHotKeys::registerHotKey(
    std::string_view name, KeyCombination combination, std::function<void()> pressed) {
    std::optional<std::string> trigger = shortcutTriggerOf(combination);
    if (!trigger) return HotKeyRefusal::NoSuchKey;
    const Registration registration = ++lastRegistration_;
    hotKeys_.emplace(registration,
                     HotKey{unusedShortcutId(name),
                            Shortcut{std::string(name), std::move(*trigger)}, std::move(pressed)});
    scheduleRebind();
    return registration;
}

void PortalGlobalHotKeys::unregisterHotKey(Registration registration) {
    if (hotKeys_.erase(registration) != 0) scheduleRebind();
}

std::string PortalGlobalHotKeys::unusedShortcutId(std::string_view name) const {
    // The portal takes no empty id.
    const std::string base = name.empty() ? "hot key" : std::string(name);
    const auto taken = [&](const std::string& id) {
        return std::any_of(hotKeys_.begin(), hotKeys_.end(),
                           [&](const auto& entry) { return entry.second.shortcutId == id; });
    };
    std::string id = base;
    for (int number = 2; taken(id); ++number)
        id = base + "-" + std::to_string(number);
    return id;
}

PortalGlobalHotKeys::ShortcutSet PortalGlobalHotKeys::wantedShortcuts() const {
    ShortcutSet wanted;
    for (const auto& [registration, hotKey] : hotKeys_)
        wanted.emplace(hotKey.shortcutId, hotKey.shortcut);
    return wanted;
}

void PortalGlobalHotKeys::scheduleRebind() {
    if (rebindTimer_.isActive()) return;
    rebindTimer_ = loop_.addTimer(std::chrono::seconds(0), false, [this] { rebind(); });
}

void PortalGlobalHotKeys::rebind() {
    // The set in flight is answered first; its answer brings us back here.
    if (session_ && !session_->answered) return;
    ShortcutSet wanted = wantedShortcuts();
    if (session_ ? session_->requested == wanted : wanted.empty()) return;
    // Closed first: a desktop that keeps shortcuts by program and id would otherwise see the
    // same id bound twice.
    closeSession();
    if (wanted.empty()) return;

    const std::string sessionToken = requests_.newToken();
    session_ = std::make_unique<Session>();
    session_->handle = requests_.pathFor("session", sessionToken);
    session_->requested = std::move(wanted);

    const std::string token = requests_.newToken();
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "session_handle_token",
                          g_variant_new_string(sessionToken.c_str()));
    requests_.call(kGlobalShortcutsInterface, "CreateSession", g_variant_new("(a{sv})", &options),
                   token,
                   [this](Result<PortalResponse> answer) { onSessionCreated(std::move(answer)); });
}

void PortalGlobalHotKeys::onSessionCreated(Result<PortalResponse> response) {
    if (!session_ || session_->answered) return;
    std::string why;
    if (!response) {
        why = response.error().message;
    } else if (!response->granted()) {
        why = describeRefusal(response->code);
    } else {
        // Documented as a string though it is an object path.
        VariantRef handle = resultOf(*response, "session_handle", G_VARIANT_TYPE_STRING);
        if (!handle) handle = resultOf(*response, "session_handle", G_VARIANT_TYPE_OBJECT_PATH);
        if (handle) session_->handle = g_variant_get_string(handle.get(), nullptr);
        if (!g_variant_is_object_path(session_->handle.c_str()))
            why = "the desktop portal named no session";
    }
    if (!why.empty()) {
        session_->answered = true;
        logEach(session_->requested, "is not bound: no session (" + why + ")");
        // The set may have changed while the portal was deciding.
        scheduleRebind();
        return;
    }
    session_->open = true;

    GVariantBuilder shortcuts;
    g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
    for (const auto& [id, shortcut] : session_->requested) {
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&properties, "{sv}", "description",
                              g_variant_new_string(shortcut.name.c_str()));
        g_variant_builder_add(&properties, "{sv}", "preferred_trigger",
                              g_variant_new_string(shortcut.trigger.c_str()));
        g_variant_builder_add(&shortcuts, "(sa{sv})", id.c_str(), &properties);
    }
    const std::string token = requests_.newToken();
    // No parent window: the program has none to put a dialog over.
    requests_.call(kGlobalShortcutsInterface, "BindShortcuts",
                   g_variant_new("(o@a(sa{sv})s@a{sv})", session_->handle.c_str(),
                                 g_variant_builder_end(&shortcuts), "", optionsWithToken(token)),
                   token,
                   [this](Result<PortalResponse> answer) { onShortcutsBound(std::move(answer)); });
}

void PortalGlobalHotKeys::onShortcutsBound(Result<PortalResponse> response) {
    if (!session_ || session_->answered) return;
    session_->answered = true;
    if (!response) {
        logEach(session_->requested, "is not bound: " + response.error().message);
    } else if (!response->granted()) {
        logEach(session_->requested, "is not bound: " + describeRefusal(response->code));
    } else {
        const VariantRef answered = resultOf(*response, "shortcuts", G_VARIANT_TYPE("a(sa{sv})"));
        const std::set<std::string> bound = shortcutIdsOf(answered.get());
        ShortcutSet refused;
        for (const auto& [id, shortcut] : session_->requested) {
            if (bound.contains(id))
                session_->bound.insert(id);
            else
                refused.emplace(id, shortcut);
        }
        logEach(refused, "is not bound: the desktop refused it");
    }
    // The set may have changed while the portal (or the user) was deciding.
    scheduleRebind();
}

void PortalGlobalHotKeys::closeSession() {
    if (!session_) return;
    if (session_->open) requests_.send(session_->handle, kPortalSessionInterface, "Close");
    session_.reset();
}

void PortalGlobalHotKeys::onActivated(std::string_view sessionHandle, std::string_view shortcutId) {
    if (!session_ || !session_->open || session_->handle != sessionHandle) return;
    const auto requested = session_->requested.find(std::string(shortcutId));
    if (requested == session_->requested.end()) return;
    for (const auto& [registration, hotKey] : hotKeys_) {
        // The id may have passed to another combination since the set was bound.
        if (hotKey.shortcutId != shortcutId || hotKey.shortcut != requested->second) continue;
        // A copy: the hot key may unregister itself while it runs.
        const std::function<void()> pressed = hotKey.pressed;
        if (pressed) pressed();
        return;
    }
}

void PortalGlobalHotKeys::onShortcutsChanged(std::string_view sessionHandle, GVariant* shortcuts) {
    if (!session_ || !session_->answered || session_->handle != sessionHandle) return;
    const std::set<std::string> now = shortcutIdsOf(shortcuts);
    ShortcutSet dropped;
    std::set<std::string> bound;
    for (const auto& [id, shortcut] : session_->requested) {
        if (now.contains(id))
            bound.insert(id);
        else if (session_->bound.contains(id))
            dropped.emplace(id, shortcut);
    }
    session_->bound = std::move(bound);
    logEach(dropped, "is no longer bound: the desktop dropped it");
}

void PortalGlobalHotKeys::onSessionClosed(std::string_view sessionHandle) {
    // A set in flight learns its fate from its own answer.
    if (!session_ || !session_->answered || !session_->open || session_->handle != sessionHandle)
        return;
    // Kept, with nothing bound: the same set is not offered again until it changes.
    session_->open = false;
    session_->bound.clear();
    if (!hotKeys_.empty()) log("hot keys no longer fire: the desktop portal closed their session");
}

void PortalGlobalHotKeys::logEach(const ShortcutSet& shortcuts, std::string_view what) const {
    for (const auto& entry : shortcuts) {
        const std::string& id = entry.first;
        const Shortcut& shortcut = entry.second;
        // One given back meanwhile is no news.
        const bool registered =
            std::any_of(hotKeys_.begin(), hotKeys_.end(), [&](const auto& held) {
                return held.second.shortcutId == id && held.second.shortcut == shortcut;
            });
        if (registered)
            log("hot key " + shortcut.name + " (" + shortcut.trigger + ") " + std::string(what));
    }
}

void PortalGlobalHotKeys::log(const std::string& message) const {
    if (log_) log_(message);
}

}  // namespace quorvik::platform::desktop
